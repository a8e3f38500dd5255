#pragma once
// Writing request fields into a JSON object.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct NSMutableDictionaryCategory {
    // Stores `value` under `key`, replacing an earlier value, unless the value is absent
    // (std::nullopt) or an empty array. The null marker, "" and {} are stored like any
    // other value. A receiver that is null becomes an object; one that is neither null
    // nor an object is left as it is.
    static void setKeyValue(nlohmann::json& dict, const std::string& key,
                            const std::optional<nlohmann::json>& value);
};

}  // namespace kvr

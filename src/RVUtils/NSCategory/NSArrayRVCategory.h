#pragma once
// JSON text of arrays.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct NSArrayRVCategory {
    // Pretty-printed JSON text with every backslash removed (escapes lose their
    // backslash too); none, with a console line, when it cannot be written.
    static std::optional<std::string> toJson(const nlohmann::json& array);
    // The object or array a JSON text holds (the dictionary's operation).
    static std::optional<nlohmann::json> DeserializeWithJsonString(const std::optional<std::string>& text);
};

}  // namespace kvr

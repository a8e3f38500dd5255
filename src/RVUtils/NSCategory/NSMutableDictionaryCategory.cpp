/*
 * Tests the value before touching the receiver, so a null receiver stays null, not {}, when the
 * value is absent or an empty array.
 */
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"

#include <nlohmann/json.hpp>

namespace kvr {

void NSMutableDictionaryCategory::setKeyValue(nlohmann::json& dict, const std::string& key,
                                              const std::optional<nlohmann::json>& value) {
    if (!value) return;
    if (value->is_array() && value->empty()) return;
    if (dict.is_null()) dict = nlohmann::json::object();
    if (!dict.is_object()) return;
    dict[key] = *value;
}

}  // namespace kvr

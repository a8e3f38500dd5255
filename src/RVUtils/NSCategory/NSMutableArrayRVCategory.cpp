/*
 * Copies one JSON element out: the first match, or the front element as fallback, so changing the
 * result leaves the array untouched.
 */
#include "RVUtils/NSCategory/NSMutableArrayRVCategory.h"

#include <nlohmann/json.hpp>

namespace kvr {

std::optional<nlohmann::json> NSMutableArrayRVCategory::firstObject(
    const nlohmann::json& array, const std::function<bool(const nlohmann::json&)>& predicate) {
    if (!array.is_array() || array.empty()) return std::nullopt;
    if (predicate)
        for (const auto& element : array)
            if (predicate(element)) return element;
    return array.front();
}

}  // namespace kvr

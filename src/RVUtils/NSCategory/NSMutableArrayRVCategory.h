#pragma once
// Finding an element of an array.

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct NSMutableArrayRVCategory {
    // The first element that satisfies `predicate`; with no predicate, or when none
    // satisfies it, the first element. None only for an empty array.
    template <class T>
    static std::optional<T> firstObject(const std::vector<T>& array,
                                        const std::function<bool(const std::type_identity_t<T>&)>& predicate = nullptr) {
        if (array.empty()) return std::nullopt;
        if (predicate)
            for (const auto& element : array)
                if (predicate(element)) return element;
        return array.front();
    }

    // The same over a JSON array (anything else counts as empty).
    static std::optional<nlohmann::json> firstObject(const nlohmann::json& array,
                                                     const std::function<bool(const nlohmann::json&)>& predicate = nullptr);
};

}  // namespace kvr

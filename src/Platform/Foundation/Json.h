#pragma once
// JSON reading and writing over nlohmann::json without exceptions. The null marker is
// json null; an absent key is no key at all, and the two are kept apart.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pf {

struct Json {
    // Nesting deeper than this is refused: every walk over a parsed value may then recurse.
    static constexpr int kMaxDepth = 256;

    // Any JSON value; no result when the text is not JSON (invalid UTF-8 and any NUL byte
    // included) or nests deeper than `maxDepth`. The whole text is read. `error` receives
    // the kind of fault and its byte offset, never the text itself (it may hold secrets).
    static std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr,
                                               int maxDepth = kMaxDepth);
    // Only an object or an array at the top level, as the platform's reader wants.
    static std::optional<nlohmann::json> parseContainer(std::string_view text, std::string* error = nullptr,
                                                        int maxDepth = kMaxDepth);

    // Pretty text: members on lines of their own, two blanks per level. No result when
    // the value holds text that is not UTF-8.
    static std::optional<std::string> dump(const nlohmann::json& value, std::string* error = nullptr);
    static std::optional<std::string> dumpCompact(const nlohmann::json& value, std::string* error = nullptr);

    // The value under `key` of an object; nullptr when the receiver is not an object, the
    // key is absent or it holds the null marker.
    static const nlohmann::json* find(const nlohmann::json& object, std::string_view key);
    static bool contains(const nlohmann::json& object, std::string_view key) { return find(object, key) != nullptr; }
    // The text under `key` of an object; none when it is absent or not a JSON string.
    static std::optional<std::string> textAt(const nlohmann::json& object, std::string_view key);
    // True when the key is there, whatever its value (the null marker included).
    static bool hasKey(const nlohmann::json& object, std::string_view key);
};

}  // namespace pf

#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

namespace pf {

namespace {

std::optional<std::string> dumpWith(const nlohmann::json& value, int indent, std::string* error) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& e) {
        // The library's text quotes the offending byte; the kind is enough.
        if (error) *error = e.id == 316 ? "JSON text is not UTF-8" : "JSON cannot be written";
        return std::nullopt;
    }
}

// The offset of the first byte that nests past `maxDepth` or is a NUL, if any. Brackets
// inside strings do not count; the parser proper judges everything else.
std::optional<std::size_t> firstRefusedByte(std::string_view text, int maxDepth, const char** why) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0') {
            *why = "NUL byte";
            return i;
        }
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                *why = "nesting too deep";
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

void setParseError(std::string* error, const char* why, std::size_t offset) {
    if (error) *error = std::string("JSON ") + why + " at byte " + std::to_string(offset);
}

}  // namespace

std::optional<nlohmann::json> Json::parse(std::string_view text, std::string* error, int maxDepth) {
    const char* why = nullptr;
    if (auto at = firstRefusedByte(text, maxDepth, &why)) {
        setParseError(error, why, *at);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own message quotes the last token read.
        setParseError(error, "syntax error", e.byte > 0 ? e.byte - 1 : 0);
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        setParseError(error, "error", 0);
        return std::nullopt;
    }
}

std::optional<nlohmann::json> Json::parseContainer(std::string_view text, std::string* error, int maxDepth) {
    auto value = parse(text, error, maxDepth);
    if (value && !value->is_object() && !value->is_array()) {
        if (error) *error = "top-level value is neither an object nor an array";
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> Json::dump(const nlohmann::json& value, std::string* error) {
    return dumpWith(value, 2, error);
}

std::optional<std::string> Json::dumpCompact(const nlohmann::json& value, std::string* error) {
    return dumpWith(value, -1, error);
}

const nlohmann::json* Json::find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::optional<std::string> Json::textAt(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = find(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool Json::hasKey(const nlohmann::json& object, std::string_view key) {
    return object.is_object() && object.find(key) != object.end();
}

}  // namespace pf

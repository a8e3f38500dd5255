/*
 * Writes an array as JSON text without backslashes, and reads JSON text through the dictionary
 * category, so that both categories share one parser.
 */
#include "RVUtils/NSCategory/NSArrayRVCategory.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

std::optional<std::string> NSArrayRVCategory::toJson(const nlohmann::json& array) {
    std::string error;
    auto text = pf::Json::dump(array, &error);
    if (!text) {
        std::fprintf(stderr, "Got an error: %s\n", error.c_str());
        return std::nullopt;
    }
    // Works on the finished text, after all escaping: "\/" becomes "/".
    text->erase(std::remove(text->begin(), text->end(), '\\'), text->end());
    return text;
}

std::optional<nlohmann::json> NSArrayRVCategory::DeserializeWithJsonString(const std::optional<std::string>& text) {
    return NSDictionaryCategory::DeserializeWithJsonString(text);
}

}  // namespace kvr

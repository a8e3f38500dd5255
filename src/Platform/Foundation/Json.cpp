#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

namespace pf {

namespace {

std::optional<std::string> dumpWith(const nlohmann::json& value, int indent, std::string* error) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<nlohmann::json> Json::parse(std::string_view text, std::string* error) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<nlohmann::json> Json::parseContainer(std::string_view text, std::string* error) {
    auto value = parse(text, error);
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

bool Json::hasKey(const nlohmann::json& object, std::string_view key) {
    return object.is_object() && object.find(key) != object.end();
}

}  // namespace pf

#pragma once
// Reading decoded JSON objects: typed getters that treat a missing key and the null
// marker alike, and JSON text in and out.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct NSDictionaryCategory {
    // True when the key holds a value other than the null marker.
    static bool ContainsKey(const nlohmann::json& dict, const std::string& key);

    // Missing key, null marker or a receiver that is no object: 0 / false / "".
    // Numbers convert to the result type (fractions dropped, booleans 1 or 0); texts are
    // read from their leading number, as the platform's text-to-number reading does.
    static std::int32_t getIntValueWithKey(const nlohmann::json& dict, const std::string& key);
    static std::int64_t getNSIntegerValueWithKey(const nlohmann::json& dict, const std::string& key);
    static std::uint64_t getNSUIntWithKey(const nlohmann::json& dict, const std::string& key);
    static std::int64_t getLongLongValueWithKey(const nlohmann::json& dict, const std::string& key);
    static float getFloatValueWithKey(const nlohmann::json& dict, const std::string& key);
    static double getDoubleValueWithKey(const nlohmann::json& dict, const std::string& key);
    static bool getBoolValueWithKey(const nlohmann::json& dict, const std::string& key);
    // A text unchanged; a number as plain decimal text (true is "1"); other values as JSON.
    static std::string getNSStringValueWithKey(const nlohmann::json& dict, const std::string& key);

    // Pretty-printed JSON text; none (and a console line) when it cannot be written.
    static std::optional<std::string> toJson(const nlohmann::json& dict);
    // The object or array a JSON text holds; none for a blank text or text that is not
    // JSON with an object or array at the top.
    static std::optional<nlohmann::json> DeserializeWithJsonString(const std::optional<std::string>& text);

    // Conversions shared with the array and mapper helpers.
    static std::int64_t integerFromText(const std::string& text);
    static double doubleFromText(const std::string& text);
    static bool boolFromText(const std::string& text);
    static std::string descriptionOf(const nlohmann::json& value);
};

}  // namespace kvr

#include "RVUtils/NSCategory/NSDictionaryCategory.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Numbers.h"
#include "Platform/Foundation/Text.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::size_t skipSpace(const std::string& s, std::size_t i = 0) {
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

std::int64_t integerOf(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) return pf::saturatingInt64(v.get<double>());
    if (v.is_string()) return NSDictionaryCategory::integerFromText(v.get_ref<const std::string&>());
    return 0;
}

double doubleOf(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return NSDictionaryCategory::doubleFromText(v.get_ref<const std::string&>());
    return 0;
}

}  // namespace

std::int64_t NSDictionaryCategory::integerFromText(const std::string& text) {
    return pf::Text::leadingInteger(text).value;
}

double NSDictionaryCategory::doubleFromText(const std::string& text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return 0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() > 0) end = i;
    }
    double value = 0;
    // Only the scanned prefix goes to the parser, which then cannot take "inf", hex and so on.
    std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
    return negative ? -value : value;
}

bool NSDictionaryCategory::boolFromText(const std::string& text) {
    std::size_t i = skipSpace(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string NSDictionaryCategory::descriptionOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_float()) return pf::Text::shortestNumber(v.get<double>());
    if (v.is_null()) return "";
    return pf::Json::dumpCompact(v).value_or("");
}

bool NSDictionaryCategory::ContainsKey(const nlohmann::json& dict, const std::string& key) {
    return pf::Json::contains(dict, key);
}

std::int32_t NSDictionaryCategory::getIntValueWithKey(const nlohmann::json& dict, const std::string& key) {
    const auto* v = pf::Json::find(dict, key);
    if (!v) return 0;
    const std::int64_t i = integerOf(*v);
    if (i > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (i < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(i);
}

std::int64_t NSDictionaryCategory::getNSIntegerValueWithKey(const nlohmann::json& dict, const std::string& key) {
    const auto* v = pf::Json::find(dict, key);
    return v ? integerOf(*v) : 0;
}

std::uint64_t NSDictionaryCategory::getNSUIntWithKey(const nlohmann::json& dict, const std::string& key) {
    const auto* v = pf::Json::find(dict, key);
    if (!v) return 0;
    if (v->is_number_unsigned()) return v->get<std::uint64_t>();
    // Negative values wrap, as the platform's unsigned reading of a number does.
    return static_cast<std::uint64_t>(integerOf(*v));
}

std::int64_t NSDictionaryCategory::getLongLongValueWithKey(const nlohmann::json& dict, const std::string& key) {
    return getNSIntegerValueWithKey(dict, key);
}

float NSDictionaryCategory::getFloatValueWithKey(const nlohmann::json& dict, const std::string& key) {
    return static_cast<float>(getDoubleValueWithKey(dict, key));
}

double NSDictionaryCategory::getDoubleValueWithKey(const nlohmann::json& dict, const std::string& key) {
    const auto* v = pf::Json::find(dict, key);
    return v ? doubleOf(*v) : 0;
}

bool NSDictionaryCategory::getBoolValueWithKey(const nlohmann::json& dict, const std::string& key) {
    const auto* v = pf::Json::find(dict, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) return boolFromText(v->get_ref<const std::string&>());
    return false;
}

std::string NSDictionaryCategory::getNSStringValueWithKey(const nlohmann::json& dict, const std::string& key) {
    const auto* v = pf::Json::find(dict, key);
    return v ? descriptionOf(*v) : std::string();
}

std::optional<std::string> NSDictionaryCategory::toJson(const nlohmann::json& dict) {
    std::string error;
    auto text = pf::Json::dump(dict, &error);
    if (!text) std::fprintf(stderr, "Got an error: %s\n", error.c_str());
    return text;
}

std::optional<nlohmann::json> NSDictionaryCategory::DeserializeWithJsonString(const std::optional<std::string>& text) {
    if (NSStringCategory::isNullOrEmpty(text)) return std::nullopt;
    if (!pf::Text::isValidUTF8(*text)) {
        std::fprintf(stderr, "%s[行号:%d] 字符串转字节码失败,数据内容有误（或许存在非UTF8的字符）\n", __func__, __LINE__);
        return std::nullopt;
    }
    std::string error;
    auto value = pf::Json::parseContainer(*text, &error);
    if (!value) std::fprintf(stderr, "%s[行号:%d] 反序列化失败：%s\n", __func__, __LINE__, error.c_str());
    return value;
}

}  // namespace kvr

/*
 * Pins how loosely typed JSON values are read, stored, serialised and parsed by the dictionary and
 * array categories, and how points, sizes, rectangles and colours turn into text and back. A table
 * of stored values drives the typed getters, so one row shows the conversions of a single value
 * side by side. Bad input is expected to come back as zero, empty text or an empty optional, not
 * as an exception, and some failures must also leave a message on stderr. The tests share no data,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "RVUtils/NSCategory/JSONValueTransformerCategory.h"
#include "RVUtils/NSCategory/NSArrayRVCategory.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableArrayRVCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"

using kvr::NSDictionaryCategory;
using nlohmann::json;

namespace {

// One stored value with the answer expected from each kind of getter. The i64 column serves both
// the NSInteger and the long long getter, and d also gives the float expectation after narrowing.
struct GetterCase {
    const char* name;
    std::optional<json> value;  // nullopt: key missing
    std::int32_t i32;
    std::int64_t i64;
    double d;
    bool b;
    const char* text;
};

}  // namespace

// Reals are cut toward zero (3.9 gives 3, -2.7 gives -2). Text is read by its numeric prefix: for
// "  +3.5e2xyz" the integer getters stop at the point and give 3, while the double getter reads
// the exponent and gives 350. The bool column is not simply "number is not zero", since "yes" and
// "true" are true although their numbers are 0. "inf" and "0x1A" must count as 0, which a plain
// strtod would not give.
TEST(NSDictionaryCategory, TypedGetters) {
    // 99999999999 does not fit 32 bits, and the int getter must stop at this limit. A wrapping
    // cast would give 1215752191 instead.
    const std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
    const GetterCase cases[] = {
        {"missing", std::nullopt, 0, 0, 0, false, ""},
        {"null marker", json(nullptr), 0, 0, 0, false, ""},
        {"int", json(12), 12, 12, 12, true, "12"},
        {"zero", json(0), 0, 0, 0, false, "0"},
        {"real", json(3.9), 3, 3, 3.9, true, "3.9"},
        {"negative real", json(-2.7), -2, -2, -2.7, true, "-2.7"},
        {"one and a half", json(1.5), 1, 1, 1.5, true, "1.5"},
        {"true", json(true), 1, 1, 1, true, "1"},
        {"false", json(false), 0, 0, 0, false, "0"},
        {"big", json(99999999999LL), kMax32, 99999999999LL, 99999999999.0, true, "99999999999"},
        {"text 12abc", json("12abc"), 12, 12, 12, true, "12abc"},
        {"text abc", json("abc"), 0, 0, 0, false, "abc"},
        {"text blank 7", json(" 7"), 7, 7, 7, true, " 7"},
        {"text signed", json("-5x"), -5, -5, -5, true, "-5x"},
        {"text exponent", json("  +3.5e2xyz"), 3, 3, 350, true, "  +3.5e2xyz"},
        {"text big", json("99999999999"), kMax32, 99999999999LL, 99999999999.0, true, "99999999999"},
        {"text yes", json("yes"), 0, 0, 0, true, "yes"},
        {"text true", json("true"), 0, 0, 0, true, "true"},
        {"text 1", json("1"), 1, 1, 1, true, "1"},
        {"text no", json("no"), 0, 0, 0, false, "no"},
        {"text false", json("false"), 0, 0, 0, false, "false"},
        {"text 0", json("0"), 0, 0, 0, false, "0"},
        {"text 007", json("007"), 7, 7, 7, true, "007"},
        {"empty text", json(""), 0, 0, 0, false, ""},
        {"text inf", json("inf"), 0, 0, 0, false, "inf"},
        {"text hex", json("0x1A"), 0, 0, 0, false, "0x1A"},
    };
    for (const auto& c : cases) {
        // The unrelated key keeps the dictionary a non-empty object in the "missing" row, so that
        // row tests a failed lookup and not an empty receiver.
        json dict = {{"other", 1}};
        if (c.value) dict["k"] = *c.value;
        SCOPED_TRACE(c.name);
        // A key that holds null counts as not contained, unlike with the JSON library's own
        // contains().
        EXPECT_EQ(NSDictionaryCategory::ContainsKey(dict, "k"), c.value && !c.value->is_null());
        EXPECT_EQ(NSDictionaryCategory::getIntValueWithKey(dict, "k"), c.i32);
        EXPECT_EQ(NSDictionaryCategory::getNSIntegerValueWithKey(dict, "k"), c.i64);
        EXPECT_EQ(NSDictionaryCategory::getLongLongValueWithKey(dict, "k"), c.i64);
        EXPECT_DOUBLE_EQ(NSDictionaryCategory::getDoubleValueWithKey(dict, "k"), c.d);
        EXPECT_FLOAT_EQ(NSDictionaryCategory::getFloatValueWithKey(dict, "k"), static_cast<float>(c.d));
        EXPECT_EQ(NSDictionaryCategory::getBoolValueWithKey(dict, "k"), c.b);
        // Strings come back unchanged, with blanks and signs kept, while numbers are formatted and
        // true becomes "1", not "true".
        EXPECT_EQ(NSDictionaryCategory::getNSStringValueWithKey(dict, "k"), c.text);
    }
}

// A receiver that is no object, such as an array or null, gives the default value instead of the
// exception that the JSON library throws for a keyed lookup on an array.
TEST(NSDictionaryCategory, GettersOnOddReceiversAndValues) {
    EXPECT_EQ(NSDictionaryCategory::getIntValueWithKey(json::array({1}), "k"), 0);
    EXPECT_EQ(NSDictionaryCategory::getNSStringValueWithKey(json(nullptr), "k"), "");
    const json dict = {{"u", 18446744073709551615ull}, {"neg", -1}, {"real", 1e300}, {"arr", {1, 2}},
                       {"min", "-9223372036854775808"}, {"under", "-99999999999999999999"}};
    // This is the largest unsigned 64-bit value, so a getter that went through a signed type or a
    // double could not return it exactly.
    EXPECT_EQ(NSDictionaryCategory::getNSUIntWithKey(dict, "u"), 18446744073709551615ull);
    // Converting an out-of-range double to an integer is undefined in C++, so 1e300 has to be
    // clamped before the cast.
    EXPECT_EQ(NSDictionaryCategory::getNSIntegerValueWithKey(dict, "real"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(NSDictionaryCategory::getIntValueWithKey(dict, "real"), std::numeric_limits<std::int32_t>::max());
    // The lowest 64-bit value is itself valid text. Reading the digits as a positive number and
    // negating afterwards would overflow here, because the positive counterpart does not exist.
    EXPECT_EQ(NSDictionaryCategory::getNSIntegerValueWithKey(dict, "min"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(NSDictionaryCategory::getNSIntegerValueWithKey(dict, "under"), std::numeric_limits<std::int64_t>::min());
    // A container asked for as text gives its compact JSON, without spaces.
    EXPECT_EQ(NSDictionaryCategory::getNSStringValueWithKey(dict, "arr"), "[1,2]");
}

// Two inputs are skipped and leave an old value in place: an absent optional and an empty array.
// Null, empty text, an empty object and 0 are real values and are written.
TEST(NSMutableDictionaryCategory, SetKeyValueStoresAllButAbsentAndEmptyArray) {
    using kvr::NSMutableDictionaryCategory;
    json dict = {{"k", "old"}};
    NSMutableDictionaryCategory::setKeyValue(dict, "k", std::nullopt);
    NSMutableDictionaryCategory::setKeyValue(dict, "k", json::array());
    EXPECT_EQ(dict["k"], "old");
    NSMutableDictionaryCategory::setKeyValue(dict, "k", json::array({1}));
    EXPECT_EQ(dict["k"], json::array({1}));
    NSMutableDictionaryCategory::setKeyValue(dict, "k", json(nullptr));
    // The key must be checked first, because operator[] on a mutable JSON object inserts null for
    // a missing key and the next check would then pass by itself.
    ASSERT_TRUE(dict.contains("k"));
    EXPECT_TRUE(dict["k"].is_null());

    NSMutableDictionaryCategory::setKeyValue(dict, "text", "");
    NSMutableDictionaryCategory::setKeyValue(dict, "object", json::object());
    NSMutableDictionaryCategory::setKeyValue(dict, "number", 0);
    NSMutableDictionaryCategory::setKeyValue(dict, "optional", std::optional<std::string>("v"));
    NSMutableDictionaryCategory::setKeyValue(dict, "none", std::optional<std::string>());
    // Comparing the whole object also proves that "none" was not added as a key.
    EXPECT_EQ(dict, json::parse(R"({"k":null,"text":"","object":{},"number":0,"optional":"v"})"));

    // A default-constructed JSON value is null, not an object; the first store has to turn it into
    // one.
    json fresh;
    NSMutableDictionaryCategory::setKeyValue(fresh, "a", 1);
    EXPECT_EQ(fresh, json({{"a", 1}}));
}

TEST(NSDictionaryCategory, ToJsonAndArrayBackslashes) {
    const json content = {{"path", "a/b"}, {"quote", "say \"hi\""}};
    // The dictionary form is the two-space dump as it stands, so quotes inside strings keep their
    // escaping backslashes.
    EXPECT_EQ(NSDictionaryCategory::toJson(content), content.dump(2));
    auto arrayText = kvr::NSArrayRVCategory::toJson(json::array({"a/b", "say \"hi\""}));
    ASSERT_TRUE(arrayText);
    EXPECT_NE(arrayText->find("a/b"), std::string::npos);
    EXPECT_NE(arrayText->find("say \"hi\""), std::string::npos);
    // The array form differs from the dictionary form: no backslash is left, not even the one
    // before an inner quote.
    EXPECT_EQ(arrayText->find('\\'), std::string::npos);

    ::testing::internal::CaptureStderr();
    // The byte 0xFF cannot occur in UTF-8, so the JSON library's strict dump throws. Both toJson
    // forms must turn that into an empty optional and a logged line.
    EXPECT_EQ(NSDictionaryCategory::toJson(json{{"bad", "\xFF"}}), std::nullopt);
    EXPECT_EQ(kvr::NSArrayRVCategory::toJson(json::array({"\xFF"})), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Got an error: "), std::string::npos);
}

// Absent or blank text is a normal case and stays silent, while broken text is logged. The two
// kinds of failure have different messages, so a log tells bad JSON from bad encoding.
TEST(NSDictionaryCategory, DeserializeWithJsonString) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(NSDictionaryCategory::DeserializeWithJsonString(std::nullopt), std::nullopt);
    EXPECT_EQ(NSDictionaryCategory::DeserializeWithJsonString(std::string(" \n ")), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(kvr::NSArrayRVCategory::DeserializeWithJsonString(std::string("[]")), json::array());
    EXPECT_EQ(NSDictionaryCategory::DeserializeWithJsonString(std::string(R"({"a":[1,{"b":null}]})")),
              json::parse(R"({"a":[1,{"b":null}]})"));
    // Either operation gives either kind of container.
    EXPECT_EQ(NSDictionaryCategory::DeserializeWithJsonString(std::string("[1]")), json::array({1}));

    ::testing::internal::CaptureStderr();
    // 42 is valid JSON, but a bare scalar at the top level is refused; just arrays and objects are
    // accepted.
    EXPECT_EQ(NSDictionaryCategory::DeserializeWithJsonString(std::string("42")), std::nullopt);
    EXPECT_EQ(NSDictionaryCategory::DeserializeWithJsonString(std::string("{\"a\":")), std::nullopt);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("反序列化失败："), std::string::npos);

    ::testing::internal::CaptureStderr();
    // The brackets and quotes are well formed, so the encoding is the sole reason for refusal and
    // the message must name the byte conversion.
    EXPECT_EQ(NSDictionaryCategory::DeserializeWithJsonString(std::string("[\"\xFF\"]")), std::nullopt);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("字符串转字节码失败"), std::string::npos);
}

// With a predicate the first match is returned, and without a match the first element is the
// fallback: nothing in 5, 6, 7 exceeds 9, so the answer is 5. A caller therefore cannot take a
// result as proof of a match. An empty array gives an empty optional with or without a predicate.
TEST(NSMutableArrayRVCategory, FirstObject) {
    using kvr::NSMutableArrayRVCategory;
    const std::vector<int> numbers = {5, 6, 7};
    EXPECT_EQ(NSMutableArrayRVCategory::firstObject(numbers, [](const int& n) { return n > 5; }), 6);
    EXPECT_EQ(NSMutableArrayRVCategory::firstObject(numbers, [](const int& n) { return n > 9; }), 5);
    EXPECT_EQ(NSMutableArrayRVCategory::firstObject(numbers), 5);
    EXPECT_EQ(NSMutableArrayRVCategory::firstObject(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(NSMutableArrayRVCategory::firstObject(std::vector<int>{}, [](const int&) { return true; }),
              std::nullopt);

    const json array = json::array({{{"id", 1}}, {{"id", 2}}});
    EXPECT_EQ(NSMutableArrayRVCategory::firstObject(array, [](const json& e) { return e["id"] == 2; }),
              json({{"id", 2}}));
    EXPECT_EQ(NSMutableArrayRVCategory::firstObject(json::array()), std::nullopt);
}

// The writer puts one space after each comma, while the point reader accepts blanks around braces
// and numbers.
TEST(JSONValueTransformerCategory, GeometryTexts) {
    using T = kvr::JSONValueTransformerCategory;
    EXPECT_EQ(T::JSONObjectFromCGPoint({1.5, -2}), "{1.5, -2}");
    EXPECT_EQ(T::CGPointFromNSString("{1.5, -2}"), (ui::Point{1.5, -2}));
    EXPECT_EQ(T::CGPointFromNSString(" { 3 ,4 } "), (ui::Point{3, 4}));
    EXPECT_EQ(T::JSONObjectFromCGSize({320, 568}), "{320, 568}");
    EXPECT_EQ(T::CGSizeFromNSString("{320, 568}"), (ui::Size{320, 568}));
    const ui::Rect rect(0, 0.25, 320, 568);
    EXPECT_EQ(T::JSONObjectFromCGRect(rect), "{{0, 0.25}, {320, 568}}");
    // 0.25 and the whole numbers are exact in binary, so the round trip can be compared for plain
    // equality.
    EXPECT_EQ(T::CGRectFromNSString(T::JSONObjectFromCGRect(rect)), rect);
    // Each text breaks the form in its own way: empty, no braces, too few numbers, too many, no
    // numbers, and trailing characters. The result is the zero point, which looks the same as a
    // parsed "{0, 0}".
    for (const char* bad : {"", "1, 2", "{1}", "{1, 2, 3}", "{a, b}", "{1, 2}x"})
        EXPECT_EQ(T::CGPointFromNSString(bad), (ui::Point{0, 0})) << bad;
    EXPECT_EQ(T::CGRectFromNSString("{1, 2}"), ui::Rect());
}

// Colour text is hexadecimal with an optional "#" or "0x" in front, and each byte is divided by
// 255, so E4 (228) becomes about 0.894. Writing gives "#" and upper-case digits, whatever the
// input looked like.
TEST(JSONValueTransformerCategory, ColourTexts) {
    using T = kvr::JSONValueTransformerCategory;
    auto plain = T::UIColorFromNSString("e47f11");
    auto marked = T::UIColorFromNSString("#e47f11");
    ASSERT_TRUE(plain && marked);
    EXPECT_EQ(*plain, *marked);
    EXPECT_DOUBLE_EQ(plain->r, 0xE4 / 255.0);
    EXPECT_DOUBLE_EQ(plain->g, 0x7F / 255.0);
    EXPECT_DOUBLE_EQ(plain->b, 0x11 / 255.0);
    EXPECT_DOUBLE_EQ(plain->a, 1);
    EXPECT_EQ(T::JSONObjectFromUIColor(*plain), "#E47F11");
    EXPECT_EQ(T::UIColorFromNSString("#zz"), std::nullopt);
    EXPECT_EQ(T::UIColorFromNSString(""), std::nullopt);
    EXPECT_EQ(T::JSONObjectFromUIColor(*T::UIColorFromNSString("ff123456")), "#123456");  // high bits ignored
    EXPECT_EQ(T::JSONObjectFromUIColor(*T::UIColorFromNSString("0x00ff00")), "#00FF00");
    // 0.5 * 255 is 127.5 and is cut to 127, which is 7F; rounding up would give 80. The alpha of
    // 0.3 does not appear in the text.
    EXPECT_EQ(T::JSONObjectFromUIColor(ui::Color::rgba(1, 0, 0.5, 0.3)), "#FF007F");
}

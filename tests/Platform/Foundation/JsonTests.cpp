/*
 * Checks that the Json wrapper reports failure by return value: parsing or dumping bad data yields
 * nullopt, with the reason in an optional error string. Lookups must tell a stored null from a
 * missing key, and hostile input must be refused without being quoted. The tests share no state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

using nlohmann::json;
using pf::Json;

TEST(Json, ParseWithoutExceptions) {
    EXPECT_EQ(Json::parse(R"({"a":[1,2.5,"x",null,true]})"), json::parse(R"({"a":[1,2.5,"x",null,true]})"));
    EXPECT_EQ(Json::parse("42"), json(42));
    std::string error;
    EXPECT_EQ(Json::parse("{\"a\":", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Json::parse(""), std::nullopt);
    EXPECT_EQ(Json::parse("\"\xFF\""), std::nullopt);  // not UTF-8
    // Valid JSON, but a bare number is no container; an empty array is.
    EXPECT_EQ(Json::parseContainer("42"), std::nullopt);
    EXPECT_EQ(Json::parseContainer("[]"), json::array());
}

TEST(Json, DumpPrettyAndFailure) {
    EXPECT_EQ(Json::dump(json{{"a", 1}}), "{\n  \"a\": 1\n}");
    EXPECT_EQ(Json::dumpCompact(json{{"a", json::array({1, "b"})}}), R"({"a":[1,"b"]})");
    std::string error;
    // A json string holds its bytes unchecked, so bad UTF-8 surfaces only on dumping.
    EXPECT_EQ(Json::dump(json("\xFF"), &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST(Json, NullMarkerIsNotAbsence) {
    const json object = {{"n", nullptr}, {"v", 0}};
    EXPECT_TRUE(Json::hasKey(object, "n"));
    // The key exists, but contains does not count a null value.
    EXPECT_FALSE(Json::contains(object, "n"));
    EXPECT_FALSE(Json::hasKey(object, "missing"));
    ASSERT_NE(Json::find(object, "v"), nullptr);
    EXPECT_EQ(*Json::find(object, "v"), 0);
    EXPECT_EQ(Json::find(json::array({1}), "v"), nullptr);
}

TEST(Json, RefusesDeepNestingNulAndQuotesNoInput) {
    // nested(2) gives [[]]; a depth of exactly kMaxDepth must still parse.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(Json::parse(nested(Json::kMaxDepth)));
    std::string error;
    EXPECT_EQ(Json::parse(nested(10000), &error), std::nullopt);
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    // Brackets inside strings are text, not nesting; escaped quotes do not end a string.
    EXPECT_TRUE(Json::parse("[\"" + std::string(1000, '[') + "\\\"{\"]"));
    // The length, 3 + 1 + 7 = 11, keeps the NUL; without it the string would end as a valid 123.
    EXPECT_EQ(Json::parse(std::string("123\0garbage", 11)), std::nullopt);
    EXPECT_EQ(Json::parse(std::string("{\"a\":1}\0", 8)), std::nullopt);

    // The message names the fault and its offset, never the text read.
    ASSERT_EQ(Json::parse(R"({"token":"s3cr3t-token" oops})", &error), std::nullopt);
    EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
    EXPECT_EQ(error.find("oops"), std::string::npos) << error;
    EXPECT_NE(error.find("byte"), std::string::npos) << error;
}

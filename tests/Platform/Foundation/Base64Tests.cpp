#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Hex.h"

using pf::Base64;
using pf::Hex;
using Bytes = std::vector<std::uint8_t>;
using pf::testing::bytesOf;


TEST(Base64, StandardEncodingRfcVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::encode(std::string_view(plain)), encoded) << plain;
        EXPECT_EQ(Base64::decode(encoded), bytesOf(plain)) << encoded;
    }
    // All 64 symbols, the two that differ between alphabets included.
    const Bytes high = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(Base64::encode(high), "+/+/");
    EXPECT_EQ(Base64::encodeUrlSafe(high), "-_-_");
}

TEST(Base64, StrictDecodingSkipsWhiteSpaceAndRejectsTheRest) {
    EXPECT_EQ(Base64::decode("Zm9v\r\nYmFy"), bytesOf("foobar"));
    EXPECT_EQ(Base64::decode(" Zm8= "), bytesOf("fo"));
    for (const char* bad : {"Zm8", "Zg", "Zg=", "Z", "Zm9v-_", "Zm8=Zm8=", "Zm9v=", "Zg==Zg", "====", "Zm9*"})
        EXPECT_EQ(Base64::decode(bad), std::nullopt) << bad;
    EXPECT_EQ(Base64::decodeToString("Zm9vYg=="), "foob");
}

TEST(Base64, UrlSafePaddingOptional) {
    EXPECT_EQ(Base64::decodeUrlSafe("-_-_"), (Bytes{0xFB, 0xFF, 0xBF}));
    EXPECT_EQ(Base64::decodeUrlSafe("Zg"), bytesOf("f"));
    EXPECT_EQ(Base64::decodeUrlSafe("Zg=="), bytesOf("f"));
    EXPECT_EQ(Base64::encodeUrlSafe(bytesOf("f")), "Zg");
    EXPECT_EQ(Base64::encodeUrlSafe(bytesOf("f"), true), "Zg==");
    for (const char* bad : {"+/+/", "Z", "Zg=", "Zg==Zg", "Z m"})
        EXPECT_EQ(Base64::decodeUrlSafe(bad), std::nullopt) << bad;
}

TEST(Base64, TolerantDecoding) {
    const std::pair<const char*, const char*> cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QUI", ""},            // incomplete group without padding yields nothing
        {"QUJDRA", "ABC"},      // trailing incomplete group dropped
        {"QU\nJD\r\n", "ABC"},  // line breaks skipped
        {"Q-U_J D", "ABC"},     // other bytes skipped
        {"QUJD=QUJD", "ABC"},   // "=" ends the text
        {"Q=", ""},             // a lone value before "=" is less than a byte
        {"", ""},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(Base64::decodeTolerant(text), bytesOf(plain)) << text;
    EXPECT_TRUE(Base64::decodeTolerant("QUJD\xC3\xA9").empty());  // not ASCII
}

TEST(Base64, LineLength) {
    const Bytes abc = bytesOf("ABC");
    EXPECT_EQ(Base64::encodeWithLineLength(abc.data(), abc.size(), 4), "QUJD\n");
    EXPECT_EQ(Base64::encodeWithLineLength(abc.data(), abc.size(), 0), "QUJD");
    const Bytes seven = bytesOf("ABCDEFG");
    // The count grows by four per group, so a length that is no multiple of four breaks late.
    EXPECT_EQ(Base64::encodeWithLineLength(seven.data(), seven.size(), 4), "QUJD\nREVG\nRw==\n");
    EXPECT_EQ(Base64::encodeWithLineLength(seven.data(), seven.size(), 6), "QUJDREVG\nRw==");
}

TEST(Hex, WritesTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(Hex::encode(Bytes{}), "");
    EXPECT_EQ(Hex::encode(Bytes{0x0A}), "0a");
    EXPECT_EQ(Hex::encode(Bytes{0x00, 0xAB, 0xFF}), "00abff");
    EXPECT_EQ(Hex::encode(Bytes{0xAB}, true), "AB");
}

TEST(Hex, LooseReading) {
    const std::pair<const char*, Bytes> cases[] = {
        {"0a 1B", {0x0A, 0x1B}},
        {"abc", {0xAB}},         // last single character ignored
        {"AbCd", {0xAB, 0xCD}},
        {"1g", {0x01}},          // value of the leading hex digit
        {"g1", {0x00}},          // no leading hex digit
        {"zz0f", {0x00, 0x0F}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(Hex::decode(text), bytes) << text;
}

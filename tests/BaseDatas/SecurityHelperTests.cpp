// The encrypted request style and Base64 conversions.

#include <gtest/gtest.h>

#include "BaseDatas/Helper/SecurityHelper.h"
#include "Platform/Foundation/Config.h"

namespace kvr {
namespace {

// The configuration is shared by the whole process and one test replaces the key, so the key and
// IV are merged again before every test.
class SecurityHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Config::shared().mergeText(R"({"crypto":{"aesKey":"k3Yb8e2Qm1Zt7pLw","aesIv":"0192837465102938"}})");
    }
};

// Padding always adds at least one byte. Empty text becomes one 16-byte block, or 24 Base64
// characters; 16 bytes of text become two blocks, 32 bytes, or 44 characters.
TEST_F(SecurityHelperTest, CipherSizesAndRoundTrip) {
    EXPECT_EQ(SecurityHelper::encryptAESData("")->size(), 24u);
    EXPECT_EQ(SecurityHelper::encryptAESData("0123456789abcdef")->size(), 44u);
    for (std::string text : {"", "{\"a\":1}", "中文字段 and more than one block of text"}) {
        auto cipher = SecurityHelper::encryptAESData(text);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(SecurityHelper::decryptAESData(*cipher), std::optional<std::string>(text));
    }
    // Two different failures give the same empty result: this text is rejected as Base64, the next
    // one is valid Base64 but fails on its padding.
    EXPECT_FALSE(SecurityHelper::decryptAESData("not base64!"));
    EXPECT_FALSE(SecurityHelper::decryptAESData("AAAAAAAAAAAAAAAAAAAAAA=="));  // bad padding

    // Another key cannot read it.
    auto cipher = *SecurityHelper::encryptAESData("secret fields");
    pf::Config::shared().mergeText(R"({"crypto":{"aesKey":"другой ключ"}})");
    // A wrong key may fail on the padding or, by chance, yield garbage, so the check just demands
    // that the original text does not come back.
    EXPECT_NE(SecurityHelper::decryptAESData(cipher), std::optional<std::string>("secret fields"));
}

// Short keys are filled with zero bytes up to 16 and long ones are cut there, so "XYZ" after the
// sixteenth byte has no effect.
TEST_F(SecurityHelperTest, KeysAreSixteenBytesZeroFilled) {
    auto key = SecurityHelper::keyBytes("abc");
    ASSERT_EQ(key.size(), 16u);
    EXPECT_EQ(key[0], 'a');
    EXPECT_EQ(key[3], 0);
    EXPECT_EQ(SecurityHelper::keyBytes("0123456789abcdefXYZ"), SecurityHelper::keyBytes("0123456789abcdef"));
}

TEST_F(SecurityHelperTest, Base64Forms) {
    EXPECT_EQ(SecurityHelper::encodeBase64String("中文"), "5Lit5paH");
    EXPECT_EQ(SecurityHelper::decodeBase64String("5Lit5paH"), std::optional<std::string>("中文"));
    // The zero byte comes first, so a conversion that treated the data as a C string would lose
    // everything.
    SecurityHelper::Bytes bytes = {0, 255, 10};
    auto encoded = SecurityHelper::encodeBase64DataToData(bytes);
    EXPECT_EQ(SecurityHelper::decodeBase64DataToData(encoded), std::optional<SecurityHelper::Bytes>(bytes));
    EXPECT_EQ(SecurityHelper::decodeBase64Data(SecurityHelper::Bytes{'Y', 'Q', '=', '='}),
              std::optional<std::string>("a"));
}

}  // namespace
}  // namespace kvr

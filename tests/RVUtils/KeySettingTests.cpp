// Ciphers whose key comes from a setting: a missing or wrong-length setting gives no
// result (and names the setting, never a value), rather than a cipher under a zero key.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Config.h"
#include "RVUtils/NSCategory/NSDataEncryption.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringBase64.h"

using kvr::NSDataEncryption;
using kvr::NSStringBase64;

namespace {

// The settings live in one shared configuration, so they are put back before and after each test,
// and a changed key cannot leak into another test.
class KeySettings : public ::testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }
    static void restore() {
        auto& config = pf::Config::shared();
        config.setString("crypto.ecbTextKey", "k8TestKy");
        config.setString("crypto.aesKey", "0123456789abcdef");
        config.setString("crypto.aesIv", "fedcba9876543210");
    }
    // A JSON null in a merge removes the setting.
    static void remove(const std::string& key) {
        // For "aesKey" the merged text is {"crypto":{"aesKey":null}}. A failed assertion returns
        // from this helper only; the calling test is marked as failed but runs on.
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({"crypto":{")" + key + R"(":null}})"));
    }
};

const NSDataEncryption::Bytes kPlain = {'1', '3', '8', '0', '0'};

TEST_F(KeySettings, MissingOrWrongLengthSettingGivesNoCipher) {
    struct Case {
        const char* key;
        const char* value;  // nullptr: removed
    };
    // The valid key and vector have 16 characters. The bad values miss that on either side for the
    // key (5 and 17) and fall short for the vector (3).
    for (const auto& c : std::vector<Case>{{"aesKey", nullptr},
                                           {"aesKey", "short"},
                                           {"aesKey", "0123456789abcdefX"},
                                           {"aesIv", nullptr},
                                           {"aesIv", "123"}}) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.value ? c.value : "(none)"));
        // Restoring in each round leaves exactly one setting bad, so the refusal and the name in
        // the message can be put down to that setting.
        restore();
        if (c.value)
            pf::Config::shared().setString(std::string("crypto.") + c.key, c.value);
        else
            remove(c.key);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(NSDataEncryption::AES128Encrypt(kPlain), std::nullopt);
        // Sixteen bytes are one whole AES block, so the length of the input gives no reason of its
        // own to refuse.
        EXPECT_EQ(NSDataEncryption::AES128Decrypt(NSDataEncryption::Bytes(16, 1)), std::nullopt);
        std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find(std::string("crypto.") + c.key), std::string::npos) << console;
        // A removed setting has no value to look for, and searching for a null pointer would be
        // undefined.
        if (c.value) {
            EXPECT_EQ(console.find(c.value), std::string::npos) << console;
        }
    }
    restore();
    // The counter-check: with the settings back, the same input encrypts, so the refusals above
    // were not caused by the plaintext.
    EXPECT_TRUE(NSDataEncryption::AES128Encrypt(kPlain));
}

TEST_F(KeySettings, EcbTextCipherNeedsItsEightCharacterSetting) {
    // The cast gives the list a single element type, since a bare nullptr next to string literals
    // would not compile. The two texts have 7 and 9 characters, one either side of the required 8.
    for (const char* value : {static_cast<const char*>(nullptr), "seven77", "nine99999"}) {
        restore();
        if (value)
            pf::Config::shared().setString("crypto.ecbTextKey", value);
        else
            remove("ecbTextKey");
        ::testing::internal::CaptureStderr();
        // With no key from the caller, the function turns to the setting, which is unusable here.
        EXPECT_EQ(NSStringBase64::encodeAES256StringKey("13800138000", std::nullopt), std::nullopt);
        EXPECT_EQ(NSStringBase64::encodeAES256WithInputKey("13800138000", std::string("")), std::nullopt);
        EXPECT_EQ(NSStringBase64::GetEncodeAES256StringKey("13800138000", std::nullopt), std::nullopt);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("crypto.ecbTextKey"), std::string::npos);
        // A key the caller gives still serves.
        EXPECT_TRUE(NSStringBase64::encodeAES256StringKey("13800138000", std::string("k8TestKy")));
    }
}

TEST(NSDataEncryptionKeys, EmptyKeyOrVectorIsNoKey) {
    EXPECT_EQ(NSDataEncryption::AES256EncryptWithKey(kPlain, ""), std::nullopt);
    EXPECT_EQ(NSDataEncryption::AES256DecryptWithKey(NSDataEncryption::Bytes(16, 1), ""), std::nullopt);
    EXPECT_EQ(NSDataEncryption::AES128EncryptWithKeyGIv(kPlain, "", "iv"), std::nullopt);
    EXPECT_EQ(NSDataEncryption::AES128EncryptWithKeyGIv(kPlain, "key", ""), std::nullopt);
    // A key and vector passed by the caller may be shorter than 16 characters, whereas the
    // settings must have the exact length.
    EXPECT_TRUE(NSDataEncryption::AES128EncryptWithKeyGIv(kPlain, "key", "iv"));
}

// Error texts of the JSON helpers name the fault, never the text's bytes.
TEST(NSDictionaryCategoryErrors, NeverQuoteTheInput) {
    ::testing::internal::CaptureStderr();
    // 0xC3 opens a two-byte UTF-8 sequence that never continues, so the JSON library refuses to
    // serialise the string. Its own error text quotes the offending byte in hex, which is why the
    // check below looks for "0xC3".
    EXPECT_EQ(kvr::NSDictionaryCategory::toJson(nlohmann::json{{"token", "tok\xC3"}}), std::nullopt);
    // The stray x after the value makes the text invalid JSON, with the token close to the place
    // where parsing stops.
    EXPECT_EQ(kvr::NSDictionaryCategory::DeserializeWithJsonString(std::string("{\"token\":\"SECRETTOKEN\" x}")),
              std::nullopt);
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("0xC3"), std::string::npos) << console;
    EXPECT_EQ(console.find("SECRETTOKEN"), std::string::npos) << console;
}

}  // namespace

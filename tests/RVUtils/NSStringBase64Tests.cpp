/*
 * Checks the string and byte codecs: Base64, hex, gzip, AES, triple DES, MD5 and JSON bytes, along
 * with an in-order text match. Many cipher expectations are rebuilt with the platform primitives
 * from a key padded or cut by hand, so they pin how the wrappers shape keys and encode results.
 * Tests that depend on configured keys use a fixture that writes them into the shared
 * configuration first. Depending on the function, refused input gives an empty optional, empty
 * text or empty bytes.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/Hex.h"
#include "RVUtils/Math/RVMathHelper.h"
#include "RVUtils/NSCategory/NSDataBase64Additions.h"
#include "RVUtils/NSCategory/NSDataEncryption.h"
#include "RVUtils/NSCategory/NSStringBase64.h"
#include "RVUtils/NSCategory/NSStringMD5.h"

using kvr::NSDataBase64Additions;
using kvr::NSDataEncryption;
using kvr::NSStringBase64;
using kvr::RVMathHelper;
using Bytes = std::vector<std::uint8_t>;

namespace {

using pf::testing::bytesOf;

// Keys of the test configuration only.
class CodecSettings : public ::testing::Test {
protected:
    // The configuration is shared by the whole process, so values are written again before each
    // test of the fixture. This also restores the triple-DES key that one test below replaces. The
    // lengths matter: 8 characters need padding to an AES key, 16 fill one exactly, and 24 are a
    // full triple-DES key.
    void SetUp() override {
        auto& config = pf::Config::shared();
        config.setString("crypto.ecbTextKey", "k8TestKy");
        config.setString("crypto.aesKey", "0123456789abcdef");
        config.setString("crypto.aesIv", "fedcba9876543210");
        config.setString("crypto.tripleDesKey", "abcdefghijklmnopqrstuvwx");
    }
};

}  // namespace

TEST(NSStringBase64, Base64TextForms) {
    // The text is 9 bytes in UTF-8 (3 + 3 + 1 + 2), which gives 12 characters and no "=".
    EXPECT_EQ(NSStringBase64::encodeBase64String("中文 ok"), "5Lit5paHIG9r");
    EXPECT_EQ(NSStringBase64::decodeBase64String("5Lit5paHIG9r"), "中文 ok");
    EXPECT_EQ(NSStringBase64::encodeBase64Data(Bytes{0xFF, 0x00}), "/wA=");
    EXPECT_EQ(NSStringBase64::decodeBase64Data(bytesOf("Zm9v")), "foo");
    // One character outside the alphabet refuses the whole text; nothing is skipped and no partial
    // result is returned.
    EXPECT_EQ(NSStringBase64::decodeBase64String("Zm9v!"), std::nullopt);
    EXPECT_EQ(NSStringBase64::decodeBase64String("/wA="), std::nullopt);  // not UTF-8
}

// Despite the 256 in the method names, the key is 16 bytes and the result equals AES-128 in ECB
// mode. A missing, empty or blank key stands for the configured one.
TEST_F(CodecSettings, EcbTextCipher) {
    const auto withDefault = NSStringBase64::encodeAES256StringKey("13800138000", std::nullopt);
    ASSERT_TRUE(withDefault);
    // The 11 bytes of input are padded to one 16-byte block.
    EXPECT_EQ(withDefault->size(), 16u);
    EXPECT_EQ(NSStringBase64::encodeAES256StringKey("13800138000", std::string("")), withDefault);
    EXPECT_EQ(NSStringBase64::encodeAES256StringKey("13800138000", std::string("  ")), withDefault);
    EXPECT_EQ(NSStringBase64::encodeAES256StringKey("13800138000", std::string("k8TestKy")), withDefault);
    EXPECT_NE(NSStringBase64::encodeAES256StringKey("13800138000", std::string("other")), withDefault);
    // An 8-character key is padded with zero bytes to the 16-byte AES key.
    EXPECT_EQ(withDefault, pf::Crypto::aes128EcbEncrypt(bytesOf(std::string("k8TestKy") + std::string(8, '\0')),
                                                        bytesOf("13800138000")));
    // Only the first 16 bytes of a longer key count.
    EXPECT_EQ(NSStringBase64::encodeAES256StringKey("x", std::string("0123456789abcdefGHIJ")),
              NSStringBase64::encodeAES256StringKey("x", std::string("0123456789abcdefZZZZ")));

    EXPECT_EQ(NSStringBase64::decodeAES256DataKey(*withDefault, std::nullopt), "13800138000");
    // Decrypting with another key must end in an empty optional, not in garbled text.
    EXPECT_EQ(NSStringBase64::decodeAES256DataKey(*withDefault, std::string("wrong key")), std::nullopt);

    const auto hex = NSStringBase64::encodeAES256WithInputKey("13800138000", std::nullopt);
    EXPECT_EQ(hex, pf::Hex::encode(*withDefault));
    // Empty input is still encrypted: a full 16-byte block of padding gives 32 hex digits.
    EXPECT_EQ(NSStringBase64::encodeAES256WithInputKey("", std::nullopt)->size(), 32u);  // one padding block

    const std::string longText(100, 'p');
    const auto lines = NSStringBase64::GetEncodeAES256StringKey(longText, std::nullopt);
    ASSERT_TRUE(lines);
    const std::string flat = pf::Base64::encode(*NSStringBase64::encodeAES256StringKey(longText, std::nullopt));
    ASSERT_GT(flat.size(), 128u);
    // 100 bytes are padded to 112, which is 152 Base64 characters, so the lines hold 64, 64 and
    // 24. CRLF stands between lines and not after the last.
    EXPECT_EQ(*lines, flat.substr(0, 64) + "\r\n" + flat.substr(64, 64) + "\r\n" + flat.substr(128));
}

// The form without arguments must take key and vector from the settings and give the same bytes as
// the explicit form and the platform's CBC primitive.
TEST_F(CodecSettings, CbcWithSettingsMatchesExplicitKey) {
    const Bytes plain = bytesOf("{\"phone\":\"13800138000\"}");
    const auto cipher = NSDataEncryption::AES128Encrypt(plain);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher, NSDataEncryption::AES128EncryptWithKeyGIv(plain, "0123456789abcdef", "fedcba9876543210"));
    EXPECT_EQ(cipher, pf::Crypto::aes128CbcEncrypt(bytesOf("0123456789abcdef"), bytesOf("fedcba9876543210"), plain));
    EXPECT_EQ(NSDataEncryption::AES128Decrypt(*cipher), plain);
    // Short key and vector are padded with zero bytes.
    EXPECT_EQ(NSDataEncryption::AES128EncryptWithKeyGIv(plain, "key", "iv"),
              pf::Crypto::aes128CbcEncrypt(bytesOf(std::string("key") + std::string(13, '\0')),
                                           bytesOf(std::string("iv") + std::string(14, '\0')), plain));
    // CBC ciphertext is a whole number of 16-byte blocks, so 15 bytes are refused.
    EXPECT_EQ(NSDataEncryption::AES128DecryptWithKeyGIv(Bytes(15, 1), "k", "v"), std::nullopt);
}

// The cipher text is Base64 over triple DES in CBC mode. A longer key or vector is cut to 24 and 8
// bytes, so decrypting with the cut values must restore the text.
TEST(NSStringBase64, TripleDesTextForms) {
    const std::string key = "0123456789abcdefghijklmnXYZ";  // only the first 24 bytes count
    const std::string iv = "12345678extra";
    const std::string cipher = NSStringBase64::Encrypt3DESWithTextKeyInitVec("课程 lesson", key, iv);
    ASSERT_FALSE(cipher.empty());
    EXPECT_EQ(pf::Base64::decode(cipher),
              pf::Crypto::tripleDesCbcEncrypt(bytesOf(key.substr(0, 24)), bytesOf(iv.substr(0, 8)),
                                              bytesOf("课程 lesson")));
    EXPECT_EQ(NSStringBase64::Decrypt3DESWithTextKeyInitVec(cipher, key.substr(0, 24), iv.substr(0, 8)),
              "课程 lesson");
    // The text form reports each failure as an empty string, so a caller cannot tell blank input
    // from bad Base64 or a bad key.
    EXPECT_EQ(NSStringBase64::Encrypt3DESWithTextKeyInitVec("  ", key, iv), "");
    EXPECT_EQ(NSStringBase64::Decrypt3DESWithTextKeyInitVec("", key, iv), "");
    EXPECT_EQ(NSStringBase64::Decrypt3DESWithTextKeyInitVec("not base64!", key, iv), "");
    // A short key is refused here and not padded with zero bytes, unlike in the AES forms; the
    // same goes for a short vector below.
    EXPECT_EQ(NSStringBase64::Encrypt3DESWithTextKeyInitVec("x", "short key", iv), "");
    EXPECT_TRUE(NSDataEncryption::Encrypt3DESWithTextKeyInitVec("x", key, "short").empty());
}

TEST(NSStringBase64, HexForms) {
    // A null pointer is allowed together with length 0.
    EXPECT_EQ(NSStringBase64::HexStringWithBytesDataLength(nullptr, 0), "");
    const std::uint8_t lf = 0x0A;
    // Each byte takes two digits; without the leading zero the text could not be split back into
    // bytes.
    EXPECT_EQ(NSStringBase64::HexStringWithBytesDataLength(&lf, 1), "0a");
    EXPECT_EQ(NSStringBase64::DataWithHexString("0a 1B"), (Bytes{0x0A, 0x1B}));
    // An odd digit at the end has no partner and is dropped, so "abc" gives the single byte AB.
    EXPECT_EQ(NSStringBase64::DataWithHexString("abc"), (Bytes{0xAB}));
}

TEST(NSStringBase64, GzipFrame) {
    const std::string command =
        R"({"ActionTypeKey":"data_name_action","data":{"pointsArr":["{1, 2}","{3, 4}"],"color":"#E47F11"}})";
    const auto text = NSStringBase64::gzip(command);
    ASSERT_TRUE(text);
    // 1f 8b are the two bytes that open a gzip stream, and ungzip uses them to tell compressed
    // input from plain bytes.
    EXPECT_EQ(text->rfind("1f8b", 0), 0u);
    EXPECT_EQ(text->find_first_not_of("0123456789abcdef"), std::string::npos);

    // A peer frames the text as "gzip|" + hex; the receiver strips the mark and undoes it.
    const std::string frame = "gzip|" + *text;
    ASSERT_EQ(frame.rfind("gzip|", 0), 0u);
    EXPECT_EQ(NSStringBase64::ungzip(frame.substr(5)), command);
    EXPECT_EQ(NSStringBase64::ungzip(NSStringBase64::gzip("中文笔画").value()), "中文笔画");

    // Blank text is not compressed at all, so a caller must handle an empty optional even though
    // nothing failed.
    EXPECT_EQ(NSStringBase64::gzip(""), std::nullopt);
    EXPECT_EQ(NSStringBase64::gzip(" \n"), std::nullopt);
    EXPECT_EQ(NSStringBase64::ungzip(""), std::nullopt);
    EXPECT_EQ(NSStringBase64::ungzip("68656c6c6f"), "hello");  // no gzip magic: the bytes themselves
    EXPECT_EQ(NSStringBase64::ungzip("ff"), std::nullopt);      // not UTF-8
    // Ten hex digits are 5 bytes, which cuts into gzip's 8-byte trailer. All compressed data is
    // still there, yet the stream is incomplete and must be refused.
    EXPECT_EQ(NSStringBase64::ungzip(text->substr(0, text->size() - 10)), std::nullopt);  // cut stream
}

// The limit applies to the decompressed size and is inclusive. Repeated letters compress to very
// little, so the input length says nothing about the output, and one byte over the cap must give
// an empty optional, not a shortened text.
TEST(NSStringBase64, UngzipRefusesOutputBeyondCap) {
    const auto atCap = pf::Gzip::compress(Bytes(NSStringBase64::kUngzipMaxOutput, 'a'));
    const auto beyond = pf::Gzip::compress(Bytes(NSStringBase64::kUngzipMaxOutput + 1, 'a'));
    ASSERT_TRUE(atCap && beyond);
    EXPECT_EQ(NSStringBase64::ungzip(pf::Hex::encode(*atCap))->size(), NSStringBase64::kUngzipMaxOutput);
    EXPECT_EQ(NSStringBase64::ungzip(pf::Hex::encode(*beyond)), std::nullopt);
}

TEST(NSDataBase64Additions, TolerantDecodeAndLineLength) {
    EXPECT_EQ(NSDataBase64Additions::dataWithBase64EncodedString("QUJD"), bytesOf("ABC"));
    // This decoder skips the line break inside the text, where NSStringBase64 refuses a foreign
    // character.
    EXPECT_EQ(NSDataBase64Additions::initWithBase64EncodedString("QU\nI="), bytesOf("AB"));
    // Without its padding the last group is incomplete, and the result is no bytes at all, not the
    // "A" and "B" that could be read.
    EXPECT_EQ(NSDataBase64Additions::initWithBase64EncodedString("QUI"), Bytes{});
    // A line break also follows the last full line.
    EXPECT_EQ(NSDataBase64Additions::base64EncodingWithLineLength(bytesOf("ABC"), 4), "QUJD\n");
    EXPECT_EQ(NSDataBase64Additions::base64Encoding(bytesOf("ABC")), "QUJD");
}

TEST(NSDataBase64Additions, JsonBytes) {
    using nlohmann::json;
    // An empty object counts as nothing to serialise.
    EXPECT_EQ(NSDataBase64Additions::serializationDataWithDic(json::object()), std::nullopt);
    const json record = {{"index", 3}, {"file", "a.json"}, {"marks", {1, 2}}};
    const auto bytes = NSDataBase64Additions::serializationDataWithDic(record);
    ASSERT_TRUE(bytes);
    EXPECT_NE(std::string(bytes->begin(), bytes->end()).find('\n'), std::string::npos);  // pretty
    // Takes the optional from the serialiser directly, so an absent input simply gives an absent
    // result.
    auto back = NSDataBase64Additions::deserializeDicWithData(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
    (*back)["marks"].push_back(3);  // the result is ours to change
    EXPECT_EQ((*back)["marks"].size(), 3u);
    EXPECT_EQ(NSDataBase64Additions::deserializeDicWithData(std::nullopt), std::nullopt);
    EXPECT_EQ(NSDataBase64Additions::deserializeDicWithData(bytesOf("not json")), std::nullopt);
}

// The two digests differ in form: MD5Hash writes upper case and gives nothing for empty text,
// while md5DigestFor32 writes lower case and hashes empty text as well.
TEST(NSStringMD5, DigestsAllBytes) {
    EXPECT_EQ(kvr::NSStringMD5::MD5Hash(""), std::nullopt);
    EXPECT_EQ(kvr::NSStringMD5::MD5Hash("a"), "0CC175B9C0F1B6A831C399E269772661");
    // The explicit length is needed, since a string built from the bare literal would end at the
    // zero byte. Hashing just up to that byte would give the digest of "a" from the line above.
    EXPECT_EQ(kvr::NSStringMD5::MD5Hash(std::string("a\0b", 3)), "70350F6027BCE3713F6B76473084309B");
    EXPECT_EQ(RVMathHelper::md5DigestFor32(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(RVMathHelper::md5DigestFor32(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST_F(CodecSettings, RVMathHelperTripleDes) {
    // Flag 0 encrypts to standard Base64 and flag 1 decrypts, both with the configured key in ECB
    // mode.
    const std::string cipher = RVMathHelper::tripleDESEncryptOrDecrypt("student 张三", 0);
    ASSERT_FALSE(cipher.empty());
    EXPECT_EQ(pf::Base64::decode(cipher),
              pf::Crypto::tripleDesEcbEncrypt(bytesOf("abcdefghijklmnopqrstuvwx"), bytesOf("student 张三")));
    // Decryption reads the URL-safe alphabet, padding optional.
    std::string urlSafe = cipher;
    for (char& c : urlSafe) c = c == '+' ? '-' : c == '/' ? '_' : c;
    EXPECT_EQ(RVMathHelper::tripleDESEncryptOrDecrypt(urlSafe, 1), "student 张三");
    while (!urlSafe.empty() && urlSafe.back() == '=') urlSafe.pop_back();
    // The 14 bytes of text pad to 16 and encode to 24 characters ending in "==", so the loop above
    // really removes padding.
    EXPECT_EQ(RVMathHelper::tripleDESEncryptOrDecrypt(urlSafe, 1), "student 张三");
    EXPECT_EQ(RVMathHelper::tripleDESEncryptOrDecrypt("*bad*", 1), "");

    // The new key takes effect on the next call, so it is not cached from the earlier ones. Its 9
    // characters are too few, and the result is empty text.
    pf::Config::shared().setString("crypto.tripleDesKey", "too short");
    EXPECT_EQ(RVMathHelper::tripleDESEncryptOrDecrypt("x", 0), "");
}

// The search text matches if its characters occur in the original in the same order, with gaps
// allowed and case respected. Each character uses up its position: "aa" fits "abca" through
// positions 0 and 3, but "abc" has just one "a". An empty search text matches everything, even an
// empty original.
TEST(RVMathHelper, FuzzyMatch) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"ac", "abc", true},  {"ca", "abc", false}, {"A", "abc", false}, {"", "abc", true},
        {"", "", true},       {"a", "", false},     {"aa", "abca", true}, {"aa", "abc", false},
        {"数学", "初中数学课", true}, {"学数", "初中数学课", false},
        {"😀x", "a😀bx", true},  // surrogate pairs match unit by unit
    };
    for (const auto& [search, original, expected] : cases)
        EXPECT_EQ(RVMathHelper::isMatchWithSeatchTextOriginalText(search, original), expected)
            << search << " in " << original;
}

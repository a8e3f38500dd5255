/*
 * Checks digests, block ciphers, authenticated encryption and random values, mostly against fixed
 * expected outputs. The encrypting and decrypting calls return an optional, so each test asserts
 * that a result exists before it reads the bytes; a wrong key size, a wrong vector size or damaged
 * data gives nullopt. Block cipher outputs end in padding, so the known vectors are compared with
 * the leading blocks only. Sealed GCM data carries its nonce in front and its tag behind, and so
 * decrypts without a separate nonce.
 */
#include <gtest/gtest.h>

#include <set>

#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Hex.h"

using pf::Crypto;
using Bytes = std::vector<std::uint8_t>;

namespace {
// Short forms that keep keys and expected values readable as hex text. Hex::decode reads loosely,
// so a mistyped digit here would change the bytes instead of failing.
Bytes hex(std::string_view s) { return pf::Hex::decode(s); }
std::string hexOf(const Bytes& b) { return pf::Hex::encode(b); }
}  // namespace

TEST(Crypto, DigestsCoverEveryByte) {
    EXPECT_EQ(Crypto::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    // The explicit length of 3 keeps the zero byte and the b after it; built from the bare
    // literal, the view would end at the zero and hash only "a".
    EXPECT_EQ(Crypto::md5Hex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
    EXPECT_NE(Crypto::md5Hex(std::string_view("a\0b", 3)), Crypto::md5Hex("a"));
    // The second argument asks for upper-case digits.
    EXPECT_EQ(Crypto::md5Hex("中文", true), "A7BAC2239FCDCB3A067903D8077C4A07");
    EXPECT_EQ(hexOf(Crypto::sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hexOf(Crypto::hmacSha1("Jefe", "what do ya want for nothing?")),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(Crypto, Aes128KnownVectors) {
    // The padding adds a whole block to a block-sized input; the first block is the vector.
    auto ecb = Crypto::aes128EcbEncrypt(hex("000102030405060708090a0b0c0d0e0f"),
                                        hex("00112233445566778899aabbccddeeff"));
    ASSERT_TRUE(ecb);
    ASSERT_EQ(ecb->size(), 32u);
    EXPECT_EQ(hexOf(Bytes(ecb->begin(), ecb->begin() + 16)), "69c4e0d86a7b0430d8cdb78070b4c55a");

    const Bytes key = hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    auto cbc = Crypto::aes128CbcEncrypt(key, iv, plain);
    ASSERT_TRUE(cbc);
    // Two blocks of text plus one whole block of padding: 32 + 16 = 48.
    ASSERT_EQ(cbc->size(), 48u);
    EXPECT_EQ(hexOf(Bytes(cbc->begin(), cbc->begin() + 32)),
              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(Crypto::aes128CbcDecrypt(key, iv, *cbc), plain);
}

TEST(Crypto, Aes128PaddingAndErrors) {
    const Bytes key(16, 7);
    auto empty = Crypto::aes128EcbEncrypt(key, {});
    ASSERT_TRUE(empty);
    // Even empty input is padded to a full block, which lets decryption always find padding to
    // remove.
    EXPECT_EQ(empty->size(), 16u);
    // An empty result is a success and differs from nullopt, which means failure.
    EXPECT_EQ(Crypto::aes128EcbDecrypt(key, *empty), Bytes{});
    EXPECT_EQ(Crypto::aes128EcbEncrypt(Bytes(15, 1), {1}), std::nullopt);  // key of the wrong size
    // The vector must be one block long, 16 bytes for AES, so 8 bytes are refused.
    EXPECT_EQ(Crypto::aes128CbcEncrypt(key, Bytes(8, 0), {1}), std::nullopt);
    EXPECT_EQ(Crypto::aes128EcbDecrypt(key, Bytes(15, 0)), std::nullopt);  // not whole blocks
    EXPECT_EQ(Crypto::aes128EcbDecrypt(Bytes(16, 8), *empty), std::nullopt);  // padding fails to check
}

TEST(Crypto, TripleDesKnownVector) {
    // Three 8-byte keys in a row, 24 bytes; the 16-byte key at the end of this test is refused.
    const Bytes key = hex("0123456789abcdef23456789abcdef01456789abcdef0123");
    const std::string text = "The qufck brown fox jump";
    auto ecb = Crypto::tripleDesEcbEncrypt(key, Crypto::bytes(text));
    ASSERT_TRUE(ecb);
    // The text is 24 characters, three whole blocks of 8, so padding adds a fourth: 32 bytes.
    ASSERT_EQ(ecb->size(), 32u);
    EXPECT_EQ(hexOf(Bytes(ecb->begin(), ecb->begin() + 24)), "a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900");
    EXPECT_EQ(Crypto::tripleDesEcbDecrypt(key, *ecb), Crypto::bytes(text));

    // CBC chains: with a zero vector the first block is the ECB block; with a vector v the
    // first block of P is the ECB block of P xor v.
    auto cbc = Crypto::tripleDesCbcEncrypt(key, Bytes(8, 0), Crypto::bytes(text));
    ASSERT_TRUE(cbc);
    EXPECT_EQ(hexOf(Bytes(cbc->begin(), cbc->begin() + 8)), "a826fd8ce53b855f");
    // From the second block on, CBC mixes in the previous cipher block, so the output no longer
    // matches ECB even with a zero vector.
    EXPECT_NE(hexOf(Bytes(cbc->begin() + 8, cbc->begin() + 16)), "cce21c8112256fe6");
    const Bytes iv = hex("0102030405060708");
    Bytes xored = Crypto::bytes(text.substr(0, 8));
    // The first byte, for example, is 'T', 0x54, and 0x54 xor 0x01 gives 0x55.
    for (int i = 0; i < 8; ++i) xored[i] ^= iv[i];
    auto withIv = Crypto::tripleDesCbcEncrypt(key, iv, Crypto::bytes(text));
    auto firstBlock = Crypto::tripleDesEcbEncrypt(key, xored);
    ASSERT_TRUE(withIv && firstBlock);
    // Only the first 8 bytes are compared, because the ECB result for a single block also holds a
    // block of padding.
    EXPECT_EQ(Bytes(withIv->begin(), withIv->begin() + 8), Bytes(firstBlock->begin(), firstBlock->begin() + 8));
    EXPECT_EQ(Crypto::tripleDesCbcDecrypt(key, iv, *withIv), Crypto::bytes(text));
    EXPECT_EQ(Crypto::tripleDesCbcEncrypt(Bytes(16, 1), iv, {1}), std::nullopt);
}

TEST(Crypto, Aes256GcmKnownVectors) {
    const Bytes key(32, 0);
    const Bytes nonce(12, 0);
    auto noText = Crypto::aes256GcmEncryptWithNonce(key, nonce, {});
    ASSERT_TRUE(noText);
    // With no text the output is just the 12-byte nonce, 24 zero digits here, and the 16-byte tag.
    EXPECT_EQ(hexOf(*noText), "000000000000000000000000530f8afbc74536b9a963b4f1c4cb738b");
    auto block = Crypto::aes256GcmEncryptWithNonce(key, nonce, Bytes(16, 0));
    ASSERT_TRUE(block);
    // Skipping the nonce leaves 16 bytes of cipher text followed by the 16-byte tag.
    EXPECT_EQ(hexOf(Bytes(block->begin() + 12, block->end())),
              "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919");
    EXPECT_EQ(Crypto::aes256GcmDecrypt(key, *block), Bytes(16, 0));
}

TEST(Crypto, Aes256GcmRejectsAlteredData) {
    const Bytes key = *Crypto::randomBytes(32);
    const Bytes aad = Crypto::bytes("service|account");
    const Bytes plain = Crypto::bytes("a secret value");
    auto sealed = Crypto::aes256GcmEncrypt(key, plain, aad);
    ASSERT_TRUE(sealed);
    // 12 bytes of nonce, 14 of text and 16 of tag make 42; GCM adds no padding. The associated
    // data is authenticated but not stored, so the reader has to supply it again.
    ASSERT_EQ(sealed->size(), Crypto::kGcmNonceSize + plain.size() + Crypto::kGcmTagSize);
    EXPECT_EQ(Crypto::aes256GcmDecrypt(key, *sealed, aad), plain);

    // Fresh nonce each time.
    auto again = Crypto::aes256GcmEncrypt(key, plain, aad);
    ASSERT_TRUE(again);
    // Reusing a nonce under one key breaks GCM, so sealing the same text twice must give different
    // leading bytes.
    EXPECT_NE(Bytes(sealed->begin(), sealed->begin() + 12), Bytes(again->begin(), again->begin() + 12));

    // One position in each part: 0 lies in the nonce, 12 is the first cipher byte and the last
    // byte belongs to the tag. Flipping a single bit in any of them must make decryption fail as a
    // whole, with no partial text returned.
    for (std::size_t i : {std::size_t(0), std::size_t(12), sealed->size() - 1}) {
        Bytes altered = *sealed;
        altered[i] ^= 1;
        EXPECT_EQ(Crypto::aes256GcmDecrypt(key, altered, aad), std::nullopt) << i;
    }
    EXPECT_EQ(Crypto::aes256GcmDecrypt(key, *sealed, Crypto::bytes("other")), std::nullopt);
    Bytes otherKey = key;
    otherKey[0] ^= 1;
    EXPECT_EQ(Crypto::aes256GcmDecrypt(otherKey, *sealed, aad), std::nullopt);
    EXPECT_EQ(Crypto::aes256GcmDecrypt(key, Bytes(27, 0)), std::nullopt);  // shorter than nonce + tag
    EXPECT_EQ(Crypto::aes256GcmEncrypt(Bytes(16, 0), plain), std::nullopt);
    EXPECT_EQ(Crypto::aes256GcmEncryptWithNonce(key, Bytes(8, 0), plain), std::nullopt);
}

TEST(Crypto, RandomBytesAndUuid) {
    auto a = Crypto::randomBytes(32);
    auto b = Crypto::randomBytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
    // Asking for no bytes succeeds with an empty result.
    EXPECT_EQ(Crypto::randomBytes(0), Bytes{});

    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        const std::string uuid = Crypto::randomUuidString();
        ASSERT_EQ(uuid.size(), 36u);
        for (std::size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(uuid[p], '-');
        // The version digit, 4 for a random UUID.
        EXPECT_EQ(uuid[14], '4');
        // The top two bits of this digit are fixed at binary 10, which leaves only 8, 9, A and B.
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos);
        EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF-"), std::string::npos);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 8u);
}

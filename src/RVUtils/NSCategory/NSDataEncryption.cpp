/*
 * Encrypts and decrypts byte buffers with AES-128 and triple DES, after bringing text keys and
 * vectors to the exact size the cipher takes. The AES methods pad or cut their keys through one
 * helper, and the pair without key arguments fetches key and vector from the settings and passes
 * them to the CBC pair. Triple DES refuses short keys instead of padding them. AES failures come
 * back as no value, triple DES ones as an empty buffer.
 */
#include "RVUtils/NSCategory/NSDataEncryption.h"

#include <algorithm>
#include <utility>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"

namespace kvr {

namespace {

constexpr std::size_t kAesKeySize = 16;
constexpr std::size_t kDesKeySize = 24;
// One DES block; the 24-byte key above holds three DES keys of 8 bytes.
constexpr std::size_t kDesIvSize = 8;

// Both lengths are checked before anything is copied, since the ranges below would otherwise run
// past the end of the text. On false the outputs are untouched.
bool tripleDesKeyAndIv(const std::string& key, const std::string& iv, NSDataEncryption::Bytes& keyOut,
                       NSDataEncryption::Bytes& ivOut) {
    if (key.size() < kDesKeySize || iv.size() < kDesIvSize) return false;
    keyOut.assign(key.begin(), key.begin() + kDesKeySize);
    ivOut.assign(iv.begin(), iv.begin() + kDesIvSize);
    return true;
}

// The shared key and vector: 16 characters each, as the app server has them.
std::optional<std::pair<std::string, std::string>> settingKeyAndIv() {
    const auto& config = pf::Config::shared();
    auto key = config.secret("crypto.aesKey", kAesKeySize);
    auto iv = config.secret("crypto.aesIv", kAesKeySize);
    if (!key || !iv) return std::nullopt;
    return std::make_pair(std::move(*key), std::move(*iv));
}

}  // namespace

// Sizes count bytes, not characters: with size 16, a 5-byte key is followed by 11 zeros, and a
// 20-byte key loses its last 4 bytes.
NSDataEncryption::Bytes NSDataEncryption::prepareKey(const std::string& key, std::size_t size) {
    Bytes out(size, 0);
    std::copy_n(key.begin(), std::min(size, key.size()), out.begin());
    return out;
}

std::optional<NSDataEncryption::Bytes> NSDataEncryption::AES256EncryptWithKey(const Bytes& data,
                                                                              const std::string& key) {
    // prepareKey accepts an empty text, so it has to be refused before that call.
    if (key.empty()) return std::nullopt;
    return pf::Crypto::aes128EcbEncrypt(prepareKey(key, kAesKeySize), data);
}

std::optional<NSDataEncryption::Bytes> NSDataEncryption::AES256DecryptWithKey(const Bytes& data,
                                                                              const std::string& key) {
    if (key.empty()) return std::nullopt;
    return pf::Crypto::aes128EcbDecrypt(prepareKey(key, kAesKeySize), data);
}

std::optional<NSDataEncryption::Bytes> NSDataEncryption::AES128EncryptWithKeyGIv(const Bytes& data,
                                                                                 const std::string& key,
                                                                                 const std::string& iv) {
    if (key.empty() || iv.empty()) return std::nullopt;
    // The CBC vector is one AES block, 16 bytes, which is why the key size serves for it too.
    return pf::Crypto::aes128CbcEncrypt(prepareKey(key, kAesKeySize), prepareKey(iv, kAesKeySize), data);
}

// Needs the vector used for encryption. When the cipher text is longer than one block, a wrong one
// garbles the first 16 bytes without an error.
std::optional<NSDataEncryption::Bytes> NSDataEncryption::AES128DecryptWithKeyGIv(const Bytes& data,
                                                                                 const std::string& key,
                                                                                 const std::string& iv) {
    if (key.empty() || iv.empty()) return std::nullopt;
    return pf::Crypto::aes128CbcDecrypt(prepareKey(key, kAesKeySize), prepareKey(iv, kAesKeySize), data);
}

std::optional<NSDataEncryption::Bytes> NSDataEncryption::AES128Encrypt(const Bytes& data) {
    auto key = settingKeyAndIv();
    if (!key) return std::nullopt;
    return AES128EncryptWithKeyGIv(data, key->first, key->second);
}

std::optional<NSDataEncryption::Bytes> NSDataEncryption::AES128Decrypt(const Bytes& data) {
    auto key = settingKeyAndIv();
    if (!key) return std::nullopt;
    return AES128DecryptWithKeyGIv(data, key->first, key->second);
}

NSDataEncryption::Bytes NSDataEncryption::Encrypt3DESWithTextKeyInitVec(const std::string& text,
                                                                        const std::string& key,
                                                                        const std::string& initVec) {
    Bytes k, iv;
    if (!tripleDesKeyAndIv(key, initVec, k, iv)) return {};
    // PKCS#7 adds at least one byte, so a successful result is never empty, even for an empty
    // text.
    return pf::Crypto::tripleDesCbcEncrypt(k, iv, Bytes(text.begin(), text.end())).value_or(Bytes());
}

NSDataEncryption::Bytes NSDataEncryption::Decrypt3DESWithTextKeyInitVec(const std::string& base64Text,
                                                                        const std::string& key,
                                                                        const std::string& initVec) {
    Bytes k, iv;
    if (!tripleDesKeyAndIv(key, initVec, k, iv)) return {};
    auto cipher = pf::Base64::decode(base64Text);
    if (!cipher) return {};
    // Here an empty buffer can also be a success: the decryption of an empty text.
    return pf::Crypto::tripleDesCbcDecrypt(k, iv, *cipher).value_or(Bytes());
}

}  // namespace kvr

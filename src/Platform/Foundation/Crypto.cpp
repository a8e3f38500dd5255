#include "Platform/Foundation/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <algorithm>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace pf {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

Crypto::Bytes digest(const EVP_MD* md, const void* data, std::size_t size) {
    Crypto::Bytes out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (EVP_Digest(data, size, out.data(), &len, md, nullptr) != 1) return {};
    out.resize(len);
    return out;
}

// One-shot block cipher run with PKCS#7 padding.
std::optional<Crypto::Bytes> runCipher(const EVP_CIPHER* cipher, const Crypto::Bytes& key,
                                       const Crypto::Bytes* iv, const Crypto::Bytes& data, bool encrypt) {
    if (key.size() != static_cast<std::size_t>(EVP_CIPHER_key_length(cipher))) return std::nullopt;
    const int ivLength = EVP_CIPHER_iv_length(cipher);
    if (ivLength > 0 && (!iv || iv->size() != static_cast<std::size_t>(ivLength))) return std::nullopt;
    if (data.size() > static_cast<std::size_t>(INT_MAX) - 64) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), ivLength > 0 ? iv->data() : nullptr,
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    Crypto::Bytes out(data.size() + static_cast<std::size_t>(EVP_CIPHER_block_size(cipher)));
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
        return std::nullopt;
    int last = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

Crypto::Bytes Crypto::md5(const void* data, std::size_t size) { return digest(EVP_md5(), data, size); }
Crypto::Bytes Crypto::md5(std::string_view text) { return md5(text.data(), text.size()); }

std::string Crypto::md5Hex(std::string_view text, bool upperCase) {
    const Bytes d = md5(text);
    static constexpr char lower[] = "0123456789abcdef";
    static constexpr char upper[] = "0123456789ABCDEF";
    const char* digits = upperCase ? upper : lower;
    std::string out;
    out.reserve(d.size() * 2);
    for (std::uint8_t b : d) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

Crypto::Bytes Crypto::sha1(const void* data, std::size_t size) { return digest(EVP_sha1(), data, size); }
Crypto::Bytes Crypto::sha1(std::string_view text) { return sha1(text.data(), text.size()); }

std::optional<Crypto::Bytes> Crypto::rsaSha1Sign(const Bytes& privateKeyDer, std::string_view message) {
    if (privateKeyDer.empty() || privateKeyDer.size() > 16 * 1024) return std::nullopt;
    const unsigned char* p = privateKeyDer.data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(privateKeyDer.size())), EVP_PKEY_free);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t length = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
        return std::nullopt;
    Bytes signature(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
        return std::nullopt;
    signature.resize(length);
    return signature;
}

Crypto::Bytes Crypto::hmacSha1(std::string_view key, std::string_view message) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &len))
        return {};
    out.resize(len);
    return out;
}

std::optional<Crypto::Bytes> Crypto::aes128EcbEncrypt(const Bytes& key, const Bytes& data) {
    return runCipher(EVP_aes_128_ecb(), key, nullptr, data, true);
}
std::optional<Crypto::Bytes> Crypto::aes128EcbDecrypt(const Bytes& key, const Bytes& data) {
    return runCipher(EVP_aes_128_ecb(), key, nullptr, data, false);
}
std::optional<Crypto::Bytes> Crypto::aes128CbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
    return runCipher(EVP_aes_128_cbc(), key, &iv, data, true);
}
std::optional<Crypto::Bytes> Crypto::aes128CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
    return runCipher(EVP_aes_128_cbc(), key, &iv, data, false);
}
std::optional<Crypto::Bytes> Crypto::tripleDesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
    return runCipher(EVP_des_ede3_cbc(), key, &iv, data, true);
}
std::optional<Crypto::Bytes> Crypto::tripleDesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
    return runCipher(EVP_des_ede3_cbc(), key, &iv, data, false);
}
std::optional<Crypto::Bytes> Crypto::tripleDesEcbEncrypt(const Bytes& key, const Bytes& data) {
    return runCipher(EVP_des_ede3_ecb(), key, nullptr, data, true);
}
std::optional<Crypto::Bytes> Crypto::tripleDesEcbDecrypt(const Bytes& key, const Bytes& data) {
    return runCipher(EVP_des_ede3_ecb(), key, nullptr, data, false);
}

std::optional<Crypto::Bytes> Crypto::aes256GcmEncrypt(const Bytes& key, const Bytes& plaintext, const Bytes& aad) {
    auto nonce = randomBytes(kGcmNonceSize);
    if (!nonce) return std::nullopt;
    return aes256GcmEncryptWithNonce(key, *nonce, plaintext, aad);
}

std::optional<Crypto::Bytes> Crypto::aes256GcmEncryptWithNonce(const Bytes& key, const Bytes& nonce,
                                                               const Bytes& plaintext, const Bytes& aad) {
    if (key.size() != 32 || nonce.size() != kGcmNonceSize) return std::nullopt;
    if (plaintext.size() > static_cast<std::size_t>(INT_MAX) || aad.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1) return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kGcmNonceSize), nullptr) != 1)
        return std::nullopt;
    if (EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1) return std::nullopt;
    int len = 0;
    if (!aad.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1)
        return std::nullopt;
    Bytes out(kGcmNonceSize + plaintext.size() + kGcmTagSize);
    std::copy(nonce.begin(), nonce.end(), out.begin());
    std::uint8_t* body = out.data() + kGcmNonceSize;
    int written = 0;
    if (!plaintext.empty() &&
        EVP_EncryptUpdate(ctx.get(), body, &written, plaintext.data(), static_cast<int>(plaintext.size())) != 1)
        return std::nullopt;
    int last = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), body + written, &last) != 1) return std::nullopt;
    if (static_cast<std::size_t>(written + last) != plaintext.size()) return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kGcmTagSize),
                            body + plaintext.size()) != 1)
        return std::nullopt;
    return out;
}

std::optional<Crypto::Bytes> Crypto::aes256GcmDecrypt(const Bytes& key, const Bytes& sealed, const Bytes& aad) {
    if (key.size() != 32 || sealed.size() < kGcmNonceSize + kGcmTagSize) return std::nullopt;
    const std::size_t bodySize = sealed.size() - kGcmNonceSize - kGcmTagSize;
    if (bodySize > static_cast<std::size_t>(INT_MAX) || aad.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1) return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kGcmNonceSize), nullptr) != 1)
        return std::nullopt;
    if (EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), sealed.data()) != 1) return std::nullopt;
    int len = 0;
    if (!aad.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1)
        return std::nullopt;
    Bytes out(bodySize);
    int written = 0;
    if (bodySize > 0 && EVP_DecryptUpdate(ctx.get(), out.data(), &written, sealed.data() + kGcmNonceSize,
                                          static_cast<int>(bodySize)) != 1)
        return std::nullopt;
    // The tag is not modified; the const_cast only satisfies the C interface.
    auto* tag = const_cast<std::uint8_t*>(sealed.data() + kGcmNonceSize + bodySize);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kGcmTagSize), tag) != 1)
        return std::nullopt;
    int last = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

bool Crypto::fillRandom(void* out, std::size_t count) {
    auto* p = static_cast<unsigned char*>(out);
    while (count > 0) {
        const int chunk = count > (1u << 20) ? (1 << 20) : static_cast<int>(count);
        if (RAND_bytes(p, chunk) != 1) return false;
        p += chunk;
        count -= static_cast<std::size_t>(chunk);
    }
    return true;
}

std::optional<Crypto::Bytes> Crypto::randomBytes(std::size_t count) {
    Bytes out(count);
    if (!fillRandom(out.data(), count)) return std::nullopt;
    return out;
}

std::string Crypto::randomUuidString() {
    std::uint8_t b[16] = {};
    if (!fillRandom(b, sizeof b)) return {};
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace pf

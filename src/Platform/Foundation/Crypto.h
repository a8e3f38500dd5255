#pragma once
// Digests, ciphers and secure randomness over OpenSSL. Stateless; safe on any thread.
// Failures come back as an empty optional, never as an exception.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct Crypto {
    using Bytes = std::vector<std::uint8_t>;

    // Digests over all the given bytes (embedded NULs included).
    static Bytes md5(const void* data, std::size_t size);
    static Bytes md5(std::string_view text);
    static std::string md5Hex(std::string_view text, bool upperCase = false);
    static Bytes sha1(const void* data, std::size_t size);
    static Bytes sha1(std::string_view text);
    static Bytes hmacSha1(std::string_view key, std::string_view message);

    // AES-128 with PKCS#7 padding. `key` (and `iv`) must be exactly 16 bytes; anything
    // else, or a decryption whose padding does not check, gives no result.
    static std::optional<Bytes> aes128EcbEncrypt(const Bytes& key, const Bytes& data);
    static std::optional<Bytes> aes128EcbDecrypt(const Bytes& key, const Bytes& data);
    static std::optional<Bytes> aes128CbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data);
    static std::optional<Bytes> aes128CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data);

    // Triple DES (EDE, three keys) with PKCS#7 padding: `key` 24 bytes, `iv` 8 bytes.
    static std::optional<Bytes> tripleDesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data);
    static std::optional<Bytes> tripleDesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data);
    static std::optional<Bytes> tripleDesEcbEncrypt(const Bytes& key, const Bytes& data);
    static std::optional<Bytes> tripleDesEcbDecrypt(const Bytes& key, const Bytes& data);

    // AES-256-GCM. The sealed form is nonce (12 bytes) | cipher text | tag (16 bytes).
    // `key` must be 32 bytes. Encryption draws a fresh random nonce; decryption gives no
    // result when the key is wrong or any byte of the sealed data or `aad` was altered.
    static constexpr std::size_t kGcmNonceSize = 12;
    static constexpr std::size_t kGcmTagSize = 16;
    static std::optional<Bytes> aes256GcmEncrypt(const Bytes& key, const Bytes& plaintext,
                                                 const Bytes& aad = {});
    static std::optional<Bytes> aes256GcmDecrypt(const Bytes& key, const Bytes& sealed,
                                                 const Bytes& aad = {});
    // The same with a caller-chosen nonce (12 bytes); never reuse a nonce under one key.
    static std::optional<Bytes> aes256GcmEncryptWithNonce(const Bytes& key, const Bytes& nonce,
                                                          const Bytes& plaintext, const Bytes& aad = {});

    // An RSA signature (PKCS #1 v1.5) over the SHA-1 of `message` with a private key in
    // PKCS #8 (or PKCS #1) DER form; no result when the key does not read or signing fails.
    static std::optional<Bytes> rsaSha1Sign(const Bytes& privateKeyDer, std::string_view message);

    // Bytes from the system's cryptographic generator; no result if it fails.
    static std::optional<Bytes> randomBytes(std::size_t count);
    static bool fillRandom(void* out, std::size_t count);
    // A random (version 4) UUID in its standard upper-case text form,
    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    static std::string randomUuidString();

    static Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
    static std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace pf

#pragma once
// AES and triple DES over byte buffers. Keys and vectors are texts: their UTF-8 bytes go
// into a zero-filled buffer of the cipher's size (a longer text is cut). An empty key
// (or vector) and a cipher error give no result: an all-zero key is no key.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

struct NSDataEncryption {
    using Bytes = std::vector<std::uint8_t>;

    // AES with a 16-byte key (AES-128 despite the name), ECB, PKCS#7.
    static std::optional<Bytes> AES256EncryptWithKey(const Bytes& data, const std::string& key);
    static std::optional<Bytes> AES256DecryptWithKey(const Bytes& data, const std::string& key);
    // AES-128, CBC, PKCS#7.
    static std::optional<Bytes> AES128EncryptWithKeyGIv(const Bytes& data, const std::string& key,
                                                        const std::string& iv);
    static std::optional<Bytes> AES128DecryptWithKeyGIv(const Bytes& data, const std::string& key,
                                                        const std::string& iv);
    // The same with the settings "crypto.aesKey" and "crypto.aesIv" (16 bytes each);
    // no result when either is missing or of another length.
    static std::optional<Bytes> AES128Encrypt(const Bytes& data);
    static std::optional<Bytes> AES128Decrypt(const Bytes& data);

    // Triple DES, CBC, PKCS#7: the key is the first 24 bytes of `key`, the vector the
    // first 8 of `initVec`; shorter texts (or, on decryption, text that is not standard
    // Base64) give an empty buffer.
    static Bytes Encrypt3DESWithTextKeyInitVec(const std::string& text, const std::string& key,
                                               const std::string& initVec);
    static Bytes Decrypt3DESWithTextKeyInitVec(const std::string& base64Text, const std::string& key,
                                               const std::string& initVec);

    // The zero-filled key buffer of `size` bytes from a key text.
    static Bytes prepareKey(const std::string& key, std::size_t size);
};

}  // namespace kvr

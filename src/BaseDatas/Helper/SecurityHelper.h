#pragma once
// Encryption of the "styledData" request style: AES-128-CBC with PKCS#7 padding under
// the settings "crypto.aesKey" and "crypto.aesIv" (first 16 UTF-8 bytes, zero-filled),
// as standard Base64 (padded, no line breaks). Failures give an empty optional.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

class SecurityHelper {
public:
    using Bytes = std::vector<std::uint8_t>;
    SecurityHelper() = delete;

    static std::optional<std::string> encryptAESData(const std::string& text);
    static std::optional<std::string> decryptAESData(const std::string& base64);

    // Invalid UTF-8 sequences are dropped before encoding.
    static std::string encodeBase64String(const std::string& text);
    static std::optional<std::string> decodeBase64String(const std::string& base64);
    static std::string encodeBase64Data(const Bytes& data);
    static std::optional<std::string> decodeBase64Data(const Bytes& base64);
    static Bytes encodeBase64DataToData(const Bytes& data);
    static std::optional<Bytes> decodeBase64DataToData(const Bytes& base64);

    // A key or IV text as the cipher takes it: first 16 bytes, zero-filled.
    static Bytes keyBytes(const std::string& text);
};

}  // namespace kvr

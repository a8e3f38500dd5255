#pragma once
// Text forms of the codecs: Base64, the ECB text cipher, triple DES, hexadecimal text
// and the gzip frame text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

struct NSStringBase64 {
    using Bytes = std::vector<std::uint8_t>;

    // Standard Base64 of the text's bytes / of bytes.
    static std::string encodeBase64String(const std::string& text);
    static std::string encodeBase64Data(const Bytes& data);
    // Strict standard decoding read as UTF-8; none for bad Base64 or bytes that are not UTF-8.
    static std::optional<std::string> decodeBase64String(const std::string& base64);
    static std::optional<std::string> decodeBase64Data(const Bytes& base64);

    // The ECB text cipher. An empty, blank or absent key means the setting
    // "crypto.ecbTextKey" (eight characters); no result when that setting is missing or
    // of another length.
    static std::optional<Bytes> encodeAES256StringKey(const std::string& text, const std::optional<std::string>& key);
    static std::optional<std::string> decodeAES256DataKey(const Bytes& data, const std::optional<std::string>& key);
    // Its cipher bytes as lower-case hexadecimal text.
    static std::optional<std::string> encodeAES256WithInputKey(const std::string& text,
                                                               const std::optional<std::string>& key);
    // Its cipher bytes as Base64 in lines of 64 characters joined by "\r\n".
    static std::optional<std::string> GetEncodeAES256StringKey(const std::string& text,
                                                               const std::optional<std::string>& key);

    // Triple DES (CBC) as Base64 text; "" for a blank text or when the cipher fails.
    static std::string Encrypt3DESWithTextKeyInitVec(const std::string& text, const std::string& key,
                                                     const std::string& initVec);
    static std::string Decrypt3DESWithTextKeyInitVec(const std::string& base64, const std::string& key,
                                                     const std::string& initVec);

    static std::string HexStringWithBytesDataLength(const void* bytes, std::size_t length);
    static Bytes DataWithHexString(const std::string& hex);

    // The gzip stream of the text as lower-case hexadecimal text; none for a blank text.
    static std::optional<std::string> gzip(const std::string& text);
    // Undoes gzip(); hexadecimal text without the gzip magic is taken as the bytes
    // themselves. None for a blank text, a damaged stream, output beyond 4 MiB, or
    // bytes that are not UTF-8.
    static std::optional<std::string> ungzip(const std::string& hex);
    static constexpr std::size_t kUngzipMaxOutput = 4u << 20;
};

}  // namespace kvr

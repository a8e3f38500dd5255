/*
 * Turns text into AES-128-CBC ciphertext carried as Base64 and back, and converts between strings,
 * byte buffers and plain Base64. Both cipher directions read the key and IV settings anew on each
 * call, so a text decrypts only while the settings match those it was encrypted under. A failed
 * step passes an empty optional up to the caller, and the decoders that return a string also
 * refuse bytes that are not valid UTF-8.
 */
#include "BaseDatas/Helper/SecurityHelper.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

namespace {

std::string validUTF8(const std::string& text) {
    if (pf::Text::isValidUTF8(text)) return text;
    // Round trip through UTF-16 drops what UTF-8 cannot carry.
    return pf::Text::fromUTF16(pf::Text::toUTF16(text));
}

// Refuses invalid bytes instead of repairing them as validUTF8 does, so decoded binary data never
// comes back as altered text.
std::optional<std::string> utf8Text(const SecurityHelper::Bytes& bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (!pf::Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

}  // namespace

SecurityHelper::Bytes SecurityHelper::keyBytes(const std::string& text) {
    // Starting from zeros leaves the tail of a short text zero: "abc" gives 61 62 63 and thirteen
    // zero bytes. Texts that share their first 16 bytes give the same key.
    Bytes key(16, 0);
    for (std::size_t i = 0; i < text.size() && i < 16; ++i) key[i] = static_cast<std::uint8_t>(text[i]);
    return key;
}

std::optional<std::string> SecurityHelper::encryptAESData(const std::string& text) {
    auto& config = pf::Config::shared();
    auto cipher = pf::Crypto::aes128CbcEncrypt(keyBytes(config.string("crypto.aesKey")),
                                               keyBytes(config.string("crypto.aesIv")), pf::Crypto::bytes(text));
    if (!cipher) return std::nullopt;
    return encodeBase64Data(*cipher);
}

std::optional<std::string> SecurityHelper::decryptAESData(const std::string& base64) {
    auto cipher = pf::Base64::decode(base64);
    if (!cipher) return std::nullopt;
    auto& config = pf::Config::shared();
    auto plain = pf::Crypto::aes128CbcDecrypt(keyBytes(config.string("crypto.aesKey")),
                                              keyBytes(config.string("crypto.aesIv")), *cipher);
    if (!plain) return std::nullopt;
    return utf8Text(*plain);
}

std::string SecurityHelper::encodeBase64String(const std::string& text) { return pf::Base64::encode(validUTF8(text)); }

std::optional<std::string> SecurityHelper::decodeBase64String(const std::string& base64) {
    auto bytes = pf::Base64::decode(base64);
    if (!bytes) return std::nullopt;
    return utf8Text(*bytes);
}

std::string SecurityHelper::encodeBase64Data(const Bytes& data) { return pf::Base64::encode(data); }

std::optional<std::string> SecurityHelper::decodeBase64Data(const Bytes& base64) {
    // The bytes are Base64 characters, and what they decode to must be UTF-8;
    // decodeBase64DataToData takes the same input without that condition.
    return decodeBase64String(std::string(base64.begin(), base64.end()));
}

SecurityHelper::Bytes SecurityHelper::encodeBase64DataToData(const Bytes& data) {
    std::string text = pf::Base64::encode(data);
    return Bytes(text.begin(), text.end());
}

std::optional<SecurityHelper::Bytes> SecurityHelper::decodeBase64DataToData(const Bytes& base64) {
    return pf::Base64::decode(std::string_view(reinterpret_cast<const char*>(base64.data()), base64.size()));
}

}  // namespace kvr

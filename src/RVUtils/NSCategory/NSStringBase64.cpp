/*
 * Turns the byte results of the codecs into text and back. The encoders run a cipher or compressor
 * first and then write its bytes as Base64 or hexadecimal; the decoders undo this and pass their
 * bytes through one UTF-8 check before returning text. Failure travels outward as std::nullopt,
 * except in the triple DES pair, which returns "". No state is kept between calls.
 */
#include "RVUtils/NSCategory/NSStringBase64.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/Text.h"
#include "RVUtils/NSCategory/NSDataEncryption.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// The caller's key, or the eight-character setting; "" (which the cipher refuses) when
// the setting is missing or of another length.
std::string ecbKey(const std::optional<std::string>& key) {
    if (NSStringCategory::isNullOrEmpty(key)) return pf::Config::shared().secret("crypto.ecbTextKey", 8).value_or("");
    return *key;
}

// The bytes are copied unchanged, zero bytes included, and only then checked. Decoders go through
// here, so a wrong key that yields random bytes usually ends as no result instead of broken text.
std::optional<std::string> utf8Text(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (!pf::Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

}  // namespace

std::string NSStringBase64::encodeBase64String(const std::string& text) { return pf::Base64::encode(text); }

std::string NSStringBase64::encodeBase64Data(const Bytes& data) { return pf::Base64::encode(data); }

std::optional<std::string> NSStringBase64::decodeBase64String(const std::string& base64) {
    auto bytes = pf::Base64::decode(base64);
    if (!bytes) return std::nullopt;
    return utf8Text(*bytes);
}

// The bytes are themselves the characters of a Base64 text, not data still to be encoded.
std::optional<std::string> NSStringBase64::decodeBase64Data(const Bytes& base64) {
    return decodeBase64String(std::string(base64.begin(), base64.end()));
}

// Shared first step of the hexadecimal and Base64 forms below. The key goes through ecbKey here
// and in decodeAES256DataKey alike, so a text encoded with a blank key must be decoded with the
// same setting in place.
std::optional<NSStringBase64::Bytes> NSStringBase64::encodeAES256StringKey(const std::string& text,
                                                                           const std::optional<std::string>& key) {
    return NSDataEncryption::AES256EncryptWithKey(Bytes(text.begin(), text.end()), ecbKey(key));
}

std::optional<std::string> NSStringBase64::decodeAES256DataKey(const Bytes& data,
                                                               const std::optional<std::string>& key) {
    auto plain = NSDataEncryption::AES256DecryptWithKey(data, ecbKey(key));
    if (!plain) return std::nullopt;
    return utf8Text(*plain);
}

std::optional<std::string> NSStringBase64::encodeAES256WithInputKey(const std::string& text,
                                                                    const std::optional<std::string>& key) {
    auto cipher = encodeAES256StringKey(text, key);
    if (!cipher) return std::nullopt;
    return pf::Hex::encode(*cipher);
}

std::optional<std::string> NSStringBase64::GetEncodeAES256StringKey(const std::string& text,
                                                                    const std::optional<std::string>& key) {
    auto cipher = encodeAES256StringKey(text, key);
    if (!cipher) return std::nullopt;
    const std::string flat = pf::Base64::encode(*cipher);
    std::string out;
    // Room for two characters per full line of 64. A flat text of 128 reserves 132 and fills 130,
    // since no break follows the last line.
    out.reserve(flat.size() + flat.size() / 64 * 2);
    for (std::size_t i = 0; i < flat.size(); i += 64) {
        // The break goes before each line but the first, so the text never ends in "\r\n".
        if (i > 0) out += "\r\n";
        out.append(flat, i, 64);
    }
    return out;
}

std::string NSStringBase64::Encrypt3DESWithTextKeyInitVec(const std::string& text, const std::string& key,
                                                          const std::string& initVec) {
    if (NSStringCategory::isNullOrEmpty(text)) return "";
    const Bytes cipher = NSDataEncryption::Encrypt3DESWithTextKeyInitVec(text, key, initVec);
    // An empty cipher is the failure sign here, as the blank text was already turned away above.
    if (cipher.empty()) return "";
    return pf::Base64::encode(cipher);
}

std::string NSStringBase64::Decrypt3DESWithTextKeyInitVec(const std::string& base64, const std::string& key,
                                                          const std::string& initVec) {
    if (NSStringCategory::isNullOrEmpty(base64)) return "";
    // Bytes that are not UTF-8 also give "", so callers cannot tell a failed decryption from an
    // empty plain text.
    return utf8Text(NSDataEncryption::Decrypt3DESWithTextKeyInitVec(base64, key, initVec)).value_or("");
}

std::string NSStringBase64::HexStringWithBytesDataLength(const void* bytes, std::size_t length) {
    return pf::Hex::encode(bytes, length);
}

NSStringBase64::Bytes NSStringBase64::DataWithHexString(const std::string& hex) { return pf::Hex::decode(hex); }

std::optional<std::string> NSStringBase64::gzip(const std::string& text) {
    if (NSStringCategory::isNullOrEmpty(text)) return std::nullopt;
    auto stream = pf::Gzip::compress(text.data(), text.size());
    if (!stream) return std::nullopt;
    return pf::Hex::encode(*stream);
}

std::optional<std::string> NSStringBase64::ungzip(const std::string& hex) {
    if (NSStringCategory::isNullOrEmpty(hex)) return std::nullopt;
    Bytes bytes = pf::Hex::decode(hex);
    // Only bytes that start with the gzip magic are unpacked. Hexadecimal "6869" has none and
    // comes back directly as "hi".
    if (pf::Gzip::hasGzipMagic(bytes.data(), bytes.size())) {
        // The output limit keeps a small stream from expanding without bound in memory.
        auto plain = pf::Gzip::decompress(bytes, kUngzipMaxOutput);
        if (!plain) return std::nullopt;
        bytes = std::move(*plain);
    }
    return utf8Text(bytes);
}

}  // namespace kvr

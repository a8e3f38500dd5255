/*
 * Wraps the platform's MD5, triple DES and Base64 calls for texts, and tests whether the units of
 * one text occur in order inside another. The cipher method reads its key from the settings on
 * each call, so nothing is kept between calls, and each of its failures comes back as an empty
 * string.
 */
#include "RVUtils/Math/RVMathHelper.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

namespace {

constexpr std::size_t kTripleDesKeySize = 24;

}  // namespace

std::string RVMathHelper::md5DigestFor32(const std::string& text) { return pf::Crypto::md5Hex(text, false); }

std::string RVMathHelper::tripleDESEncryptOrDecrypt(const std::string& text, int encryptOrDecrypt) {
    const std::string keyText = pf::Config::shared().string("crypto.tripleDesKey");
    if (keyText.size() < kTripleDesKeySize) return "";
    const pf::Crypto::Bytes key(keyText.begin(), keyText.begin() + kTripleDesKeySize);
    if (encryptOrDecrypt == 1) {
        auto cipher = pf::Base64::decodeUrlSafe(text);
        if (!cipher) return "";
        auto plain = pf::Crypto::tripleDesEcbDecrypt(key, *cipher);
        if (!plain) return "";
        std::string out(plain->begin(), plain->end());
        // Decrypting with a wrong key can by chance leave valid padding, so bytes that are not
        // UTF-8 are dropped here.
        return pf::Text::isValidUTF8(out) ? out : "";
    }
    auto cipher = pf::Crypto::tripleDesEcbEncrypt(key, pf::Crypto::Bytes(text.begin(), text.end()));
    if (!cipher) return "";
    return pf::Base64::encode(*cipher);
}

bool RVMathHelper::isMatchWithSeatchTextOriginalText(const std::string& searchText, const std::string& originalText) {
    const std::u16string search = pf::Text::toUTF16(searchText);
    const std::u16string original = pf::Text::toUTF16(originalText);
    std::size_t position = 0;
    // Each hit is consumed and the position never moves back: "aa" matches "banana" but not "bat".
    for (char16_t unit : search) {
        while (position < original.size() && original[position] != unit) ++position;
        if (position == original.size()) return false;
        ++position;
    }
    return true;
}

}  // namespace kvr

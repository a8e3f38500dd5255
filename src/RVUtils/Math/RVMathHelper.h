#pragma once
// Digest, triple-DES and fuzzy-match helpers.

#include <string>

namespace kvr {

class RVMathHelper {
public:
    // 32 lower-case hexadecimal digits of the MD5 digest of all the text's bytes.
    static std::string md5DigestFor32(const std::string& text);

    // Triple DES (ECB, PKCS#7) under the setting "crypto.tripleDesKey" (24 bytes).
    // Operation 1 decrypts URL-safe Base64 (padding optional); any other encrypts and
    // writes standard Base64. "" when the key is unusable or the text does not decode.
    static std::string tripleDESEncryptOrDecrypt(const std::string& text, int encryptOrDecrypt);

    // True when the search text's UTF-16 units appear in the searched text in order,
    // not necessarily adjacent (case-sensitive). An empty search text matches anything.
    static bool isMatchWithSeatchTextOriginalText(const std::string& searchText, const std::string& originalText);
};

}  // namespace kvr

/*
 * Hands integer and flag readings to shared parsers, and finds blank texts itself by walking their
 * UTF-8 bytes.
 */
#include "BaseDatas/Helper/TextNumber.h"

#include "Platform/Foundation/Text.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::int64_t TextNumber::integerValue(const std::string& text) { return pf::Text::leadingInteger(text).value; }

bool TextNumber::boolValue(const std::string& text) { return NSDictionaryCategory::boolFromText(text); }

bool TextNumber::isBlank(const std::string& text) {
    // Where char is signed, a byte such as 0xC2 would be negative and never equal the constants
    // below.
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    // Each branch checks the remaining length before it reads ahead, so a sequence cut off at the
    // end counts as not blank. A space followed by C2 A0 moves i from 0 to 1 to 3 and gives true.
    while (i < n) {
        if (isSpace(char(s[i]))) {
            ++i;
        } else if (i + 1 < n && s[i] == 0xC2 && (s[i + 1] == 0xA0 || s[i + 1] == 0x85)) {
            i += 2;  // no-break space, next line
        } else if (i + 2 < n && s[i] == 0xE3 && s[i + 1] == 0x80 && s[i + 2] == 0x80) {
            i += 3;  // ideographic space
        } else if (i + 2 < n && s[i] == 0xE2 && s[i + 1] == 0x80 &&
                   (s[i + 2] <= 0x8A || s[i + 2] == 0xA8 || s[i + 2] == 0xA9 || s[i + 2] == 0xAF)) {
            i += 3;  // en/em spaces, line and paragraph separators
        } else if (i + 2 < n && ((s[i] == 0xE2 && s[i + 1] == 0x81 && s[i + 2] == 0x9F) ||
                                 (s[i] == 0xE1 && s[i + 1] == 0x9A && s[i + 2] == 0x80))) {
            // U+205F (mathematical space) and U+1680 (ogham space mark).
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace kvr

// The two halves of a UTF-16 surrogate pair, for the text code that walks code units.
#pragma once

namespace ui {

constexpr bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace ui

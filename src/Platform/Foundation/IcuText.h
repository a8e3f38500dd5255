// Our UTF-8 text as ICU strings and back, through Text's UTF-16 conversion, so ICU never
// sees a lone surrogate. Not for use outside this folder.
#pragma once

#include <unicode/unistr.h>

#include <string>
#include <string_view>

#include "Platform/Foundation/Text.h"

namespace pf {

inline icu::UnicodeString toUnicode(std::string_view utf8) {
    std::u16string units = Text::toUTF16(utf8);
    return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

inline std::string fromUnicode(const icu::UnicodeString& text) {
    return Text::fromUTF16(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

}  // namespace pf

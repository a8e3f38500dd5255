#include "Platform/Foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include "Platform/Foundation/IcuText.h"

namespace pf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes one code point at `i`, moving `i` past it. A malformed sequence gives
// U+FFFD and consumes one byte, so every byte offset maps to exactly one place.
char32_t decodeAt(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

void appendUTF8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

icu::BreakIterator* graphemeIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

// Boundaries of composed character sequences, in UTF-16 units, including 0 and the end.
std::vector<std::size_t> graphemeBoundaries(const std::u16string& units) {
    std::vector<std::size_t> out;
    auto* it = graphemeIterator();
    icu::UnicodeString text(units.data(), static_cast<int32_t>(units.size()));
    if (!it) {
        // Without ICU's rules fall back to code points.
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (i > 0 && isLow(units[i]) && isHigh(units[i - 1])) continue;
            out.push_back(i);
        }
        out.push_back(units.size());
        return out;
    }
    it->setText(text);
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next()) out.push_back(static_cast<std::size_t>(p));
    if (out.empty() || out.back() != units.size()) out.push_back(units.size());
    return out;
}

icu::Locale localeFor(const std::string& id) { return id.empty() ? icu::Locale::getRoot() : icu::Locale(id.c_str()); }

}  // namespace

std::u16string Text::toUTF16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = decodeAt(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Text::fromUTF16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char16_t u = utf16[i];
        if (isHigh(u) && i + 1 < utf16.size() && isLow(utf16[i + 1])) {
            char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            appendUTF8(out, cp);
            ++i;
        } else if (isHigh(u) || isLow(u)) {
            appendUTF8(out, kReplacement);
        } else {
            appendUTF8(out, u);
        }
    }
    return out;
}

std::string Text::fromCodePoint(char32_t codePoint) {
    std::string out;
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacement;
    appendUTF8(out, codePoint);
    return out;
}

bool Text::isValidUTF8(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Plain ASCII, most of a message or a frame, is passed over in words.
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        for (std::uint64_t words[4]; i + sizeof words <= utf8.size(); i += sizeof words) {
            std::memcpy(words, utf8.data() + i, sizeof words);
            if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
        }
        for (std::uint64_t word; i + 8 <= utf8.size(); i += 8) {
            std::memcpy(&word, utf8.data() + i, 8);
            if (word & kHighBits) break;
        }
        if (i == utf8.size()) break;
        std::size_t start = i;
        char32_t cp = decodeAt(utf8, i);
        if (cp == kReplacement && !(i - start == 3 && utf8.substr(start, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

std::size_t Text::length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) units += decodeAt(utf8, i) >= 0x10000 ? 2 : 1;
    return units;
}

char16_t Text::characterAtIndex(std::string_view utf8, std::size_t index) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = decodeAt(utf8, i);
        if (cp >= 0x10000) {
            if (index == units) return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            if (index == units + 1) return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            units += 2;
        } else {
            if (index == units) return static_cast<char16_t>(cp);
            units += 1;
        }
    }
    return 0;
}

std::size_t Text::utf8OffsetForUTF16Index(std::string_view utf8, std::size_t utf16Index) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t start = i;
        char32_t cp = decodeAt(utf8, i);
        std::size_t width = cp >= 0x10000 ? 2 : 1;
        if (utf16Index < units + width) return start;
        units += width;
    }
    return utf8.size();
}

std::size_t Text::utf16IndexForUTF8Offset(std::string_view utf8, std::size_t byteOffset) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size() && i < byteOffset) {
        char32_t cp = decodeAt(utf8, i);
        if (i > byteOffset) break;  // offset inside a character: its start
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::string Text::substring(std::string_view utf8, std::size_t location, std::size_t length) {
    std::u16string units = toUTF16(utf8);
    std::size_t size = units.size();
    if (location >= size) return "";
    std::size_t end = length > size - location ? size : location + length;
    if (location > 0 && isLow(units[location]) && isHigh(units[location - 1])) ++location;
    if (end < size && end > 0 && isHigh(units[end - 1]) && isLow(units[end])) --end;
    if (end <= location) return "";
    return fromUTF16(std::u16string_view(units).substr(location, end - location));
}

std::string Text::substringFromIndex(std::string_view utf8, std::size_t index) {
    return substring(utf8, index, Range::NotFound);
}

std::vector<Range> Text::composedCharacterRanges(std::string_view utf8) {
    std::vector<Range> out;
    std::u16string units = toUTF16(utf8);
    if (units.empty()) return out;
    auto bounds = graphemeBoundaries(units);
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) out.push_back(Range{bounds[k], bounds[k + 1] - bounds[k]});
    return out;
}

std::size_t Text::composedCharacterCount(std::string_view utf8) { return composedCharacterRanges(utf8).size(); }

Range Text::rangeOfComposedCharacterSequenceAtIndex(std::string_view utf8, std::size_t index) {
    for (const Range& r : composedCharacterRanges(utf8)) {
        if (index >= r.location && index < r.end()) return r;
    }
    return Range{};
}

Range Text::rangeOfComposedCharacterSequencesForRange(std::string_view utf8, Range range) {
    auto ranges = composedCharacterRanges(utf8);
    if (ranges.empty() || !range.found()) return Range{range.found() ? 0 : Range::NotFound, 0};
    std::size_t size = ranges.back().end();
    std::size_t start = std::min(range.location, size);
    std::size_t end = range.length > size - start ? size : start + range.length;
    std::size_t newStart = start, newEnd = end;
    for (const Range& r : ranges) {
        if (start > r.location && start < r.end()) newStart = r.location;
        if (end > r.location && end < r.end()) newEnd = r.end();
    }
    return Range{newStart, newEnd - newStart};
}

std::string Text::prefixOfComposedCharacters(std::string_view utf8, std::size_t maxUnits) {
    std::size_t end = 0;
    for (const Range& r : composedCharacterRanges(utf8)) {
        if (r.end() > maxUnits) break;
        end = r.end();
    }
    return substring(utf8, 0, end);
}

Range Text::find(std::string_view haystack, std::string_view needle, std::size_t fromIndex) {
    if (haystack.empty() || needle.empty()) return Range{};
    std::size_t from = utf8OffsetForUTF16Index(haystack, fromIndex);
    if (fromIndex > 0 && from >= haystack.size()) return Range{};
    // Both sides are UTF-8, so a byte match starting on a character boundary is a
    // character match; decoding from the start keeps the boundary check honest.
    std::size_t pos = haystack.find(needle, from);
    while (pos != std::string_view::npos) {
        if (utf8OffsetForUTF16Index(haystack, utf16IndexForUTF8Offset(haystack, pos)) == pos) {
            return Range{utf16IndexForUTF8Offset(haystack, pos), length(needle)};
        }
        pos = haystack.find(needle, pos + 1);
    }
    return Range{};
}

Range Text::findLast(std::string_view haystack, std::string_view needle) {
    if (haystack.empty() || needle.empty()) return Range{};
    std::size_t pos = haystack.rfind(needle);
    while (pos != std::string_view::npos) {
        if (utf8OffsetForUTF16Index(haystack, utf16IndexForUTF8Offset(haystack, pos)) == pos) {
            return Range{utf16IndexForUTF8Offset(haystack, pos), length(needle)};
        }
        if (pos == 0) break;
        pos = haystack.rfind(needle, pos - 1);
    }
    return Range{};
}

bool Text::contains(std::string_view haystack, std::string_view needle) { return find(haystack, needle).found(); }

std::string Text::replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    if (from.empty()) return std::string(text);
    std::size_t start = 0;
    while (true) {
        std::size_t pos = text.find(from, start);
        if (pos == std::string_view::npos) break;
        out.append(text.substr(start, pos - start));
        out.append(to);
        start = pos + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::vector<std::string> Text::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string Text::asciiLowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Text::shortestNumber(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Text::lowercase(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = toUnicode(utf8);
    text.toLower(localeFor(localeId));
    return fromUnicode(text);
}

std::string Text::uppercase(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = toUnicode(utf8);
    text.toUpper(localeFor(localeId));
    return fromUnicode(text);
}

std::string Text::capitalized(std::string_view utf8, const std::string& localeId) {
    icu::UnicodeString text = toUnicode(utf8);
    text.toTitle(nullptr, localeFor(localeId));
    return fromUnicode(text);
}

bool Text::isWhitespaceOrNewline(char32_t codePoint) { return u_isUWhiteSpace(static_cast<UChar32>(codePoint)); }

bool Text::isBlank(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (!isWhitespaceOrNewline(decodeAt(utf8, i))) return false;
    }
    return true;
}

namespace {
template <typename Pred>
std::string trimBy(std::string_view utf8, Pred drop) {
    std::size_t i = 0, first = utf8.size(), last = 0;
    while (i < utf8.size()) {
        std::size_t start = i;
        char32_t cp = decodeAt(utf8, i);
        if (!drop(cp)) {
            if (first == utf8.size()) first = start;
            last = i;
        }
    }
    if (first == utf8.size()) return "";
    return std::string(utf8.substr(first, last - first));
}
}  // namespace

std::string Text::trimWhitespaceAndNewlines(std::string_view utf8) {
    return trimBy(utf8, [](char32_t cp) { return isWhitespaceOrNewline(cp); });
}

std::string Text::trimWhitespace(std::string_view utf8) {
    return trimBy(utf8, [](char32_t cp) { return cp == '\t' || u_charType(static_cast<UChar32>(cp)) == U_SPACE_SEPARATOR; });
}

std::string Text::transliterate(std::string_view utf8, const std::string& transformId) {
    thread_local std::map<std::string, std::unique_ptr<icu::Transliterator>> cache;
    auto it = cache.find(transformId);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(transformId), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) t.reset();
        it = cache.emplace(transformId, std::move(t)).first;
    }
    if (!it->second) return std::string(utf8);
    icu::UnicodeString text = toUnicode(utf8);
    it->second->transliterate(text);
    return fromUnicode(text);
}

std::string Text::pinyin(std::string_view utf8, bool withToneMarks) {
    std::string latin = transliterate(utf8, "Han-Latin");
    return withToneMarks ? latin : transliterate(latin, "Latin-ASCII");
}

std::string Text::percentEncode(std::string_view utf8) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> Text::percentDecode(std::string_view text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (!isValidUTF8(out)) return std::nullopt;
    return out;
}

namespace {
bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

Text::LeadingInteger Text::leadingInteger(std::string_view text) {
    LeadingInteger out;
    std::size_t i = 0;
    while (i < text.size() && isAsciiSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulated as a negative number so that the minimum fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        ++out.digits;
        const int digit = text[i] - '0';
        if (out.overflow || value < (kMin + digit) / 10) {
            out.overflow = true;
            continue;
        }
        value = value * 10 - digit;
    }
    out.end = out.digits ? i : 0;
    if (out.overflow)
        out.value = negative ? kMin : std::numeric_limits<std::int64_t>::max();
    else if (negative)
        out.value = value;
    else
        out.value = value == kMin ? (out.overflow = true, std::numeric_limits<std::int64_t>::max()) : -value;
    return out;
}

std::optional<std::int64_t> Text::wholeInteger(std::string_view text) {
    const LeadingInteger scan = leadingInteger(text);
    if (scan.digits == 0 || scan.overflow) return std::nullopt;
    std::size_t i = scan.end;
    while (i < text.size() && isAsciiSpace(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    return scan.value;
}

}  // namespace pf

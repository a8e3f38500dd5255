#pragma once
// Text helpers over UTF-8 std::string that count in UTF-16 code units, as the
// system's rules do. Nothing here ever leaves a lone surrogate behind.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// A span of UTF-16 code units.
struct Range {
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    std::size_t location = NotFound;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool found() const { return location != NotFound; }
    bool operator==(const Range&) const = default;
};

class Text {
public:
    // Conversions. Invalid UTF-8 bytes become U+FFFD.
    static std::u16string toUTF16(std::string_view utf8);
    static std::string fromUTF16(std::u16string_view utf16);
    static std::string fromCodePoint(char32_t codePoint);
    static bool isValidUTF8(std::string_view utf8);

    // Length in UTF-16 code units.
    static std::size_t length(std::string_view utf8);
    // UTF-16 unit at `index`; 0 past the end.
    static char16_t characterAtIndex(std::string_view utf8, std::size_t index);

    // Offsets between the two encodings; indices past the end are clamped. A UTF-16
    // index inside a surrogate pair maps to the start of its character.
    static std::size_t utf8OffsetForUTF16Index(std::string_view utf8, std::size_t utf16Index);
    static std::size_t utf16IndexForUTF8Offset(std::string_view utf8, std::size_t byteOffset);

    // Substring by UTF-16 range, clamped to the text. A surrogate pair cut by either
    // end of the range is left out whole.
    static std::string substring(std::string_view utf8, std::size_t location, std::size_t length);
    static std::string substring(std::string_view utf8, Range range) {
        return substring(utf8, range.location, range.length);
    }
    static std::string substringToIndex(std::string_view utf8, std::size_t index) { return substring(utf8, 0, index); }
    static std::string substringFromIndex(std::string_view utf8, std::size_t index);

    // Composed character sequences (extended grapheme clusters), as UTF-16 ranges.
    static std::vector<Range> composedCharacterRanges(std::string_view utf8);
    static std::size_t composedCharacterCount(std::string_view utf8);
    // The sequence holding unit `index` (NotFound range past the end).
    static Range rangeOfComposedCharacterSequenceAtIndex(std::string_view utf8, std::size_t index);
    // `range` widened so that it starts and ends on sequence boundaries.
    static Range rangeOfComposedCharacterSequencesForRange(std::string_view utf8, Range range);
    // The longest prefix of whole sequences with at most `maxUnits` UTF-16 units.
    static std::string prefixOfComposedCharacters(std::string_view utf8, std::size_t maxUnits);

    // Literal search in UTF-16 units; NotFound range when absent or either side empty.
    static Range find(std::string_view haystack, std::string_view needle, std::size_t fromIndex = 0);
    static Range findLast(std::string_view haystack, std::string_view needle);
    static bool contains(std::string_view haystack, std::string_view needle);
    static std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
    static std::vector<std::string> split(std::string_view text, std::string_view separator);

    // Case mapping, locale neutral unless a locale id is given.
    static std::string lowercase(std::string_view utf8, const std::string& localeId = "");
    static std::string uppercase(std::string_view utf8, const std::string& localeId = "");
    static std::string capitalized(std::string_view utf8, const std::string& localeId = "");
    // A-Z to a-z only: for protocol words (headers, attributes, tags), never for people's text.
    static std::string asciiLowercase(std::string text);
    // The shortest text that reads back as the same double ("0.1", "1e+300").
    static std::string shortestNumber(double value);

    // White space and line ends as the Unicode White_Space property defines them.
    static bool isWhitespaceOrNewline(char32_t codePoint);
    static bool isBlank(std::string_view utf8);
    static std::string trimWhitespaceAndNewlines(std::string_view utf8);
    static std::string trimWhitespace(std::string_view utf8);  // keeps line ends

    // ICU transforms such as "Han-Latin" or "Latin-ASCII"; the text unchanged when the
    // id is unknown.
    static std::string transliterate(std::string_view utf8, const std::string& transformId);
    // Han characters in Latin letters (pinyin); without tone marks when asked.
    static std::string pinyin(std::string_view utf8, bool withToneMarks = false);

    // Percent escapes: encode every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~).
    static std::string percentEncode(std::string_view utf8);
    // nullopt for a malformed escape or bytes that are not UTF-8.
    static std::optional<std::string> percentDecode(std::string_view text);

    // The integer at the start of a text, as the platform's text-to-number reading
    // takes it: ASCII white space, an optional sign, then decimal digits up to the first
    // other byte. `value` saturates at the 64-bit limits; `digits` counts the digits read
    // (0: no number, value 0); `end` is the offset after the last one.
    struct LeadingInteger {
        std::int64_t value = 0;
        std::size_t digits = 0;
        std::size_t end = 0;
        bool overflow = false;
    };
    static LeadingInteger leadingInteger(std::string_view text);
    // The whole text as an integer (white space around it allowed); none for anything
    // else, an empty text or a value beyond 64 bits.
    static std::optional<std::int64_t> wholeInteger(std::string_view text);
};

}  // namespace pf

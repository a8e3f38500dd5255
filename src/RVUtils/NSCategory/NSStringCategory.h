#pragma once
// Extensions of the text type used everywhere: the one emptiness test, trimming,
// the emoji test, regular-expression helpers, the weighted length rule, the
// sensitive-word filter and number texts. Every position counts UTF-16 units.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

struct NSStringCategory {
    // Emptiness and trimming. Nothing, "" and white space / line ends only are empty;
    // "(null)", "null" and "0" are not.
    static bool isNullOrEmpty(const std::string& text);
    static bool isNullOrEmpty(const std::optional<std::string>& text);
    // The size the text takes wrapped at `width` in `font`: the width itself and the height
    // rounded up to a whole point; (width, 0) for no text.
    static ui::Size getHeightWithTextWidthFont(const std::optional<std::string>& text, double width,
                                               const ui::FontPtr& font);
    static bool isNullOrEmpty(const char* text);  // nullptr is nothing
    static std::string trimWithSpace(const std::string& text);
    static bool isEmpty(const std::string& text);
    // Drops only the line feeds; an empty text comes back as it was.
    static std::string removeSpaceAndNewLine(const std::string& text);
    static std::string stringByConvertingHTMLToPlainAndTrimWhiteSpace(const std::string& html, bool trim);

    // Emoji test.
    static bool stringContainsEmoji(const std::string& text);
    static bool isNotEmojiCharacter(char16_t unit);

    // Regular expressions (ICU, no options). A pattern that does not compile gives
    // the fallback of each operation, never an error.
    static std::string replaceStringWithRegularNewStr(const std::string& text, const std::string& pattern,
                                                      const std::string& replacementTemplate);
    static std::string replaceStringWithRegular(const std::string& text, const std::string& pattern);
    static std::string subStringWithRegular(const std::string& text, const std::string& pattern);
    static std::string subStringWithRegularIsLastMatch(const std::string& text, const std::string& pattern,
                                                       bool isLastMatch);
    // nullopt when the pattern does not compile.
    static std::optional<std::vector<std::string>> subStringWithRegularGroupIndex(const std::string& text,
                                                                                  const std::string& pattern,
                                                                                  std::uint64_t groupIndex);
    static std::string subStringWithRegularGroupIndexIsFirstMatch(const std::string& text, const std::string& pattern,
                                                                  std::uint64_t groupIndex, bool isFirstMatch);

    // Plain, case-sensitive search.
    static bool contains(const std::string& text, const std::string& str);
    static std::optional<std::string> substringWithStrIsIncludeStr(const std::string& text,
                                                                   const std::optional<std::string>& marker,
                                                                   bool isIncludeStr);

    // Date-shaped texts.
    static std::string toShortDateStr(const std::string& text);
    static std::optional<pf::Date> toDateWithTdate(const std::string& text);

    // Weighted lengths: an ASCII unit weighs 1, any other unit 2.
    static std::int64_t getTextLength(const std::string& text);
    // The prefix at which the weight first reaches twice the limit. Cuts fall between
    // composed characters, so an emoji or a combined letter is kept or dropped whole.
    static std::string subStringWithTextMaxLength(const std::string& text, std::int64_t maxLength);

    // Sensitive words, loaded once from the word-list resources.
    static std::vector<std::string> preLoadSensitiveWords();
    static bool isHaveSensitiveWordWithContentOutWord(const std::string& content, std::string* outWord = nullptr);
    // Each occurrence of a listed word (literal) becomes one copy of the replacement ("*").
    static std::string replaceSensitiveWordWithContentAndReplaceWord(
        const std::string& content, const std::optional<std::string>& replaceWord = std::nullopt);
    // Where the word lists are read: pf::Config "resources.dir", else the source tree's.
    static std::string resourcesDirectory();
    // Forgets the loaded list (tests that swap the word files).
    static void resetSensitiveWords();

    // Numbers.
    static std::string toStringWith(std::int64_t number);
    static std::string ExtractionNumberByString(const std::string& text);
    static bool isIntString(const std::string& text);
    static bool isFloatString(const std::string& text);
    static std::uint64_t unsignedLongLongValue(const std::string& text);
    static std::string formatStringSeparatedByNumber(const std::string& text, std::int64_t groupSize);
    static std::string formatStringAsPhoneNumber(const std::string& text);
};

}  // namespace kvr

/*
 * Checks, cleans, cuts, matches and formats UTF-8 text. Two kinds of positions occur and must not
 * be mixed: find and substr count bytes, while Text::substring and the composed character ranges
 * count UTF-16 units. The regex helpers compile their pattern on each call and differ in what they
 * return for a bad one. The sensitive-word functions share one cached list, loaded on first use
 * under a mutex and kept until resetSensitiveWords empties it. The closing part measures text
 * height through the layout code.
 */
#include "RVUtils/NSCategory/NSStringCategory.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

using pf::Text;

namespace {

bool isScannerSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Inserts a blank before each UTF-16 position; a position inside a composed character
// moves to its end, so no pair is ever split.
std::string insertBlanksAt(const std::string& text, std::vector<std::size_t> positions) {
    auto ranges = Text::composedCharacterRanges(text);
    // A text without characters has length 0, so the loop below skips every position.
    std::size_t length = ranges.empty() ? 0 : ranges.back().end();
    for (auto& p : positions) {
        for (const auto& r : ranges) {
            // With a surrogate pair at units 2 and 3, its range ends at 4, so position 3 becomes
            // 4. Positions on a boundary stay.
            if (p > r.location && p < r.end()) p = r.end();
        }
    }
    std::sort(positions.begin(), positions.end());
    // Two positions inside one character end up at the same place; without this step two blanks
    // would be inserted there. unique needs the sorted order.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::string out;
    std::size_t last = 0;
    for (std::size_t p : positions) {
        // A blank at 0 or at the end would only lead or trail the text, so those positions are
        // dropped.
        if (p == 0 || p >= length) continue;
        out += Text::substring(text, last, p - last);
        out += ' ';
        last = p;
    }
    out += Text::substringFromIndex(text, last);
    return out;
}

// Texts of the <string> elements of a property-list array.
std::vector<std::string> readPlistStrings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string xml = buffer.str();
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        std::size_t open = xml.find("<string>", pos);
        if (open == std::string::npos) break;
        // 8 is the length of "<string>", and the 9 further down that of "</string>", so the next
        // search starts behind the closing tag.
        std::size_t start = open + 8;
        std::size_t close = xml.find("</string>", start);
        if (close == std::string::npos) break;
        std::string word = xml.substr(start, close - start);
        word = Text::replaceAll(word, "&lt;", "<");
        word = Text::replaceAll(word, "&gt;", ">");
        word = Text::replaceAll(word, "&quot;", "\"");
        word = Text::replaceAll(word, "&apos;", "'");
        // The ampersand must come last: "&amp;lt;" stands for the text "&lt;", and decoding it
        // earlier would turn that into "<".
        word = Text::replaceAll(word, "&amp;", "&");
        words.push_back(word);
        pos = close + 9;
    }
    return words;
}

// Guards the list returned by sensitiveWords(); hold it for every read or change of that list.
std::mutex& wordsMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& sensitiveWords() {
    static std::vector<std::string> words;
    return words;
}

}  // namespace

bool NSStringCategory::isNullOrEmpty(const std::string& text) { return Text::isBlank(text); }

bool NSStringCategory::isNullOrEmpty(const std::optional<std::string>& text) { return !text || Text::isBlank(*text); }

bool NSStringCategory::isNullOrEmpty(const char* text) { return !text || Text::isBlank(text); }

std::string NSStringCategory::trimWithSpace(const std::string& text) { return Text::trimWhitespaceAndNewlines(text); }

bool NSStringCategory::isEmpty(const std::string& text) { return trimWithSpace(text).empty(); }

// Takes out line feeds only; blanks, tabs and carriage returns stay, and a blank text comes back
// unchanged.
std::string NSStringCategory::removeSpaceAndNewLine(const std::string& text) {
    if (isNullOrEmpty(text)) return text;
    return Text::replaceAll(text, "\n", "");
}

// Scans the untouched html and edits a separate copy, so removals never shift the scan position.
// "<b>a</b>" loses "<b>", then "</b>", leaving "a". The text between tags is kept as it is,
// entities included.
std::string NSStringCategory::stringByConvertingHTMLToPlainAndTrimWhiteSpace(const std::string& html, bool trim) {
    std::string result = html;
    std::optional<std::string> tag;
    std::size_t pos = 0;
    while (pos < html.size()) {
        std::size_t lt = html.find('<', pos);
        pos = lt == std::string::npos ? html.size() : lt;
        if (pos < html.size()) {
            std::size_t gt = html.find('>', pos);
            std::size_t end = gt == std::string::npos ? html.size() : gt;
            // The tag is held without its ">", which is added for the replacement. An unclosed
            // "<", as in "a<b", therefore finds no match and stays.
            tag = html.substr(pos, end - pos);
            pos = end;
        }
        if (tag) result = Text::replaceAll(result, *tag + ">", "");
    }
    return trim ? trimWithSpace(result) : result;
}

// Accepts the units XML allows in text. Surrogates, 0xD800 to 0xDFFF, fall outside, which is how
// characters beyond 0xFFFF are noticed; symbols below that, such as 0x2600, count as no emoji.
bool NSStringCategory::isNotEmojiCharacter(char16_t unit) {
    return unit == 0x0 || unit == 0x9 || unit == 0xA || unit == 0xD || (unit >= 0x20 && unit <= 0xD7FF) ||
           (unit >= 0xE000 && unit <= 0xFFFD);
}

bool NSStringCategory::stringContainsEmoji(const std::string& text) {
    std::u16string units = Text::toUTF16(text);
    bool found = false;
    for (const auto& r : Text::composedCharacterRanges(text)) {
        // The first unit is enough: a character stored as a surrogate pair starts with a high
        // surrogate. Ranges and units both count in UTF-16, so the index fits.
        if (!isNotEmojiCharacter(units[r.location])) found = true;
    }
    return found;
}

std::string NSStringCategory::replaceStringWithRegularNewStr(const std::string& text, const std::string& pattern,
                                                             const std::string& replacementTemplate) {
    if (text.empty()) return text;
    auto regex = pf::Regex::create(pattern);
    // A pattern that does not compile leaves the text as it was, whereas the substring helpers
    // return "" or std::nullopt.
    if (!regex) return text;
    return regex->replaceAll(text, replacementTemplate);
}

std::string NSStringCategory::replaceStringWithRegular(const std::string& text, const std::string& pattern) {
    return replaceStringWithRegularNewStr(text, pattern, "");
}

std::string NSStringCategory::subStringWithRegular(const std::string& text, const std::string& pattern) {
    return subStringWithRegularIsLastMatch(text, pattern, false);
}

std::string NSStringCategory::subStringWithRegularIsLastMatch(const std::string& text, const std::string& pattern,
                                                              bool isLastMatch) {
    if (text.empty()) return text;
    auto regex = pf::Regex::create(pattern);
    if (!regex) return "";
    if (!isLastMatch) {
        auto first = regex->firstMatch(text);
        return first ? first->text() : "";
    }
    auto all = regex->matches(text);
    return all.empty() ? "" : all.back().text();
}

// Collects one group from every match. An empty list means an empty text or no usable group;
// std::nullopt is kept for a pattern that does not compile.
std::optional<std::vector<std::string>> NSStringCategory::subStringWithRegularGroupIndex(const std::string& text,
                                                                                         const std::string& pattern,
                                                                                         std::uint64_t groupIndex) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    auto regex = pf::Regex::create(pattern);
    if (!regex) return std::nullopt;
    for (const auto& m : regex->matches(text)) {
        // Matches lacking the group, or in which it took no part, are skipped, so the list can be
        // shorter than the number of matches.
        if (groupIndex < m.groupTexts.size() && m.groupTexts[groupIndex]) out.push_back(*m.groupTexts[groupIndex]);
    }
    return out;
}

std::string NSStringCategory::subStringWithRegularGroupIndexIsFirstMatch(const std::string& text,
                                                                         const std::string& pattern,
                                                                         std::uint64_t groupIndex, bool isFirstMatch) {
    if (text.empty()) return "";
    auto list = subStringWithRegularGroupIndex(text, pattern, groupIndex);
    std::string result;
    // A bad pattern and a missing match both leave the result "".
    if (list && !list->empty()) result = isFirstMatch ? list->front() : list->back();
    std::fprintf(stderr, "%s[行号:%d] result: %s \n", __func__, __LINE__, result.c_str());
    return result;
}

bool NSStringCategory::contains(const std::string& text, const std::string& str) {
    return !text.empty() && !str.empty() && text.find(str) != std::string::npos;
}

// Cuts at the first occurrence of the marker: "a=b=c" with "=" gives "a", or "a=" when the marker
// is included.
std::optional<std::string> NSStringCategory::substringWithStrIsIncludeStr(const std::string& text,
                                                                          const std::optional<std::string>& marker,
                                                                          bool isIncludeStr) {
    if (!marker || marker->empty()) return std::nullopt;
    std::size_t pos = text.find(*marker);
    if (pos == std::string::npos) return std::nullopt;
    return text.substr(0, pos) + (isIncludeStr ? *marker : "");
}

// Cuts at the first "T" wherever it stands, and otherwise after ten UTF-16 units. Nothing checks
// that the text is a date.
std::string NSStringCategory::toShortDateStr(const std::string& text) {
    if (Text::length(text) < 10) return text;
    std::size_t t = text.find('T');
    if (t != std::string::npos) return text.substr(0, t);
    return Text::substring(text, 0, 10);
}

std::optional<pf::Date> NSStringCategory::toDateWithTdate(const std::string& text) {
    // The parse pattern has a blank between date and time, so the "T" form and the blank form both
    // fit.
    return pf::DateFormatter::parse(Text::replaceAll(text, "T", " "), "yyyy-MM-dd HH:mm:ss");
}

std::int64_t NSStringCategory::getTextLength(const std::string& text) {
    std::int64_t weight = 0;
    // ASCII units weigh 1 and others 2, and the halved sum is rounded up: "abc" weighs 3 and
    // counts 2. A surrogate pair weighs 4 and counts 2.
    for (char16_t unit : Text::toUTF16(text)) weight += unit < 128 ? 1 : 2;
    return (weight + 1) / 2;
}

std::string NSStringCategory::subStringWithTextMaxLength(const std::string& text, std::int64_t maxLength) {
    if (text.empty()) return "";
    // A negative limit is compared as a huge unsigned number: no cut.
    if (maxLength < 0) return text;
    // The limit counts wide characters, each worth two ASCII ones. Doubling in unsigned cannot
    // overflow, as the largest signed value times two still fits.
    const std::uint64_t threshold = 2 * static_cast<std::uint64_t>(maxLength);
    std::u16string units = Text::toUTF16(text);
    std::uint64_t weight = 0;
    for (const auto& r : Text::composedCharacterRanges(text)) {
        for (std::size_t i = r.location; i < r.end(); ++i) weight += units[i] < 128 ? 1 : 2;
        // The character that reaches the threshold is kept whole. With limit 2 the threshold is 4:
        // "abcde" becomes "abcd", while "abc" plus a wide character goes from 3 to 5 and stays
        // complete.
        if (weight >= threshold) return Text::substring(text, 0, r.end());
    }
    return text;
}

// The setting "resources.dir" wins; without it the resources folder beside the sources is used.
std::string NSStringCategory::resourcesDirectory() {
    std::string dir = pf::Config::shared().string("resources.dir");
    if (!dir.empty()) return dir;
    return std::string(pf::BuildPaths::sourceDir()) + "/resources";
}

// Returns a copy made under the lock, so callers can walk the words without holding it.
std::vector<std::string> NSStringCategory::preLoadSensitiveWords() {
    std::lock_guard<std::mutex> lock(wordsMutex());
    auto& words = sensitiveWords();
    // An empty list counts as not loaded, so when neither file yields a word, every call tries
    // both again.
    if (words.empty()) {
        const std::string root = resourcesDirectory() + "/words/";
        const std::string bundleName = pf::Device::bundleName();
        words = readPlistStrings(root + "ResourcesFor" + bundleName + ".bundle/plist/Sensitive.plist");
        if (words.empty()) words = readPlistStrings(root + "ResourcesForCommon.bundle/Sensitive.plist");
    }
    return words;
}

void NSStringCategory::resetSensitiveWords() {
    std::lock_guard<std::mutex> lock(wordsMutex());
    sensitiveWords().clear();
}

// Words are tried in list order, so outWord receives the first listed word that occurs, not the
// one standing earliest in the content. It is left alone when the result is false.
bool NSStringCategory::isHaveSensitiveWordWithContentOutWord(const std::string& content, std::string* outWord) {
    for (const auto& word : preLoadSensitiveWords()) {
        if (contains(content, word)) {
            if (outWord) *outWord = word;
            return true;
        }
    }
    return false;
}

std::string NSStringCategory::replaceSensitiveWordWithContentAndReplaceWord(const std::string& content,
                                                                            const std::optional<std::string>& replaceWord) {
    const std::string replacement = replaceWord.value_or("*");
    std::string text = content;
    // Each word works on the text already edited by the ones before it. With "ab" listed before
    // "abc", the content "abc" becomes "*c" and the longer word no longer matches.
    for (const auto& word : preLoadSensitiveWords()) {
        // Literal: a listed word is never read as a pattern.
        if (contains(text, word)) text = Text::replaceAll(text, word, replacement);
    }
    return text;
}

std::string NSStringCategory::toStringWith(std::int64_t number) { return std::to_string(number); }

// Joins all ASCII digits and drops everything else, signs and points included: "a1-b23" gives
// "123".
std::string NSStringCategory::ExtractionNumberByString(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (isDigit(c)) out += c;
    }
    return out;
}

// Tests the form only: optional blanks, one optional sign, at least one digit, optional blanks.
// There is no range check, so a number too long for any integer type passes.
bool NSStringCategory::isIntString(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isScannerSpace(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < n && isDigit(text[i])) ++i;
    if (i == digits) return false;
    while (i < n && isScannerSpace(text[i])) ++i;
    return i == n;
}

bool NSStringCategory::isFloatString(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isScannerSpace(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the point share one count, so ".5" and "5." pass while a lone "."
    // fails.
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t mark = i++;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = i;
        while (i < n && isDigit(text[i])) ++i;
        if (i == expDigits) i = mark;  // "1e" reads as 1 followed by "e"
    }
    while (i < n && isScannerSpace(text[i])) ++i;
    return i == n;
}

std::uint64_t NSStringCategory::unsignedLongLongValue(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isScannerSpace(text[i])) ++i;
    bool negative = false;
    // The sign is read and stepped over in one go; a "+" leaves negative false.
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate toward the sign so that LLONG_MIN reads exactly; saturate on overflow.
    std::int64_t value = 0;
    for (; i < n && isDigit(text[i]); ++i) {
        int d = text[i] - '0';
        if (!negative) {
            // Tested before multiplying, since signed overflow is undefined. At 922337203685477580
            // a next digit 7 still gives LLONG_MAX, while 8 saturates.
            if (value > (LLONG_MAX - d) / 10) {
                value = LLONG_MAX;
                break;
            }
            value = value * 10 + d;
        } else {
            // The mirrored test allows one more: at -922337203685477580 a next digit 8 gives
            // exactly LLONG_MIN and 9 saturates.
            if (value < (LLONG_MIN + d) / 10) {
                value = LLONG_MIN;
                break;
            }
            value = value * 10 - d;
        }
    }
    // The conversion wraps negative values, so "-1" becomes 18446744073709551615.
    return static_cast<std::uint64_t>(value);
}

std::string NSStringCategory::formatStringSeparatedByNumber(const std::string& text, std::int64_t groupSize) {
    // A group size of 0 would keep the loop below from advancing, and a negative one would turn
    // into a huge step.
    if (groupSize <= 0) return text;
    std::size_t length = Text::length(text);
    std::vector<std::size_t> positions;
    // Stops before the length, so no position falls at the end. "1234567" in groups of 3 gets
    // positions 3 and 6 and becomes "123 456 7".
    for (std::size_t p = static_cast<std::size_t>(groupSize); p < length; p += static_cast<std::size_t>(groupSize))
        positions.push_back(p);
    return insertBlanksAt(text, positions);
}

std::string NSStringCategory::formatStringAsPhoneNumber(const std::string& text) {
    // Only the length is tested, in UTF-16 units, not that the characters are digits.
    // "12345678901" becomes "123 4567 8901".
    if (Text::length(text) != 11) return text;
    return insertBlanksAt(text, {3, 7});
}

}  // namespace kvr

#include <cmath>

#include "Platform/UI/TextLayout.h"

namespace kvr {

// The width comes back as given, not as measured; only the height is calculated. Converting to
// float before ceil absorbs tiny excesses: 20.0000001 becomes 20, where ceil on the double would
// give 21.
ui::Size NSStringCategory::getHeightWithTextWidthFont(const std::optional<std::string>& text, double width,
                                                      const ui::FontPtr& font) {
    if (!text) return {width, 0};
    ui::TextAttributes attributes;
    attributes.font = font;
    ui::Rect box = ui::TextLayout::boundingRectWithSizeOptionsAttributes(
        *text, {width, 0}, ui::StringDrawingUsesLineFragmentOrigin, attributes);
    // Rounded in single precision, as the platform does.
    float height = std::ceil(static_cast<float>(box.size.height));
    return {width, static_cast<double>(height)};
}

}  // namespace kvr

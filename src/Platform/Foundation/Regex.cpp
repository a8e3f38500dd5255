/*
 * Compiles a UTF-8 pattern once into an ICU pattern and runs it over texts converted to UTF-16.
 * Each call makes its own matcher from the shared compiled pattern, so no match position carries
 * over between calls. Matches are copied out into RegexMatch values that outlive the matcher. An
 * ICU failure becomes a plain result: no match, an empty list, a zero count or the unchanged text.
 */
#include "Platform/Foundation/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "Platform/Foundation/IcuText.h"

namespace pf {

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

// Needs a matcher standing on a match. Both vectors grow together, so an index means the same
// group in each: (a)|(b) on "b" gives group 1 as Range{} with nullopt and group 2 as {0, 1}.
RegexMatch matchOf(icu::RegexMatcher& matcher, const icu::UnicodeString& input) {
    RegexMatch m;
    UErrorCode status = U_ZERO_ERROR;
    int32_t groups = matcher.groupCount();
    for (int32_t g = 0; g <= groups; ++g) {
        int32_t start = matcher.start(g, status);
        int32_t end = matcher.end(g, status);
        if (U_FAILURE(status) || start < 0) {
            // ICU calls do nothing once the status holds a failure, so it is cleared for the next
            // group.
            status = U_ZERO_ERROR;
            m.groups.push_back(Range{});
            m.groupTexts.push_back(std::nullopt);
            continue;
        }
        Range r{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
        m.groups.push_back(r);
        icu::UnicodeString part;
        input.extractBetween(start, end, part);
        m.groupTexts.push_back(fromUnicode(part));
    }
    m.range = m.groups.empty() ? Range{} : m.groups[0];
    return m;
}

}  // namespace

// Defined here because destroying impl_ needs the complete Impl.
Regex::~Regex() = default;

std::shared_ptr<Regex> Regex::create(const std::string& pattern, unsigned options, std::string* error) {
    uint32_t flags = 0;
    if (options & CaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & DotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & AnchorsMatchLines) flags |= UREGEX_MULTILINE;
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toUnicode(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        if (error) *error = u_errorName(status);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<Regex> regex(new Regex());
    regex->impl_ = std::make_unique<Impl>();
    regex->impl_->pattern = std::move(compiled);
    regex->pattern_ = pattern;
    return regex;
}

std::size_t Regex::numberOfCaptureGroups() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString empty;
    std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(empty, status));
    if (U_FAILURE(status)) return 0;
    return static_cast<std::size_t>(matcher->groupCount());
}

bool Regex::matchesEntirely(const std::string& text) const {
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string without copying it, so it must be a named local declared
    // before the matcher.
    icu::UnicodeString input = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(input, status));
    if (U_FAILURE(status)) return false;
    bool ok = matcher->matches(status);
    return U_SUCCESS(status) && ok;
}

std::optional<RegexMatch> Regex::firstMatch(const std::string& text) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString input = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(input, status));
    if (U_FAILURE(status)) return std::nullopt;
    if (!matcher->find()) return std::nullopt;
    return matchOf(*matcher, input);
}

// Matches do not overlap: "aa" on "aaa" gives one. After an empty match ICU moves on, so the loop
// ends even for a pattern such as x*.
std::vector<RegexMatch> Regex::matches(const std::string& text) const {
    std::vector<RegexMatch> out;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString input = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(input, status));
    if (U_FAILURE(status)) return out;
    while (matcher->find()) out.push_back(matchOf(*matcher, input));
    return out;
}

std::string Regex::replaceAll(const std::string& text, const std::string& replacementTemplate) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString input = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(input, status));
    if (U_FAILURE(status)) return text;
    icu::UnicodeString result = matcher->replaceAll(toUnicode(replacementTemplate), status);
    if (U_FAILURE(status)) return text;
    return fromUnicode(result);
}

std::string Regex::escapedPattern(const std::string& text) {
    // \Q...\E quotes everything but a literal "\E", which is split out.
    return "\\Q" + Text::replaceAll(text, "\\E", "\\E\\\\E\\Q") + "\\E";
}

// Turns $1 into \$1, so no group is inserted. Going byte by byte works for UTF-8, as the bytes of
// a multi-byte character never equal these ASCII ones.
std::string Regex::escapedTemplate(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '$') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace pf

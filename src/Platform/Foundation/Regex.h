#pragma once
// ICU regular expressions over UTF-8 texts; ranges are UTF-16 units.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Text.h"

namespace pf {

struct RegexMatch {
    Range range;                 // the whole match
    std::vector<Range> groups;   // index 0 is the whole match; NotFound for a group that took no part
    std::vector<std::optional<std::string>> groupTexts;  // same indexing

    std::string text() const { return groupTexts.empty() || !groupTexts[0] ? std::string() : *groupTexts[0]; }
};

class Regex {
public:
    enum Option : unsigned {
        None = 0,
        CaseInsensitive = 1u << 0,
        DotMatchesLineSeparators = 1u << 1,
        AnchorsMatchLines = 1u << 2,
    };

    // nullptr when the pattern does not compile (with ICU's reason in `error`).
    static std::shared_ptr<Regex> create(const std::string& pattern, unsigned options = None,
                                         std::string* error = nullptr);

    const std::string& pattern() const { return pattern_; }
    std::size_t numberOfCaptureGroups() const;

    // The whole text matches.
    bool matchesEntirely(const std::string& text) const;
    std::optional<RegexMatch> firstMatch(const std::string& text) const;
    std::vector<RegexMatch> matches(const std::string& text) const;
    std::size_t numberOfMatches(const std::string& text) const { return matches(text).size(); }
    // Every match replaced by an ICU template ($0, $1 insert groups; a backslash
    // escapes the next character). The text unchanged when the template is malformed.
    std::string replaceAll(const std::string& text, const std::string& replacementTemplate) const;

    // A pattern / template that stands for `text` literally.
    static std::string escapedPattern(const std::string& text);
    static std::string escapedTemplate(const std::string& text);

    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

private:
    Regex() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string pattern_;
};

}  // namespace pf

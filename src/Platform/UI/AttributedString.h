#pragma once
// Attributed text: a string with attributes over UTF-16 ranges, as the phone's text system keeps it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Text.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"

typedef struct _cairo cairo_t;

namespace ui {

// Ranges count UTF-16 code units.
using TextRange = pf::Range;

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

inline bool isTruncating(LineBreakMode m) {
    return m == LineBreakMode::TruncateHead || m == LineBreakMode::TruncateTail || m == LineBreakMode::TruncateMiddle;
}

// Values as the platform numbers them.
enum class UnderlineStyle : int { None = 0, Single = 1, Thick = 2, Double = 9 };

struct ParagraphStyle {
    Float lineSpacing = 0;
    Float paragraphSpacing = 0;
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    Float firstLineHeadIndent = 0;
    Float headIndent = 0;
    // Positive: distance from the leading margin; zero or negative: inset from the trailing margin.
    Float tailIndent = 0;
    Float minimumLineHeight = 0;
    Float maximumLineHeight = 0;  // 0: no limit
    bool operator==(const ParagraphStyle&) const = default;
};

// An inline object (an emoji picture inside text): the layout gives it its own box.
struct TextAttachment {
    Float ascent = 0;
    Float descent = 0;
    Float width = 0;
    std::string imageName;
    // Paints the object into its box when the text is drawn; may be empty.
    std::function<void(cairo_t*, const Rect&)> draw;
};
using TextAttachmentPtr = std::shared_ptr<const TextAttachment>;

enum class AttributeKey {
    Font,
    ForegroundColor,
    BackgroundColor,
    ParagraphStyle,
    Kern,
    UnderlineStyle,
    StrikethroughStyle,
    Link,
    BaselineOffset,
    Attachment,
    Custom,  // every custom attribute
};

// Unset members are absent attributes.
struct TextAttributes {
    FontPtr font{};
    std::optional<Color> foregroundColor{};
    std::optional<Color> backgroundColor{};
    std::optional<ParagraphStyle> paragraphStyle{};
    std::optional<Float> kern{};
    std::optional<UnderlineStyle> underlineStyle{};
    std::optional<UnderlineStyle> strikethroughStyle{};
    std::optional<std::string> link{};  // text or URL
    std::optional<Float> baselineOffset{};
    TextAttachmentPtr attachment{};
    std::map<std::string, std::string> custom{};  // attributes of the system's own, by name

    bool operator==(const TextAttributes& o) const;
    bool empty() const { return *this == TextAttributes{}; }
    // Takes every attribute `o` sets.
    void merge(const TextAttributes& o);
    // Takes the attributes `o` sets that this lacks.
    void fillFrom(const TextAttributes& o);
    void remove(AttributeKey key);
    bool sameValue(const TextAttributes& o, AttributeKey key) const;
};

class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(const std::string& utf8, const TextAttributes& attributes = {});
    virtual ~AttributedString() = default;
    AttributedString(const AttributedString&) = default;
    AttributedString& operator=(const AttributedString&) = default;
    AttributedString(AttributedString&&) = default;
    AttributedString& operator=(AttributedString&&) = default;

    std::string string() const;
    const std::u16string& utf16() const { return text_; }
    // In UTF-16 code units.
    std::size_t length() const { return text_.size(); }

    // Attributes at `index` and the longest range around it with the same attributes.
    // An index past the end gives no attributes and an empty range at the end.
    TextAttributes attributesAtIndexEffectiveRange(std::size_t index, TextRange* effective = nullptr) const;
    // Calls `block` for each run of equal attributes inside `range`; set `stop` to end early.
    void enumerateAttributesInRangeUsingBlock(
        TextRange range, const std::function<void(const TextAttributes&, TextRange, bool& stop)>& block) const;
    // Same, with runs joined while the one attribute `key` stays the same.
    void enumerateAttributeInRangeUsingBlock(
        AttributeKey key, TextRange range,
        const std::function<void(const TextAttributes&, TextRange, bool& stop)>& block) const;

    AttributedString attributedSubstringFromRange(TextRange range) const;
    bool isEqualToAttributedString(const AttributedString& o) const { return *this == o; }
    bool operator==(const AttributedString& o) const;

    // A range clipped to the text, widened so that it never cuts a surrogate pair.
    TextRange clampRange(TextRange range) const;

    // Runs looked at, split, joined or moved by this thread's attributed strings so far: a
    // measure of their work that tests compare between inputs of different sizes.
    static std::uint64_t runSteps();

protected:
    friend class MutableAttributedString;
    struct Run {
        std::size_t start;
        std::size_t length;
        TextAttributes attributes;
    };
    // The run holding `index` (a binary search); runs_.size() at or past the end.
    std::size_t runIndexAt(std::size_t index) const;
    // Ensures a run boundary at `index` (<= length) and returns the run starting there.
    std::size_t splitAt(std::size_t index);
    // Joins equal neighbours among the runs first - 1 .. last: an edit of runs
    // first .. last - 1 can make no others equal, so an edit costs what it touched.
    void coalesce(std::size_t first, std::size_t last);

    std::u16string text_;
    // In order, each starting where the one before ends; lengths sum to text_.size(); no
    // empty runs and no two equal neighbours.
    std::vector<Run> runs_;
};

class MutableAttributedString : public AttributedString {
public:
    MutableAttributedString() = default;
    explicit MutableAttributedString(const std::string& utf8, const TextAttributes& attributes = {})
        : AttributedString(utf8, attributes) {}
    MutableAttributedString(const AttributedString& o) : AttributedString(o) {}

    // Attributes set in `attributes` replace those of the range; others stay.
    void addAttributesRange(const TextAttributes& attributes, TextRange range);
    // The range gets exactly `attributes`.
    void setAttributesRange(const TextAttributes& attributes, TextRange range);
    void removeAttributeRange(AttributeKey key, TextRange range);
    // Every run takes the attributes of `defaults` it lacks (one pass).
    void fillAttributesFrom(const TextAttributes& defaults);
    void addCustomAttributeValueRange(const std::string& name, const std::string& value, TextRange range);

    // New text takes the attributes of the first replaced character (or of the one before
    // an empty range).
    void replaceCharactersInRangeWithString(TextRange range, const std::string& utf8);
    void replaceCharactersInRangeWithAttributedString(TextRange range, const AttributedString& s);
    void insertAttributedStringAtIndex(const AttributedString& s, std::size_t index);
    void appendAttributedString(const AttributedString& s);
    void deleteCharactersInRange(TextRange range);
    void setAttributedString(const AttributedString& s) { AttributedString::operator=(s); }

private:
    void changeAttributesRange(TextRange range, const std::function<void(TextAttributes&)>& change);
};

}  // namespace ui

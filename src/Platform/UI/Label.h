#pragma once
// A read-only text view: plain or attributed text, fitted, truncated and centred
// vertically in its bounds as the phone's label does.

#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/View.h"

namespace ui {

class Label : public View {
public:
    static std::shared_ptr<Label> create(const Rect& frame = {}) { return make<Label>(frame); }

    // The plain text (the attributed text's string when that was set).
    const std::string& text() const { return text_; }
    // The text takes the label's font, colour, alignment and line-break mode.
    virtual void setText(const std::string& text);
    // nullopt until a text is set (and after setting nullopt).
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    // Kept as given; the label's properties stand in only where it has no attribute.
    virtual void setAttributedText(const std::optional<AttributedString>& text);

    // Setting these applies them over the whole text, attributed text included.
    const FontPtr& font() const { return font_; }
    virtual void setFont(FontPtr font);  // nullptr: the system font of 17
    Color textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color);  // nullopt: black
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    virtual void setLineBreakMode(LineBreakMode mode);

    // 0: as many as the text needs.
    long numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(long n);

    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    Float minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(Float factor);
    // Wrapping width of the intrinsic size of multi-line labels (0: the current width).
    Float preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(Float width);

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);

    Size intrinsicContentSize() const override;
    // Whole points. A one-line label gives its full text width whatever the size.
    Size sizeThatFits(Size size) const override;
    // Where the text goes inside `bounds`: its top left corner and rounded-up size.
    virtual Rect textRectForBoundsLimitedToNumberOfLines(const Rect& bounds, long numberOfLines) const;
    Rect textRectForBounds(const Rect& bounds) const { return textRectForBoundsLimitedToNumberOfLines(bounds, numberOfLines_); }
    // Draws into the current context, centred vertically in `rect`.
    virtual void drawTextInRect(const Rect& rect);
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;

    // The layout drawTextInRect uses for `rect` (the text at the fitted font size), with
    // its top left at the rect's origin, before vertical centring.
    TextLayout textLayoutForRect(const Rect& rect) const;
    // Where the layout of `rect` is drawn: its vertical offset inside the rect.
    Float textOffsetInRect(const Rect& rect, const TextLayout& layout) const;
    // Font scale drawTextInRect picks for a width (1 unless the font is adjusted to fit).
    Float fontScaleForWidth(Float width) const;

protected:
    explicit Label(const Rect& frame);

    TextAttributes labelAttributes() const;
    void textDidChange();

private:
    // What the drawn layout was made for; it is kept while all of it stays the same.
    struct DrawnKey {
        Size size;
        Float boundsHeight = 0;
        long lines = 0;
        bool adjusts = false;
        Float minimumScale = 0;
        std::optional<Color> color;
        std::uint64_t textGeneration = 0;
        std::thread::id thread;
        bool operator==(const DrawnKey&) const = default;
    };
    std::optional<Color> drawnColorOverride() const;
    DrawnKey drawnKey(const Rect& rect) const;

    TextLayout makeLayout(Size size, long lines, Float scale, std::optional<Color> colorOverride) const;
    void applyToText(const std::function<void(MutableAttributedString&, TextRange)>& change);
    void updateParagraphStyles(const std::function<void(ParagraphStyle&)>& change);

    std::string text_;
    std::optional<AttributedString> attributedText_;
    FontPtr font_;
    Color textColor_ = Color::black();
    TextAlignment textAlignment_ = TextAlignment::Natural;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    long numberOfLines_ = 1;
    bool adjustsFontSizeToFitWidth_ = false;
    Float minimumScaleFactor_ = 0;
    Float preferredMaxLayoutWidth_ = 0;
    bool highlighted_ = false;
    std::optional<Color> highlightedTextColor_;
    bool enabled_ = true;
    std::uint64_t textGeneration_ = 0;
    std::optional<DrawnKey> drawnKey_;
    std::unique_ptr<TextLayout> drawn_;
};

}  // namespace ui

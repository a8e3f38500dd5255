/*
 * Holds a styled text with label-wide defaults, measures it and draws it. Setters that affect the
 * text rewrite the attributed string and end in textDidChange, which discards the kept layout and
 * asks for new sizing and drawing. Measuring and drawing both build their layouts in makeLayout,
 * but only drawing applies the fitted font scale and the highlighted or disabled colour. The drawn
 * layout is reused for as long as its key compares equal, so whatever changes the drawn result has
 * to reach that key, directly or through the text generation.
 */
#include "Platform/UI/Label.h"

#include <algorithm>

#include "Platform/UI/GraphicsContext.h"

namespace ui {

namespace {

constexpr Float kLabelFontSize = 17;
// A finite height that stands for no limit when measuring; widths from this value up are also not
// used to cap a measured size.
constexpr Float kUnlimited = 1e7;

bool hasText(const std::optional<AttributedString>& t) { return t && t->length() > 0; }

}  // namespace

Label::Label(const Rect& frame) : View(frame), font_(Font::systemFontOfSize(kLabelFontSize)) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

TextAttributes Label::labelAttributes() const {
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = textColor_;
    a.paragraphStyle = ParagraphStyle{.alignment = textAlignment_, .lineBreakMode = lineBreakMode_};
    return a;
}

void Label::textDidChange() {
    // The generation stands in the drawn key for the text and its font, colour and paragraph
    // style, which are not compared one by one there.
    ++textGeneration_;
    drawn_.reset();
    drawnKey_.reset();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void Label::setText(const std::string& text) {
    // Built before the comparison so that attributes count too: the same string still replaces an
    // attributed text whose styles differ from the label's.
    AttributedString next(text, labelAttributes());
    // A clock's label is given its text every second, mostly the text it shows already:
    // that draws nothing again.
    if (attributedText_ && text_ == text && *attributedText_ == next) return;
    text_ = text;
    attributedText_ = std::move(next);
    textDidChange();
}

void Label::setAttributedText(const std::optional<AttributedString>& text) {
    attributedText_ = text;
    text_ = text ? text->string() : std::string();
    textDidChange();
}

// Edits a copy over its full range and stores it back. Without a text there is nothing to edit,
// but the change is still announced, as the label's own defaults have changed.
void Label::applyToText(const std::function<void(MutableAttributedString&, TextRange)>& change) {
    if (attributedText_) {
        MutableAttributedString m(*attributedText_);
        change(m, {0, m.length()});
        attributedText_ = m;
    }
    textDidChange();
}

void Label::setFont(FontPtr font) {
    font_ = font ? std::move(font) : Font::systemFontOfSize(kLabelFontSize);
    applyToText([&](MutableAttributedString& m, TextRange all) {
        TextAttributes a;
        a.font = font_;
        m.addAttributesRange(a, all);
    });
}

void Label::setTextColor(std::optional<Color> color) {
    textColor_ = color.value_or(Color::black());
    applyToText([&](MutableAttributedString& m, TextRange all) {
        TextAttributes a;
        a.foregroundColor = textColor_;
        m.addAttributesRange(a, all);
    });
}

// Changes one field of every paragraph style of the text; runs without a style get the
// label's alignment and break mode first.
void Label::updateParagraphStyles(const std::function<void(ParagraphStyle&)>& change) {
    applyToText([&](MutableAttributedString& m, TextRange all) {
        // The runs are read from a snapshot because the callback changes m while the enumeration
        // is still going on.
        AttributedString before = m;
        before.enumerateAttributeInRangeUsingBlock(
            AttributeKey::ParagraphStyle, all, [&](const TextAttributes& a, TextRange r, bool&) {
                TextAttributes p;
                p.paragraphStyle =
                    a.paragraphStyle.value_or(ParagraphStyle{.alignment = textAlignment_, .lineBreakMode = lineBreakMode_});
                change(*p.paragraphStyle);
                m.addAttributesRange(p, r);
            });
    });
}

void Label::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    updateParagraphStyles([&](ParagraphStyle& style) { style.alignment = alignment; });
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    updateParagraphStyles([&](ParagraphStyle& style) { style.lineBreakMode = mode; });
}

void Label::setNumberOfLines(long n) {
    // A negative count becomes 0, which puts no limit on the lines.
    numberOfLines_ = std::max(0L, n);
    textDidChange();
}

// The text generation stays as it is, since the drawn key holds this flag itself. The intrinsic
// size is unaffected too: measuring is done at scale 1.
void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSizeToFitWidth_ = on;
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(Float factor) {
    minimumScaleFactor_ = std::clamp<Float>(factor, 0, 1);
    setNeedsDisplay();
}

void Label::setPreferredMaxLayoutWidth(Float width) {
    preferredMaxLayoutWidth_ = std::max<Float>(0, width);
    invalidateIntrinsicContentSize();
}

void Label::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<Color> color) {
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

void Label::setEnabled(bool on) {
    enabled_ = on;
    setNeedsDisplay();
}

TextLayout Label::makeLayout(Size size, long lines, Float scale, std::optional<Color> colorOverride) const {
    TextContainer c;
    c.size = size;
    c.numberOfLines = static_cast<int>(lines);
    c.defaults = labelAttributes();
    if (!hasText(attributedText_)) return TextLayout(AttributedString(), c);
    // The usual case needs no edited copy of the text.
    if (scale == 1 && !colorOverride) return TextLayout(*attributedText_, c);

    MutableAttributedString shown(*attributedText_);
    TextRange all{0, shown.length()};
    if (scale != 1) {
        // The default font covers runs without a font of their own, and the loop below scales the
        // others. At a scale of 0.5, a 17-point default becomes 8.5 while a 30-point run becomes
        // 15, so their proportions hold.
        c.defaults.font = font_->fontWithSize(font_->pointSize() * scale);
        attributedText_->enumerateAttributeInRangeUsingBlock(
            AttributeKey::Font, all, [&](const TextAttributes& a, TextRange r, bool&) {
                if (!a.font) return;
                TextAttributes f;
                f.font = a.font->fontWithSize(a.font->pointSize() * scale);
                shown.addAttributesRange(f, r);
            });
    }
    if (colorOverride) {
        // Colours set on single runs would win over the default, so they are removed to let the
        // override colour the whole text.
        shown.removeAttributeRange(AttributeKey::ForegroundColor, all);
        c.defaults.foregroundColor = colorOverride;
    }
    return TextLayout(shown, c);
}

// Finds the scale by bisection, building a new layout for each try. Full size is tried first, then
// the smallest allowed scale; if even that does not fit, it is returned anyway and the text is cut
// by the layout.
Float Label::fontScaleForWidth(Float width) const {
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!adjustsFontSizeToFitWidth_ || !(width > 0) || !hasText(attributedText_)) return 1;
    Float height = bounds().height();
    auto fits = [&](Float s) {
        // A single line is measured without a width limit and compared with the width; the small
        // tolerance keeps rounding noise from shrinking text that just fits. Several lines have to
        // fit the height as well, so there truncation is the test.
        if (numberOfLines_ == 1) return makeLayout({}, 1, s, std::nullopt).usedSize().width <= width + 1e-3;
        return !makeLayout({width, height}, numberOfLines_, s, std::nullopt).isTruncated();
    };
    if (fits(1)) return 1;
    // Without a minimum factor the label's font may shrink to one point: for a 17-point font the
    // lowest scale is 1/17, about 0.059.
    Float low = minimumScaleFactor_ > 0 ? minimumScaleFactor_ : 1 / font_->pointSize();
    if (!fits(low)) return low;
    Float high = 1;
    // low always fits and high does not, which is why low is returned. Twelve halvings narrow a
    // range of 0.5 to 1 down to about 0.0001.
    for (int i = 0; i < 12; ++i) {
        Float mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

Rect Label::textRectForBoundsLimitedToNumberOfLines(const Rect& bounds, long numberOfLines) const {
    if (!hasText(attributedText_)) return Rect(bounds.origin, Size{});
    TextLayout layout = makeLayout(bounds.size, numberOfLines, 1, std::nullopt);
    Size used = TextLayout::ceilSize(layout.usedSize());
    // Rounding up can pass the width on offer: text 99.3 wide in 99.5 rounds to 100 and is brought
    // back to 99.5. A width of 0 means unlimited here and must not cap anything.
    if (bounds.size.width > 0 && bounds.size.width < kUnlimited) used.width = std::min(used.width, bounds.size.width);
    return Rect(bounds.origin, used);
}

Size Label::intrinsicContentSize() const {
    if (!hasText(attributedText_)) return {0, 0};
    Float width = 0;
    // One line keeps width 0 and so reports its full text width. Several lines need a width to
    // wrap at, and the current one serves when none is preferred.
    if (numberOfLines_ != 1) width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : bounds().width();
    return textRectForBoundsLimitedToNumberOfLines(Rect(0, 0, width, kUnlimited), numberOfLines_).size;
}

Size Label::sizeThatFits(Size size) const {
    if (!hasText(attributedText_)) return {0, 0};
    Float width = numberOfLines_ == 1 ? 0 : size.width;
    return textRectForBoundsLimitedToNumberOfLines(Rect(0, 0, width, kUnlimited), numberOfLines_).size;
}

std::optional<Color> Label::drawnColorOverride() const {
    // The highlight colour comes first, so a highlighted label that is also disabled is not dimmed
    // if it has such a colour.
    if (highlighted_ && highlightedTextColor_) return highlightedTextColor_;
    if (!enabled_) return textColor_.withAlpha(textColor_.a * 0.44);  // dimmed, as disabled controls are
    return std::nullopt;
}

// The bounds' height is included because fontScaleForWidth reads it even when another rect is
// drawn. The rect's origin is left out: it moves the drawing point, not the layout. The thread id
// keeps a layout made on one thread from being reused on another.
Label::DrawnKey Label::drawnKey(const Rect& rect) const {
    return {rect.size,          bounds().height(),     numberOfLines_,  adjustsFontSizeToFitWidth_,
            minimumScaleFactor_, drawnColorOverride(), textGeneration_, std::this_thread::get_id()};
}

TextLayout Label::textLayoutForRect(const Rect& rect) const {
    return makeLayout(rect.size, numberOfLines_, fontScaleForWidth(rect.width()), drawnColorOverride());
}

Float Label::textOffsetInRect(const Rect& rect, const TextLayout& layout) const {
    // Text 20 high in a rect 40 high starts at 10. Text taller than the rect gives a negative
    // offset and sticks out equally above and below.
    return (rect.height() - layout.usedSize().height) / 2;
}

void Label::drawTextInRect(const Rect& rect) {
    GraphicsContext* ctx = graphicsGetCurrentContext();
    if (!ctx || !hasText(attributedText_)) return;
    // Drawn again with nothing changed, the label keeps its layout.
    DrawnKey key = drawnKey(rect);
    if (!drawn_ || drawnKey_ != key) {
        drawn_ = std::make_unique<TextLayout>(textLayoutForRect(rect));
        drawnKey_ = key;
    }
    const TextLayout& layout = *drawn_;
    layout.drawAtPoint(ctx->cairo(), {rect.origin.x, rect.origin.y + textOffsetInRect(rect, layout)});
}

void Label::drawRect(GraphicsContext& ctx, const Rect&) {
    // Text never shows outside the label, as with a backing store of the bounds' size.
    ctx.saveGState();
    ctx.clipToRect(bounds());
    drawTextInRect(bounds());
    ctx.restoreGState();
}

}  // namespace ui

/*
 * Draws styled text with tappable ranges and turns touches into link selections. Text is stored as
 * one attributed string, and links are kept beside it as ranges into that string, so replacing the
 * text drops them. Measuring, drawing and hit testing each build a fresh layout from the current
 * settings; drawing and hit testing place it with the same rectangle calculation. A touch down
 * marks a link as active, and lifting over the same range offers it first to the subclass hook,
 * then to the delegate.
 */
#include "PublicUIClass/Emoji/RichTextLabel.h"

#include <cmath>
#include <limits>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/Touch.h"

namespace kvr {

namespace {

// The label's font starts out null, so until one is set both stamped text and layout defaults use
// the 17 point system font.
ui::TextAttributes labelAttributesOf(const ui::FontPtr& font, ui::Color color, ui::TextAlignment alignment,
                                     ui::LineBreakMode mode, ui::Float lineSpacing) {
    ui::TextAttributes a;
    a.font = font ? font : ui::Font::systemFontOfSize(17);
    a.foregroundColor = color;
    ui::ParagraphStyle p;
    p.alignment = alignment;
    p.lineBreakMode = mode;
    p.lineSpacing = lineSpacing;
    a.paragraphStyle = p;
    return a;
}

constexpr ui::Float kUnbounded = 1e30;

}  // namespace

void RichTextLabel::setText(const Text& text) {
    if (const auto* plain = std::get_if<std::string>(&text)) {
        setTextApplyingLabelAttributes(ui::AttributedString(*plain));
        return;
    }
    links_.clear();
    activeLink_.reset();
    if (const auto* attributed = std::get_if<ui::AttributedString>(&text))
        attributedText_ = *attributed;
    else
        attributedText_.reset();
    setNeedsDisplay();
}

void RichTextLabel::setTextApplyingLabelAttributes(const ui::AttributedString& text) {
    ui::MutableAttributedString s(text);
    if (s.length() > 0)
        s.addAttributesRange(labelAttributesOf(font_, textColor_, textAlignment_, lineBreakMode_, lineSpacing_),
                             {0, s.length()});
    // This virtual call reaches a subclass override again, now with attributed text. Holding that
    // alternative is what keeps the plain branch of setText from recursing.
    setText(Text(ui::AttributedString(s)));
}

// Plain text got its font as an attribute when it was set, so this leaves the stored string
// unchanged; the new font serves as layout default and styles the next plain text.
void RichTextLabel::setFont(ui::FontPtr font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void RichTextLabel::addLinkWithTextCheckingResult(const TextCheckingResult& result) {
    links_.push_back(result);
    setNeedsDisplay();
}

ui::AttributedString RichTextLabel::displayedText() const {
    if (!attributedText_) return {};
    ui::MutableAttributedString s(*attributedText_);
    for (std::size_t i = 0; i < links_.size(); ++i) {
        // Ranges are stored unchecked when a link is added, so they are clamped to the text here
        // and skipped if nothing remains.
        ui::TextRange r = s.clampRange(links_[i].range);
        if (r.length == 0) continue;
        s.addAttributesRange(linkAttributes_, r);
        if (activeLink_ == i) s.addAttributesRange(activeLinkAttributes_, r);
    }
    return s;
}

ui::TextLayout RichTextLabel::layoutForWidth(ui::Float width, bool forDrawing) const {
    ui::TextContainer c;
    c.size = {std::max<ui::Float>(width, 0), kUnbounded};
    c.numberOfLines = static_cast<int>(std::max<long>(numberOfLines_, 0));
    c.defaults = labelAttributesOf(font_, textColor_, textAlignment_, lineBreakMode_, lineSpacing_);
    return ui::TextLayout(forDrawing ? displayedText() : attributedText_.value_or(ui::AttributedString()), c);
}

// With 100 points inside the insets and text 40 high, Center shifts it down 30 and Bottom 60. Text
// taller than the space gets no shift, so it starts at the top and runs over below.
ui::Rect RichTextLabel::textRectForBounds(const ui::Rect& bounds, const ui::TextLayout& layout) const {
    ui::Rect inner = ui::insetRect(bounds, textInsets_);
    ui::Float h = layout.usedSize().height;
    ui::Float y = inner.origin.y;
    if (verticalAlignment_ == VerticalAlignment::Center) y += std::max<ui::Float>(0, (inner.size.height - h) / 2);
    if (verticalAlignment_ == VerticalAlignment::Bottom) y += std::max<ui::Float>(0, inner.size.height - h);
    return {inner.origin.x, y, inner.size.width, h};
}

ui::Size RichTextLabel::sizeThatFits(ui::Size size) const {
    if (!attributedText_ || attributedText_->length() == 0) return {0, 0};
    // The size bounds the text itself; the insets come on top.
    ui::Float width = size.width;
    if (size.width <= 0 || size.width >= kUnbounded) width = kUnbounded;
    ui::TextLayout layout = layoutForWidth(width, false);
    ui::Size used = layout.usedSize();
    ui::Float h = used.height;
    // The cap applies before rounding and insets: text 40 high with a limit of 30.5 gives 31 plus
    // the top and bottom insets.
    if (size.height > 0 && size.height < kUnbounded) h = std::min(h, size.height);
    return {std::ceil(used.width) + textInsets_.left + textInsets_.right,
            std::ceil(h) + textInsets_.top + textInsets_.bottom};
}

void RichTextLabel::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    if (!attributedText_ || attributedText_->length() == 0) return;
    ui::Rect inner = ui::insetRect(bounds(), textInsets_);
    ui::TextLayout layout = layoutForWidth(inner.size.width, true);
    ui::Rect textRect = textRectForBounds(bounds(), layout);
    cairo_t* cr = ctx.cairo();
    layout.drawAtPoint(cr, textRect.origin);
    drawTextLayoutInRect(layout, textRect, cr);
}

std::optional<TextCheckingResult> RichTextLabel::linkAtPoint(ui::Point p) const {
    if (links_.empty() || !attributedText_) return std::nullopt;
    ui::Rect inner = ui::insetRect(bounds(), textInsets_);
    ui::TextLayout layout = layoutForWidth(inner.size.width, false);
    ui::Rect textRect = textRectForBounds(bounds(), layout);
    auto index = layout.characterIndexAtPoint({p.x - textRect.origin.x, p.y - textRect.origin.y});
    if (!index) return std::nullopt;
    // The range end is exclusive: location 5 with length 3 covers indexes 5 to 7. Where links
    // overlap, the one added first is returned.
    for (const auto& link : links_)
        if (*index >= link.range.location && *index < link.range.end()) return link;
    return std::nullopt;
}

void RichTextLabel::touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    activeLink_.reset();
    if (!touches.empty()) {
        if (auto link = linkAtPoint((*touches.begin())->locationInView(this))) {
            // linkAtPoint returns a copy, so its index is found again by range.
            for (std::size_t i = 0; i < links_.size(); ++i)
                if (links_[i].range == link->range) activeLink_ = i;
            setNeedsDisplay();
            return;
        }
    }
    View::touchesBeganWithEvent(touches, event);
}

void RichTextLabel::touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    // While a link is pressed, moves are swallowed and the highlight stays, even outside the link;
    // the position counts only on release.
    if (!activeLink_) View::touchesMovedWithEvent(touches, event);
}

void RichTextLabel::touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    if (!activeLink_) {
        View::touchesEndedWithEvent(touches, event);
        return;
    }
    // Copied because the handlers below may set new text, which clears the links. The index is
    // still valid here, since setText resets it together with the list.
    TextCheckingResult pressed = links_[*activeLink_];
    activeLink_.reset();
    setNeedsDisplay();
    if (touches.empty()) return;
    auto under = linkAtPoint((*touches.begin())->locationInView(this));
    if (!under || under->range != pressed.range) return;
    if (didSelectLink(pressed)) return;
    if (auto d = delegate_.lock()) d->richTextLabelDidSelectLink(*this, pressed);
}

void RichTextLabel::touchesCancelledWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    if (activeLink_) {
        activeLink_.reset();
        setNeedsDisplay();
        return;
    }
    View::touchesCancelledWithEvent(touches, event);
}

}  // namespace kvr

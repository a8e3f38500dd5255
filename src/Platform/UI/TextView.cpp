/*
 * Holds attributed text, lays it out afresh when a size, the caret or a drawing needs it, and
 * passes editing events to the delegate, the keyboard and the notification center. Style setters
 * write over the stored text and the typing attributes together. Drawing and the caret share one
 * origin and one container width, so insets, padding and scroll offset act on both alike. After a
 * typed change the caret is scrolled into view before the delegate and then the observers hear of
 * it.
 */
#include "Platform/UI/TextView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextLayout.h"

namespace ui {

TextView::TextView(const Rect& frame) : View(frame), font_(TextLayout::defaultFont()) {
    setBackgroundColor(Color::whiteColor());
    setClipsToBounds(true);
    typingAttributes_ = baseAttributes();
}

TextAttributes TextView::baseAttributes() const {
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = textColor_;
    ParagraphStyle style;
    style.alignment = textAlignment_;
    a.paragraphStyle = style;
    return a;
}

// An empty text has no range to change, but the typing attributes still take the new style, so
// what is typed next shows it.
void TextView::applyToAll(const TextAttributes& attributes) {
    if (storage_.length() > 0) storage_.addAttributesRange(attributes, {0, storage_.length()});
    typingAttributes_.merge(attributes);
    setNeedsDisplay();
}

// Replaces the storage, so styles set on parts of the old text are gone. The typing attributes
// stay as they were.
void TextView::setText(const std::string& text) {
    storage_ = MutableAttributedString(text, baseAttributes());
    resetSelectionToEnd();
    setNeedsDisplay();
}

void TextView::setAttributedText(const AttributedString& text) {
    storage_ = MutableAttributedString(text);
    resetSelectionToEnd();
    setNeedsDisplay();
}

void TextView::setFont(FontPtr font) {
    font_ = font ? std::move(font) : TextLayout::defaultFont();
    TextAttributes a;
    a.font = font_;
    applyToAll(a);
}

void TextView::setTextColor(std::optional<Color> color) {
    textColor_ = color.value_or(Color::black());
    TextAttributes a;
    a.foregroundColor = textColor_;
    applyToAll(a);
}

void TextView::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    TextAttributes a;
    ParagraphStyle style;
    style.alignment = alignment;
    a.paragraphStyle = style;
    applyToAll(a);
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    // A view that is still selectable may keep the focus when editing is turned off.
    if (!editable_ && !selectable_ && isFirstResponder()) resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    textContainerInset_ = inset;
    setNeedsDisplay();
}

void TextView::setLineFragmentPadding(Float padding) {
    lineFragmentPadding_ = padding;
    setNeedsDisplay();
}

void TextView::setContentInset(const EdgeInsets& inset) {
    contentInset_ = inset;
    setNeedsDisplay();
}

void TextView::setContentOffset(Point offset) {
    contentOffset_ = offset;
    setNeedsDisplay();
}

// A 320 wide view with no side insets and a padding of 5 leaves 320 - 2 * 5 = 310 for the text.
// The floor of 1 matters because a container width of 0 means no limit, and a very narrow view
// would then stop wrapping.
Float TextView::containerWidth(Float viewWidth) const {
    return std::max<Float>(viewWidth - textContainerInset_.left - textContainerInset_.right - 2 * lineFragmentPadding_,
                           1);
}

// The text's top left in view coordinates: with a top inset of 8 and a scroll of 30, y is 8 - 30 =
// -22.
Point TextView::textOrigin() const {
    return {textContainerInset_.left + lineFragmentPadding_ - contentOffset_.x, textContainerInset_.top - contentOffset_.y};
}

TextLayout TextView::makeLayout(Float viewWidth) const {
    TextContainer container;
    // The height is left unlimited so that the layout also covers text scrolled out of sight.
    container.size = {containerWidth(viewWidth), 0};
    container.defaults = baseAttributes();
    return TextLayout(storage_, container);
}

Size TextView::contentSize() const {
    // An empty text still takes one line of the view's font, which leaves room for the caret.
    Float textHeight = storage_.length() == 0 ? std::ceil(font_->lineHeight())
                                              : std::ceil(makeLayout(bounds().size.width).usedSize().height);
    return {bounds().size.width, textHeight + textContainerInset_.top + textContainerInset_.bottom};
}

// The offered height plays no part: the result is what the text needs at the width. A width of 0
// or less falls back to the current one.
Size TextView::sizeThatFits(Size size) const {
    Float width = size.width > 0 ? size.width : bounds().size.width;
    Float textHeight =
        storage_.length() == 0 ? std::ceil(font_->lineHeight()) : std::ceil(makeLayout(width).usedSize().height);
    return {width, textHeight + textContainerInset_.top + textContainerInset_.bottom};
}

// Gives a bar 2 wide in view coordinates, with the scroll offset already taken off. A position
// past the end counts as the end. Except at the start of the text or after a line break, the bar
// stands at the right edge of the character before the position.
Rect TextView::caretRectForPosition(std::size_t position) const {
    Point origin = textOrigin();
    const std::u16string& s = storage_.utf16();
    std::size_t p = std::min(position, s.size());
    FontPtr font = typingAttributes_.font ? typingAttributes_.font : font_;
    Float height = std::ceil(font->lineHeight());
    // With no character before the caret, the alignment alone places it: in a container 310 wide,
    // centred text gives x = 155 and right-aligned text x = 310.
    if (p == 0 || s.empty()) {
        Float x = 0;
        if (textAlignment_ == TextAlignment::Center) x = containerWidth(bounds().size.width) / 2;
        if (textAlignment_ == TextAlignment::Right) x = containerWidth(bounds().size.width);
        return {origin.x + x, origin.y, 2, height};
    }
    TextLayout layout = makeLayout(bounds().size.width);
    if (s[p - 1] == u'\n') {
        // After a line break the caret starts the next line.
        if (p < s.size()) {
            Rect next = layout.boundingRectForCharacterRange(storage_.clampRange({p, 1}));
            if (next.size.height > 0) return {origin.x, origin.y + next.minY(), 2, next.size.height};
        }
        // Without a measurable next character the caret goes below the lowest line that starts
        // before it. For "ab\n" the position is 3: the line starting at 0 counts, one starting at
        // 3 does not, so y is the bottom of the first.
        Float y = 0;
        for (const auto& line : layout.lines()) {
            if (line.range.location < p) y = std::max(y, line.rect.maxY());
        }
        return {origin.x, origin.y + y, 2, height};
    }
    Rect r = layout.boundingRectForCharacterRange(storage_.clampRange({p - 1, 1}));
    return {origin.x + r.maxX(), origin.y + r.minY(), 2, r.size.height > 0 ? r.size.height : height};
}

void TextView::drawRect(GraphicsContext& ctx, const Rect&) {
    if (storage_.length() == 0) return;
    // The underline of the marked range goes on a copy, so the stored attributes never pick it up.
    MutableAttributedString shown(storage_);
    if (markedRange_) {
        TextAttributes underline;
        underline.underlineStyle = UnderlineStyle::Single;
        shown.addAttributesRange(underline, shown.clampRange(*markedRange_));
    }
    TextContainer container;
    container.size = {containerWidth(bounds().size.width), 0};
    container.defaults = baseAttributes();
    TextLayout layout(shown, container);
    Point origin = textOrigin();
    ctx.saveGState();
    ctx.clipToRect(bounds());
    layout.drawAtPoint(ctx.cairo(), origin);
    ctx.restoreGState();
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    // Only an input on screen takes typing.
    if (!canBecomeFirstResponder() || !window()) return false;
    // Keeps the view alive to the end of the call, as a delegate callback may drop the last
    // outside reference.
    auto self = sharedAs<TextView>();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    Keyboard::HandOver handOver;
    if (!View::becomeFirstResponder()) return false;
    // Done before the delegate is told, so a selection it makes in its callback is not overwritten
    // here.
    resetSelectionToEnd();
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    Keyboard::shared().inputDidBeginEditing();
    return true;
}

bool TextView::canResignFirstResponder() const {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(const_cast<TextView&>(*this));
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto self = sharedAs<TextView>();
    if (!View::resignFirstResponder()) return false;
    // Only the mark goes; the text it covered stays in the storage and is drawn without the
    // underline.
    markedRange_.reset();
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    Keyboard::shared().inputDidEndEditing();
    return true;
}

void TextView::touchesEndedWithEvent(const TouchSet&, Event*) {
    if (editable_) becomeFirstResponder();
}

bool TextView::shouldChangeTextInRange(TextRange range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement);
}

// The typing attributes come first, and the view's own font, colour and alignment fill what they
// lack. The delegate is neither asked nor told here: that is left to the other typing hooks.
void TextView::replaceTextInRange(TextRange range, const std::string& replacement) {
    TextAttributes attrs = typingAttributes_;
    attrs.fillFrom(baseAttributes());
    storage_.replaceCharactersInRangeWithAttributedString(range, AttributedString(replacement, attrs));
}

void TextView::scrollCaretToVisible() {
    const Float height = bounds().size.height;
    if (height <= 0) return;
    // The least scroll that brings the caret's line into the view, within the content.
    const Rect caret = caretRectForPosition(selectedRange_.location + selectedRange_.length);
    constexpr Float kSlack = 0.5;
    Float y = contentOffset_.y;
    // The caret is in view coordinates, so its overshoot is the scroll needed. In a view 100 high,
    // a caret bottom at 130 adds 30. Going up, a caret top at -20 with an inset of 8 adds -28,
    // which puts the line at 8.
    if (caret.maxY() > height + kSlack) y += caret.maxY() - height;
    else if (caret.minY() < -kSlack) y += caret.minY() - textContainerInset_.top;
    // The inner max keeps the upper bound from falling below 0 when the content is shorter than
    // the view, since clamp needs ordered bounds.
    y = std::clamp<Float>(y, 0, std::max<Float>(0, contentSize().height - height));
    if (y != contentOffset_.y) setContentOffset({contentOffset_.x, y});
}

void TextView::textDidChangeByTyping() {
    auto self = sharedAs<TextView>();
    // As typed, the caret stays in sight (a line break in a one-line box moves to the new line).
    scrollCaretToVisible();
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChange(*this);
    pf::NotificationCenter::defaultCenter().postNotificationName(TextViewTextDidChangeNotification, self);
}

void TextView::selectionDidChange() {
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

}  // namespace ui

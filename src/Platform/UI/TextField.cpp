/*
 * Keeps one line of text as UTF-8 and draws it together with its placeholder and clear button,
 * while the side views are real subviews. Visibility follows from the view modes, the editing flag
 * and whether there is text, so changes to these go through modesChanged(). The geometry methods
 * build on each other: side views first, then the clear button, then the text rect that drawing
 * and the caret use. Typing arrives through the TextInput overrides and, like clearing, ends in
 * reportChange(), which setText() leaves out.
 */
#include "Platform/UI/TextField.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/Touch.h"

namespace ui {

namespace {
constexpr Float kClearButtonSize = 19;
constexpr Float kClearButtonMargin = 6;
const char* const kSecureDot = "\u25CF";

// Text and placeholder both go through here. A negative width from an overridden rect is treated
// as zero.
TextLayout singleLineLayout(const AttributedString& text, Float width, const TextAttributes& defaults) {
    TextContainer container;
    container.size = {std::max<Float>(width, 0), 0};
    container.numberOfLines = 1;
    container.singleLine = true;
    container.defaults = defaults;
    return TextLayout(text, container);
}

// The share of the spare width that lies left of the text. For 80 of text in 200, centring gives
// 0.5 * 120 = 60. Other alignments, Natural included, start at the left.
Float alignmentFactor(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center: return 0.5;
        case TextAlignment::Right: return 1;
        default: return 0;
    }
}
}  // namespace

TextField::TextField(const Rect& frame) : Control(frame), font_(Font::systemFontOfSize(17)) {
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

void TextField::setText(const std::string& text) {
    text_ = text;
    // The old selection refers to the old text, so it moves to the new end. The modes are
    // refreshed because the clear button depends on the text being non-empty.
    resetSelectionToEnd();
    modesChanged();
}

void TextField::setFont(FontPtr font) {
    // Null is replaced here because measuring and caret placement dereference the font unchecked.
    font_ = font ? std::move(font) : Font::systemFontOfSize(17);
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void TextField::setTextColor(std::optional<Color> color) {
    textColor_ = color.value_or(Color::black());
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    setNeedsDisplay();
}

std::string TextField::placeholder() const { return attributedPlaceholder_ ? attributedPlaceholder_->string() : ""; }

void TextField::setPlaceholder(const std::string& placeholder) {
    attributedPlaceholder_ = AttributedString(placeholder);
    // Tells drawPlaceholderInRect() to replace the attributes with the field's own.
    plainPlaceholder_ = true;
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(const std::optional<AttributedString>& placeholder) {
    attributedPlaceholder_ = placeholder;
    plainPlaceholder_ = false;
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    // Setting the same view again must not take it out and add it back.
    if (leftView_ == view) return;
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    modesChanged();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    modesChanged();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_ == view) return;
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    modesChanged();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    modesChanged();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    modesChanged();
}

bool TextField::showsInMode(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    return false;
}

bool TextField::isLeftViewShown() const { return leftView_ && showsInMode(leftViewMode_); }
bool TextField::isRightViewShown() const { return rightView_ && showsInMode(rightViewMode_); }
// An empty field has no clear button, whatever the mode.
bool TextField::isClearButtonShown() const { return !text_.empty() && showsInMode(clearButtonMode_); }

void TextField::setSecureTextEntry(bool secure) {
    secureTextEntry_ = secure;
    setNeedsDisplay();
}

std::string TextField::displayedText() const {
    if (!secureTextEntry_) return text_;
    std::string dots;
    // Counts composed characters rather than bytes, so a letter with a combining accent gives one
    // dot. caretRectForPosition() counts the same way, which keeps the caret between dots.
    for (std::size_t i = 0, n = pf::Text::composedCharacterCount(text_); i < n; ++i) dots += kSecureDot;
    return dots;
}

// --- Geometry ---

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
    // The view keeps its own size and is centred vertically: 20 high in a field of 30 starts at 5.
    // The mode is not consulted here, so callers check whether the view is shown.
    if (!leftView_) return {};
    Size s = leftView_->frame().size;
    return {bounds.origin.x, bounds.origin.y + (bounds.size.height - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
    if (!rightView_) return {};
    Size s = rightView_->frame().size;
    return {bounds.maxX() - s.width, bounds.origin.y + (bounds.size.height - s.height) / 2, s.width, s.height};
}

Rect TextField::clearButtonRectForBounds(const Rect& bounds) const {
    // In bounds of 200 by 30 the right edge is 194 and the button starts at 175. A shown right
    // view 40 wide moves that edge to 154 and the start to 135.
    Float right = bounds.maxX() - kClearButtonMargin;
    if (isRightViewShown()) right = rightViewRectForBounds(bounds).minX() - kClearButtonMargin;
    return {right - kClearButtonSize, bounds.origin.y + (bounds.size.height - kClearButtonSize) / 2, kClearButtonSize,
            kClearButtonSize};
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    Float left = bounds.minX();
    Float right = bounds.maxX();
    if (isLeftViewShown()) left = leftViewRectForBounds(bounds).maxX();
    // The button stands left of any shown right view, so its edge alone limits the text when both
    // are present.
    if (isClearButtonShown()) {
        right = clearButtonRectForBounds(bounds).minX();
    } else if (isRightViewShown()) {
        right = rightViewRectForBounds(bounds).minX();
    }
    // Side views wider than the field would make the width negative, hence the clamp.
    return {left, bounds.minY(), std::max<Float>(right - left, 0), bounds.size.height};
}

Rect TextField::editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
Rect TextField::placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }

// Drawing and measuring share these attributes, so the caret's offsets match the drawn glyphs.
// Overlong text is clipped.
TextAttributes TextField::textAttributes() const {
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = textColor_;
    ParagraphStyle style;
    style.alignment = textAlignment_;
    style.lineBreakMode = LineBreakMode::Clip;
    a.paragraphStyle = style;
    return a;
}

AttributedString TextField::displayedAttributedText() const {
    MutableAttributedString s(displayedText(), textAttributes());
    // The marked range counts units of the real text and would not line up with the dots, so
    // secure entry shows no underline.
    if (markedRange_ && !secureTextEntry_) {
        TextAttributes underline;
        underline.underlineStyle = UnderlineStyle::Single;
        s.addAttributesRange(underline, s.clampRange(*markedRange_));
    }
    return s;
}

Rect TextField::caretRectForPosition(std::size_t position) const {
    Rect rect = editingRectForBounds(bounds());
    std::string shown = displayedText();
    // The limit is the length of the real text, not of the dots, because positions refer to the
    // real text.
    std::size_t index = std::min(position, pf::Text::length(text_));
    // What is drawn before the caret, in dots when secure; its width is the caret's offset within
    // the text.
    std::string prefix = secureTextEntry_
                             ? [&] {
                                   std::string dots;
                                   std::string before = pf::Text::substringToIndex(text_, index);
                                   for (std::size_t i = 0, n = pf::Text::composedCharacterCount(before); i < n; ++i)
                                       dots += kSecureDot;
                                   return dots;
                               }()
                             : pf::Text::substringToIndex(text_, index);
    TextAttributes attrs = textAttributes();
    Float prefixWidth = prefix.empty() ? 0 : TextLayout::sizeWithAttributes(prefix, attrs).width;
    Float fullWidth = shown.empty() ? 0 : TextLayout::sizeWithAttributes(shown, attrs).width;
    // With 200 available, centred text 80 wide and 30 of it before the caret, x is 60 + 30 = 90.
    // Text wider than the rect has no spare room and starts at the left.
    Float x = rect.minX() + std::max<Float>(rect.size.width - fullWidth, 0) * alignmentFactor(textAlignment_) +
              prefixWidth;
    Float height = std::ceil(font_->lineHeight());
    // The 2 wide caret stays inside the right edge, so in a rect from 0 to 200 it stops at 198.
    // The inner maximum keeps that limit from falling left of a rect narrower than the caret.
    return {std::min(x, std::max(rect.maxX() - 2, rect.minX())), rect.minY() + (rect.size.height - height) / 2, 2,
            height};
}

Size TextField::intrinsicContentSize() const {
    // An empty field asks for no width, even with a placeholder. Widths are rounded up so that a
    // fraction does not clip the last glyph.
    Float width = text_.empty() ? 0 : std::ceil(TextLayout::sizeWithAttributes(displayedText(), textAttributes()).width);
    return {width, std::ceil(font_->lineHeight())};
}

// --- Drawing ---

void TextField::drawTextInRect(const Rect& rect) {
    GraphicsContext* ctx = graphicsGetCurrentContext();
    // Without a current graphics context there is nothing to draw into.
    if (!ctx || text_.empty()) return;
    TextLayout layout = singleLineLayout(displayedAttributedText(), rect.size.width, textAttributes());
    Float y = rect.minY() + (rect.size.height - layout.usedSize().height) / 2;
    layout.drawAtPoint(ctx->cairo(), {rect.minX(), y});
}

void TextField::drawPlaceholderInRect(const Rect& rect) {
    GraphicsContext* ctx = graphicsGetCurrentContext();
    if (!ctx || !attributedPlaceholder_ || attributedPlaceholder_->length() == 0) return;
    TextAttributes defaults = textAttributes();
    defaults.foregroundColor = defaultPlaceholderColor();
    MutableAttributedString shown(*attributedPlaceholder_);
    // A plain placeholder takes the grey and the field's font over its whole length. An attributed
    // one is left as it is and gets these values just as layout defaults.
    if (plainPlaceholder_) shown.setAttributesRange(defaults, {0, shown.length()});
    TextLayout layout = singleLineLayout(shown, rect.size.width, defaults);
    Float y = rect.minY() + (rect.size.height - layout.usedSize().height) / 2;
    layout.drawAtPoint(ctx->cairo(), {rect.minX(), y});
}

void TextField::drawRect(GraphicsContext& ctx, const Rect&) {
    // Saved and restored around the drawing, so the clip and colours do not leak out.
    ctx.saveGState();
    ctx.clipToRect(bounds());
    // The placeholder depends on the text alone, so it stays visible in an empty field that is
    // being edited.
    if (text_.empty()) {
        drawPlaceholderInRect(placeholderRectForBounds(bounds()));
    } else {
        drawTextInRect(editing_ ? editingRectForBounds(bounds()) : textRectForBounds(bounds()));
    }
    if (isClearButtonShown()) {
        Rect r = clearButtonRectForBounds(bounds());
        ctx.setFillColor(Color::white(0.75));
        ctx.fillEllipseInRect(r);
        ctx.setStrokeColor(Color::whiteColor());
        ctx.setLineWidth(1.5);
        // Insetting the 19 point circle by 6 leaves a 7 point square, whose diagonals form the
        // cross.
        Rect x = r.insetBy(6, 6);
        ctx.beginPath();
        ctx.moveToPoint(x.minX(), x.minY());
        ctx.addLineToPoint(x.maxX(), x.maxY());
        ctx.moveToPoint(x.maxX(), x.minY());
        ctx.addLineToPoint(x.minX(), x.maxY());
        ctx.strokePath();
    }
    ctx.restoreGState();
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    // Hidden side views get a frame too, so they are in place when a mode shows them.
    if (leftView_) {
        leftView_->setHidden(!isLeftViewShown());
        leftView_->setFrame(leftViewRectForBounds(bounds()));
    }
    if (rightView_) {
        rightView_->setHidden(!isRightViewShown());
        rightView_->setFrame(rightViewRectForBounds(bounds()));
    }
}

// Visibility changes at once, while frames wait for the next layout. The redraw is needed because
// the clear button is painted by the field and the text rect may have changed.
void TextField::modesChanged() {
    if (leftView_) leftView_->setHidden(!isLeftViewShown());
    if (rightView_) rightView_->setHidden(!isRightViewShown());
    setNeedsLayout();
    setNeedsDisplay();
}

// --- Editing ---

bool TextField::canBecomeFirstResponder() const { return isEnabled() && !isHidden(); }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    // Only an input on screen takes typing.
    if (!canBecomeFirstResponder() || !window()) return false;
    // Holds the field alive while the delegate and action handlers run, as they may drop the last
    // other reference.
    auto self = sharedAs<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    {
        Keyboard::HandOver handOver;
        if (!Control::becomeFirstResponder()) return false;
        // Set before modesChanged(), which reads it for the WhileEditing and UnlessEditing modes.
        editing_ = true;
        resetSelectionToEnd();
        modesChanged();
        sendActionsForControlEvents(ControlEventEditingDidBegin);
        if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
        // Comes last, after handlers and delegate have run, and still within the lifetime of
        // handOver.
        Keyboard::shared().inputDidBeginEditing();
    }
    return true;
}

bool TextField::canResignFirstResponder() const {
    auto d = delegate();
    // The delegate takes a mutable field, hence the cast. Without a delegate the answer is yes.
    return !d || d->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto self = sharedAs<TextField>();
    if (!Control::resignFirstResponder()) return false;
    // A composition in progress is kept as typed.
    markedRange_.reset();
    // Both the composition and the flag are cleared before the refresh, so it works from the
    // finished state.
    editing_ = false;
    modesChanged();
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    Keyboard::shared().inputDidEndEditing();
    return true;
}

void TextField::insertNewline() {
    auto self = sharedAs<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return;
    // Read before sending, since a handler may alter the registered events. The field gives up
    // focus on return just when something was registered for this event.
    bool endsOnExit = (allControlEvents() & ControlEventEditingDidEndOnExit) != 0;
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
    if (endsOnExit) resignFirstResponder();
}

void TextField::clearText() {
    auto self = sharedAs<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return;
    // Tested after the delegate call, which may itself have emptied the text. Clearing nothing
    // reports no change.
    if (text_.empty()) return;
    text_.clear();
    resetSelectionToEnd();
    modesChanged();
    reportChange();
}

void TextField::endTrackingWithTouchWithEvent(Touch* touch, Event* event) {
    Control::endTrackingWithTouchWithEvent(touch, event);
    // A touch lifted outside the field, or a null touch, neither clears nor starts editing.
    if (!touch || !isTouchInside()) return;
    Point p = touch->locationInView(this);
    // The target grows by 6 on each side, from 19 to 31 points square. A hit clears the text and
    // returns, so it does not start editing.
    if (isClearButtonShown() && clearButtonRectForBounds(bounds()).insetBy(-6, -6).containsPoint(p)) {
        clearText();
        return;
    }
    becomeFirstResponder();
}

std::u16string TextField::editedText() const { return pf::Text::toUTF16(text_); }

bool TextField::shouldChangeTextInRange(TextRange range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, replacement);
}

void TextField::replaceTextInRange(TextRange range, const std::string& replacement) {
    // Ranges count UTF-16 units while the text is stored as UTF-8, so the edit is made on a
    // converted copy. In "héllo", location 2 is the first "l", though it is byte 3. A location
    // past the end makes replace() throw, while an excessive length is cut at the end.
    std::u16string s = pf::Text::toUTF16(text_);
    s.replace(range.location, range.length, pf::Text::toUTF16(replacement));
    text_ = pf::Text::fromUTF16(s);
}

void TextField::textDidChangeByTyping() {
    modesChanged();
    reportChange();
}

// Control handlers hear of the change first, then notification observers, who receive the field as
// the object. The local reference keeps it alive through both, as the size update afterwards still
// needs it.
void TextField::reportChange() {
    auto self = sharedAs<TextField>();
    sendActionsForControlEvents(ControlEventEditingChanged);
    pf::NotificationCenter::defaultCenter().postNotificationName(TextFieldTextDidChangeNotification, self);
    invalidateIntrinsicContentSize();
}

void TextField::selectionDidChange() { setNeedsDisplay(); }

}  // namespace ui

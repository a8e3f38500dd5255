#include "PublicUIClass/TextInput/PlaceholderTextView.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

void PlaceholderTextView::init() {
    BaseTextView::init();
    const void* self = this;
    pf::NotificationCenter::defaultCenter().addObserver(
        this, ui::TextViewTextDidChangeNotification, [this, self](const pf::Notification& n) {
            if (n.objectAs<std::shared_ptr<ui::TextView>>().get() == self) textChanged();
        });
}

PlaceholderTextView::~PlaceholderTextView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void PlaceholderTextView::setPlaceholder(const std::optional<std::string>& placeholder) {
    if (!placeholder) {
        setAttributedPlaceholder(std::nullopt);
        return;
    }
    if (attributedPlaceholder_ && *placeholder == attributedPlaceholder_->string()) return;
    ui::TextAttributes attrs;
    if (isFirstResponder() && !typingAttributes().empty()) {
        attrs = typingAttributes();
    } else {
        attrs.font = font();
        attrs.foregroundColor = ui::Color::white(0.702, 1);
        if (textAlignment() != ui::TextAlignment::Left) {
            ui::ParagraphStyle p;
            p.alignment = textAlignment();
            attrs.paragraphStyle = p;
        }
    }
    setAttributedPlaceholder(ui::AttributedString(*placeholder, attrs));
}

void PlaceholderTextView::setAttributedPlaceholder(const std::optional<ui::AttributedString>& placeholder) {
    if (placeholder == attributedPlaceholder_) return;
    attributedPlaceholder_ = placeholder;
    ++placeholderBuilds_;
    setNeedsDisplay();
}

void PlaceholderTextView::setText(const std::string& text) {
    BaseTextView::setText(text);
    setNeedsDisplay();
}
void PlaceholderTextView::insertText(const std::string& text) {
    BaseTextView::insertText(text);
    setNeedsDisplay();
}
void PlaceholderTextView::setAttributedText(const ui::AttributedString& text) {
    BaseTextView::setAttributedText(text);
    setNeedsDisplay();
}
void PlaceholderTextView::setContentInset(const ui::EdgeInsets& inset) {
    BaseTextView::setContentInset(inset);
    setNeedsDisplay();
}
void PlaceholderTextView::setFont(ui::FontPtr font) {
    BaseTextView::setFont(font);
    setNeedsDisplay();
}
void PlaceholderTextView::setTextAlignment(ui::TextAlignment alignment) {
    BaseTextView::setTextAlignment(alignment);
    setNeedsDisplay();
}

ui::Rect PlaceholderTextView::placeholderRectForBounds(const ui::Rect& bounds) const {
    ui::Rect r = ui::insetRect(bounds, contentInset());
    r = ui::insetRect(r, textContainerInset());
    const ui::Float padding = lineFragmentPadding();
    return {r.origin.x + padding, r.origin.y, r.size.width - 2 * padding, r.size.height};
}

void PlaceholderTextView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    BaseTextView::drawRect(ctx, rect);
    if (!text().empty() || !attributedPlaceholder_) return;
    ui::Rect box = placeholderRectForBounds(bounds());
    ui::TextContainer c;
    c.size = box.size;
    ui::TextLayout layout(*attributedPlaceholder_, c);
    layout.drawAtPoint(ctx.cairo(), box.origin);
}

}  // namespace kvr

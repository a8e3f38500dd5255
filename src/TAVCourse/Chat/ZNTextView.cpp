/*
 * Shows a hint over an empty input by switching the alpha of a second text view. Typed edits
 * arrive by notification and edits from code through setText; both end in textChanged. The hint's
 * frame is recomputed on layout and when the left offset changes.
 */
#include "TAVCourse/Chat/ZNTextView.h"

#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {

void ZNTextView::init() {
    TextView::init();
    placeHolderLabel_ = ui::TextView::create();
    placeHolderLabel_->setUserInteractionEnabled(false);
    placeHolderLabel_->setEditable(false);
    placeHolderLabel_->setTextColor(ui::Color::rgb255(128, 128, 128));
    placeHolderLabel_->setTextAlignment(ui::TextAlignment::Left);
    placeHolderLabel_->setBackgroundColor(ui::Color::clear());
    placeHolderLabel_->setAlpha(1);
    addSubview(placeHolderLabel_);
    placeHint();
    const void* self = this;
    // The notification is shared by all text views, so the sender's address is compared with this
    // one. The closure keeps a raw this, which is why the destructor must remove the observer.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, ui::TextViewTextDidChangeNotification, [this, self](const pf::Notification& n) {
            if (n.objectAs<std::shared_ptr<ui::TextView>>().get() == self) textChanged();
        });
}

ZNTextView::~ZNTextView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

// Insets the hint on both sides: width 300 with offset 10 gives 280. A width of 15 would give -5
// and is raised to 0.
void ZNTextView::placeHint() {
    if (!placeHolderLabel_) return;
    const ui::Rect f = frame();
    placeHolderLabel_->setFrame(
        {leftOffset_, 0, std::max<ui::Float>(0, f.size.width - 2 * leftOffset_), f.size.height});
}

void ZNTextView::layoutSubviews() {
    TextView::layoutSubviews();
    placeHint();
}

void ZNTextView::setLeftOffset(double offset) {
    leftOffset_ = offset;
    placeHint();
}

// Refreshes the hint directly, without relying on a change notification.
void ZNTextView::setText(const std::string& text) {
    TextView::setText(text);
    textChanged();
}

void ZNTextView::textChanged() {
    if (placeHolderLabel_) placeHolderLabel_->setAlpha(text().empty() ? 1 : 0);
}

void ZNTextView::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    placeHolderLabel_->setText(text);
}

void ZNTextView::setPlaceholderColor(const ui::Color& color) {
    placeHolderLabel_->setTextColor(color);
    setNeedsDisplay();
}

void ZNTextView::setPlaceholderFont(ui::FontPtr font) {
    placeHolderLabel_->setFont(std::move(font));
    setNeedsDisplay();
}

}  // namespace kvr

#include "PublicUIClass/TextInput/PWTextView.h"

#include <algorithm>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Label.h"

namespace kvr {

void PWTextView::init() {
    TextView::init();
    const void* self = this;
    pf::NotificationCenter::defaultCenter().addObserver(
        this, ui::TextViewTextDidChangeNotification, [this, self](const pf::Notification& n) {
            if (n.objectAs<std::shared_ptr<ui::TextView>>().get() == self) textChanged();
        });
    placeholderLabel_ = ui::Label::create();
    placeholderLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    placeholderLabel_->setNumberOfLines(0);
    placeholderLabel_->setFont(font());
    placeholderLabel_->setBackgroundColor(ui::Color::clear());
    placeholderLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
    addSubview(placeholderLabel_);
    layoutSubviews();
}

PWTextView::~PWTextView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void PWTextView::setPlaceholderText(const std::string& text) {
    placeholderText_ = text;
    placeholderLabel_->setNumberOfLines(0);
    placeholderLabel_->setText(text);
    layoutSubviews();
}

void PWTextView::setText(const std::string& text) {
    TextView::setText(text);
    updatePlaceholderLabelVisibility();
}

void PWTextView::setFont(ui::FontPtr font) {
    TextView::setFont(font);
    if (placeholderLabel_) placeholderLabel_->setFont(this->font());
    setNeedsLayout();
}

void PWTextView::setTextAlignment(ui::TextAlignment alignment) {
    TextView::setTextAlignment(alignment);
    if (placeholderLabel_) placeholderLabel_->setTextAlignment(alignment);
}

void PWTextView::layoutSubviews() {
    TextView::layoutSubviews();
    if (!placeholderLabel_) return;
    // At (8, 8), as tall as its lines and at most the view's width less 16.
    const ui::Float maxWidth = std::max<ui::Float>(0, bounds().size.width - 16);
    ui::Size fit = placeholderLabel_->sizeThatFits({maxWidth, std::max<ui::Float>(0, bounds().size.height - 16)});
    placeholderLabel_->setFrame({8, 8, std::min(fit.width, maxWidth), fit.height});
}

void PWTextView::updatePlaceholderLabelVisibility() { placeholderLabel_->setAlpha(text().empty() ? 1 : 0); }

void PWTextView::textChanged() { updatePlaceholderLabelVisibility(); }

std::shared_ptr<DictationResultPlaceholder> PWTextView::insertDictationResultPlaceholder() {
    placeholderLabel_->setHidden(true);
    return std::make_shared<DictationResultPlaceholder>();
}

void PWTextView::removeDictationResultPlaceholderWillInsertResult(const std::shared_ptr<DictationResultPlaceholder>&,
                                                                  bool) {
    placeholderLabel_->setHidden(false);
    updatePlaceholderLabelVisibility();
}

}  // namespace kvr

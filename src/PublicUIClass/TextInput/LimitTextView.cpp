#include "PublicUIClass/TextInput/LimitTextView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/PWTextView.h"

namespace kvr {

namespace {

std::string countText(std::int64_t used, std::int64_t max) { return std::to_string(used) + "/" + std::to_string(max); }

}  // namespace

void LimitTextView::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    const ui::Size size = frame().size;
    const ui::FontPtr labelFont = ui::Font::systemFontOfSize(ui::Screen::mainScreen().isPad() ? 14 : 13);
    const ui::Float h = BaseHelper::sizeOfStringWithFont("100/400", labelFont).height;
    const ui::Float gap = ui::Screen::mainScreen().isPad() ? 15 : 10;

    textView_ = PWTextView::initWithFrame({0, 0, size.width, size.height - h - gap});
    textView_->setDelegate(sharedAs<LimitTextView>());
    textView_->setFont(ui::Font::systemFontOfSize(ui::Screen::mainScreen().isPad() ? 16 : 15));
    addSubview(textView_);

    const ui::Rect tv = textView_->frame();
    limitLabel_ = ui::Label::create(
        {0, tv.maxY() + (ui::Screen::mainScreen().isPad() ? 11 : 0), size.width - (ui::Screen::mainScreen().isPad() ? 13 : 10), h});
    limitLabel_->setTextAlignment(ui::TextAlignment::Right);
    limitLabel_->setText("100/400");
    limitLabel_->setFont(labelFont);
    limitLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
    addSubview(limitLabel_);
}

void LimitTextView::layoutSubviews() {
    View::layoutSubviews();
    if (!byConstraints_) return;
    const ui::Size size = bounds().size;
    textView_->setFrame({0, 0, size.width - 5, size.height - 14});
    limitLabel_->setFrame({0, textView_->frame().maxY(), size.width - 10, 14});
}

void LimitTextView::setMaxCount(std::int64_t maxCount) {
    maxCount_ = maxCount;
    limitLabel_->setText(countText(0, maxCount_));
}

void LimitTextView::resetTextView() {
    textView_->setText("");
    limitLabel_->setText(countText(0, maxCount_));
}

void LimitTextView::caulateTextLength() {
    const std::string text = textView_->text();
    const auto n = static_cast<std::int64_t>(pf::Text::length(text));
    limitLabel_->setText(countText(n, maxCount_));
    auto modes = ui::TextInputMode::activeInputModes();
    const bool simplifiedChinese = !modes.empty() && modes.front().primaryLanguage() == "zh-Hans";
    if (simplifiedChinese && textView_->markedTextRange()) return;
    if (maxCount_ <= 0 || n <= maxCount_) return;
    limitLabel_->setText(countText(maxCount_, maxCount_));
    // Whole characters only: an emoji is never cut in half.
    textView_->setText(pf::Text::prefixOfComposedCharacters(text, static_cast<std::size_t>(maxCount_)));
}

void LimitTextView::textViewDidBeginEditing(ui::TextView&) {
    if (auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
}

void LimitTextView::textViewDidChange(ui::TextView&) {
    caulateTextLength();
    if (auto d = delegate_.lock()) d->textViewDidChange(*this);
}

bool LimitTextView::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                                  const std::string& text) {
    if (auto d = delegate_.lock())
        if (auto answer = d->textViewShouldChangeTextInRangeReplacementText(textView, range, text)) return *answer;
    return true;
}

}  // namespace kvr

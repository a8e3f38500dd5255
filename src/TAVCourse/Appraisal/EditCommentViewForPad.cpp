/*
 * Builds a bordered box holding a text view and a counter, and recounts the text on each edit.
 * Edits reach textViewDidChange, which refreshes the counter first and then tells the weakly held
 * delegate; setting the limit takes the same path. init starts there too, so that makeParts has
 * made the parts before init adds them to the view tree.
 */
#include "TAVCourse/Appraisal/EditCommentViewForPad.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Chat/ZNTextView.h"

namespace kvr {

namespace {
constexpr ui::Float kEditBorderInset = 20;
constexpr ui::Float kEditCounterHeight = 18;

ui::Color editCounterGrey() { return UIColorCategory::colorWithHexadecimal("bbbbbb"); }
}  // namespace

void EditCommentViewForPad::init() {
    View::init();
    // Makes the parts as a side effect, so it must come before the addSubview calls. No delegate
    // is set at this point, so this first refresh is reported to nobody.
    setCommentTextContentLength(kDefaultLimit);
    setBackgroundColor(ui::Color::whiteColor());
    addSubview(borderView_);
    borderView_->addSubview(textView_);
    borderView_->addSubview(limitLbl_);
}

void EditCommentViewForPad::makeParts() {
    // Reached on each change of the limit but builds only once; borderView_ marks that the parts
    // exist.
    if (borderView_) return;
    borderView_ = ui::View::create();
    borderView_->layer()->setBorderWidth(0.5);
    borderView_->layer()->setBorderColor(UIColorCategory::colorWithHexadecimal("cccccc"));
    borderView_->layer()->setCornerRadius(8);

    textView_ = ZNTextView::initWithFrame();
    textView_->setDelegate(sharedAs<EditCommentViewForPad>());
    textView_->setPlaceholderFont(ui::Font::systemFontOfSize(16));
    textView_->setPlaceholderColor(UIColorCategory::colorWithHexadecimal("bbbbbb"));
    textView_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
    textView_->setFont(ui::Font::systemFontOfSize(16));
    textView_->setLeftOffset(3);

    limitLbl_ = ui::Label::create();
    limitLbl_->setTextAlignment(ui::TextAlignment::Right);
    limitLbl_->setFont(ui::Font::systemFontOfSize(15));
    limitLbl_->setTextColor(editCounterGrey());
    limitLbl_->setText("0/" + std::to_string(commentTextContentLength_));
}

void EditCommentViewForPad::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    textView_->setPlaceholder(placeholder);
}

std::string EditCommentViewForPad::content() const { return textView_->text(); }

void EditCommentViewForPad::setContent(const std::string& content) { textView_->setText(content); }

void EditCommentViewForPad::setEditable(bool editable) {
    editable_ = editable;
    textView_->setEditable(editable);
}

void EditCommentViewForPad::setCommentTextContentLength(std::int64_t limit) {
    commentTextContentLength_ = limit;
    makeParts();
    textViewDidChange(*textView_);
}

void EditCommentViewForPad::textViewDidChange(ui::TextView& textView) {
    refreshCounter();
    if (auto d = delegate_.lock()) d->editCommentViewForPadTextViewDidChange(*this, textView);
}

void EditCommentViewForPad::refreshCounter() {
    // Composed text counts at once, in UTF-16 units as the screens' checks count.
    const auto length = static_cast<std::int64_t>(pf::Text::length(textView_->text()));
    const std::string counter = std::to_string(length) + "/" + std::to_string(commentTextContentLength_);
    limitLbl_->setText(counter);
    const auto modes = ui::TextInputMode::activeInputModes();
    const bool simplifiedChinese = !modes.empty() && modes.front().primaryLanguage() == "zh-Hans";
    // Past the limit the count stays grey while the first active input mode is simplified Chinese
    // and text is marked, since the letters being composed may still turn into fewer characters.
    if ((simplifiedChinese && textView_->markedTextRange()) || length <= commentTextContentLength_) {
        limitLbl_->setTextColor(editCounterGrey());
        return;
    }
    // With 203 units and a limit of 200 this shows "203/200" with 203 in red. For a limit of zero
    // or more, a larger count can't also occur inside the limit's digits, so the target string has
    // one place only.
    limitLbl_->setAttributedText(BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
        counter, std::to_string(length), ui::Font::systemFontOfSize(15), ui::Color::red(),
        ui::Font::systemFontOfSize(15), editCounterGrey()));
}

void EditCommentViewForPad::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    const ui::Float w = std::max<ui::Float>(0, size.width - 2 * kEditBorderInset);
    const ui::Float h = std::max<ui::Float>(0, size.height - 2 * kEditBorderInset);
    borderView_->setFrame({kEditBorderInset, kEditBorderInset, w, h});
    // Both frames are in borderView_'s coordinates. A 400 by 240 view gives w 360, h 200 and
    // counterY 168, so the text runs from 6 to 163 and ends 5 above the counter.
    const ui::Float counterY = std::max<ui::Float>(0, h - 14 - kEditCounterHeight);
    limitLbl_->setFrame({0, counterY, std::max<ui::Float>(0, w - 14), kEditCounterHeight});
    textView_->setFrame({12, 6, std::max<ui::Float>(0, w - 24), std::max<ui::Float>(0, counterY - 5 - 6)});
}

}  // namespace kvr

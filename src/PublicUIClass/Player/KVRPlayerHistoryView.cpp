/*
 * Builds the notice as a row of close button, text on a dark strip, and continue button, laid out
 * from left to right. Setting the time rewrites the text and asks for a new layout, because the
 * strip and the continue button take their positions from the text's width. Either button removes
 * the notice, but just the continue button reports to the delegate.
 */
#include "PublicUIClass/Player/KVRPlayerHistoryView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Player/KVRPlayerSliderView.h"

namespace kvr {

void KVRPlayerHistoryView::init() {
    ui::View::init();
    pad_ = ui::Screen::mainScreen().isPad();
    setBackgroundColor(ui::Color::clear());
    // The buttons belong to this view and keep their handlers, so a strong reference in a handler
    // would form a cycle that keeps the view alive.
    std::weak_ptr<KVRPlayerHistoryView> weak = sharedAs<KVRPlayerHistoryView>();
    closeBtn_ = ui::Button::create();
    closeBtn_->setImageForState(BaseHelper::themeImageWithImageName("playerClose"), ui::ControlStateNormal);
    closeBtn_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->closeBtnClicked();
    }, ui::ControlEventTouchUpInside);
    stripView_ = ui::View::create();
    stripView_->setBackgroundColor(ui::Color::black().withAlpha(pad_ ? 0.6 : 0.5));
    contentLb_ = ui::Label::create();
    contentLb_->setTextColor(ui::Color::whiteColor());
    contentLb_->setFont(ui::Font::systemFontOfSize(pad_ ? 16 : 13));
    continueBtn_ = ui::Button::create();
    continueBtn_->setTitleForState("继续", ui::ControlStateNormal);
    continueBtn_->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    continueBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    continueBtn_->setAlpha(0.9);
    continueBtn_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->continueBtnClicked();
    }, ui::ControlEventTouchUpInside);
    addSubview(closeBtn_);
    addSubview(stripView_);
    addSubview(contentLb_);
    addSubview(continueBtn_);
}

void KVRPlayerHistoryView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float h = bounds().size.height;
    closeBtn_->setFrame({0, 0, 0, 0});
    const ui::Float stripGap = pad_ ? 4 : 2, labelGap = pad_ ? 10 : 7, tail = pad_ ? 6 : 5;
    const ui::Float labelH = pad_ ? 18 : 14;
    // The text's width, at most 200, drives the rest of the row. With a width of 120 on a phone
    // the label spans 7 to 127, the strip 2 to 132, and the continue button starts at 134.
    const ui::Float labelW = std::min<ui::Float>(200, contentLb_->sizeThatFits({200, labelH}).width);
    const ui::Float labelX = closeBtn_->frame().maxX() + labelGap;
    contentLb_->setFrame({labelX, (h - labelH) / 2, labelW, labelH});
    const ui::Float stripX = closeBtn_->frame().maxX() + stripGap;
    stripView_->setFrame({stripX, 0, labelX + labelW + tail - stripX, h});
    continueBtn_->setFrame({stripView_->frame().maxX() + stripGap, 0, 0, h});
}

void KVRPlayerHistoryView::setHistoryCurrentTime(std::int64_t seconds) {
    historyCurrentTime_ = seconds;
    contentLb_->setText("上次观看历史" + KVRPlayerSliderView::changeIntToStringWithInt(seconds));
    // The new text may be wider or narrower than the one last measured.
    setNeedsLayout();
}

void KVRPlayerHistoryView::continueBtnClicked() {
    // Removal may release the last other owner; this reference lets the method finish. The
    // delegate is called first, while the notice is still in its superview.
    auto keep = sharedView();
    if (auto d = delegate.lock()) d->historyViewContinueBtnClicked(*continueBtn_);
    removeFromSuperview();
}

void KVRPlayerHistoryView::closeBtnClicked() { removeFromSuperview(); }

}  // namespace kvr

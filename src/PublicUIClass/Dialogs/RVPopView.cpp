/*
 * Builds, lays out and animates a pop-up card with a title, a text body and one or two buttons.
 * The static creator stores the texts and measures the body before it calls setUpPopupView,
 * because the lazy getters read those values when they first make their views. A tap goes through
 * actionButtonPressed, which runs the matching callback and may call dismiss. Both show and
 * dismiss treat the card and its overlay as a pair, added, faded and removed together.
 */
#include "PublicUIClass/Dialogs/RVPopView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
constexpr ui::Float kPopButtonWidth = 95;
constexpr ui::Float kPopButtonHeight = 35;
constexpr ui::Float kPopAnimationSeconds = 0.25;
const ui::Color kPopLineColor = ui::Color::rgb255(240, 241, 242, 0.6);
}  // namespace

// The margin is 25 on each side of a phone: a screen 375 wide gives a card of 325. Both the
// measuring and the layout use this width.
ui::Float RVPopView::cardWidth() {
    return DialogAnimator::isPad() ? 360 : DialogAnimator::screenBounds().size.width - 50;
}

std::shared_ptr<RVPopView> RVPopView::initWithTitleContentIsShowCancelButton(const std::string& title,
                                                                            const std::string& content,
                                                                            bool isShowCancelButton) {
    const ui::Rect screen = DialogAnimator::screenBounds();
    // The screen-sized frame is provisional; setUpPopupView replaces it once the height of the
    // content is known.
    auto view = ui::make<RVPopView>(screen);
    view->setBackgroundColor(ui::Color::whiteColor());
    view->layer()->setCornerRadius(5);
    view->setClipsToBounds(true);
    view->title_ = title;
    view->content_ = content;
    view->isShowCancelButton_ = isShowCancelButton;
    const ui::Float w = cardWidth();
    const ui::Float h =
        BaseHelper::getSizeWithStringFontContentWidthContentHight(content, ui::Font::systemFontOfSize(15), w, 0).height;
    const ui::Float cap = DialogAnimator::isPad() ? 500 : screen.size.height - 300;
    // The text height is held between 40 and the cap, then 20 is added. On a phone 667 high the
    // cap is 367: a text of 20 gives 60, one of 200 gives 220, and one of 1000 gives 387 and has
    // to scroll.
    view->contentHeight_ = std::max<ui::Float>(std::min(h, cap), 40) + 20;
    view->setUpPopupView();
    return view;
}

const std::shared_ptr<ui::Label>& RVPopView::titleLabel() {
    // Made on first use and kept. The text is read from title_ at that moment, so title_ must be
    // set before the first call.
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create(ui::Rect(10, 5, cardWidth() - 20, 30));
        titleLabel_->setBackgroundColor(ui::Color::clear());
        titleLabel_->setTextColor(ui::Color::black());
        titleLabel_->setFont(ui::Font::systemFontOfSize(17));
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setContentMode(ui::ContentMode::Center);
        titleLabel_->setText(title_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::TextView>& RVPopView::contentTextView() {
    if (!contentTextView_) {
        contentTextView_ = ui::TextView::create();
        ui::TextAttributes attributes;
        attributes.font = ui::Font::systemFontOfSize(15);
        ui::ParagraphStyle paragraph;
        paragraph.lineSpacing = 3;
        attributes.paragraphStyle = paragraph;
        contentTextView_->setFont(attributes.font);
        // The font is set on the view and again inside the attributes, since the attributed text
        // carries its own font and line spacing.
        contentTextView_->setAttributedText(ui::AttributedString(content_, attributes));
        contentTextView_->setEditable(false);
        contentTextView_->setBackgroundColor(ui::Color::clear());
    }
    return contentTextView_;
}

const std::shared_ptr<ui::Button>& RVPopView::cancleButton() {
    // Without the cancel option nothing is created and the null member is returned, which
    // setUpPopupView uses as its test for one or two buttons.
    if (!cancleButton_ && isShowCancelButton_) {
        cancleButton_ = ui::Button::create();
        cancleButton_->setBackgroundColor(ui::Color::white(0.8));
        cancleButton_->setTitleForState("取 消", ui::ControlStateNormal);
        cancleButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
        cancleButton_->layer()->setCornerRadius(4);
        cancleButton_->setClipsToBounds(true);
        // The card owns the button and the button owns this handler, so a strong pointer here
        // would form a cycle and the card would never be freed.
        std::weak_ptr<RVPopView> weak = sharedAs<RVPopView>();
        cancleButton_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->actionButtonPressed(false);
            },
            ui::ControlEventTouchUpInside);
    }
    return cancleButton_;
}

const std::shared_ptr<ui::Button>& RVPopView::confirmButton() {
    if (!confirmButton_) {
        confirmButton_ = ui::Button::create();
        confirmButton_->setBackgroundColor(ui::Color::whiteColor());
        confirmButton_->setTitleForState("确 定", ui::ControlStateNormal);
        confirmButton_->setTitleColorForState(ui::Color::orange(), ui::ControlStateNormal);
        confirmButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
        confirmButton_->layer()->setCornerRadius(4);
        confirmButton_->setClipsToBounds(true);
        std::weak_ptr<RVPopView> weak = sharedAs<RVPopView>();
        confirmButton_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->actionButtonPressed(true);
            },
            ui::ControlEventTouchUpInside);
    }
    return confirmButton_;
}

// Stacks the parts from top to bottom, each placed from the bottom edge of the one before, and
// sets the card's own frame last because its height follows from the confirm button. With a
// content height of 60 the title ends at 35, the content runs from 45 to 105, the buttons from 120
// to 155, and the card is 165 high.
void RVPopView::setUpPopupView() {
    const ui::Rect screen = DialogAnimator::screenBounds();
    const ui::Float w = cardWidth();
    overlayView_ = DialogAnimator::makeOverlay(screen, ui::Color::gray());
    addSubview(titleLabel());
    addSubview(DialogAnimator::line(ui::Rect(0, titleLabel_->frame().maxY(), w, 1), kPopLineColor));
    contentTextView()->setFrame(ui::Rect(10, titleLabel_->frame().maxY() + 10, w - 20, contentHeight_));
    addSubview(contentTextView_);
    const ui::Float contentBottom = contentTextView_->frame().maxY();
    addSubview(DialogAnimator::line(ui::Rect(0, contentBottom + 10, w, 1), kPopLineColor));
    const ui::Float y = contentBottom + 15;
    // The position for a lone button, centred; it is replaced below when there is a cancel button.
    ui::Float confirmX = (w - kPopButtonWidth) / 2;
    if (cancleButton()) {
        // Splits the free width into three equal gaps. A card of 325 leaves 325 - 190 = 135, so
        // each gap is 45: cancel spans 45 to 140 and confirm 185 to 280.
        buttonPaddingLeft_ = (w - 2 * kPopButtonWidth) / 3;
        cancleButton_->setFrame(ui::Rect(buttonPaddingLeft_, y, kPopButtonWidth, kPopButtonHeight));
        addSubview(cancleButton_);
        confirmX = cancleButton_->frame().maxX() + buttonPaddingLeft_;
    }
    confirmButton()->setFrame(ui::Rect(confirmX, y, kPopButtonWidth, kPopButtonHeight));
    addSubview(confirmButton_);
    const ui::Float h = confirmButton_->frame().maxY() + 10;
    setFrame(ui::Rect((screen.size.width - w) / 2, (screen.size.height - h) / 2, w, h));
}

void RVPopView::actionButtonPressed(bool confirm) {
    // Holds the card for the length of the call, since a callback may drop the last outside
    // reference to it.
    auto self = sharedAs<RVPopView>();
    if (!confirm) {
        // Cancelling cannot be refused: the callback is optional, returns nothing, and the card
        // closes after it.
        if (cancelBlock_) cancelBlock_();
        dismiss();
        return;
    }
    // The card closes only when a callback is set and returns true; a false leaves it up, so the
    // user can correct something and try again.
    if (confirmBlock_ && confirmBlock_()) dismiss();
}

void RVPopView::show() {
    auto host = DialogAnimator::lastWindow();
    if (!host) return;
    // The overlay goes in first so that it lies beneath the card.
    host->addSubview(overlayView_);
    host->addSubview(sharedView());
    setCenter(ui::Point(host->frame().size.width / 2, host->frame().size.height / 2));
    // Sets the starting state outside the animation, so that the block below has something to
    // animate from: half size and transparent to full size and opaque, with the overlay stopping
    // at 0.6.
    setTransform(ui::AffineTransform::makeScale(0.5, 0.5));
    setAlpha(0);
    overlayView_->setAlpha(0);
    // The animation blocks hold a strong reference, so the card survives until the completion has
    // run.
    auto self = sharedAs<RVPopView>();
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        kPopAnimationSeconds, 0, ui::ViewAnimationOptionCurveEaseIn,
        [self] {
            self->overlayView_->setAlpha(0.6);
            self->setAlpha(1);
            self->setTransform(ui::AffineTransform::identity());
        },
        [self](bool) {
            // The finished flag is ignored here: the delegate hears of the presentation even when
            // the animation was cut short.
            if (auto d = self->delegate_) d->popupControllerDidPresent(*self);
        });
}

void RVPopView::dismiss() {
    auto self = sharedAs<RVPopView>();
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        kPopAnimationSeconds, 0, ui::ViewAnimationOptionCurveEaseOut,
        [self] {
            self->overlayView_->setAlpha(0);
            self->setAlpha(0);
            self->setTransform(ui::AffineTransform::makeScale(0.5, 0.5));
        },
        [self](bool finished) {
            // Only a fade that ran to its end detaches the two views; after an interrupted one
            // they stay in the window.
            if (!finished) return;
            self->overlayView_->removeFromSuperview();
            self->removeFromSuperview();
        });
}

}  // namespace kvr

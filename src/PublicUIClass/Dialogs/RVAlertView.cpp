/*
 * Builds an alert card with up to three coloured buttons and answers a tap through a delegate,
 * through closures, or both. Each factory fills in the texts, entries and closures first and then
 * calls setup, which stacks title, message and buttons while adding up the height. Showing adds an
 * overlay and then the card to a view and centres it. A tap runs the delegate, then the matching
 * closure, and then closes the alert.
 */
#include "PublicUIClass/Dialogs/RVAlertView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
const ui::Color kGreen = ui::Color::rgb255(24, 177, 130);
const ui::Color kOlive = ui::Color::rgb255(177, 181, 87);
constexpr ui::Float kColouredButtonWidth = 60;
constexpr ui::Float kColouredButtonHeight = 35;

}  // namespace

// Shared first half of the factories: it stores the data but creates no views, so setup has to
// follow.
std::shared_ptr<RVAlertView> RVAlertView::make(const std::optional<std::string>& title,
                                               const std::optional<std::string>& message,
                                               std::vector<ButtonTitleColor> entries) {
    auto alert = ui::make<RVAlertView>(ui::Rect());
    alert->title_ = title;
    alert->message_ = message;
    alert->btnTitleArray_ = std::move(entries);
    alert->setUserInteractionEnabled(true);
    return alert;
}

std::shared_ptr<RVAlertView> RVAlertView::initWithTitleMessageDelegateButtonTitlesColors(
    const std::optional<std::string>& title, const std::optional<std::string>& message,
    const std::weak_ptr<RVAlertViewDelegate>& delegate,
    const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors) {
    // A missing list is treated as an empty one, and the alert then has no button row.
    auto alert = make(title, message, buttonTitlesColors.value_or(std::vector<ButtonTitleColor>{}));
    alert->delegate_ = delegate;
    alert->setup();
    return alert;
}

std::shared_ptr<RVAlertView> RVAlertView::initWithTitleMessageButtonCallbackConfirmCancel(
    const std::optional<std::string>& title, const std::optional<std::string>& message,
    ButtonCallback buttonCallback, Action confirm, Action cancel) {
    // The order fixes the tags: 0 confirms and 1 cancels, as selectBtn expects.
    auto alert = make(title, message, {{"确定", kGreen}, {"取消", kOlive}});
    alert->selfButtonCallback_ = std::move(buttonCallback);
    alert->selfConfirm_ = std::move(confirm);
    alert->selfCancel_ = std::move(cancel);
    // Must come after the closures are stored, because setup itself calls the button callback.
    alert->setup();
    return alert;
}

std::shared_ptr<RVAlertView> RVAlertView::initWithTitleMessageButtonSavebackSaveNosaveCancel(
    const std::optional<std::string>& title, const std::optional<std::string>& message,
    ButtonsCallback buttonSaveback, Action save, Action nosave, Action cancel) {
    auto alert = make(title, message, {{"保存", kGreen}, {"不保存", kOlive}, {"取消", kOlive}});
    // Makes selectBtn read the tags as save, do not save and cancel instead of confirm and cancel.
    alert->isMultiButton_ = true;
    alert->selfButtonSaveBack_ = std::move(buttonSaveback);
    alert->selfSave_ = std::move(save);
    alert->selfNoSave_ = std::move(nosave);
    alert->selfCancel_ = std::move(cancel);
    alert->setup();
    return alert;
}

// Needs title_ to hold a value, which setup checks. The label has a fixed height of 40, so h goes
// from 20 to 60.
void RVAlertView::configTitle(ui::Float& h) {
    const ui::Float w = DialogAnimator::screenBounds().size.width;
    titleLabel_ = ui::Label::create(ui::Rect(20, 20, w - 90, 40));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    titleLabel_->setBackgroundColor(ui::Color::whiteColor());
    titleLabel_->setText(*title_);
    addSubview(titleLabel_);
    h += titleLabel_->frame().size.height;
}

void RVAlertView::configMessage(ui::Float& h) {
    const ui::Float w = DialogAnimator::screenBounds().size.width;
    // Follows the title if there is one, so configTitle has to run first; y is 60 with a title and
    // 20 without.
    const ui::Float y = 20 + (titleLabel_ ? titleLabel_->frame().size.height : 0);
    messageLabel_ = ui::Label::create(ui::Rect(20, y, w - 90, 10));
    messageLabel_->setTextAlignment(ui::TextAlignment::Left);
    messageLabel_->setFont(ui::Font::systemFontOfSize(13));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    messageLabel_->setBackgroundColor(ui::Color::whiteColor());
    messageLabel_->setText(*message_);
    // Sized to its text: a short message shrinks to its own width.
    const ui::Size fit = messageLabel_->sizeThatFits(ui::Size(w - 90, 100000));
    // Rounding up keeps a fractional size from cutting off or wrapping the last character: a width
    // of 80.2 becomes 81. The cap of w - 90 leaves 20 on each side of a card that is w - 50 wide.
    messageLabel_->setFrame(ui::Rect(20, y, std::min(w - 90, std::ceil(fit.width)), std::ceil(fit.height)));
    addSubview(messageLabel_);
    h += messageLabel_->frame().size.height + 20;
}

std::shared_ptr<ui::Button> RVAlertView::getBtn() {
    auto button = ui::Button::create(ui::Rect(0, 0, kColouredButtonWidth, kColouredButtonHeight));
    // The alert owns the button through its subviews, so a strong capture would be a cycle. The
    // cast in the handler holds because it is registered on a ui::Button.
    std::weak_ptr<RVAlertView> weak = sharedAs<RVAlertView>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->selectBtn(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    button->setTitleColorForState(ui::Color::blue(), ui::ControlStateHighlighted);
    button->layer()->setCornerRadius(4);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    button->setClipsToBounds(true);
    return button;
}

void RVAlertView::setup() {
    const ui::Float w = DialogAnimator::screenBounds().size.width;
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setBorderWidth(1);
    layer()->setBorderColor(ui::Color::lightGray());
    layer()->setCornerRadius(6);
    setClipsToBounds(true);

    // Running card height, starting with the top margin. With a title and a message 16 high it
    // grows 20, 60, 96 and then 151 with the button row.
    ui::Float h = 20;
    if (title_) configTitle(h);
    if (message_) configMessage(h);
    if (!btnTitleArray_.empty()) {
        btnCount_ = btnTitleArray_.size();
        // 35 for the buttons and 20 below them.
        h += 55;
    }
    // The buttons hang below the message; without one, below the title (or the top margin).
    const ui::Float top = messageLabel_ ? DialogAnimator::endY(*messageLabel_, 20)
                          : titleLabel_ ? DialogAnimator::endY(*titleLabel_, 20)
                                        : 20;
    // Half the card's width, that is, its centre line in the card's own coordinates.
    const ui::Float c = (w - 50) / 2;
    std::vector<ui::Float> xs;
    // Positions exist for one, two or three entries; with any other count xs stays empty and no
    // button is made. At w = 320 the card is 270 wide and c is 135, so two buttons start at 45 and
    // 165, with 45 free at either side.
    if (btnCount_ == 1) xs = {c - 30};
    else if (btnCount_ == 2) xs = {c - 90, c + 30 * w / 320};
    else if (btnCount_ == 3) {
        // The gap that remains after three buttons of 60 and two margins of 20. At w = 320 it is
        // 25, which puts the buttons at 20, 105 and 190.
        const ui::Float g = (w - 270) / 2;
        xs = {20, 20 + kColouredButtonWidth + g, 20 + 2 * (kColouredButtonWidth + g)};
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        auto button = getBtn();
        button->setFrame(ui::Rect(xs[i], top, kColouredButtonWidth, kColouredButtonHeight));
        const auto& entry = btnTitleArray_[i];
        if (entry.keyColor) button->setBackgroundColor(*entry.keyColor);
        button->setTitleForState(entry.keyTitle, ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
        // Index into the entries and the value later passed to the delegate and used to pick the
        // closure.
        button->setTag(static_cast<long>(i));
        addSubview(button);
        buttons_.push_back(button);
    }
    if (xs.size() == 1 || xs.size() == 2) {
        // Gives the caller the finished buttons for its own styling, after the default colours and
        // titles so that its changes last. The second argument is null when there is one button.
        if (selfButtonCallback_) selfButtonCallback_(buttons_[0], buttons_.size() > 1 ? buttons_[1] : nullptr);
    } else if (xs.size() == 3 && selfButtonSaveBack_) {
        selfButtonSaveBack_(buttons_[0], buttons_[1], buttons_[2]);
    }
    setFrame(ui::Rect(0, 0, w - 50, h));
    // Made once here, so setCanCancelTouch can attach its handler before the alert is first shown.
    overlayView_ = DialogAnimator::makeOverlay(DialogAnimator::screenBounds(), ui::Color::rgba(0.16, 0.17, 0.21, 0.3));
}

void RVAlertView::show() {
    if (auto window = DialogAnimator::lastWindow()) showInView(window);
}

void RVAlertView::showInView(const std::shared_ptr<ui::View>& view) {
    // A null parent is ignored and the alert stays detached.
    if (!view) return;
    view->addSubview(overlayView_);
    view->addSubview(sharedView());
    // setup leaves the frame at the origin, so the place is worked out here from the parent's
    // bounds.
    setCenter(ui::Point(view->bounds().midX(), view->bounds().midY()));
    if (messageLabel_) {
        auto f = messageLabel_->frame();
        // setup put the message at x = 20; here it is centred by its fitted width. In a card 270
        // wide, a label of 100 moves to x = 85.
        messageLabel_->setFrame(ui::Rect((bounds().size.width - f.size.width) / 2, f.origin.y, f.size.width,
                                         f.size.height));
    }
    DialogAnimator::zoom(sharedView(), 1.2, 0, 1, 1, 0.35);
}

void RVAlertView::dismiss() {
    auto self = sharedAs<RVAlertView>();
    // The closure owns the alert until the animation is over, so the caller may let go of it right
    // after this call.
    DialogAnimator::zoomTo(self, 1.2, 0, 0.25, {}, [self](bool finished) {
        if (!finished) return;
        self->overlayView_->removeFromSuperview();
        self->removeFromSuperview();
    });
}

void RVAlertView::setCanCancelTouch(bool on) {
    canCancelTouch_ = on;
    // The handler is attached to the overlay once; overlayCloses_ stops repeated calls from adding
    // more.
    if (!on || overlayCloses_) return;
    overlayCloses_ = true;
    setUserInteractionEnabled(true);
    std::weak_ptr<RVAlertView> weak = sharedAs<RVAlertView>();
    overlayView_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->dismiss();
        },
        ui::ControlEventTouchUpInside);
}

void RVAlertView::selectBtn(ui::Button& button) {
    // Keeps the alert alive to the end of the method, since the delegate or the closure may drop
    // the last outside pointer to it.
    auto self = sharedAs<RVAlertView>();
    const long tag = button.tag();
    // The delegate hears of the tap before the closure runs, and both run before the closing
    // animation starts.
    if (auto d = delegate_.lock()) d->alertViewDidSelectedIndex(*this, tag);
    const Action* action = nullptr;
    if (isMultiButton_)
        action = tag == 0 ? &selfSave_ : tag == 1 ? &selfNoSave_ : tag == 2 ? &selfCancel_ : nullptr;
    else
        action = tag == 0 ? &selfConfirm_ : tag == 1 ? &selfCancel_ : nullptr;
    if (action && *action) (*action)();
    dismiss();
}

}  // namespace kvr

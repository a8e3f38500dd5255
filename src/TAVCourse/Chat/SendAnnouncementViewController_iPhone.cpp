/*
 * Builds the announcement page, keeps its submit button and counter in step with the typed text,
 * and moves the page when the keyboard would cover the button. viewDidLoad starts observing the
 * keyboard before it builds the subviews, so the keyboard handlers check bgView_ first. An edit
 * goes through textViewDidChange, which stores length_; submitBtnAction later hands that length
 * and the text to SendAnnouncementPublisher, and leave asks the same publisher before closing.
 * Callbacks that need the controller hold it weakly and do nothing once it is gone.
 */
#include "TAVCourse/Chat/SendAnnouncementViewController_iPhone.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Chat/SendAnnouncementPublisher.h"
#include "TAVCourse/Chat/ZNTextView.h"

namespace kvr {

namespace {
// The submit button's bottom below the top of the page.
constexpr double kSendAnnouncementPhoneContentBottom = 230;
}

// The observers are registered under this as their key, so they have to go before the address can
// belong to another object.
SendAnnouncementViewController_iPhone::~SendAnnouncementViewController_iPhone() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void SendAnnouncementViewController_iPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    registerKeyboardNoti();
    std::weak_ptr<SendAnnouncementViewController_iPhone> weak = sharedAs<SendAnnouncementViewController_iPhone>();
    // The stored action holds a weak pointer, so the navigation item does not keep the controller
    // alive.
    navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(1, true, std::nullopt, nullptr, [weak] {
        if (auto self = weak.lock()) self->leave();
    });
    congiUI();
}

// Sizes are taken from the screen once, here. The starting look of the button, grey and disabled,
// is the same one textViewDidChange picks for empty text.
void SendAnnouncementViewController_iPhone::congiUI() {
    setTitle("发公告");
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const ui::Float W = screen.width, H = screen.height;
    // H - 64 comes back in caclute and in both keyboard handlers, so change them together. Content
    // and frame are equal, which leaves nothing to scroll until keyboardWillShow enlarges the
    // content.
    bgView_ = ui::ScrollView::create({0, 0, W, H - 64});
    bgView_->setContentSize({W, H - 64});
    bgView_->setShowsVerticalScrollIndicator(false);
    bgView_->setBounces(false);
    bgView_->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
    view()->addSubview(bgView_);
    auto white = ui::View::create({0, 0, W, 150});
    white->setBackgroundColor(ui::Color::whiteColor());
    bgView_->addSubview(white);
    announceTextView_ = ZNTextView::initWithFrame({10, 0, W - 20, 135});
    announceTextView_->setDelegate(sharedAs<SendAnnouncementViewController_iPhone>());
    announceTextView_->setFont(ui::Font::systemFontOfSize(15));
    announceTextView_->setPlaceholderFont(ui::Font::systemFontOfSize(15));
    announceTextView_->setPlaceholderColor(ui::Color::rgb255(187, 187, 187));
    announceTextView_->setPlaceholder("请输入公告内容,无须标题");
    white->addSubview(announceTextView_);
    // The counter spans y 125 to 140 while the text view ends at 135; being added later, it is
    // drawn on top where they overlap.
    textCountLabel_ = ui::Label::create({W - 10 - 80, 150 - 10 - 15, 80, 15});
    textCountLabel_->setFont(ui::Font::systemFontOfSize(13));
    textCountLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
    textCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    textCountLabel_->setText(SendAnnouncementPublisher::emptyCounterText());
    white->addSubview(textCountLabel_);
    // Top 190 plus height 40 is the 230 of kSendAnnouncementPhoneContentBottom. If the button
    // moves, that constant has to follow or the keyboard shift no longer fits.
    submitBtn_ = ui::Button::create({30, 190, W - 60, 40});
    submitBtn_->setTitleForState("提交", ui::ControlStateNormal);
    submitBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    submitBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    submitBtn_->layer()->setCornerRadius(6);
    submitBtn_->setClipsToBounds(true);
    submitBtn_->setBackgroundColor(ui::Color::fromHex("dddddd"));
    submitBtn_->setEnabled(false);
    std::weak_ptr<SendAnnouncementViewController_iPhone> weak = sharedAs<SendAnnouncementViewController_iPhone>();
    submitBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->submitBtnAction();
        },
        ui::ControlEventTouchUpInside);
    bgView_->addSubview(submitBtn_);
}

// The button follows emptiness alone, so a text of spaces enables it too. length_ is refreshed
// only here and is what submitBtnAction sends.
void SendAnnouncementViewController_iPhone::textViewDidChange(ui::TextView& textView) {
    const bool any = !textView.text().empty();
    submitBtn_->setEnabled(any);
    submitBtn_->setBackgroundColor(any ? ThemeColorHelper::barTitleTextColor() : ui::Color::fromHex("dddddd"));
    length_ = SendAnnouncementPublisher::updateCounter(textView, *textCountLabel_, 15);
}

// The return key arrives as exactly "\n": it closes the keyboard and is refused as text. A pasted
// "a\nb" is not equal to it and goes in with its line break.
bool SendAnnouncementViewController_iPhone::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView,
                                                                                         ui::TextRange,
                                                                                         const std::string& text) {
    if (text != "\n") return true;
    textView.resignFirstResponder();
    return false;
}

// Drops the keyboard, then passes the text with the length from the last edit.
void SendAnnouncementViewController_iPhone::submitBtnAction() {
    announceTextView_->resignFirstResponder();
    std::weak_ptr<SendAnnouncementViewController_iPhone> weak = sharedAs<SendAnnouncementViewController_iPhone>();
    SendAnnouncementPublisher::publish(courseId_, announceTextView_->text(), length_, view(), [weak] {
        // The locked pointer keeps the controller alive to the end of the callback. Popping may
        // release the navigation stack's reference, and delegate_ is still read after that.
        auto self = weak.lock();
        if (!self) return;
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
        if (auto d = self->delegate_.lock()) d->refreshAnnounceContent();
        BaseHelper::showProgressHudWithText("发送成功");
    });
}

// The publisher decides from the text whether to ask first; the page closes only when it runs the
// callback.
std::shared_ptr<KVRAlertView> SendAnnouncementViewController_iPhone::leave() {
    announceTextView_->resignFirstResponder();
    std::weak_ptr<SendAnnouncementViewController_iPhone> weak = sharedAs<SendAnnouncementViewController_iPhone>();
    return SendAnnouncementPublisher::confirmLeaving(announceTextView_->text(), [weak] {
        if (auto self = weak.lock()) self->popViewController();
    });
}

void SendAnnouncementViewController_iPhone::registerKeyboardNoti() {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<SendAnnouncementViewController_iPhone> weak = sharedAs<SendAnnouncementViewController_iPhone>();
    center.addObserver(this, ui::KeyboardWillShowNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(this, ui::KeyboardWillHideNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
}

// Tells how far the submit button's bottom would reach under the keyboard; zero or less means it
// stays clear. With H 480 and a keyboard of 216 it is 216 + 230 - 416 = 30; with H 667 and 258 it
// is 258 + 230 - 603 = -115.
double SendAnnouncementViewController_iPhone::caclute(const pf::Notification& notification) const {
    const double H = ui::Screen::mainScreen().bounds().size.height;
    return keyboardEndFrame(notification).size.height + kSendAnnouncementPhoneContentBottom - (H - 64);
}

void SendAnnouncementViewController_iPhone::keyboardWillShow(const pf::Notification& notification) {
    const double overlap = caclute(notification);
    if (overlap <= 0 || !bgView_) return;
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    auto page = bgView_;
    // The content grows by the overlap first, because that makes an offset of the same size the
    // furthest valid scroll position. The closures own the page, not the controller, so the
    // animation can finish after the controller is gone.
    ui::View::animateWithDurationAnimationsCompletion(
        0.25, [page, screen, overlap] { page->setContentSize({screen.width, screen.height - 64 + overlap}); },
        [page, overlap](bool) { page->setContentOffset({0, overlap}); });
}

// Undoes keyboardWillShow. caclute uses the keyboard's height and not its position, so the same
// keyboard gives the same overlap on hiding, and a page that was never moved is left alone.
void SendAnnouncementViewController_iPhone::keyboardWillHide(const pf::Notification& notification) {
    const double overlap = caclute(notification);
    if (overlap <= 0 || !bgView_) return;
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    auto page = bgView_;
    ui::View::animateWithDurationAnimationsCompletion(
        0.25, [page, screen] { page->setContentSize({screen.width, screen.height - 64}); },
        [page](bool) { page->setContentOffset({0, 0}); });
}

}  // namespace kvr

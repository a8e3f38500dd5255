/*
 * Shows the announcement editor as a panel over a dark backdrop in the key window. init builds the
 * controls once; show clears the text and adds backdrop and panel, and dismiss takes both away.
 * Typing keeps length_ and the counter in step through textViewDidChange, and send passes that
 * length to SendAnnouncementPublisher. Both ways out, a confirmed cancel and a successful send,
 * end in cancelDetermined, which tells the delegate and closes the panel. Keyboard notifications
 * move the panel up and back.
 */
#include "TAVCourse/Chat/SendAnnouncementView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Chat/SendAnnouncementPublisher.h"
#include "TAVCourse/Chat/ZNTextView.h"

namespace kvr {

namespace {

std::shared_ptr<ui::Button> sendAnnouncementBarButton(const ui::Rect& frame, const std::string& title,
                                                      const ui::Color& color) {
    auto button = ui::Button::create(frame);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(color, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    return button;
}

// Null when the application has no key window; show and dismiss both test for that.
std::shared_ptr<ui::Window> sendAnnouncementWindow() {
    auto& app = ui::Application::shared();
    return app.keyWindow();
}

}  // namespace

std::shared_ptr<SendAnnouncementView> SendAnnouncementView::initWithFrameWithCouresId(const ui::Rect& frame,
                                                                                    const std::string& courseId) {
    return ui::make<SendAnnouncementView>(frame, courseId);
}

// The observers are registered under this raw pointer, so they have to go before the address can
// belong to another object.
SendAnnouncementView::~SendAnnouncementView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void SendAnnouncementView::init() {
    View::init();
    const ui::Float w = frame().size.width;
    setBackgroundColor(ui::Color::rgb255(247, 247, 247));
    layer()->setCornerRadius(CornerRadius);
    setClipsToBounds(true);
    auto bar = ui::View::create({0, 0, w, 45});
    bar->setBackgroundColor(ui::Color::whiteColor());
    addSubview(bar);
    // Shared by the button handlers and the keyboard observers. The panel owns the buttons, so a
    // strong pointer there would keep it alive after it is dismissed.
    std::weak_ptr<SendAnnouncementView> weak = sharedAs<SendAnnouncementView>();
    auto cancelBtn = sendAnnouncementBarButton({0, 0, 70, 45}, "取消", ui::Color::rgb255(102, 102, 102));
    cancelBtn->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cancel();
        },
        ui::ControlEventTouchUpInside);
    bar->addSubview(cancelBtn);
    auto title = ui::Label::create({(w - 80) / 2, 0, 80, 45});
    title->setText("发公告");
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextColor(ui::Color::rgb255(51, 51, 51));
    bar->addSubview(title);
    auto sendBtn = sendAnnouncementBarButton({w - 70, 0, 70, 45}, "确定", ThemeColorHelper::currentThemeColor());
    sendBtn->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->send();
        },
        ui::ControlEventTouchUpInside);
    bar->addSubview(sendBtn);
    // One pixel of the screen in points: 0.5 at scale 2.
    const ui::Float hairline = 1 / ui::Screen::mainScreen().scale();
    auto line = ui::View::create({0, 45, w, hairline});
    line->setBackgroundColor(ui::Color::rgb255(221, 221, 221));
    bar->addSubview(line);
    // The white box starts 20 below the 45 high bar and is 275 high. caclute repeats the 45, 20
    // and 275 to find its lower edge, so a change here has to be made there too.
    auto content = ui::View::create({20, 65, std::max<ui::Float>(0, w - 40), 275});
    content->setBackgroundColor(ui::Color::whiteColor());
    content->layer()->setCornerRadius(8);
    content->layer()->setBorderColor(ui::Color::rgb255(221, 221, 221));
    content->layer()->setBorderWidth(hairline);
    addSubview(content);
    // The text takes the upper 250 of the box and the counter the 15 below it. A panel 550 wide
    // gives a box of 510, which leaves 10 on either side of these 490.
    contentTextView_ = ZNTextView::initWithFrame({10, 0, 490, 250});
    contentTextView_->setDelegate(sharedAs<SendAnnouncementView>());
    contentTextView_->setPlaceholderColor(ui::Color::rgb255(187, 187, 187));
    contentTextView_->setPlaceholderFont(ui::Font::systemFontOfSize(16));
    contentTextView_->setFont(ui::Font::systemFontOfSize(16));
    contentTextView_->setPlaceholder("请输入公告内容,无须写标题");
    contentTextView_->setBackgroundColor(ui::Color::whiteColor());
    content->addSubview(contentTextView_);
    // Ends at x 500, in line with the right edge of the text.
    textCountLabel_ = ui::Label::create({10 + 490 - 100, 250, 100, 15});
    textCountLabel_->setText(SendAnnouncementPublisher::emptyCounterText());
    textCountLabel_->setFont(ui::Font::systemFontOfSize(15));
    textCountLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
    textCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(textCountLabel_);
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::KeyboardWillShowNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardMoved(n, true);
    });
    center.addObserver(this, ui::KeyboardWillHideNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardMoved(n, false);
    });
}

void SendAnnouncementView::show() {
    // Text, length and counter are cleared together, so a panel shown again does not start with
    // the count of its last text.
    contentTextView_->setText("");
    length_ = 0;
    textCountLabel_->setText(SendAnnouncementPublisher::emptyCounterText());
    auto window = sendAnnouncementWindow();
    if (!window) return;
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    auto backdrop = ui::ScrollView::create({0, 0, screen.width, screen.height});
    backdrop->setContentSize(screen);
    // The backdrop is not kept in a field; dismiss finds it again by this tag.
    backdrop->setTag(kBackdropTag);
    backdrop->setBackgroundColor(ui::Color{0, 0, 0, 0.7});
    // Added before the panel, so that it lies beneath it and above the rest of the window.
    window->addSubview(backdrop);
    window->addSubview(sharedAs<SendAnnouncementView>());
}

void SendAnnouncementView::dismiss() {
    if (auto window = sendAnnouncementWindow())
        if (auto backdrop = window->viewWithTag(kBackdropTag)) backdrop->removeFromSuperview();
    removeFromSuperview();
}

// Closes without asking. cancel reaches it through confirmLeaving, and send after the server has
// accepted the text, so the delegate's button state is reset in both cases.
void SendAnnouncementView::cancelDetermined() {
    contentTextView_->resignFirstResponder();
    if (auto d = delegate_.lock()) d->cancelAnnounceBtnSelectedState();
    dismiss();
}

std::shared_ptr<KVRAlertView> SendAnnouncementView::cancel() {
    // The alert may still be open when the panel is gone; its confirm button then does nothing.
    std::weak_ptr<SendAnnouncementView> weak = sharedAs<SendAnnouncementView>();
    return SendAnnouncementPublisher::confirmLeaving(contentTextView_->text(), [weak] {
        if (auto self = weak.lock()) self->cancelDetermined();
    });
}

void SendAnnouncementView::send() {
    contentTextView_->resignFirstResponder();
    // Held strongly on purpose, unlike in the handlers above: the panel stays alive until the
    // request ends, so the delegate still hears of the success even if the panel has left the
    // window.
    auto self = sharedAs<SendAnnouncementView>();
    SendAnnouncementPublisher::publish(courseId_, contentTextView_->text(), length_, self, [self] {
        // The panel closes first, then the delegate loads the announcement, and the toast comes
        // last, so it is not raised while the panel is still open.
        self->cancelDetermined();
        if (auto d = self->delegate_.lock()) d->requestAnnouncement();
        BaseHelper::showProgressHudWithText("发布成功");
    });
}

void SendAnnouncementView::textViewDidChange(ui::TextView& textView) {
    // Size 15 is the counter's own font size from init; another value would make the number change
    // size past the limit.
    length_ = SendAnnouncementPublisher::updateCounter(textView, *textCountLabel_, 15);
}

// Returns how far the keyboard covers the white box, taking the panel as 600 high and centred on
// the screen. At screen height 768 the box ends at 84 + 340 = 424; a keyboard of 400 begins at
// 368, so the result is 56, while one of 300 gives -44, which means no overlap.
double SendAnnouncementView::caclute(const pf::Notification& notification) const {
    const double H = ui::Screen::mainScreen().bounds().size.height;
    return ((H - 600) / 2 + 45 + 20 + 275) + keyboardEndFrame(notification).size.height - H;
}

void SendAnnouncementView::keyboardMoved(const pf::Notification& notification, bool showing) {
    const double overlap = caclute(notification);
    // Nothing is covered, so the panel stays where it is.
    if (overlap <= 0) return;
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    auto self = sharedAs<SendAnnouncementView>();
    // The target is counted from the screen's centre, not from the present position, so repeated
    // show notifications do not add up. With an overlap of 56 at height 768 the centre goes to
    // 328, and hiding brings it back to 384.
    const ui::Point centre{screen.width / 2, screen.height / 2 - (showing ? overlap : 0)};
    ui::View::animateWithDurationAnimations(0.25, [self, centre] { self->setCenter(centre); });
}

}  // namespace kvr

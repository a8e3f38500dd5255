/*
 * Builds one of two after-lesson layouts and runs a one-second timer that reports the time left to
 * a delegate. Showing the panel or supplying the lesson dates starts the count, and hiding the
 * panel leaves it running. A tick works the seconds out afresh from the clock objects instead of
 * subtracting one, then sends the warning or closing call when due. Taps, ticks and notifications
 * reach the view through weak pointers, so none of them keeps it alive.
 */
#include "TAVCourse/Classroom/CourseEndedAlertView.h"

#include <cstdio>
#include <limits>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace kvr {

namespace {

// The width lasts only until layoutSubviews, which sets the whole frame again with its own 120 or
// 140, so a new width has to be changed in both places.
std::shared_ptr<ui::Button> courseEndedActionButton(const std::string& title, ui::Float width) {
    auto button = ui::Button::create({0, 0, width, 44});
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setBackgroundColor(ui::Color::rgb255(150, 177, 93));
    button->layer()->setCornerRadius(4);
    return button;
}

std::shared_ptr<ui::Label> courseEndedLabel(ui::Float size, int grey) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(ui::Color::rgb255(grey, grey, grey));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

// Registers the observers once; clear() or the destructor removes them, with observing_ telling
// whether that is still to be done. No count starts here.
void CourseEndedAlertView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::black().withAlpha(0.7));
    initUITAV();
    std::weak_ptr<CourseEndedAlertView> weak = sharedAs<CourseEndedAlertView>();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, kCommentOverNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->closeView();
    });
    center.addObserver(this, kDidBecomeActiveNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->applicationDidBecomeActive();
    });
    observing_ = true;
}

CourseEndedAlertView::~CourseEndedAlertView() {
    if (observing_) pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (countDownTimer_) countDownTimer_->invalidate();
}

// Empties the panel so that either layout can replace the other. The loops walk the addresses of
// the members, so reset() clears the members themselves; layoutSubviews takes a null container_ to
// mean the two-button layout.
void CourseEndedAlertView::removeParts() {
    for (auto* part : {&closeButton_, &leftActionButton_, &rightActionButton_})
        if (*part) (*part)->removeFromSuperview(), part->reset();
    for (auto* part : {&titleLabel_, &textLabel_})
        if (*part) (*part)->removeFromSuperview(), part->reset();
    for (auto* part : {&line_, &container_})
        if (*part) (*part)->removeFromSuperview(), part->reset();
}

void CourseEndedAlertView::addCloseButton() {
    std::weak_ptr<CourseEndedAlertView> weak = sharedAs<CourseEndedAlertView>();
    closeButton_ = ui::Button::create({0, 0, 30, 30});
    closeButton_->setImageForState(BaseHelper::themeImageWithImageName("closeView"), ui::ControlStateNormal);
    closeButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeView();
        },
        ui::ControlEventTouchUpInside);
    addSubview(closeButton_);
}

// This layout has no textLabel_, so ticks still reach the delegate but write no text.
void CourseEndedAlertView::initUITAV() {
    removeParts();
    addCloseButton();
    std::weak_ptr<CourseEndedAlertView> weak = sharedAs<CourseEndedAlertView>();
    container_ = ui::View::create();
    addSubview(container_);
    titleLabel_ = courseEndedLabel(18, 221);
    titleLabel_->setText("已经下课了，您可以");
    container_->addSubview(titleLabel_);
    leftActionButton_ = courseEndedActionButton("写评语", 120);
    leftActionButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionLeft();
        },
        ui::ControlEventTouchUpInside);
    container_->addSubview(leftActionButton_);
    setNeedsLayout();
}

// Leaves container_ null and must create the title, both buttons, the line and the text label,
// because layoutSubviews then uses them unchecked. The text label stays blank until the next tick.
void CourseEndedAlertView::initUI() {
    removeParts();
    addCloseButton();
    std::weak_ptr<CourseEndedAlertView> weak = sharedAs<CourseEndedAlertView>();
    titleLabel_ = courseEndedLabel(18, 221);
    titleLabel_->setText("已经下课了，您可以");
    addSubview(titleLabel_);
    leftActionButton_ = courseEndedActionButton("写评语", 140);
    leftActionButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionLeft();
        },
        ui::ControlEventTouchUpInside);
    addSubview(leftActionButton_);
    rightActionButton_ = courseEndedActionButton("布置练习", 140);
    rightActionButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionRight();
        },
        ui::ControlEventTouchUpInside);
    addSubview(rightActionButton_);
    line_ = ui::View::create();
    line_->setBackgroundColor(ui::Color::rgb255(91, 91, 91));
    addSubview(line_);
    textLabel_ = courseEndedLabel(16, 187);
    addSubview(textLabel_);
    setNeedsLayout();
}

void CourseEndedAlertView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float w = bounds().size.width;
    const ui::Float h = bounds().size.height;
    if (closeButton_) closeButton_->setFrame({w - 8 - 30, 8, 30, 30});
    if (container_) {
        const ui::Float cw = w > 40 ? w - 40 : 0;
        // The sum, 104, matches the offsets below: the title spans 10 to 30 and the button 60 to
        // 104. On a panel 320 wide, the box is 280 wide and the button starts at 80 inside it.
        const ui::Float ch = 10 + 20 + 30 + 44;
        container_->setFrame({20, (h - ch) / 2, cw, ch});
        titleLabel_->setFrame({0, 10, cw, 20});
        leftActionButton_->setFrame({(cw - 120) / 2, 60, 120, 44});
        return;
    }
    // The two-button layout, top down.
    titleLabel_->setFrame({0, 10, w, 20});
    leftActionButton_->setFrame({15, 50, 140, 44});
    rightActionButton_->setFrame({w - 15 - 140, 50, 140, 44});
    line_->setFrame({0, 109, w, 1});
    textLabel_->setFrame({0, 120, w, 20});
}

void CourseEndedAlertView::setEndDateAndSysDate(const std::optional<pf::Date>& endDate,
                                                const std::optional<pf::Date>& sysDate) {
    // Stored before the count starts, because its first value is worked out at once. If a count is
    // already running, it is not restarted and the new dates take effect on its next tick.
    endDate_ = endDate;
    sysDate_ = sysDate;
    serverClock_.anchor(sysDate);
    hasServerClock_ = true;
    countDownTimerExitClassroom();
}

// Does nothing while a timer is valid, so showing the panel repeatedly does not stack timers.
// lastReported_ begins at the first value, so a count that starts at 500 sends no ten-minute
// warning.
void CourseEndedAlertView::countDownTimerExitClassroom() {
    if (countDownTimer_ && countDownTimer_->isValid()) return;
    if (!hasServerClock_) {
        serverClock_.anchorNow();
        hasServerClock_ = true;
    }
    runClock_.anchorNow();
    secondsCountDown_ = remainingSeconds();
    lastReported_ = secondsCountDown_;
    std::weak_ptr<CourseEndedAlertView> weak = sharedAs<CourseEndedAlertView>();
    countDownTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->countDownTimerStart();
    });
}

// Until 30 minutes after the scheduled end by the server's clock; a count started again
// after the close reads the same clock, so it does not grant the room a second half hour.
std::int64_t CourseEndedAlertView::remainingSeconds() const {
    // Without an end date the 1800 seconds run from the start of this count: 10 seconds in, 1790
    // are left. With one, 5 minutes past the scheduled end gives -300 + 1800 = 1500. The result
    // can go below zero.
    if (!endDate_) return kRoomOpenAfterEnd - runClock_.wholeSeconds();
    return serverClock_.secondsUntil(*endDate_) + kRoomOpenAfterEnd;
}

void CourseEndedAlertView::countDownTimerStart() {
    secondsCountDown_ = remainingSeconds();
    const std::int64_t s = secondsCountDown_;
    // Kept for the warning test below: 601 then 600 sends the warning, as does 605 then 590 after
    // a pause, but 590 then 589 does not. A jump from 700 to -5 skips it and goes straight to
    // closing.
    const std::int64_t previous = lastReported_;
    lastReported_ = s;
    // Clamped because the delegate takes 32 bits: an end date a century away is about 3.15 billion
    // seconds, above the limit of 2147483647.
    const std::int32_t reported = s > std::numeric_limits<std::int32_t>::max()   ? std::numeric_limits<std::int32_t>::max()
                                  : s < std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::min()
                                                                                 : std::int32_t(s);
    tell([reported](CourseEndedAlertViewDelegate& d) { d.courseEndedAlertViewNowSecond(reported); });
    if (textLabel_) {
        char buf[96];
        if (s >= 60) std::snprintf(buf, sizeof buf, "直播教室将在%lli分钟后关闭", static_cast<long long>(s / 60 + 1));
        else std::snprintf(buf, sizeof buf, "直播教室将在%lli秒钟后关闭", static_cast<long long>(s));
        textLabel_->setText(buf);
    }
    // Reaching 600 from above; a count read after time in the background may pass it by.
    if (previous > kWarningSeconds && s <= kWarningSeconds && s > 0)
        tell([](CourseEndedAlertViewDelegate& d) { d.courseEndedAlertViewWillCloseInTenMinute(); });
    // A late tick can land below zero, hence no test for equality. The timer stops before the
    // delegate is told, so a count the delegate starts from that call is not cut off.
    if (s <= 0) {
        if (exitClassAlertView_ && exitClassAlertView_->isVisible()) exitClassAlertView_->dismiss();
        stopTimer();
        tell([](CourseEndedAlertViewDelegate& d) { d.courseEndedAlertViewIsTimeToClose(); });
    }
}

void CourseEndedAlertView::stopTimer() {
    if (countDownTimer_) countDownTimer_->invalidate();
    countDownTimer_.reset();
}

void CourseEndedAlertView::setHidden(bool hidden) {
    ui::View::setHidden(hidden);
    if (!hidden) countDownTimerExitClassroom();
}

void CourseEndedAlertView::closeView() { setHidden(true); }

void CourseEndedAlertView::actionLeft() {
    tell([](CourseEndedAlertViewDelegate& d) { d.courseEndedAlertViewActionLeft(); });
}

void CourseEndedAlertView::actionRight() {
    tell([](CourseEndedAlertViewDelegate& d) { d.courseEndedAlertViewActionRight(); });
}

// Refreshes the figures at once instead of waiting for the next tick. The check keeps a stopped
// count from being reported again.
void CourseEndedAlertView::applicationDidBecomeActive() {
    if (countDownTimer_ && countDownTimer_->isValid()) countDownTimerStart();
}

// Can be called more than once. The delegate, dates and clocks are kept, so showing the panel
// afterwards starts a count again, though the notifications stay off.
void CourseEndedAlertView::clear() {
    if (observing_) {
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        observing_ = false;
    }
    stopTimer();
    if (exitClassAlertView_ && exitClassAlertView_->isVisible()) exitClassAlertView_->dismiss();
}

}  // namespace kvr

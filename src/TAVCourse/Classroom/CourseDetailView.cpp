/*
 * Runs a classroom panel with two people views, a middle area and a countdown to class, moving it
 * between numbered states. initWithRole builds the parts in order and starts the timer; at zero
 * startTick asks the teacher through an alert or puts the student in state 1. Buttons and alert
 * choices lead to startCourse, snooze or endCourse, which go through setCourseStatus; that tells
 * the delegate and lets showStatus decide what is visible. Both countdowns share one timer
 * pointer, so snooze stops the old timer before making its own.
 */
#include "TAVCourse/Classroom/CourseDetailView.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "TAVCourse/Classroom/CoursePeopleView.h"

namespace kvr {

namespace {

const ui::Color kCourseDetailGrey = ui::Color::white(0.5);
const ui::Color kCourseDetailGreen{0.498, 0.6196, 0.2667, 1};
const ui::Color kCourseDetailCountColor = ui::Color::rgb255(219, 117, 56);

std::shared_ptr<ui::Label> courseDetailLabel(const std::string& text, ui::Float size, const ui::Color& color) {
    auto label = ui::Label::create();
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::Button> courseDetailButton(const std::string& title, const ui::Color& background) {
    auto button = ui::Button::create();
    button->setTitleForState(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    button->setBackgroundColor(background);
    button->layer()->setCornerRadius(5);
    button->setClipsToBounds(true);
    return button;
}

}  // namespace

// From a minute up, the text gives the whole units plus one: 90 seconds reads 2 minutes, 3599
// reads 60 minutes and 3700 reads 2 hours. Below a minute the seconds are exact.
std::string CourseDetailView::countDownText(long seconds) {
    char text[64];
    if (seconds / 3600 >= 1) std::snprintf(text, sizeof text, "还有%ld小时", seconds / 3600 + 1);
    else if (seconds / 60 >= 1) std::snprintf(text, sizeof text, "还有%ld分钟", seconds / 60 + 1);
    else std::snprintf(text, sizeof text, "还有%ld秒钟", seconds);
    return text;
}

// The order matters: isTeacher_ is read by initPeople and initOther, and showStatus needs the
// labels and buttons they make. The steps run here and not in the constructor because they take
// weak pointers to the view, which need a shared owner. showStatus is called directly, so the
// opening state 0 is not reported to a delegate.
std::shared_ptr<CourseDetailView> CourseDetailView::initWithRole(bool isTeacher) {
    auto view = ui::make<CourseDetailView>(ui::Rect{});
    view->isTeacher_ = isTeacher;
    view->initPeople();
    view->initOther();
    view->showStatus(0);
    view->initCountDownTimer();
    view->configTestData();
    view->autoAnswer();
    return view;
}

// The timer repeats and holds the view only weakly, so it could otherwise go on firing with
// nothing to update.
CourseDetailView::~CourseDetailView() { stopTimer(); }

void CourseDetailView::initPeople() {
    studenView_ = CoursePeopleView::initWithRole(isTeacher_);
    studenView_->praiseButton()->setHidden(true);
    teacherView_ = CoursePeopleView::initWithRole(isTeacher_);
    addSubview(studenView_);
    addSubview(teacherView_);
}

void CourseDetailView::initOther() {
    otherContainer_ = ui::View::create();
    addSubview(otherContainer_);
    std::weak_ptr<CourseDetailView> weak = sharedAs<CourseDetailView>();
    // Turns a member function without arguments into a button action. The weak pointer avoids an
    // ownership cycle, since the view owns the buttons that store these closures.
    auto on = [weak](void (CourseDetailView::*step)()) {
        return [weak, step](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*step)();
        };
    };

    thumbButton_ = ui::Button::create();
    thumbButton_->setImageForState(BaseHelper::themeImageWithImageName("thumb"), ui::ControlStateNormal);
    thumbButton_->layer()->setCornerRadius(19);
    thumbButton_->setClipsToBounds(true);
    // The role is fixed by now, so this is decided once; showStatus does not touch the praise
    // button.
    thumbButton_->setHidden(!isTeacher_);
    thumbButton_->addTargetActionForControlEvents(on(&CourseDetailView::praise), ui::ControlEventTouchUpInside);
    otherContainer_->addSubview(thumbButton_);

    praiseLabel_ = courseDetailLabel("赞+1", 22, ui::Color::rgb255(205, 161, 41));
    praiseLabel_->setHidden(true);
    otherContainer_->addSubview(praiseLabel_);

    timeLabel_ = courseDetailLabel("00:00", 22, kCourseDetailCountColor);
    // Separate from timeLabel_, so it can show 00:00 or a busy or offline message without
    // overwriting the countdown text.
    timeLabelForZero_ = courseDetailLabel("00:00", 22, kCourseDetailCountColor);
    endClassLabel_ = courseDetailLabel("通话结束", 20, kCourseDetailGrey);
    otherContainer_->addSubview(timeLabel_);
    otherContainer_->addSubview(timeLabelForZero_);
    otherContainer_->addSubview(endClassLabel_);

    operationButton_ = courseDetailButton("上课", ui::Color::rgb255(228, 126, 17));
    operationButton_->addTargetActionForControlEvents(on(&CourseDetailView::startCourse),
                                                      ui::ControlEventTouchUpInside);
    endCourseButton_ = courseDetailButton("下课", ui::Color::rgb255(150, 177, 93));
    endCourseButton_->addTargetActionForControlEvents(on(&CourseDetailView::endCourseAlert),
                                                      ui::ControlEventTouchUpInside);
    statusCourseButton_ = ui::Button::create();
    statusCourseButton_->setTitleForState("已下课", ui::ControlStateNormal);
    statusCourseButton_->setImageForState(BaseHelper::themeImageWithImageName("outOfClass_new"),
                                          ui::ControlStateNormal);
    statusCourseButton_->setTitleColorForState(kCourseDetailGrey, ui::ControlStateNormal);
    statusCourseButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    // This button serves as a badge for its image and title; taps on it do nothing.
    statusCourseButton_->setUserInteractionEnabled(false);
    otherContainer_->addSubview(operationButton_);
    otherContainer_->addSubview(endCourseButton_);
    otherContainer_->addSubview(statusCourseButton_);
}

// Student on top, teacher at the bottom, the 270-point middle area centred. At a height of 670
// they just meet: 50 to 200, 200 to 470 and 470 to 620. In a lower panel the middle area overlaps
// both.
void CourseDetailView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    studenView_->setFrame({0, 50, size.width, 150});
    teacherView_->setFrame({0, size.height - 50 - 150, size.width, 150});
    otherContainer_->setFrame({0, (size.height - 270) / 2, size.width, 270});
    const ui::Float mid = size.width / 2;
    thumbButton_->setFrame({mid - 19, 20, 38, 38});
    praiseLabel_->setFrame({size.width - 7 - 70, 7, 70, 30});
    // Three labels share one frame, y 103 to 139, right above the buttons at 140, so a state
    // should leave just one of them visible.
    const ui::Rect line{0, 20 + 38 + 45, size.width, 36};
    timeLabel_->setFrame(line);
    timeLabelForZero_->setFrame(line);
    endClassLabel_->setFrame(line);
    // These three buttons share a place as well, and showStatus picks the one to show.
    operationButton_->setFrame({mid - 45, 140, 90, 50});
    endCourseButton_->setFrame({mid - 45, 140, 90, 50});
    statusCourseButton_->setFrame({mid - 50, 140, 100, 50});
}

void CourseDetailView::configTestData() {
    teacherView_->setHideName(true);
    teacherView_->setHeadImage(kCourseDetailPlaceholderHead);
    teacherView_->setSpeaking(true);
    studenView_->setHeadImage(kCourseDetailPlaceholderHead);
    studenView_->setSpeaking(false);
}

// Starts the countdown and fixes its reference: countStart_ seconds were left at countBegan_, and
// countLeft measures from there. An interval of 600 starts at 599.
void CourseDetailView::initCountDownTimer() {
    const pf::TimeInterval now = pf::Clock::now();
    classStartTime_ = now + kCourseDetailStartDelay;
    secondsCountDownInterval_ = classStartTime_ - now;
    // The whole seconds of just under the interval: the count is taken a moment after the start was set.
    secondsCountDown_ = static_cast<long>(std::ceil(secondsCountDownInterval_)) - 1;
    countStart_ = secondsCountDown_;
    countBegan_ = pf::Clock::monotonic();
    std::weak_ptr<CourseDetailView> weak = sharedAs<CourseDetailView>();
    countDownTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->startTick();
    });
}

// Works from the monotonic clock instead of subtracting one per firing, so late or missed firings
// do not add up and changes to the wall clock have no effect. Rounding absorbs jitter: with
// countStart_ 29, firings at 2.97 and at 3.04 seconds both give 26. The floor of 0 lets a firing
// after the end still meet the callers' test for zero.
long CourseDetailView::countLeft() const {
    const long elapsed = std::lround(pf::Clock::monotonic() - countBegan_);
    return std::max(0L, countStart_ - elapsed);
}

void CourseDetailView::startTick() {
    secondsCountDown_ = countLeft();
    timeLabel_->setText(countDownText(secondsCountDown_));
    if (secondsCountDown_ != 0) return;
    if (isTeacher_) {
        showStartReminder();
        // Paused so that the next second does not raise another alert while the teacher decides;
        // snooze and startCourse both discard the timer afterwards.
        if (countDownTimer_) countDownTimer_->setPaused(true);
    } else {
        // The student has nothing to confirm: state 1 shows the waiting badge, and no further
        // ticks are needed.
        setCourseStatus(1);
        stopTimer();
    }
}

// Writes no text, unlike startTick, because state 1 hides timeLabel_. At zero the same reminder
// comes up, so the start can be postponed again and again.
void CourseDetailView::snoozeTick() {
    secondsCountDown_ = countLeft();
    if (secondsCountDown_ != 0) return;
    showStartReminder();
    if (countDownTimer_) countDownTimer_->setPaused(true);
}

// Postponing takes the alert's cancel slot and starting the other. Both actions hold the view
// weakly, as the alert may still be open when the view goes away.
void CourseDetailView::showStartReminder() {
    std::weak_ptr<CourseDetailView> weak = sharedAs<CourseDetailView>();
    auto later = KVRAlertButtonItem::itemWithLabelAction("延后", [weak] {
        if (auto self = weak.lock()) self->snooze();
    });
    auto start = KVRAlertButtonItem::itemWithLabelAction("上课", [weak] {
        if (auto self = weak.lock()) self->startCourse();
    });
    lastAlert_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "已到预定上课时间，请开始上课，延后将在3分钟后重新提醒", later, {start});
    if (!lastAlert_) return;
    lastAlert_->setMsgTextFont(ui::Font::systemFontOfSize(17));
    lastAlert_->setShowWidth(300);
    lastAlert_->setBtnsTextFont(ui::Font::systemFontOfSize(17));
    lastAlert_->show();
}

// Begins the waiting time before the next reminder. State 1 gives the teacher the start button
// meanwhile, so class can begin before the time is up.
void CourseDetailView::snooze() {
    setCourseStatus(1);
    // Has to come before countDownTimer_ is assigned again, or the paused timer would lose the
    // pointer through which it can be invalidated.
    stopTimer();
    secondsCountDown_ = kCourseDetailSnoozeSeconds;
    // The first firing comes at once and counts as one second.
    countStart_ = kCourseDetailSnoozeSeconds;
    // Backdated by one second, so the fire below already sees an elapsed 1: a snooze of 180 drops
    // to 179 at once.
    countBegan_ = pf::Clock::monotonic() - 1;
    std::weak_ptr<CourseDetailView> weak = sharedAs<CourseDetailView>();
    countDownTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->snoozeTick();
    });
    countDownTimer_->fire();
}

// May be called with no timer. Clearing the pointer makes a second call do nothing, which matters
// because several paths end here.
void CourseDetailView::stopTimer() {
    if (countDownTimer_) countDownTimer_->invalidate();
    countDownTimer_.reset();
}

void CourseDetailView::clear() { stopTimer(); }

// No value keeps the current text, while an empty string would blank the label.
void CourseDetailView::setTime(const std::optional<std::string>& text) {
    if (text) timeLabel_->setText(*text);
}

void CourseDetailView::setTalkingTimeZero() { timeLabel_->setText("00:00"); }

// Reached from the start button and from the reminder. showStatus runs after the two setHidden
// calls and has the last word, so a student still gets the badge and not the end button. Stopping
// the timer keeps later ticks from overwriting the lesson time.
void CourseDetailView::startCourse() {
    operationButton_->setHidden(true);
    endCourseButton_->setHidden(false);
    setCourseStatus(4);
    stopTimer();
}

// Ending needs a confirmation: cancel has no action and changes nothing, and only confirm calls
// endCourse.
void CourseDetailView::endCourseAlert() {
    std::weak_ptr<CourseDetailView> weak = sharedAs<CourseDetailView>();
    auto cancel = KVRAlertButtonItem::itemWithLabel("取消");
    auto confirm = KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
        if (auto self = weak.lock()) self->endCourse();
    });
    lastAlert_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("确定下课吗？", cancel, {confirm});
    if (!lastAlert_) return;
    lastAlert_->setMsgTextFont(ui::Font::systemFontOfSize(17));
    lastAlert_->setShowWidth(300);
    lastAlert_->setCancelBtnTextColor(ui::Color::rgb255(228, 126, 17));
    lastAlert_->setBtnsTextFont(ui::Font::systemFontOfSize(17));
    lastAlert_->show();
}

// State 5 is set last and settles what stays visible: the ended badge and the ended label, for
// both roles.
void CourseDetailView::endCourse() {
    endCourseButton_->setHidden(true);
    operationButton_->setHidden(false);
    stopTime();
    setCourseStatus(5);
}

// The alpha must go back to 1 first, because the previous praise left it at 0. The label is never
// hidden again, just faded out over 1.5 seconds.
void CourseDetailView::praise() {
    praiseLabel_->setHidden(false);
    praiseLabel_->setAlpha(1);
    auto label = praiseLabel_;
    ui::View::animateWithDurationAnimations(1.5, [label] { label->setAlpha(0); });
}

// The delegate is called before courseStatus_ changes, so during the call the view still holds the
// old state. Setting the same status twice notifies twice.
void CourseDetailView::setCourseStatus(long status) {
    if (auto delegate = delegate_.lock()) delegate->courseStatusChange(status);
    courseStatus_ = status;
    showStatus(status);
}

// Changes only the look, without storing the state or telling the delegate. States 0 to 6 each
// leave one label on the shared line and one button below it, so a new state has to set all of
// these, whatever came before.
void CourseDetailView::showStatus(long status) {
    auto stateTitle = [this](const std::string& title) {
        statusCourseButton_->setTitleForState(title, ui::ControlStateNormal);
    };
    auto stateLook = [this](const std::string& image, const ui::Color& color) {
        statusCourseButton_->setImageForState(BaseHelper::themeImageWithImageName(image), ui::ControlStateNormal);
        statusCourseButton_->setTitleColorForState(color, ui::ControlStateNormal);
    };
    // Without a font size the label keeps the size an earlier state gave it, as in states 4 and 6.
    auto countLook = [this](const ui::Color& color, std::optional<ui::Float> font = {}) {
        timeLabel_->setTextColor(color);
        if (font) timeLabel_->setFont(ui::Font::systemFontOfSize(*font));
    };
    switch (status) {
        // Before class neither role gets the start button; the teacher's way in is the reminder at
        // zero.
        case 0:
            stateTitle("上课");
            statusCourseButton_->setHidden(false);
            operationButton_->setHidden(true);
            endCourseButton_->setHidden(true);
            timeLabelForZero_->setHidden(true);
            endClassLabel_->setHidden(true);
            timeLabel_->setHidden(false);
            countLook(kCourseDetailGrey, 20);
            break;
        // The start time has been reached: the teacher can start, while the student sees a grey
        // badge and waits.
        case 1:
            if (isTeacher_) {
                operationButton_->setHidden(false);
                statusCourseButton_->setHidden(true);
            } else {
                operationButton_->setHidden(true);
                stateTitle("上课");
                statusCourseButton_->setHidden(false);
                timeLabel_->setTextColor(kCourseDetailGrey);
                timeLabelForZero_->setTextColor(kCourseDetailGrey);
            }
            timeLabel_->setHidden(true);
            timeLabelForZero_->setHidden(false);
            endCourseButton_->setHidden(true);
            endClassLabel_->setHidden(true);
            break;
        // The two states differ only in the message. The start button is shown whatever the role,
        // so startCourse can be tried again.
        case 2:
        case 3:
            timeLabel_->setHidden(true);
            timeLabelForZero_->setText(status == 2 ? "对方正忙" : "对方不在线");
            timeLabelForZero_->setHidden(false);
            statusCourseButton_->setHidden(true);
            operationButton_->setHidden(false);
            endCourseButton_->setHidden(true);
            endClassLabel_->setHidden(true);
            break;
        // In class the teacher gets the end button and the student a green badge. timeLabel_
        // returns here, with its text supplied through setTime or setTalkingTimeZero.
        case 4:
            if (isTeacher_) {
                studenView_->setHeadImage(kCourseDetailPlaceholderHead);
                statusCourseButton_->setHidden(true);
                endCourseButton_->setHidden(false);
            } else {
                endCourseButton_->setHidden(true);
                stateLook("inTheClass", kCourseDetailGreen);
                stateTitle("上课中");
                statusCourseButton_->setHidden(false);
            }
            operationButton_->setHidden(true);
            endClassLabel_->setHidden(true);
            timeLabel_->setHidden(false);
            countLook(kCourseDetailGreen);
            timeLabelForZero_->setHidden(true);
            break;
        case 5:
            // Only a student's badge changes its image, in states 4 and 6, so only that one needs
            // setting back; the teacher's still has the image from initOther.
            if (!isTeacher_) stateLook("outOfClass_new", kCourseDetailGrey);
            stateTitle("已下课");
            statusCourseButton_->setHidden(false);
            operationButton_->setHidden(true);
            endCourseButton_->setHidden(true);
            timeLabel_->setHidden(true);
            timeLabelForZero_->setHidden(true);
            endClassLabel_->setHidden(false);
            countLook(kCourseDetailGrey, 22);
            break;
        // During a break the teacher keeps the end button and can close the lesson from here,
        // while the student's badge turns grey. The time stays visible for both.
        case 6:
            if (isTeacher_) {
                studenView_->headImageView()->setImage(BaseHelper::themeImageWithImageName("default_HeadImage"));
                statusCourseButton_->setHidden(true);
                endCourseButton_->setHidden(false);
                countLook(kCourseDetailGreen);
            } else {
                stateLook("outOfClass_new", kCourseDetailGrey);
                stateTitle("休息中");
                statusCourseButton_->setHidden(false);
                endCourseButton_->setHidden(true);
                countLook(kCourseDetailGrey);
            }
            operationButton_->setHidden(true);
            endClassLabel_->setHidden(true);
            timeLabel_->setHidden(false);
            timeLabelForZero_->setHidden(true);
            break;
        // Any other number gets the grey look of state 0, but with a fixed text in place of the
        // running countdown.
        default:
            timeLabel_->setText("还有30分钟");
            countLook(kCourseDetailGrey, 20);
            stateTitle("上课");
            statusCourseButton_->setHidden(false);
            operationButton_->setHidden(true);
            endCourseButton_->setHidden(true);
            timeLabel_->setHidden(false);
            timeLabelForZero_->setHidden(true);
            break;
    }
}

}  // namespace kvr

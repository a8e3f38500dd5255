/*
 * Runs a lesson's countdown, start, running time and end from one repeating one-second timer, with
 * tick_ saying which method a tick calls. A teacher's countdown ends in a prompt to start, and a
 * tap then acts according to status_: 1 starts the lesson, 2 asks whether to end it. A student's
 * button takes no taps and follows the times it was given. Times are read from clocks on each tick
 * instead of being counted down, so missed ticks lose nothing. Events go to the delegate, and
 * setStatus passes the lesson's state on to DoodleMainManager.
 */
#include "TAVCourse/Classroom/CoursePowerButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/NSCategory/NSDateCategory.h"

namespace kvr {

namespace {

// One source serves all buttons. As a static local it is built on first use, so it does not depend
// on the order in which globals are initialised.
CoursePowerButton::LoadingViewSource& coursePowerButtonLoadingSource() {
    static CoursePowerButton::LoadingViewSource source;
    return source;
}

// Clamps instead of wrapping, so a huge value stays huge and keeps its sign when it becomes an int
// for printing.
std::int32_t coursePowerButtonInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

// The format has to hold exactly one %lli, as that is the type of the single argument passed.
std::string coursePowerButtonFormat(const char* format, long long a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

// Minutes are not carried into hours: 3700 seconds read 61:40.
std::string coursePowerButtonMinSec(std::int64_t seconds) {
    const std::int32_t s = coursePowerButtonInt32(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

std::shared_ptr<ui::Label> coursePowerButtonLabel(ui::Float size, const ui::Color& color) {
    auto label = ui::Label::create();
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}

}  // namespace

void CoursePowerButton::setLoadingViewSource(LoadingViewSource source) {
    coursePowerButtonLoadingSource() = std::move(source);
}

void CoursePowerButton::init() {
    ui::Button::init();
    dateFormatter_ = pf::DateFormatter::create("HH:mm");
    // The role is read once, and it decides which views exist. Elsewhere a null iconImageView_ or
    // statusImgView_ is what tells the two looks apart.
    isTeacher_ = VNTGlobal::sharedVNTGlobal()->getIsTeacher();
    if (isTeacher_) buildTeacherLook();
    else buildStudentLook();

    std::weak_ptr<CoursePowerButton> weak = sharedAs<CoursePowerButton>();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, kDidEnterBackgroundNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->applicationDidEnterBackground();
    });
    center.addObserver(this, kDidBecomeActiveNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->applicationDidBecomeActive();
    });
    observing_ = true;
    addTargetActionForControlEvents(
        this,
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->actionClick(sender);
        },
        ui::ControlEventTouchUpInside);
}

// Observers are registered under this address, so they must be gone before the memory is reused.
// The flag is false if clear has already removed them.
CoursePowerButton::~CoursePowerButton() {
    if (observing_) pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (countDownTimer_) countDownTimer_->invalidate();
}

void CoursePowerButton::buildTeacherLook() {
    iconImageView_ = ui::ImageView::create();
    addSubview(iconImageView_);
    textLabel_ = coursePowerButtonLabel(16, clockGreen());
    addSubview(textLabel_);
    // Comes last because it writes to the icon and the label created above.
    setPowerStatus(0);
}

void CoursePowerButton::buildStudentLook() {
    statusImgView_ = ui::ImageView::create();
    addSubview(statusImgView_);
    textLabel_ = coursePowerButtonLabel(16, clockGreen());
    addSubview(textLabel_);
    distanceLabel_ = coursePowerButtonLabel(16, clockGreen());
    distanceLabel_->setText("距离上课");
    addSubview(distanceLabel_);
    showStatusLine("finishedClass", "距离上课", clockGreen());
    // The student's button only displays, so action is not reached by a tap here.
    setUserInteractionEnabled(false);
}

void CoursePowerButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const ui::Float w = bounds().size.width;
    if (isTeacher_) {
        iconImageView_->setFrame({(w - 24) / 2, 0, 24, 24});
        textLabel_->setFrame({0, 34, w, 20});
    } else {
        // The picture and its text are centred together: from a fixed 10 on the left a
        // short text in a narrow column ran up to the column's right edge.
        const ui::Float room = w > 19 ? w - 19 : 0;
        // The 19 points are the 14 of the picture and a gap of 5. With a width of 100 and text of
        // 48, left is 16.5 and the text starts at 35.5. In a column of 19 or less the text gets no
        // width, and left does not fall below 0.
        const ui::Float text = std::min(room, std::ceil(textLabel_->sizeThatFits({room, 20}).width));
        const ui::Float left = std::max<ui::Float>(0, (w - 19 - text) / 2);
        statusImgView_->setFrame({left, 3, 14, 14});
        textLabel_->setFrame({left + 19, 0, text, 20});
        distanceLabel_->setFrame({0, 0, w, 20});
    }
}

// Created on first request and not added to a parent here, which is why timeFireMethod checks for
// a superview before hiding or showing it.
const std::shared_ptr<ui::Label>& CoursePowerButton::timeLabel() {
    if (!timeLabel_) timeLabel_ = ui::Label::create();
    return timeLabel_;
}

void CoursePowerButton::initConfWithCourseModelAndTimeLabel(const std::shared_ptr<MyCourseModel>& course,
                                                            const std::shared_ptr<ui::Label>& label) {
    courseModel_ = course;
    // A null label keeps the one given earlier.
    if (label) classTimeLabel_ = label;
    // Without a source the loading view is left as it is, so the source has to be set before this
    // call.
    if (auto& source = coursePowerButtonLoadingSource()) loadingView_ = source();
    DoodleMainManager::shareDoodleMainManager()->setCanTouch(true);
}

// Takes the lesson's times and starts the countdown. The start and end times are the schedule; the
// click times say when the lesson really began and ended, and are empty if that has not happened.
void CoursePowerButton::willStartClassWithDateAndEndAndClickStartTimeAndClickEndTimeAndServerTime(
    const std::optional<pf::Date>& start, const std::optional<pf::Date>& end,
    const std::optional<pf::Date>& clickStartTime, const std::optional<pf::Date>& clickEndTime,
    const std::optional<pf::Date>& serverTime) {
    clickStartTime_ = clickStartTime;
    clickEndTime_ = clickEndTime;
    serverTime_ = serverTime;
    std::optional<pf::Date> effective = start;
    // When the comparison yields 1, the countdown aims at the actual start in place of the
    // scheduled one.
    if (clickStartTime && start && NSDateCategory::compareDateDate(*start, *clickStartTime) == 1)
        effective = clickStartTime;
    classStartTime_ = effective;
    classEndTime_ = end;
    // The clock has to be anchored before countdownSeconds reads it below.
    lessonClock_.anchor(serverTime);
    // A second set-up replaces the running count instead of leaving two timers.
    arm(isTeacher_ ? Tick::Teacher : Tick::Student);
    seconds_ = countdownSeconds();
}

// Without a start time the result is the elapsed seconds negated, so the first tick takes the
// start as reached.
std::int64_t CoursePowerButton::countdownSeconds() const {
    return classStartTime_ ? lessonClock_.secondsUntil(*classStartTime_) : -lessonClock_.wholeSeconds();
}

// With a known actual start the value is measured from that start, so someone joining 10 minutes
// late begins at 600. Otherwise it is the time since runClock_ was last anchored.
std::int64_t CoursePowerButton::classSeconds() const {
    return clickStartTime_ ? lessonClock_.secondsSince(*clickStartTime_) : runClock_.wholeSeconds();
}

// stopTimer resets tick_ to None, so the new tick_ is set after it. The callback holds the button
// weakly and does not keep it alive.
void CoursePowerButton::arm(Tick tick) {
    stopTimer();
    tick_ = tick;
    std::weak_ptr<CoursePowerButton> weak = sharedAs<CoursePowerButton>();
    countDownTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->runTick();
    });
}

void CoursePowerButton::stopTimer() {
    if (countDownTimer_) countDownTimer_->invalidate();
    countDownTimer_.reset();
    tick_ = Tick::None;
}

void CoursePowerButton::runTick() {
    switch (tick_) {
        case Tick::Teacher: timeFireMethod(); break;
        case Tick::Student: studentTimeFireMethod(); break;
        case Tick::Later: laterTimeFireMethod(); break;
        case Tick::Class: classTime(); break;
        case Tick::None: break;
    }
}

// The teacher's countdown. Hours and minutes show one more than the whole units left: 5400 seconds
// read 2 hours and 90 seconds read 2 minutes.
void CoursePowerButton::timeFireMethod() {
    seconds_ = countdownSeconds();
    const std::int64_t s = seconds_;
    auto& label = timeLabel();
    if (s >= 3600) label->setText(coursePowerButtonFormat("距离上课时间还有%lli小时", s / 3600 + 1));
    else if (s >= 60) label->setText(coursePowerButtonFormat("距离上课时间还有%lli分钟", s / 60 + 1));
    else label->setText(coursePowerButtonFormat("距离上课时间还有%lli秒钟", s));
    auto parent = label->superview();
    if (s >= 1) {
        if (parent && parent->isHidden()) parent->setHidden(false);
        return;
    }
    if (parent) parent->setHidden(true);
    stopTimer();
    // The lesson was already started before this button was set up, for instance when the teacher
    // comes back into the room.
    if (clickStartTime_ && lessonClock_.hasPassed(*clickStartTime_)) {
        if (clickEndTime_) {
            // Set before end runs, so that end does not send powerButtonStop for a lesson that was
            // over already. It also turns the time grey in classTime.
            isOver_ = true;
            setStatus(2);
            startClassTime();
            classTime();
            end();
        } else {
            setStatus(1);
            // Must be set before action, which hands it to the delegate so that a resumed lesson
            // can be told from a new one.
            isReconnect_ = true;
            action(status_);
        }
        return;
    }
    alertStartClass();
}

void CoursePowerButton::alertStartClass() {
    stopTimer();
    if (!isTeacher_) return;
    // Offline, the prompt is put off: the flag is kept and setIsOnline calls this method again.
    if (!isOnline_) {
        isTimeToStart_ = true;
        return;
    }
    // Status 1 makes a tap on the button itself start the lesson as well.
    setPowerStatus(1);
    std::weak_ptr<CoursePowerButton> weak = sharedAs<CoursePowerButton>();
    auto later = KVRAlertButtonItem::itemWithLabelAction("延后", [weak] {
        if (auto self = weak.lock()) self->laterStartClass();
    });
    auto start = KVRAlertButtonItem::itemWithLabelAction("上课", [weak] {
        if (auto self = weak.lock()) self->action(self->status_);
    });
    // The earlier alert is dismissed before its pointer is replaced, so that two do not stand on
    // screen together.
    if (alertView_ && alertView_->isVisible()) alertView_->dismiss();
    alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "已到预定上课时间，请开始上课，延后将在3分钟后重新提醒", later, {start});
    alertView_->setMsgTextFont(ui::Font::systemFontOfSize(17));
    alertView_->setShowWidth(300);
    alertView_->setBtnsTextFont(ui::Font::systemFontOfSize(17));
    alertView_->show();
    tell([](CoursePowerButtonDelegate& d) { d.powerButtonNeedHideKeyboard(); });
}

// runClock_ measures the delay here. startClassTime anchors it again when it is needed for the
// lesson, so the delay does not count as lesson time.
void CoursePowerButton::laterStartClass() {
    runClock_.anchorNow();
    arm(Tick::Later);
    seconds_ = kSnoozeSeconds;
}

void CoursePowerButton::laterTimeFireMethod() {
    seconds_ = kSnoozeSeconds - runClock_.wholeSeconds();
    // At or below zero: a count read after time in the background may pass zero by.
    if (seconds_ <= 0) alertStartClass();
}

void CoursePowerButton::setIsOnline(bool on) {
    isOnline_ = on;
    if (isTimeToStart_) {
        // Cleared before the call, because alertStartClass sets it again if the button is still
        // offline.
        isTimeToStart_ = false;
        alertStartClass();
    }
    if ((isTeacher_ || oneForOne_) && getClassroomStatus() == 1)
        DoodleMainManager::shareDoodleMainManager()->setCanTouch(true);
}

// Chooses what a tap or a prompt does from the status. For a teacher, 0 and 3 only ask the
// delegate to show times; values outside 0 to 3 do nothing.
void CoursePowerButton::action(std::int64_t status) {
    switch (status) {
        case 0:
            if (isTeacher_) tell([](CoursePowerButtonDelegate& d) { d.powerButtonShowClassTime(); });
            break;
        case 1: {
            DoodleMainManager::shareDoodleMainManager()->setCanTouch(true);
            startClassTime();
            // Status 2 is in place before the delegate hears of the start, so a delegate that asks
            // for the classroom status gets 1, the running state.
            setPowerStatus(2);
            const bool reconnect = isReconnect_;
            tell([reconnect](CoursePowerButtonDelegate& d) { d.powerButtonStart(reconnect); });
            break;
        }
        case 2: endEourse(); break;
        case 3:
            if (isTeacher_) tell([](CoursePowerButtonDelegate& d) { d.powerButtonShowEndClassTime(); });
            break;
        default: break;
    }
}

void CoursePowerButton::actionClick(ui::Control&) { action(status_); }

void CoursePowerButton::endEourse() {
    std::weak_ptr<CoursePowerButton> weak = sharedAs<CoursePowerButton>();
    // This item has no action, so cancelling leaves the timer and the status untouched.
    auto cancel = KVRAlertButtonItem::itemWithLabel("取消");
    auto confirm = KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
        if (auto self = weak.lock()) self->end();
    });
    const std::string message = isExam_ ? "是否结束测验，并确认下课"
                                        : "确定后将结束课程录制，无法继续上课，退出教室后将不能重新进入教室?";
    if (alertView_ && alertView_->isVisible()) alertView_->dismiss();
    alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(message, cancel, {confirm});
    alertView_->setMsgTextFont(ui::Font::systemFontOfSize(17));
    alertView_->setShowWidth(300);
    alertView_->setCancelBtnTextColor(confirmOrange());
    alertView_->setBtnsTextFont(ui::Font::systemFontOfSize(17));
    alertView_->show();
}

void CoursePowerButton::end() {
    stopClassTime();
    // From the running state 2 this gives 3, the finished one.
    setPowerStatus(status_ + 1);
    if (!isOver_) tell([](CoursePowerButtonDelegate& d) { d.powerButtonStop(); });
}

// Switches from countdown to lesson time. For a lesson planned from 10:00 to 10:45 and started at
// 10:05, a known actual start gives endSeconds_ 2400, so the end stays at 10:45. Without one it is
// 2700 counted from now, so the full length is kept.
void CoursePowerButton::startClassTime() {
    stopTimer();
    using C = CoursePowerButtonClock;
    // The class-clock value at which the scheduled end is reached: with an actual start
    // the clock reads the server's seconds since it, else it counts from now for the
    // scheduled length.
    endSeconds_ = 0;
    if (clickStartTime_) {
        if (classEndTime_) endSeconds_ = C::truncated(classEndTime_->timeIntervalSinceDate(*clickStartTime_));
    } else {
        runClock_.anchorNow();
        const pf::Date from = classStartTime_ ? *classStartTime_ : lessonClock_.anchorTime();
        if (classEndTime_) endSeconds_ = C::truncated(classEndTime_->timeIntervalSinceDate(from));
    }
    arm(Tick::Class);
    seconds_ = classSeconds();
    startClass();
}

void CoursePowerButton::stopClassTime() { stopTimer(); }

void CoursePowerButton::classTime() {
    seconds_ = classSeconds();
    if (classTimeLabel_) setClassTimeText(seconds_, isOver_ ? finishedGrey() : clockGreen());
    // The end is reported once, to the teacher, and only after it has passed: with endSeconds_ at
    // 2400 the report comes at 2401. The test of classEndTime_ is needed because endSeconds_ is 0
    // when no end is known.
    if (isTeacher_ && !isTimeToEnd_ && classEndTime_ && !isOver_ && seconds_ > endSeconds_) {
        isTimeToEnd_ = true;
        tell([](CoursePowerButtonDelegate& d) { d.powerButtonIsTimeToEnd(); });
    }
}

// The student's countdown. From an hour up it shows the start time itself, below that the minutes
// or seconds left.
void CoursePowerButton::studentTimeFireMethod() {
    seconds_ = countdownSeconds();
    const std::int64_t s = seconds_;
    auto& label = timeLabel();
    if (s >= 3600) label->setText(getStringWithClassStartTime());
    else if (s >= 60) label->setText(coursePowerButtonFormat("还有%lli分钟", s / 60 + 1));
    else label->setText(coursePowerButtonFormat("还有%lli秒", s));
    // Sent on each tick, including the last, where the value can be negative: joining 5 minutes
    // late gives -300.
    tell([s](CoursePowerButtonDelegate& d) { d.powerButtonReturnRestTime(s); });
    if (s > 0) {
        if (classTimeLabel_) setClassTimeText(s, clockGreen());
        if (statusImgView_) {
            statusImgView_->setHidden(true);
            textLabel_->setHidden(true);
            textLabel_->setTextColor(clockGreen());
            distanceLabel_->setHidden(false);
            distanceLabel_->setTextColor(clockGreen());
        }
        return;
    }
    if (classTimeLabel_) setClassTimeText(0, finishedGrey());
    if (statusImgView_) showStatusLine("finishedClass", "待上课", finishedGrey());
    stopTimer();
    tell([](CoursePowerButtonDelegate& d) { d.powerButtonIsTimeToStart(); });
    // The planned time has come but the teacher has not started, so the line stays on waiting with
    // no timer running.
    if (!clickStartTime_) return;
    startClassTime();
    if (clickEndTime_) {
        setStatus(3);
        // Writes the lesson time at once instead of waiting a second for the next tick.
        classTime();
        tell([](CoursePowerButtonDelegate& d) { d.powerButtonEnd(); });
    } else {
        setStatus(2);
        tell([](CoursePowerButtonDelegate& d) { d.powerButtonStarted(); });
    }
}

// Needs classTimeLabel_ to be set; the callers check that.
void CoursePowerButton::setClassTimeText(std::int64_t value, const ui::Color& color) {
    classTimeLabel_->setText(coursePowerButtonMinSec(value));
    classTimeLabel_->setTextColor(color);
}

void CoursePowerButton::showStatusLine(const std::string& picture, const std::string& text, const ui::Color& color) {
    statusImgView_->setImage(BaseHelper::themeImageWithImageName(picture));
    statusImgView_->setHidden(false);
    textLabel_->setText(text);
    textLabel_->setTextColor(color);
    textLabel_->setHidden(false);
    distanceLabel_->setHidden(true);
    // The text's width decides where the picture goes, so a new text needs a new layout.
    setNeedsLayout();
}

// Changes the student's look only; for a teacher statusImgView_ is null and setPowerStatus does
// the drawing.
void CoursePowerButton::startClass() {
    if (!statusImgView_) return;
    showStatusLine("classing", "上课中", clockGreen());
    if (classTimeLabel_) classTimeLabel_->setTextColor(clockGreen());
}

void CoursePowerButton::setDownClass() {
    if (!statusImgView_) return;
    showStatusLine("finishedClass", "已下课", finishedGrey());
    if (classTimeLabel_) classTimeLabel_->setTextColor(finishedGrey());
}

void CoursePowerButton::setStatus(std::int64_t status) {
    // Stored first, since getClassroomStatus below derives its result from it.
    status_ = status;
    // In a one-for-one lesson the student may draw too once the lesson is running.
    if (!isTeacher_ && oneForOne_ && status == 2) DoodleMainManager::shareDoodleMainManager()->setCanTouch(true);
    DoodleMainManager::shareDoodleMainManager()->setClassStatus(getClassroomStatus());
}

// Sets the status for both roles, but draws only the teacher's look. A value outside 0 to 3 is
// stored and leaves the picture and text as they were.
void CoursePowerButton::setPowerStatus(std::int64_t status) {
    setStatus(status);
    if (!iconImageView_) return;
    const char* icon = nullptr;
    const char* text = nullptr;
    ui::Color color = clockGreen();
    switch (status) {
        case 0: icon = "waitClass", text = "备课中"; break;
        case 1: icon = "startClass", text = "上课", color = ThemeColorHelper::currentThemeColor(); break;
        case 2: icon = "finishClass", text = "下课"; break;
        case 3: icon = "waitClass", text = "已下课", color = finishedGrey(); break;
        default: return;
    }
    iconImageView_->setImage(BaseHelper::themeImageWithImageName(icon));
    textLabel_->setText(text);
    textLabel_->setTextColor(color);
    if (classTimeLabel_) classTimeLabel_->setTextColor(color);
}

// Folds the button's status into three stages: 0 and 1 become 0 for not started, 2 becomes 1 for
// running, and anything above becomes 2 for over.
std::int64_t CoursePowerButton::getClassroomStatus() const {
    if (status_ <= 1) return 0;
    if (status_ == 2) return 1;
    return 2;
}

std::string CoursePowerButton::getStringWithClassStartTime() const {
    return classStartTime_ ? dateFormatter_->stringFromDate(*classStartTime_) : std::string();
}

// Makes a new label on each call and keeps no hold on it, unlike timeLabel.
std::shared_ptr<ui::Label> CoursePowerButton::getTimeLabel() {
    auto label = coursePowerButtonLabel(14, clockGreen());
    label->setText("00:00");
    return label;
}

void CoursePowerButton::leaveConference() {
    tell([](CoursePowerButtonDelegate& d) { d.powerButtonLeave(); });
}

void CoursePowerButton::destoryMeeting() {
    tell([](CoursePowerButtonDelegate& d) { d.powerButtonStop(); });
}

void CoursePowerButton::confError(const std::string& text) {
    tell([&text](CoursePowerButtonDelegate& d) { d.powerButtonClose(text); });
}

void CoursePowerButton::joinConferenceWithRoomId(const std::string& roomId) {
    (void)roomId;
    joinConference();
    const std::string courseId = courseModel_ && courseModel_->courseId() ? *courseModel_->courseId() : "";
    // The number logged is one above the reconnects so far: 1 on the first connection, 3 after two
    // reconnects. A missing course or id leaves the brackets empty.
    LogService::saveLocalLogWithLevelModuleKeywordText(
        1, 2, "GetRoomId",
        "courseId(" + courseId + ")get roomId success,times(" + std::to_string(connectNum_ + 1) + ")");
}

void CoursePowerButton::reconnect() {
    ++connectNum_;
    getData();
}

void CoursePowerButton::needGetConfIdFromServer() { getData(); }

void CoursePowerButton::applicationDidEnterBackground() {}

// A count that ran out in the background is dealt with in this same call, so a prompt that is due
// appears without waiting for the next tick.
void CoursePowerButton::applicationDidBecomeActive() {
    // Timers do not fire while suspended: read the counters again at once.
    if (countDownTimer_) runTick();
}

// Ends the button's work while the object may live on. Resetting observing_ keeps the destructor
// from removing the observers twice, and an open alert is dismissed so that its buttons can no
// longer start or end a lesson.
void CoursePowerButton::clear() {
    if (observing_) {
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        observing_ = false;
    }
    DoodleMainManager::shareDoodleMainManager()->setCanTouch(false);
    stopTimer();
    leaveConference();
    if (alertView_ && alertView_->isVisible()) alertView_->dismiss();
}

}  // namespace kvr

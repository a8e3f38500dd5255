// The lesson clock: its countdown corrected by the server's clock, the teacher's states,
// reminder and snooze, the class clock and its end report, the other roles' status line,
// and counters that follow the monotonic clock through late ticks and suspension.

#include "ClockFixture.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"

namespace clocktest {
namespace {

using kvr::CoursePowerButton;

class ClockPowerButton : public ClockTest {
protected:
    // Set-up as the classroom does it, `start` seconds ahead and the server `skew` ahead.
    void startIn(CoursePowerButton& b, double start, double length = 2700, std::optional<double> clickStart = {},
                 std::optional<double> clickEnd = {}, double skew = 0) {
        std::optional<pf::Date> cs, ce;
        if (clickStart) cs = in(*clickStart);
        if (clickEnd) ce = in(*clickEnd);
        b.willStartClassWithDateAndEndAndClickStartTimeAndClickEndTimeAndServerTime(in(start), in(start + length), cs,
                                                                                    ce, in(skew));
    }
    // The reminder or confirmation on screen, or null.
    static std::shared_ptr<kvr::KVRAlertView> shownAlert(const CoursePowerButton& b) {
        auto alert = b.alertView();
        return alert && alert->isVisible() ? alert : nullptr;
    }
};

TEST_F(ClockPowerButton, TheEffectiveStartIsTheEarlierOfScheduledAndActual) {
    struct Case {
        double scheduled, actual;
        bool takesActual;
    };
    for (const Case& c : {Case{0, -90, true}, Case{0, 0.4, false}, Case{0, 120, false}}) {
        auto b = makeButton();
        const pf::Date scheduled = in(600 + c.scheduled);
        const pf::Date actual = in(600 + c.actual);
        b->willStartClassWithDateAndEndAndClickStartTimeAndClickEndTimeAndServerTime(scheduled, in(3000), actual,
                                                                                    std::nullopt, in(0));
        ASSERT_TRUE(b->classStartTime());
        EXPECT_EQ(*b->classStartTime(), c.takesActual ? actual : scheduled) << c.actual;
        b->clear();
    }
}

TEST_F(ClockPowerButton, TheCountIsCorrectedByTheServerClock) {
    auto b = makeButton();
    startIn(*b, 600, 2700, std::nullopt, std::nullopt, 5);
    EXPECT_EQ(b->seconds(), 595);
    pf::testing::runFor(1);
    EXPECT_EQ(b->seconds(), 594);
    EXPECT_EQ(b->timeLabel()->text(), "距离上课时间还有10分钟");
}

TEST_F(ClockPowerButton, TeacherCountdownTexts) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {7200, "距离上课时间还有3小时"}, {3600, "距离上课时间还有2小时"}, {3599, "距离上课时间还有60分钟"},
        {60, "距离上课时间还有2分钟"},   {59, "距离上课时间还有59秒钟"},
    };
    for (const auto& [left, text] : cases) {
        auto b = makeButton();
        startIn(*b, double(left + 1));
        pf::testing::runFor(1);
        EXPECT_EQ(b->seconds(), left);
        EXPECT_EQ(b->timeLabel()->text(), text) << left;
        b->clear();
    }
}

TEST_F(ClockPowerButton, OtherRolesCountdownTextsAndStatusLine) {
    signInAs(4);
    struct Case {
        std::int64_t left;
        std::string text, clock;
    };
    for (const Case& c : {Case{3600, "", ""}, Case{3599, "还有60分钟", "59:59"}, Case{59, "还有59秒", "00:59"}}) {
        listener_->rest.clear();
        auto b = makeButton();
        ASSERT_TRUE(b->statusImgView());
        EXPECT_FALSE(b->isUserInteractionEnabled());
        EXPECT_EQ(b->powerButtonHeight(), 20);
        startIn(*b, double(c.left + 1));
        pf::testing::runFor(1);
        const std::string expected = c.left >= 3600 ? pf::DateFormatter::format(*b->classStartTime(), "HH:mm") : c.text;
        EXPECT_EQ(b->timeLabel()->text(), expected) << c.left;
        if (!c.clock.empty()) {
            EXPECT_EQ(classTime_->text(), c.clock);
        }
        EXPECT_EQ(listener_->rest, std::vector<std::int64_t>{c.left});
        // Counting: the caption shows exactly while the status text is hidden.
        EXPECT_FALSE(b->distanceLabel()->isHidden());
        EXPECT_TRUE(b->textLabel()->isHidden());
        EXPECT_TRUE(b->statusImgView()->isHidden());
        b->clear();
    }
}

TEST_F(ClockPowerButton, AStudentWhoEntersAfterTheStartFollowsTheRunningClass) {
    signInAs(4);
    auto b = makeButton();
    // The teacher started 3724 s ago; the scheduled start is long past.
    startIn(*b, -4000, 5400, -3723.0);
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->heard, (std::vector<std::string>{"rest", "timeToStart", "started"}));
    ASSERT_EQ(listener_->rest.size(), 1u);
    EXPECT_LE(listener_->rest[0], 0);
    EXPECT_EQ(b->status(), 2);
    EXPECT_EQ(board_->classStatus(), 1);
    EXPECT_TRUE(board_->canTouch());
    EXPECT_EQ(b->textLabel()->text(), "上课中");
    pf::testing::runFor(1);
    EXPECT_EQ(classTime_->text(), "62:05");
    EXPECT_EQ(classTime_->textColor(), CoursePowerButton::clockGreen());
}

// The class clock reads the server's seconds since the actual start, whatever the offset
// of the server's clock over the device's.
TEST_F(ClockPowerButton, TheClassClockCountsOnTheServerClock) {
    signInAs(4);
    auto b = makeButton();
    // The server is 30 s ahead; by its clock the teacher started 100 s before the reply.
    startIn(*b, -200, 2700, -70.0, std::nullopt, 30);
    pf::testing::runFor(2);
    EXPECT_EQ(b->seconds(), 102);
    EXPECT_EQ(classTime_->text(), "01:42");
    // The scheduled end, 2570 s after the actual start, is reached at that reading.
    EXPECT_EQ(b->endSeconds(), 2570);
}

TEST_F(ClockPowerButton, AStudentWhoEntersAFinishedLessonHearsTheEnd) {
    signInAs(4);
    auto b = makeButton();
    startIn(*b, -4000, 2700, -3900.0, -1200.0);
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->events(), (std::vector<std::string>{"timeToStart", "end"}));
    EXPECT_EQ(b->status(), 3);
    EXPECT_EQ(board_->classStatus(), 2);
}

TEST_F(ClockPowerButton, TheCountRunningOutWithoutAStartShowsWaiting) {
    signInAs(4);
    auto b = makeButton();
    startIn(*b, 2);
    pf::testing::runFor(2);
    EXPECT_EQ(listener_->rest, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(listener_->events(), std::vector<std::string>{"timeToStart"});
    EXPECT_EQ(b->textLabel()->text(), "待上课");
    EXPECT_EQ(b->textLabel()->textColor(), CoursePowerButton::finishedGrey());
    EXPECT_EQ(classTime_->text(), "00:00");
    EXPECT_TRUE(b->distanceLabel()->isHidden());
    EXPECT_FALSE(b->countDownTimer());
    EXPECT_EQ(b->status(), 0);
    // The class-started order, then the class-over order, as the tablet classroom applies them.
    b->setStatus(2);
    b->startClassTime();
    EXPECT_EQ(board_->classStatus(), 1);
    EXPECT_EQ(b->textLabel()->text(), "上课中");
    b->setStatus(3);
    b->stopClassTime();
    b->setDownClass();
    EXPECT_EQ(board_->classStatus(), 2);
    EXPECT_EQ(b->textLabel()->text(), "已下课");
    EXPECT_FALSE(b->countDownTimer());
}

// The status line in the tablet's 90-point column: picture and text stand centred, with
// as much room on the right as on the left, clear of the board beside the column.
TEST_F(ClockPowerButton, TheStatusLineIsCentredInItsColumn) {
    signInAs(4);
    auto backdrop = ui::View::create({0, 0, 90, 40});
    backdrop->setBackgroundColor(ui::Color::whiteColor());
    window_->addSubview(backdrop);
    auto b = makeButton();
    b->setFrame({0, 10, 90, b->powerButtonHeight()});
    backdrop->addSubview(b);
    startIn(*b, 1);
    pf::testing::runFor(2);
    ASSERT_EQ(b->textLabel()->text(), "待上课");
    backdrop->layoutIfNeeded();
    ui::render(*backdrop, pf::testing::outputDirectory() + "/clock-status-line-column.png", 1);
    auto picture = ui::renderToImage(*backdrop, 1, true);
    ASSERT_TRUE(picture);
    int left = -1, right = -1;
    for (int x = 0; x < 90; ++x)
        for (int y = 10; y < 30; ++y)
            if (picture->rgbaAtPixel(x, y)[0] < 0xe0) {
                if (left < 0) left = x;
                right = x;
            }
    ASSERT_GE(left, 0);
    const int spaceRight = 89 - right;
    EXPECT_GE(spaceRight, 8) << "the text runs up to the column's edge";
    EXPECT_LE(std::abs(spaceRight - left), 4) << left << " left, " << spaceRight << " right";
}

TEST_F(ClockPowerButton, TheReminderSnoozesForThreeMinutesAndATapStartsTheClass) {
    auto b = makeButton();
    EXPECT_EQ(b->powerButtonHeight(), 54);
    EXPECT_EQ(b->textLabel()->text(), "备课中");
    press(b);
    EXPECT_EQ(listener_->events(), std::vector<std::string>{"showClassTime"});
    startIn(*b, 3);
    pf::testing::runFor(3);
    auto alert = shownAlert(*b);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->lblMsg()->text(), "已到预定上课时间，请开始上课，延后将在3分钟后重新提醒");
    EXPECT_EQ(b->status(), 1);
    EXPECT_EQ(b->textLabel()->text(), "上课");
    EXPECT_EQ(board_->classStatus(), 0);
    EXPECT_EQ(listener_->count("hideKeyboard"), 1);

    press(alertButton(*alert, "延后"));
    pf::testing::runFor(179);
    EXPECT_FALSE(shownAlert(*b));
    pf::testing::runFor(1);
    auto again = shownAlert(*b);
    ASSERT_TRUE(again);
    EXPECT_EQ(listener_->count("hideKeyboard"), 2);

    // Snoozed again, then the teacher taps the clock itself before the reminder returns.
    press(alertButton(*again, "延后"));
    pf::testing::runFor(60);
    press(b);
    EXPECT_EQ(b->status(), 2);
    EXPECT_EQ(b->textLabel()->text(), "下课");
    EXPECT_EQ(board_->classStatus(), 1);
    EXPECT_TRUE(board_->canTouch());
    EXPECT_EQ(listener_->count("start(false)"), 1);
    pf::testing::runFor(200);
    EXPECT_FALSE(shownAlert(*b));
    EXPECT_EQ(listener_->count("hideKeyboard"), 2);
    EXPECT_EQ(classTime_->text(), "03:20");
}

TEST_F(ClockPowerButton, TheReminderWaitsUntilTheLessonIsEntered) {
    auto b = makeButton(false);
    startIn(*b, 1);
    pf::testing::runFor(1);
    EXPECT_FALSE(shownAlert(*b));
    EXPECT_EQ(b->status(), 0);
    b->setIsOnline(true);
    ASSERT_TRUE(shownAlert(*b));
    EXPECT_EQ(b->status(), 1);
    press(alertButton(*b->alertView(), "上课"));
    EXPECT_EQ(b->status(), 2);
    EXPECT_EQ(listener_->count("start(false)"), 1);
}

TEST_F(ClockPowerButton, ATeacherContinuesAStartedClassWithoutAReminder) {
    auto b = makeButton();
    startIn(*b, -600, 2700, -300.0);
    pf::testing::runFor(1);
    EXPECT_FALSE(shownAlert(*b));
    EXPECT_EQ(listener_->events(), std::vector<std::string>{"start(true)"});
    EXPECT_TRUE(b->isReconnect());
    EXPECT_EQ(b->status(), 2);
    pf::testing::runFor(1);
    EXPECT_EQ(classTime_->text(), "05:02");
}

TEST_F(ClockPowerButton, ATeacherWhoEntersAFinishedLessonSeesItFinished) {
    auto b = makeButton();
    startIn(*b, -3000, 2700, -3000.0, -200.0);
    pf::testing::runFor(1);
    EXPECT_TRUE(b->isOver());
    EXPECT_EQ(b->status(), 3);
    EXPECT_EQ(b->textLabel()->text(), "已下课");
    EXPECT_EQ(classTime_->textColor(), CoursePowerButton::finishedGrey());
    EXPECT_EQ(board_->classStatus(), 2);
    EXPECT_TRUE(listener_->events().empty());
    press(b);
    EXPECT_EQ(listener_->events(), std::vector<std::string>{"showEndClassTime"});
}

TEST_F(ClockPowerButton, TheEndOfTheScheduledLengthIsReportedOnceStrictlyAfter) {
    auto b = makeButton();
    // Scheduled start now and end in 5 s; the teacher starts at once.
    startIn(*b, 0, 5);
    pf::testing::runFor(1);
    press(alertButton(*b->alertView(), "上课"));
    EXPECT_EQ(b->endSeconds(), 5);
    pf::testing::runFor(5);
    EXPECT_EQ(b->seconds(), 5);
    EXPECT_EQ(listener_->count("timeToEnd"), 0);
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->count("timeToEnd"), 1);
    pf::testing::runFor(10);
    EXPECT_EQ(listener_->count("timeToEnd"), 1);
}

TEST_F(ClockPowerButton, FinishingAsksFirstAndSaysSoDuringAQuiz) {
    auto b = makeButton();
    b->setPowerStatus(1);
    press(b);
    ASSERT_EQ(b->status(), 2);
    b->setIsExam(true);
    press(b);
    auto confirm = shownAlert(*b);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->lblMsg()->text(), "是否结束测验，并确认下课");
    press(alertButton(*confirm, "取消"));
    EXPECT_EQ(b->status(), 2);
    pf::testing::runFor(1);
    b->setIsExam(false);
    press(b);
    confirm = shownAlert(*b);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->lblMsg()->text(), "确定后将结束课程录制，无法继续上课，退出教室后将不能重新进入教室?");
    press(alertButton(*confirm, "确定"));
    EXPECT_EQ(b->status(), 3);
    EXPECT_EQ(b->textLabel()->text(), "已下课");
    EXPECT_EQ(board_->classStatus(), 2);
    EXPECT_FALSE(b->countDownTimer());
    EXPECT_EQ(listener_->count("stop"), 1);
}

TEST_F(ClockPowerButton, BoardStatusFollowsEveryState) {
    auto b = makeButton();
    for (auto [state, board] : std::vector<std::pair<std::int64_t, std::int64_t>>{{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {7, 2}}) {
        b->setStatus(state);
        EXPECT_EQ(board_->classStatus(), board) << state;
    }
}

// Ticks that come late, or not at all while suspended, do not slow the counters.
TEST_F(ClockPowerButton, CountersFollowTheMonotonicClockThroughLateTicksAndSuspension) {
    auto b = makeButton();
    startIn(*b, 600);
    pf::testing::runFor(10);
    EXPECT_EQ(b->seconds(), 590);
    // A busy main queue: the tick comes 2.5 s late.
    pf::Clock::advance(2.5);
    pf::testing::drainMain();
    EXPECT_EQ(b->seconds(), 588);
    suspendFor(300);
    EXPECT_EQ(b->seconds(), 288);
    pf::testing::runFor(1);
    EXPECT_EQ(b->seconds(), 287);

    // The class clock counts up the same way.
    b->clear();
    auto c = makeButton();
    c->setPowerStatus(1);
    press(c);
    pf::testing::runFor(5);
    suspendFor(120);
    EXPECT_EQ(c->seconds(), 125);
    EXPECT_EQ(classTime_->text(), "02:05");
}

// The device's wall clock set during class, as the network sets a phone's, moves no count:
// not the countdown, the class clock by the server's start, the teacher's own class clock,
// nor the moment its scheduled end is reported.
TEST_F(ClockPowerButton, AWallClockSetDuringClassMovesNoCount) {
    for (double jump : {3600.0, -3600.0, 86400.0, -86400.0}) {
        SCOPED_TRACE(jump);
        listener_->heard.clear();
        auto waiting = makeButton();
        startIn(*waiting, 600);
        // A student in a class the teacher started 70 s ago by the server's clock.
        signInAs(4);
        auto student = makeButton();
        auto studentClock = classTime_;
        startIn(*student, -200, 2700, -70.0);
        // The teacher starts a 15 s lesson a second from now.
        signInAs(1);
        auto teacher = makeButton();
        startIn(*teacher, 0, 15);
        pf::testing::runFor(1);
        press(alertButton(*teacher->alertView(), "上课"));
        pf::testing::runFor(4);
        pf::Clock::setVirtualNow(pf::Clock::now() + jump);
        pf::testing::runFor(5);
        EXPECT_EQ(waiting->seconds(), 590);
        EXPECT_EQ(waiting->timeLabel()->text(), "距离上课时间还有10分钟");
        EXPECT_EQ(student->seconds(), 80);
        EXPECT_EQ(studentClock->text(), "01:20");
        EXPECT_EQ(teacher->seconds(), 9);
        EXPECT_EQ(classTime_->text(), "00:09");
        pf::testing::runFor(6);
        EXPECT_EQ(listener_->count("timeToEnd"), 0);
        pf::testing::runFor(1);
        EXPECT_EQ(listener_->count("timeToEnd"), 1);
        for (auto* b : {&waiting, &student, &teacher}) (*b)->clear();
    }
}

TEST_F(ClockPowerButton, ASnoozeThatRunsOutWhileSuspendedStillRemindsAgain) {
    auto b = makeButton();
    startIn(*b, 1);
    pf::testing::runFor(1);
    press(alertButton(*b->alertView(), "延后"));
    pf::testing::runFor(1);
    suspendFor(400);
    EXPECT_TRUE(shownAlert(*b));
    EXPECT_EQ(listener_->count("hideKeyboard"), 2);
}

TEST_F(ClockPowerButton, ASecondSetUpReplacesTheRunningCount) {
    auto b = makeButton();
    startIn(*b, 100);
    auto first = b->countDownTimer();
    startIn(*b, 100);
    EXPECT_FALSE(first->isValid());
    pf::testing::runFor(10);
    EXPECT_EQ(b->seconds(), 90);
}

TEST_F(ClockPowerButton, ClearEndsEverythingAndLateAlertTapsDoNothing) {
    auto b = makeButton();
    startIn(*b, 1);
    pf::testing::runFor(1);
    auto alert = shownAlert(*b);
    ASSERT_TRUE(alert);
    auto later = alertButton(*alert, "延后");
    b->clear();
    EXPECT_FALSE(board_->canTouch());
    EXPECT_FALSE(b->countDownTimer());
    EXPECT_EQ(listener_->count("leave"), 1);
    pf::testing::runFor(1);
    EXPECT_FALSE(alert->isVisible());
    std::weak_ptr<CoursePowerButton> weak = b;
    buttons_.clear();
    b.reset();
    EXPECT_TRUE(weak.expired());
    press(later);
    pf::testing::runFor(200);
    EXPECT_EQ(listener_->count("hideKeyboard"), 1);
}

TEST_F(ClockPowerButton, OwnerCallsReachTheListener) {
    auto b = makeButton();
    b->confError("网络错误");
    b->destoryMeeting();
    b->leaveConference();
    b->reconnect();
    b->reconnect();
    EXPECT_EQ(b->connectNum(), 2);
    b->joinConferenceWithRoomId("R1");
    EXPECT_EQ(listener_->events(), (std::vector<std::string>{"close:网络错误", "stop", "leave"}));
    // A listener that has gone hears nothing, and nothing breaks.
    listener_.reset();
    b->destoryMeeting();
}

}  // namespace
}  // namespace clocktest

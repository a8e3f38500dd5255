// The room-close countdown of the end-of-lesson panel: 30 minutes after the scheduled end
// by the server's clock, the ten-minute warning, the close, and the panel's own taps.

#include "ClockFixture.h"
#include <limits>

#include "Platform/Foundation/Timer.h"

namespace clocktest {
namespace {

using kvr::CourseEndedAlertView;

class ClockEndedPanel : public ClockTest {};

TEST_F(ClockEndedPanel, CountsToThirtyMinutesAfterTheEndWithTheWarningAtTenMinutes) {
    auto panel = makePanel();
    panel->setHidden(true);
    panel->setEndDateAndSysDate(in(1200), in(0));
    EXPECT_EQ(panel->secondsCountDown(), 3000);
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->nowSeconds.back(), 2999);
    pf::testing::runFor(2398);
    EXPECT_EQ(listener_->count("tenMinutes"), 0);
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->nowSeconds.back(), 600);
    EXPECT_EQ(listener_->count("tenMinutes"), 1);
    pf::testing::runFor(599);
    EXPECT_EQ(listener_->count("timeToClose"), 0);
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->events(), (std::vector<std::string>{"tenMinutes", "timeToClose"}));
    EXPECT_EQ(listener_->nowSeconds.back(), 0);
    EXPECT_EQ(listener_->heard.back(), "timeToClose");
    EXPECT_FALSE(panel->countDownTimer());
    EXPECT_EQ(listener_->nowSeconds.size(), 3000u);
}

TEST_F(ClockEndedPanel, TheServerClockShiftsTheCount) {
    auto panel = makePanel();
    // The server's clock stands 40 s ahead of the device's.
    panel->setEndDateAndSysDate(in(1200), in(40));
    EXPECT_EQ(panel->secondsCountDown(), 2960);
    auto late = makePanel();
    late->setEndDateAndSysDate(std::nullopt, in(40));
    EXPECT_EQ(late->secondsCountDown(), 1800);
}

// Dates from a reply are outside input: an absurd one gives a held count, not a wrapped one.
TEST_F(ClockEndedPanel, AnAbsurdEndDateNeitherWrapsNorClosesTheRoom) {
    auto panel = makePanel();
    panel->setEndDateAndSysDate(pf::Date{1e300}, pf::Date{-1e300});
    pf::testing::runFor(3);
    EXPECT_GT(panel->secondsCountDown(), 0);
    EXPECT_EQ(listener_->nowSeconds.back(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(listener_->count("timeToClose"), 0);
}

TEST_F(ClockEndedPanel, RemainingTimeTexts) {
    for (auto [left, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {3599, "直播教室将在60分钟后关闭"}, {60, "直播教室将在2分钟后关闭"}, {59, "直播教室将在59秒钟后关闭"}}) {
        auto panel = makePanel();
        panel->initUI();
        ASSERT_TRUE(panel->textLabel());
        panel->setEndDateAndSysDate(in(double(left + 1 - 1800)), in(0));
        pf::testing::runFor(1);
        EXPECT_EQ(panel->textLabel()->text(), text) << left;
        panel->clear();
    }
}

TEST_F(ClockEndedPanel, EnteringLateOrCloseToTheEnd) {
    // Fewer than 600 s left: no warning, ever.
    auto near = makePanel();
    near->setEndDateAndSysDate(in(-1201), in(0));
    pf::testing::runFor(600);
    EXPECT_EQ(listener_->events(), std::vector<std::string>{"timeToClose"});
    // After the close time: the first tick closes, with the negative count reported first.
    listener_->heard.clear();
    listener_->nowSeconds.clear();
    auto late = makePanel();
    late->setEndDateAndSysDate(in(-1900), in(0));
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->nowSeconds, std::vector<std::int32_t>{-101});
    EXPECT_EQ(listener_->events(), std::vector<std::string>{"timeToClose"});
}

TEST_F(ClockEndedPanel, TheScheduledEndHasPassedFromTheTickThatReaches1800) {
    auto panel = makePanel();
    EXPECT_TRUE(panel->isOverEndDate());  // never given an end
    panel->setEndDateAndSysDate(in(2), in(0));
    EXPECT_FALSE(panel->isOverEndDate());
    pf::testing::runFor(1);
    EXPECT_FALSE(panel->isOverEndDate());
    pf::testing::runFor(1);
    EXPECT_EQ(panel->secondsCountDown(), 1800);
    EXPECT_TRUE(panel->isOverEndDate());
    pf::testing::runFor(60);
    EXPECT_TRUE(panel->isOverEndDate());
}

TEST_F(ClockEndedPanel, ShowingHidingAndTheAppraisalNeverStopTheCount) {
    auto panel = makePanel();
    panel->setHidden(true);
    panel->setEndDateAndSysDate(in(-1790), in(0));
    pf::testing::runFor(3);
    panel->setHidden(false);
    EXPECT_EQ(panel->secondsCountDown(), 7);
    pf::NotificationCenter::defaultCenter().postNotificationName(CourseEndedAlertView::kCommentOverNotification);
    EXPECT_TRUE(panel->isHidden());
    press(panel->closeButton());
    pf::testing::runFor(7);
    EXPECT_EQ(listener_->count("timeToClose"), 1);
    // A later show counts again on the same server clock: the room is past its time, so
    // the next tick says so again rather than granting another half hour.
    panel->setHidden(false);
    ASSERT_TRUE(panel->countDownTimer());
    EXPECT_LE(panel->secondsCountDown(), 0);
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->count("timeToClose"), 2);
}

TEST_F(ClockEndedPanel, TheCloseDismissesTheAttachedAlertAndClearStopsIt) {
    auto panel = makePanel();
    auto alert = kvr::KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("退出教室?", std::string("取消"));
    alert->show();
    panel->setExitClassAlertView(alert);
    panel->setEndDateAndSysDate(in(-1799), in(0));
    pf::testing::runFor(1);
    EXPECT_EQ(listener_->count("timeToClose"), 1);
    pf::testing::runFor(1);
    EXPECT_FALSE(alert->isVisible());

    auto other = makePanel();
    other->setEndDateAndSysDate(in(100), in(0));
    auto timer = other->countDownTimer();
    other->clear();
    EXPECT_FALSE(timer->isValid());
    pf::NotificationCenter::defaultCenter().postNotificationName(CourseEndedAlertView::kCommentOverNotification);
    EXPECT_FALSE(other->isHidden());
}

TEST_F(ClockEndedPanel, ButtonsReportToTheListener) {
    auto panel = makePanel();
    EXPECT_EQ(panel->titleLabel()->text(), "已经下课了，您可以");
    EXPECT_EQ(panel->leftActionButton()->currentTitle(), "写评语");
    EXPECT_FALSE(panel->rightActionButton());
    press(panel->leftActionButton());
    panel->initUI();
    ASSERT_TRUE(panel->rightActionButton());
    EXPECT_EQ(panel->rightActionButton()->currentTitle(), "布置练习");
    press(panel->rightActionButton());
    EXPECT_EQ(listener_->events(), (std::vector<std::string>{"left", "right"}));
}

// The count follows the monotonic clock; a warning passed by while suspended still comes.
TEST_F(ClockEndedPanel, SuspensionNeitherSlowsTheCountNorLosesTheWarning) {
    auto panel = makePanel();
    panel->setEndDateAndSysDate(in(-1100), in(0));
    pf::testing::runFor(10);
    EXPECT_EQ(panel->secondsCountDown(), 690);
    suspendFor(200);
    EXPECT_EQ(panel->secondsCountDown(), 490);
    EXPECT_EQ(listener_->count("tenMinutes"), 1);
    pf::testing::runFor(490);
    EXPECT_EQ(listener_->events(), (std::vector<std::string>{"tenMinutes", "timeToClose"}));
}

// The device's wall clock set while the room is open, either way, neither closes the room
// early nor keeps it open: the count runs on the server's time and elapsed time.
TEST_F(ClockEndedPanel, AWallClockSetMovesNeitherTheWarningNorTheClose) {
    for (double jump : {3600.0, -3600.0, 86400.0, -86400.0}) {
        SCOPED_TRACE(jump);
        listener_->heard.clear();
        listener_->nowSeconds.clear();
        auto panel = makePanel();
        // The lesson ended 1180 s ago by the server's clock: 620 s left.
        panel->setEndDateAndSysDate(in(-1180), in(0));
        pf::testing::runFor(10);
        pf::Clock::setVirtualNow(pf::Clock::now() + jump);
        pf::testing::runFor(10);
        EXPECT_EQ(panel->secondsCountDown(), 600);
        EXPECT_EQ(listener_->events(), std::vector<std::string>{"tenMinutes"});
        pf::testing::runFor(599);
        EXPECT_EQ(listener_->count("timeToClose"), 0);
        pf::testing::runFor(1);
        EXPECT_EQ(listener_->events(), (std::vector<std::string>{"tenMinutes", "timeToClose"}));
        EXPECT_EQ(listener_->nowSeconds.size(), 620u);
        panel->clear();
    }
}

}  // namespace
}  // namespace clocktest

// The call-style lesson view and its head views: the countdown line, the start countdown on
// the clock, the teacher's snooze, the statuses and the delegate's view of them.

#include <vector>

#include "ClassroomViewsFixture.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "TAVCourse/Classroom/CourseDetailView.h"
#include "TAVCourse/Classroom/CoursePeopleView.h"

namespace classroomviewstest {
namespace {

using kvr::CourseDetailView;

struct CourseDetailRecorder : kvr::CourseDetailViewDelegate {
    // Weak, so the recorder does not keep the view alive. If the view is gone when a change is
    // reported, -99 is recorded as the held value, which no check expects.
    std::weak_ptr<CourseDetailView> view;
    std::vector<std::pair<long, long>> changes;  // new value, value held while told
    void courseStatusChange(long status) override {
        auto v = view.lock();
        changes.push_back({status, v ? v->courseStatus() : -99});
    }
};

// Runs the action of the first item with this label and skips items without an action. The
// assertion leaves just this helper, so after a null alert the calling test carries on with a
// recorded failure.
void courseDetailTapItem(const std::shared_ptr<kvr::KVRAlertView>& alert, const std::string& label) {
    ASSERT_TRUE(alert);
    for (const auto& item : alert->kvrAlertButtonItems())
        if (item && item->label() == label && item->action()) return item->action()();
    ADD_FAILURE() << "no item " << label;
}

// From a minute upwards the text shows the whole units plus one: 3600 s gives 1 + 1 = 2 hours,
// 3599 s gives 59 + 1 = 60 minutes, and 60 s gives 2 minutes. Below a minute the seconds appear as
// they are, zero included.
TEST(CourseDetailViewText, CountDownLineAtItsBoundaries) {
    struct {
        long seconds;
        const char* text;
    } cases[] = {{3600, "还有2小时"}, {3599, "还有60分钟"}, {60, "还有2分钟"}, {59, "还有59秒钟"}, {0, "还有0秒钟"}};
    for (const auto& c : cases) EXPECT_EQ(CourseDetailView::countDownText(c.seconds), c.text) << c.seconds;
}

TEST_F(ClassroomViewsTest, TheStudentReachesTheStartNineSecondsAfterCreation) {
    auto view = CourseDetailView::initWithRole(false);
    view->setFrame({0, 0, 375, 667});
    window_->addSubview(view);
    auto recorder = std::make_shared<CourseDetailRecorder>();
    recorder->view = view;
    view->setDelegate(recorder);
    // The countdown already stands at 9 on creation, with no start call.
    EXPECT_EQ(view->secondsCountDown(), 9);
    pf::testing::runFor(1);
    EXPECT_EQ(view->timeLabel()->text(), "还有8秒钟");
    // 1 + 7.5 = 8.5 s have gone, just short of the ninth tick, so the status is still 0. The next
    // second takes it to 9.5 s and over the start.
    pf::testing::runFor(7.5);
    EXPECT_EQ(view->courseStatus(), 0);
    pf::testing::runFor(1);
    EXPECT_EQ(view->courseStatus(), 1);
    // Reaching the start releases the timer, so no further tick can report the change a second
    // time.
    EXPECT_FALSE(view->countDownTimer());
    ASSERT_EQ(recorder->changes.size(), 1u);
    EXPECT_EQ(recorder->changes[0], std::make_pair(1L, 0L));  // told before the value is stored
    shoot(*view, "phone-call-style-student");
}

TEST_F(ClassroomViewsTest, ALateTickCatchesUpWithTheClock) {
    auto view = CourseDetailView::initWithRole(false);
    window_->addSubview(view);
    // The clock jumps past several ticks at once (a busy main thread): the count follows the
    // time gone, not the number of ticks.
    pf::Clock::advance(5);
    view->countDownTimer()->fire();
    // A single tick after 5 s gives 9 - 5 = 4; counting ticks would give 8.
    EXPECT_EQ(view->secondsCountDown(), 4);
    view->clear();
}

TEST_F(ClassroomViewsTest, TheTeachersSnoozeLeavesOneTimerAndRemindsAgainAfter179Seconds) {
    auto view = CourseDetailView::initWithRole(true);
    view->setFrame({0, 0, 768, 1024});
    window_->addSubview(view);
    pf::testing::runFor(9.5);
    auto reminder = view->lastAlert();
    ASSERT_TRUE(reminder);
    // While the reminder is open the timer is paused but still held, so the count does not run on
    // behind the alert.
    EXPECT_TRUE(view->countDownTimer()->isPaused());
    courseDetailTapItem(reminder, "延后");
    EXPECT_EQ(view->courseStatus(), 1);
    // Kept so that the test can see later what happened to this very timer after the view replaced
    // it.
    auto snoozeTimer = view->countDownTimer();
    ASSERT_TRUE(snoozeTimer);
    EXPECT_EQ(view->secondsCountDown(), 179);
    pf::testing::runFor(178.5);
    // At 178.5 s the last alert is still the first reminder. One more second passes 179 s, and a
    // different alert object must appear.
    EXPECT_EQ(view->lastAlert(), reminder);
    pf::testing::runFor(1);
    ASSERT_NE(view->lastAlert(), reminder);
    courseDetailTapItem(view->lastAlert(), "延后");
    // The second snooze has to invalidate the first one's timer as well as start its own. If the
    // old one stayed valid, two timers would drive the same countdown.
    EXPECT_FALSE(snoozeTimer->isValid());
    ASSERT_TRUE(view->countDownTimer());
    EXPECT_TRUE(view->countDownTimer()->isValid());

    // Start, then confirm the finish: status 5 with the start button hidden.
    courseDetailTapItem(view->lastAlert(), "上课");
    // The start choice was made on the same alert that had just snoozed, so its action has to drop
    // the newly started snooze timer as well as set status 4.
    EXPECT_EQ(view->courseStatus(), 4);
    EXPECT_FALSE(view->countDownTimer());
    EXPECT_FALSE(view->endCourseButton()->isHidden());
    // Puts up the confirmation, which then becomes lastAlert; the status moves to 5 when its item
    // is chosen, not here.
    view->endCourseAlert();
    courseDetailTapItem(view->lastAlert(), "确定");
    EXPECT_EQ(view->courseStatus(), 5);
    EXPECT_TRUE(view->operationButton()->isHidden());
    EXPECT_FALSE(view->endClassLabel()->isHidden());
    shoot(*view, "pad-call-style-teacher-ended");
}

TEST_F(ClassroomViewsTest, StatusesShowTheirControls) {
    auto student = CourseDetailView::initWithRole(false);
    window_->addSubview(student);
    student->clear();
    student->setCallBusyStatus();
    EXPECT_FALSE(student->operationButton()->isHidden());
    EXPECT_EQ(student->timeLabelForZero()->text(), "对方正忙");
    student->setCallOffLineStatus();
    EXPECT_EQ(student->timeLabelForZero()->text(), "对方不在线");
    student->setEndClassStatus();
    // The label must be visible before the loop, otherwise the check that odd statuses leave it
    // alone would prove nothing.
    ASSERT_FALSE(student->endClassLabel()->isHidden());
    // Values outside the known statuses, one above and one below, reset the time text and the
    // button title but do not touch the end label.
    for (long odd : {7L, -1L}) {
        student->setCourseStatus(odd);
        EXPECT_EQ(student->timeLabel()->text(), "还有30分钟");
        EXPECT_EQ(student->statusCourseButton()->titleForState(ui::ControlStateNormal), "上课");
        EXPECT_FALSE(student->endClassLabel()->isHidden());  // left as it was
    }
    student->setStartClassStatus();
    EXPECT_EQ(student->statusCourseButton()->titleForState(ui::ControlStateNormal), "上课中");
    // With no time given the label falls back to the same 30 minute text that the odd statuses
    // show.
    student->setTime(std::nullopt);
    EXPECT_EQ(student->timeLabel()->text(), "还有30分钟");
}

TEST_F(ClassroomViewsTest, HeadViewsBadgeNameAndSpeaking) {
    auto teacherSide = kvr::CoursePeopleView::initWithRole(true);
    auto studentSide = kvr::CoursePeopleView::initWithRole(false);
    EXPECT_TRUE(teacherSide->praiseButton()->isHidden());
    EXPECT_FALSE(studentSide->praiseButton()->isHidden());
    EXPECT_EQ(studentSide->praiseButton()->titleForState(ui::ControlStateNormal), "x2");
    studentSide->setHideName(true);
    EXPECT_TRUE(studentSide->hideName());
    EXPECT_TRUE(studentSide->nameLabel()->isHidden());

    // Each value is set twice to show that repeating it is harmless: one false is enough to end
    // speaking however many times true was set, and a second false changes nothing.
    studentSide->setSpeaking(true);
    studentSide->setSpeaking(true);
    EXPECT_TRUE(studentSide->isSpeaking());
    studentSide->setSpeaking(false);
    studentSide->setSpeaking(false);
    EXPECT_TRUE(studentSide->headMaskView()->isHidden());
    EXPECT_FALSE(studentSide->microPhoneImageView()->isAnimating());

    // An empty text, a text that is no URL and a URL with the ftp scheme must each leave the head
    // view without a picture.
    for (const char* bad : {"", "not a url", "ftp://x/y.png"}) {
        studentSide->setHeadImage(bad);
        EXPECT_FALSE(studentSide->headImageView()->image()) << bad;
    }
}

}  // namespace
}  // namespace classroomviewstest

// The teacher's leave-and-finish from the back row against the sandbox: the class ends on
// the server and the classroom goes.

#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Classroom/CourseEndedAlertView.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

// Runs the classroom screen against the sandbox server and checks both ends of leaving: what the
// screen shows and closes, and which class states reach the server. The two leaving tests start
// from a running class, move the scheduled end into the past or the future, press back and confirm
// the alert that results. The last test needs no running class and works on the reconnect alert
// alone.
class ClassroomLeaveSandbox : public ClassroomSandboxTest {
protected:
    // The teacher enters a class not started yet and starts it.
    ClassroomSide& teacherInClass() {
        auto& teacher = open("teacher01", kClassroomNotStartedLesson, true);
        // These checks are EXPECT because a function returning a reference can't hold ASSERT,
        // which returns void. A failure here is recorded and the test carries on.
        EXPECT_TRUE(reaches(teacher, Stage::Entered));
        EXPECT_TRUE(pf::testing::runUntil([&] { return teacher.screen->joinClassSuccess(); }));
        // The button has to stand at status 1, the one that offers the start, before it is acted
        // on; a successful start leaves it at 2.
        teacher.screen->powerButton()->setPowerStatus(1);
        teacher.screen->powerButton()->action(1);
        EXPECT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1"}; }));
        EXPECT_EQ(teacher.screen->powerButton()->status(), 2);
        return teacher;
    }
    // Renders the alert's window once its appearance settled; the alert's centre is white.
    static void shoot(ClassroomSide& side, ui::View& alert, const std::string& name) {
        pf::testing::runFor(0.5);
        // An alert may sit in a window of its own; the side's window is the fallback.
        auto window = alert.window() ? alert.window() : side.window;
        window->layoutIfNeeded();
        EXPECT_TRUE(ui::render(window, pf::testing::outputDirectory() + "/" + name, 1));
        auto image = ui::renderToImage(*window, 1, true);
        ASSERT_TRUE(image);
        const ui::Rect box = alert.convertRectToView(alert.bounds(), window.get());
        // Samples the middle of the alert's width, 12 points below its top edge. At scale 1 points
        // equal pixels, so a box at (100, 50) and 300 wide is read at (250, 62).
        const auto c = image->rgbaAtPixel(int(box.origin.x + box.size.width / 2), int(box.origin.y + 12));
        EXPECT_GT(c[0], 240);
        EXPECT_GT(c[2], 240);
    }
    static std::shared_ptr<ui::Button> button(const kvr::KVRAlertView& alert, const std::string& title) {
        // The cancel button is held apart from the others, so it is looked at first. Titles must
        // match exactly, and null means no button has that title.
        if (alert.btnCancel() && alert.btnCancel()->currentTitle() == title) return alert.btnCancel();
        for (auto& b : alert.otherButtons())
            if (b->currentTitle() == title) return b;
        return nullptr;
    }
};

TEST_F(ClassroomLeaveSandbox, LeavingPastTheEndFinishesTheClassAndCloses) {
    auto& teacher = teacherInClass();
    // The scheduled end passed ten minutes ago.
    const pf::Date now = pf::Date::now();
    pad(teacher).endAlertView()->setEndDateAndSysDate(now.dateByAddingTimeInterval(-600), now);
    ASSERT_TRUE(pf::testing::runUntil([&] { return pad(teacher).endAlertView()->isOverEndDate(); }, 3));

    pad(teacher).tabBarClickBack();
    // Past the end the question comes in the screen's own alert; in time it comes in the pad's
    // full alert.
    auto alert = teacher.screen->alertView();
    ASSERT_TRUE(alert && alert->isVisible());
    EXPECT_EQ(alert->lblTitle()->text(), "确定退出教室并下课？");
    shoot(teacher, *alert, "classroomleave-pad-teacher-finish.png");

    auto ok = button(*alert, "确定");
    ASSERT_TRUE(ok);
    pf::testing::tap(ok);
    // The whole list is compared, so a missing, repeated or reordered state fails: one start, then
    // one finish.
    EXPECT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1", "2"}; }));
    // Checked without waiting: the screen must already be closed when the finish shows up.
    EXPECT_TRUE(teacher.screen->isClosed());
    EXPECT_EQ(teacher.screen->stage(), Stage::Closed);
    EXPECT_FALSE(teacher.host->presentedViewController());
}

TEST_F(ClassroomLeaveSandbox, LeavingInTimeKeepsTheClassRunning) {
    auto& teacher = teacherInClass();
    const pf::Date now = pf::Date::now();
    pad(teacher).endAlertView()->setEndDateAndSysDate(now.dateByAddingTimeInterval(3600), now);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !pad(teacher).endAlertView()->isOverEndDate(); }, 3));

    pad(teacher).tabBarClickBack();
    auto alert = pad(teacher).fullAlertView();
    ASSERT_TRUE(alert && alert->isVisible());
    shoot(teacher, *alert, "classroomleave-pad-teacher-leave.png");
    std::shared_ptr<ui::Button> ok;
    for (auto& b : alert->buttonItems())
        if (b->currentTitle() == "确定") ok = b;
    ASSERT_TRUE(ok);
    pf::testing::tap(ok);
    EXPECT_TRUE(pf::testing::runUntil([&] { return teacher.screen->isClosed(); }, 3));
    // Gives a late finish request time to arrive; comparing at once could pass too early.
    pf::testing::runFor(0.5);
    // The class goes on without the teacher: no finish reaches the server.
    EXPECT_EQ(classStates(), std::vector<std::string>{"1"});
    EXPECT_FALSE(teacher.host->presentedViewController());
}

TEST_F(ClassroomLeaveSandbox, TheReconnectAlertOnPadAndPhone) {
    for (bool tablet : {true, false}) {
        SCOPED_TRACE(tablet ? "pad" : "phone");
        auto& side = tablet ? open("teacher01", "CR1004", true) : open("student01", "CR1004", false);
        ASSERT_TRUE(reaches(side, Stage::Entered));
        // The entry overlay plays its progress out first.
        EXPECT_TRUE(pf::testing::runUntil([&] { return !side.overlay || !side.overlay->superview(); }));
        // Calls the failure handler directly, so no connection has to be broken.
        side.screen->powerButtonReconnectFail(1);
        auto alert = side.screen->alertView();
        ASSERT_TRUE(alert && alert->isVisible());
        shoot(side, *alert, std::string("classroomleave-") + (tablet ? "pad" : "phone") + "-reconnect.png");
        pf::testing::tap(button(*alert, "取消"));
        EXPECT_TRUE(pf::testing::runUntil([&] { return side.screen->isClosed(); }, 3));
    }
}

}  // namespace
}  // namespace classroomtest

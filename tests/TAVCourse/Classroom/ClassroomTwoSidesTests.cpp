// A teacher on a tablet and a student on a phone enter the same lesson through the
// sandbox: each sees the other arrive as a member, with the other's media id bound to
// the big video view and the own one to the small view; leaving is seen as a departure.
// Each twin's picture after entry (one device a test: they share the screen and its
// orientation) goes to the test output folder.

#include "Platform/UI/Application.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Board/CourseWaittingView.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

bool classroomTwoSidesBound(const kvr::CourseViewControllerCore& screen, bool local, std::uint64_t uid, bool big) {
    for (auto& b : screen.videoBindings())
        if (b.local == local && b.uid == uid && b.bigView == big) return true;
    return false;
}

class ClassroomTwoSides : public ClassroomSandboxTest {};

TEST_F(ClassroomTwoSides, TeacherAndStudentSeeEachOtherJoinWithVideoBound) {
    auto& teacher = open("teacher01", "CR1004", true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    auto& student = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(student, Stage::Entered));

    ASSERT_TRUE(pf::testing::runUntil([&] {
        return hasMember(*teacher.screen, "40001_4_640001") && hasMember(*student.screen, "10001_1_610001");
    }));
    EXPECT_EQ(teacher.screen->teaUid(), kClassroomTeacherUid);
    EXPECT_EQ(teacher.screen->stuUid(), kClassroomStudentUid);
    EXPECT_EQ(student.screen->teaUid(), kClassroomTeacherUid);
    // The teacher sees the student big and itself small; the student the other way round.
    EXPECT_TRUE(classroomTwoSidesBound(*teacher.screen, false, kClassroomStudentUid, true));
    EXPECT_TRUE(classroomTwoSidesBound(*teacher.screen, true, kClassroomTeacherUid, false));
    EXPECT_TRUE(classroomTwoSidesBound(*student.screen, false, kClassroomTeacherUid, true));
    EXPECT_TRUE(classroomTwoSidesBound(*student.screen, true, kClassroomStudentUid, false));
    // The teacher's arrival took the student's board off its waiting screen.
    EXPECT_TRUE(student.screen->courseWareView()->waittingContainer() == nullptr ||
                student.screen->courseWareView()->waittingContainer()->isHidden());

    // The student leaves: the teacher hears the departure; the student stays logged in.
    student.screen->close();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !hasMember(*teacher.screen, "40001_4_640001"); }));
    EXPECT_TRUE(student.session->isOnline());
}

TEST_F(ClassroomTwoSides, GalleryOfEachTwinAfterEntry) {
    struct Case {
        const char* account;
        bool pad;
        const char* name;
    };
    for (const Case c : {Case{"teacher01", true, "pad-teacher"}, Case{"student01", false, "phone-student"}}) {
        SCOPED_TRACE(c.name);
        auto& side = open(c.account, "CR1004", c.pad);
        ASSERT_TRUE(reaches(side, Stage::Entered));
        // After entry the overlay has run to its end and gone; the classroom is landscape.
        ASSERT_TRUE(pf::testing::runUntil([&] { return side.overlay->superview() == nullptr; }));
        // The board's launch cover fades once the lesson is ready.
        auto cover = side.screen->courseWareView()->launchView();
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return !cover || !cover->superview() || cover->isHidden() || cover->alpha() == 0; }));
        pf::testing::runFor(0.5);
        side.window->layoutIfNeeded();
        const ui::Rect bounds = side.window->bounds();
        EXPECT_GT(bounds.size.width, bounds.size.height);
        // The board fills the window but for the side column (the phone's is 4:3 at full
        // height); the clock sits on its top.
        const ui::Rect board = side.screen->courseWareView()->frame();
        EXPECT_GT(board.size.width, bounds.size.width * (c.pad ? 0.8 : 0.7));
        // The phone shows its class-state button to teachers only.
        EXPECT_EQ(side.screen->powerButton()->isHidden(), !c.pad);
        EXPECT_TRUE(ui::render(side.window, pf::testing::outputDirectory() + "/classroom-" + c.name + ".png", 1));
        side.screen->close();
        side.session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !side.session->isOnline(); });
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }
}

}  // namespace
}  // namespace classroomtest

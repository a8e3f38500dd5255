// A member whose signalling connection drops (the relay cuts it without a logout, as a
// lost network would) and comes back stays in its classroom: no close, no alert, it joins the channel again, the other side sees it arrive again, and a phone student
// asks the teacher for the page (order 7) once it is back. While it is away a mark over
// its board says so.

#include <algorithm>

#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Chat/AnnouncementView_iPhone.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

constexpr const char* kReconnectTeacher = "10001_1_610001";
constexpr const char* kReconnectStudent = "40001_4_640001";

class ClassroomReconnect : public ClassroomSandboxTest {
protected:
    bool relayLists(const std::string& account) const {
        for (auto& a : signalRelay_->onlineAccounts())
            if (a == account) return true;
        return false;
    }
};

// Whether the rows from `top` to `bottom` (pixels) look the same in both pictures.
bool sameRows(const ui::Image& a, const ui::Image& b, ui::Float top, ui::Float bottom) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    const int from = std::max(0, static_cast<int>(top)), to = std::min(a.pixelHeight(), static_cast<int>(bottom));
    for (int y = from; y < to; ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.rgbaAtPixel(x, y) != b.rgbaAtPixel(x, y)) return false;
    return true;
}

TEST_F(ClassroomReconnect, ADroppedMemberComesBackIntoTheLessonOnEitherDevice) {
    struct Case {
        const char* name;
        const char* dropped;  // the account whose connection is cut
        bool studentSide;     // the cut side is the student's phone (else the teacher's tablet)
    };
    // Away for a second at least, so the mark is there to be looked at.
    signalRetryInterval_ = 1.0;
    for (const Case c : {Case{"phone student", kReconnectStudent, true}, Case{"tablet teacher", kReconnectTeacher, false}}) {
        SCOPED_TRACE(c.name);
        auto& teacher = open("teacher01", "CR1004", true);
        ASSERT_TRUE(reaches(teacher, Stage::Entered));
        auto& student = open("student01", "CR1004", false);
        ASSERT_TRUE(reaches(student, Stage::Entered));
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return hasMember(*teacher.screen, kReconnectStudent) && hasMember(*student.screen, kReconnectTeacher); }));
        auto& cut = c.studentSide ? student : teacher;
        auto& other = c.studentSide ? teacher : student;
        const std::string otherAccount = c.studentSide ? kReconnectTeacher : kReconnectStudent;

        // The other side may hear the leave and the return in one turn of its loop, so the
        // relay's count of the dropped side's logins tells that it went and came back.
        const std::size_t logins = signalRelay_->loginsOf(c.dropped);
        // The phone's announcement strip lies over the board's foot in landscape.
        auto phone = std::dynamic_pointer_cast<kvr::CourseViewController_iPhone>(cut.screen);
        // The phone's lesson is held in landscape, its board centred at the screen's height.
        if (phone) {
            ASSERT_TRUE(pf::testing::runUntil([&] { return phone->isFullScreen() && !cut.overlay->superview(); }, 20));
            pf::testing::runFor(0.5);
            cut.window->layoutIfNeeded();
        }
        if (phone && phone->announcementView_iPhone()) phone->announcementView_iPhone()->setContentWithAnimate("明天交作业", false);
        EXPECT_FALSE(cut.screen->connectionLostMark());
        signalRelay_->dropClient(c.dropped);
        // While it is away its board is stale: a mark over it says so, and stays.
        ASSERT_TRUE(pf::testing::runUntil([&] { return cut.screen->connectionLostMark() != nullptr; }, 20));
        {
            auto mark = std::dynamic_pointer_cast<ui::Label>(cut.screen->connectionLostMark());
            ASSERT_TRUE(mark);
            EXPECT_EQ(mark->text(), kvr::CourseViewControllerCore::kConnectionLostText);
            EXPECT_FALSE(mark->isHidden());
            EXPECT_GT(mark->frame().width(), 0);
            // On the board, in front of its pages.
            EXPECT_EQ(mark->superview(), cut.screen->courseWareView());
            EXPECT_EQ(cut.screen->courseWareView()->subviews().back(), mark);
            cut.window->layoutIfNeeded();
            EXPECT_TRUE(ui::render(cut.screen->view(), pf::testing::outputDirectory() + "/classroom-connection-lost-" +
                                                   (c.studentSide ? "phone" : "pad") + ".png", 1));
            // It hides nothing a person reads on the page's top, where its title is: the
            // board's upper half shows the same with the mark as without it.
            auto board = cut.screen->courseWareView();
            const ui::Float boardHeight = board->bounds().height();
            ASSERT_GT(boardHeight, 100);
            auto marked = ui::renderToImage(*board, 1, true);
            mark->setHidden(true);
            auto bare = ui::renderToImage(*board, 1, true);
            mark->setHidden(false);
            ASSERT_TRUE(marked && bare);
            EXPECT_TRUE(sameRows(*marked, *bare, 0, boardHeight / 2)) << "the mark covers the page's top";
            EXPECT_FALSE(sameRows(*marked, *bare, 0, boardHeight)) << "the mark shows on the board";
            // Nor the phone's announcement strip at the board's foot.
            if (phone) {
                auto strip = phone->announcementView_iPhone();
                ASSERT_TRUE(strip && !strip->isHidden() && strip->isShow());
                const ui::Rect stripOnScreen = strip->convertRectToView(strip->bounds(), cut.screen->view().get());
                const ui::Rect markOnScreen = mark->convertRectToView(mark->bounds(), cut.screen->view().get());
                ASSERT_GT(stripOnScreen.height(), 0);
                EXPECT_LE(markOnScreen.maxY(), stripOnScreen.minY() + 0.5) << "the mark lies over the announcement";
            } else {
                // Nor the tablet's page thumbnails, opened along the board's foot; closed, the
                // mark goes back down.
                const ui::Float foot = mark->frame().maxY();
                board->showCourseWareMiniView();
                auto strip = board->courseWareMiniViewShown();
                ASSERT_TRUE(strip);
                const ui::Rect stripOnBoard = strip->convertRectToView(strip->bounds(), board.get());
                ASSERT_GT(stripOnBoard.height(), 0);
                EXPECT_LE(mark->frame().maxY(), stripOnBoard.minY() + 0.5) << "the mark lies under the thumbnails";
                EXPECT_EQ(board->subviews().back(), mark);
                EXPECT_TRUE(ui::render(cut.screen->view(), pf::testing::outputDirectory() + "/classroom-connection-lost-pad-thumbnails.png", 1));
                board->hideCourseWareMiniView();
                EXPECT_TRUE(pf::testing::runUntil([&] { return !board->courseWareMiniViewShown(); }, 5));
                // (Unless the member is back meanwhile and the mark gone.)
                if (cut.screen->connectionLostMark()) EXPECT_EQ(mark->frame().maxY(), foot) << "the mark stays up";
            }
        }
        EXPECT_FALSE(other.screen->connectionLostMark());
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return signalRelay_->loginsOf(c.dropped) > logins && relayLists(c.dropped); }, 20));
        // Back in the channel: the other side has it as a member again, and it the other.
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return hasMember(*other.screen, c.dropped) && hasMember(*cut.screen, otherAccount); }, 20));
        // Once it is back the mark is gone.
        EXPECT_TRUE(pf::testing::runUntil([&] { return !cut.screen->connectionLostMark(); }, 20));
        pf::testing::runFor(3);
        EXPECT_FALSE(cut.screen->connectionLostMark());

        EXPECT_FALSE(cut.screen->isClosed());
        EXPECT_NE(cut.screen->stage(), Stage::Closed);
        EXPECT_NE(cut.screen->stage(), Stage::Failed);
        EXPECT_FALSE(other.screen->isClosed());
        // Nothing of the way back asked the user anything.
        EXPECT_FALSE(cut.screen->alertView() && cut.screen->alertView()->isVisible());
        EXPECT_TRUE(hasMember(*cut.screen, c.dropped));

        teacher.screen->close();
        student.screen->close();
        signOutAllSides();
    }
}

TEST_F(ClassroomReconnect, ALoginAgainDuringOrAfterTheEntryRunsTheEntryOnce) {
    // The session logs in again while the classroom is open (the reconnect prompt's retry
    // outside the lesson whose key came late): the classroom's login check hears that
    // login too. The entry must not start over, nor stop short of entered.
    struct Case {
        const char* name;
        const char* account;
        bool pad;
        Stage loginAt;  // the stage at which the second login is made
    };
    for (const Case c : {Case{"phone student, during the entry", kReconnectStudent, false, Stage::EntryReport},
                         Case{"phone student, entered", kReconnectStudent, false, Stage::Entered},
                         Case{"tablet teacher, entered", kReconnectTeacher, true, Stage::Entered}}) {
        SCOPED_TRACE(c.name);
        auto& side = open(c.pad ? "teacher01" : "student01", "CR1004", c.pad);
        ASSERT_TRUE(reaches(side, c.loginAt));
        const std::size_t logins = signalRelay_->loginsOf(c.account);
        side.session->requestKeyAndLoginAgroaSucessFailed(nullptr, nullptr);
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return signalRelay_->loginsOf(c.account) > logins && side.session->isOnline(); }, 20));
        // In the channel on the new login: its member list has the user again.
        ASSERT_TRUE(pf::testing::runUntil([&] { return side.screen->stage() == Stage::Entered && hasMember(*side.screen, c.account); }, 20));
        const auto& trail = side.screen->stageTrail();
        EXPECT_EQ(std::count(trail.begin(), trail.end(), Stage::EntryReport), 1);
        EXPECT_EQ(side.screen->stage(), Stage::Entered);
        EXPECT_FALSE(side.screen->isClosed());

        side.screen->close();
        signOutAllSides();
    }
}

TEST_F(ClassroomReconnect, ADropWhileTheMediaJoinWaitsJoinsNoMediaAgain) {
    // The media relay answers nothing: the phone's media join stays asked while its
    // signalling connection drops and comes back. A second media join would be refused
    // and close the screen.
    mediaRelay_->stop();
    auto& student = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(student, Stage::MediaChannel));
    // The client may be back before a look at the relay's list would miss it: the relay's
    // count of its logins tells the drop and the return.
    const std::size_t logins = signalRelay_->loginsOf(kReconnectStudent);
    signalRelay_->dropClient(kReconnectStudent);
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return signalRelay_->loginsOf(kReconnectStudent) > logins && relayLists(kReconnectStudent); }, 20));
    pf::testing::runFor(1);
    EXPECT_FALSE(student.screen->isClosed());
    EXPECT_NE(student.screen->stage(), Stage::Failed);
}

}  // namespace
}  // namespace classroomtest

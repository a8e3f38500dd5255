// A phone student's classroom after entry hears the media and signalling events the
// sessions raise: the lost signalling login and its "重连", media failures with their
// overlay screens and records, and the other side's video being shown and muted.

#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "CourseBase/InCourseLoadingView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Board/CourseWaittingView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

// Looks through the windows in order and takes the first progress HUD it meets, preferring its
// detail text to its label. With no HUD up it returns an empty string, so comparing with "" checks
// that the user was told nothing.
std::string classroomEventsToast() {
    for (const auto& w : ui::Application::shared().windows())
        if (auto hud = kvr::ProgressHUD::HUDForView(w))
            return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
    return "";
}

// Finds a button by its exact label, skipping null entries; the first match wins. A missing label
// gives null, so callers assert on the result before they run its action.
kvr::KVRAlertButtonItemPtr classroomEventsItem(const kvr::KVRAlertView& alert, const std::string& label) {
    for (auto& item : alert.kvrAlertButtonItems())
        if (item && item->label() == label) return item;
    return nullptr;
}

class ClassroomEvents : public ClassroomSandboxTest {
protected:
    // Uses EXPECT because a gtest ASSERT returns void and cannot stand in a function that returns
    // a reference. A failed entry is therefore recorded, but the test body still runs on. The side
    // belongs to `sides_`, so the reference holds until tear-down clears that list.
    ClassroomSide& entered() {
        auto& side = open("student01", "CR1004", false);
        EXPECT_TRUE(reaches(side, Stage::Entered));
        return side;
    }
};

TEST_F(ClassroomEvents, ReconnectWhileSignallingIsOnlineJoinsTheChannelThenTheMedia) {
    auto& side = entered();
    auto firstMedia = side.screen->agoreKitHandler();
    // Serves as the index of the first stage added by the reconnect. A full phone entry leaves ten
    // stages, so here it is 10: the signalling channel is expected at trail[10] and the media
    // channel at trail[11].
    const auto stagesBefore = side.screen->stageTrail().size();
    // The signalling service gave up reconnecting, but the session still reads online.
    side.screen->msgLogoutReasonByReconnectFailed();
    ASSERT_TRUE(side.screen->alertView());
    EXPECT_TRUE(side.session->isOnline());
    auto again = classroomEventsItem(*side.screen->alertView(), "重连");
    ASSERT_TRUE(again && again->action());
    // Runs the button's action directly, without a tap. No run loop turn follows before the
    // handlers are compared, so the new one must be in place when the action returns.
    again->action()();
    // A new media session, and the joins run again to a complete entry.
    EXPECT_NE(side.screen->agoreKitHandler(), firstMedia);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        const auto& trail = side.screen->stageTrail();
        // The size check is needed because the trail already ends in Entered from the first entry.
        // With 10 stages before, it asks for at least 13: two joins and the new Entered.
        return trail.size() > stagesBefore + 2 && trail.back() == Stage::Entered;
    }));
    const auto& trail = side.screen->stageTrail();
    EXPECT_EQ(trail[stagesBefore], Stage::SignallingChannel);
    EXPECT_EQ(trail[stagesBefore + 1], Stage::MediaChannel);
    EXPECT_FALSE(side.screen->isClosed());
}

TEST_F(ClassroomEvents, TheLostConnectionsCancelClosesAndALateTapIsIgnored) {
    auto& side = entered();
    side.screen->msgLogoutReasonByReconnectFailed();
    auto alert = side.screen->alertView();
    ASSERT_TRUE(alert);
    auto cancel = classroomEventsItem(*alert, "取消");
    auto again = classroomEventsItem(*alert, "重连");
    // Both items are held before the cancel runs, so that 重连 can still be fired once the classroom
    // has closed.
    ASSERT_TRUE(cancel && again);
    cancel->action()();
    EXPECT_TRUE(side.screen->isClosed());
    // Read after the close, so the comparison below covers just what the late tap does.
    auto media = side.screen->agoreKitHandler();
    again->action()();
    EXPECT_EQ(side.screen->agoreKitHandler(), media);
    EXPECT_EQ(side.screen->stageTrail().back(), Stage::Closed);
}

TEST_F(ClassroomEvents, MediaFailuresShowTheirScreenAndReportWithTheClassCode) {
    struct Case {
        // A pointer to member lets one loop raise different events on the same screen.
        void (kvr::CourseViewControllerCore::*event)();
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {&kvr::CourseViewControllerCore::sessionChannelKeyOutOfDate, "会议已过期~", "媒体通道超过有效期"},
        {&kvr::CourseViewControllerCore::seesionMicroPhoneDeny, "设备麦克风未开启哦", "没有麦的权限"},
    };
    auto& side = entered();
    for (const auto& c : cases) {
        // The inner parentheses are required: a call binds tighter than `.*`.
        SCOPED_TRACE(c.text);
        ((*side.screen).*c.event)();
        EXPECT_EQ(side.screen->loadingView()->errorTitleLabel()->text(), c.title);
        // Both cases report under the same id and share one classroom, so the first case's row is
        // still stored during the second. The content text tells them apart.
        bool found = false;
        for (auto& row : kvr::LogService::getLocalLogWithLevel(0))
            if (row->reportId() == kvr::CourseViewControllerCore::kReportMediaFailed &&
                row->content().value_or("") == c.text) {
                found = true;
                EXPECT_NE(row->data().value_or("").find("inviteCode"), std::string::npos);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(ClassroomEvents, TheOtherSidesVideoShowsAtItsFirstFrameAndHidesOnMute) {
    auto& side = entered();
    // The same mute call is made twice with opposite outcomes; the first frame between them makes
    // the difference, so the order of these steps matters.
    auto window = side.screen->videoSessionView();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isHidden());
    // A mute while nothing is shown changes nothing and says nothing.
    side.screen->sessionRecieveVideoMutedByUid(true, kClassroomTeacherUid);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(classroomEventsToast(), "");
    // The first frame shows the window with the other side's camera open.
    side.screen->sessionRecieveFirstRemoteVideoFrameByUid(kClassroomTeacherUid);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->isRemoteOpenCamera());
    EXPECT_TRUE(side.screen->isRemoteVideoEnble());
    // A mute of shown video hides it and tells the user; an unmute shows it again.
    side.screen->sessionRecieveVideoMutedByUid(true, kClassroomTeacherUid);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(classroomEventsToast(), "对方已关闭摄像头");
    EXPECT_FALSE(side.screen->isRemoteVideoEnble());
    side.screen->sessionRecieveVideoMutedByUid(false, kClassroomTeacherUid);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(side.screen->isRemoteVideoEnble());
}

TEST_F(ClassroomEvents, AParentOnThePhoneIsReportedInAndOutAndSignsOutOnLeaving) {
    // Signs in as student01, while the screen is handed a user with role 2. The 10000 repeats the
    // default free space just to reach that last argument.
    auto& parent = open("student01", "CR1004", false, 10000, 2);
    ASSERT_TRUE(reaches(parent, Stage::Entered));
    auto* screen = dynamic_cast<kvr::CourseViewController_iPhone*>(parent.screen.get());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->enterTime());
    parent.screen->close();
    // Signing out finishes over later run loop turns, so it is waited for and not checked straight
    // after the close.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !parent.session->isOnline(); }));
    // One record each way, with the moments and the class code.
    for (std::uint64_t id : {kvr::CourseViewControllerCore::kReportParentEntered,
                             kvr::CourseViewControllerCore::kReportParentLeft}) {
        SCOPED_TRACE(id);
        int rows = 0;
        for (auto& row : kvr::LogService::getLocalLogWithLevel(0)) {
            // Rows of other reports are passed over, so the count below shows a missing record as
            // 0 and a repeated one as 2.
            if (row->reportId() != id) continue;
            ++rows;
            EXPECT_EQ(row->keyword().value_or(""), "CR1004");
            const std::string data = row->data().value_or("");
            EXPECT_NE(data.find("enterTime"), std::string::npos);
            EXPECT_NE(data.find("inviteCode"), std::string::npos);
            // The leaving moment is asked of the leave record alone; the entry moment must be in
            // both.
            if (id == kvr::CourseViewControllerCore::kReportParentLeft) {
                EXPECT_NE(data.find("outTime"), std::string::npos);
            }
        }
        EXPECT_EQ(rows, 1);
    }
}

TEST_F(ClassroomEvents, ACoursewareReloadFillsTheBoardOrEndsTheLessonWithItsAlert) {
    auto& side = entered();
    auto board = side.screen->courseWareView();
    // Puts the waiting view up first, so that its hiding can mark the end of the reload. Otherwise
    // the wait could pass before any reply came.
    board->showWaitToClass();
    side.screen->reloadCourseWares();
    ASSERT_TRUE(pf::testing::runUntil([&] { return board->waittingContainer()->isHidden(); }));
    EXPECT_TRUE(board->hasCourseData());
    EXPECT_FALSE(side.screen->isClosed());

    // The server gone: the failure is told, reported and closes on the alert's "确定".
    server_->stop();
    side.screen->reloadCourseWares();
    ASSERT_TRUE(pf::testing::runUntil([&] { return side.screen->alertView() != nullptr; }));
    // The failure by itself must leave the classroom open; the close belongs to the alert's
    // button.
    EXPECT_FALSE(side.screen->isClosed());
    bool reported = false;
    // Accumulates over all rows, and a row counts when id, keyword and lesson id match together.
    for (auto& row : kvr::LogService::getLocalLogWithLevel(0))
        reported = reported || (row->reportId() == kvr::CourseViewControllerCore::kReportCoursewareFailed &&
                                row->keyword().value_or("") == "课件加载失败" &&
                                row->content().value_or("") == "CR1004");
    EXPECT_TRUE(reported);
    auto ok = classroomEventsItem(*side.screen->alertView(), "确定");
    ASSERT_TRUE(ok && ok->action());
    ok->action()();
    EXPECT_TRUE(side.screen->isClosed());
}

TEST_F(ClassroomEvents, AStudentOnThePhoneStaysSignedInAfterLeaving) {
    auto& side = entered();
    side.screen->close();
    // Something that must not happen cannot be waited for, so a fixed half second gives a wrong
    // sign-out time to show.
    pf::testing::runFor(0.5);
    EXPECT_TRUE(side.session->isOnline());
    // Account and lesson match the parent's case above; the viewer role differs, and with it the
    // leave report and the sign-out.
    for (auto& row : kvr::LogService::getLocalLogWithLevel(0))
        EXPECT_NE(row->reportId(), kvr::CourseViewControllerCore::kReportParentLeft);
}

}  // namespace
}  // namespace classroomtest

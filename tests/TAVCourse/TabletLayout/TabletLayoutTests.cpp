// The tablet classroom's layout and its side bar, for each role against the sandbox:
// regions and sizes, the stacking order, the side bar's rows and what their taps do, the
// rows following members as they come and go, the drawer, the guide, and a picture of
// each role's classroom before class.

#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "TAVCourse/Classroom/SidebarTableViewCell.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Board/CourseCommonAlertView.h"
#include "TAVCourse/Classroom/CourseViewControllerTipsLine.h"
#include "TAVCourse/Board/CourseWareMiniView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SidebarItem.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;
using Tablet = kvr::CourseViewController;

struct TabletLayoutRole {
    const char* name;
    std::int64_t role;
    const char* account;
};
constexpr TabletLayoutRole kTabletLayoutRoles[] = {
    {"teacher", 1, "teacher01"}, {"student", 4, "student01"}, {"assistant", 3, "student01"}, {"parent", 2, "student01"}};

long tabletLayoutIndexIn(const ui::View& parent, const std::shared_ptr<ui::View>& child) {
    const auto& subs = parent.subviews();
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (subs[i] == child) return static_cast<long>(i);
    return -1;
}

bool tabletLayoutShowsText(const ui::View& view, const std::string& text) {
    if (auto label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
    for (const auto& sub : view.subviews())
        if (tabletLayoutShowsText(*sub, text)) return true;
    return false;
}

std::shared_ptr<kvr::SidebarTableViewCell> tabletLayoutPersonCell(Tablet& screen, long row) {
    return std::dynamic_pointer_cast<kvr::SidebarTableViewCell>(
        screen.sidebar()->itemsTableView()->cellForRowAtIndexPath({row, 0}));
}

std::string tabletLayoutCaption(Tablet& screen, long row) {
    auto cell = tabletLayoutPersonCell(screen, row);
    return cell && cell->descLabel() ? cell->descLabel()->text() : "<none>";
}

std::string tabletLayoutTip(Tablet& screen) {
    auto label = screen.tipsLine() ? screen.tipsLine()->tipsLabel() : nullptr;
    return label && screen.tipsLine()->isShowing() ? label->text() : "";
}

class TabletLayout : public ClassroomSandboxTest {
protected:
    void TearDown() override {
        pf::Permissions::reset();
        ClassroomSandboxTest::TearDown();
    }

    // A tablet classroom for the role. The sandbox seats only teachers and students, so an
    // assistant or a parent enters with the student's account while the screen and the
    // side bar take the viewer's role.
    // `entered`: waits until the entry has ended and its overlay is gone, so that taps
    // reach the screen.
    Tablet& openTablet(const TabletLayoutRole& r, ClassroomSide** sideOut = nullptr, bool entered = true) {
        const bool seated = r.role == 1 || r.role == 4;
        auto& side = open(r.account, "CR1004", true, 10000, seated ? 0 : static_cast<std::uint64_t>(r.role));
        if (entered) {
            EXPECT_TRUE(reaches(side, Stage::Entered));
            EXPECT_TRUE(pf::testing::runUntil([&] { return side.overlay->superview() == nullptr; }));
        }
        auto* screen = dynamic_cast<Tablet*>(side.screen.get());
        EXPECT_TRUE(screen);
        // The entry asked for the keys as the signed-in student; from here on the
        // session's role is the viewer's.
        if (!seated) {
            auto viewer = kvr::UserModel::create();
            viewer->setUid(side.user->uid());
            viewer->setRole(r.role);
            viewer->setAgoraUId(side.user->agoraUId());
            kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(viewer);
            screen->sidebar()->itemsTableView()->reloadData();
        }
        side.window->layoutIfNeeded();
        if (sideOut) *sideOut = &side;
        return *screen;
    }
    // Taps row `row` of the side bar as a finger would.
    static void tapRow(Tablet& screen, long row) {
        auto table = screen.sidebar()->itemsTableView();
        auto cell = table->cellForRowAtIndexPath({row, 0});
        ASSERT_TRUE(cell) << row;
        pf::testing::tap(*cell);
        pf::testing::runFor(0.05);
    }
};

TEST_F(TabletLayout, RegionsSizesRowsAndStackingFollowTheRole) {
    struct Expect {
        ui::Float sideBar, regionTop, toolWidth, buttonHeight;
        bool edits;
        std::size_t rows;
        long teacherRow, assistantRow, otherRow;
    };
    const Expect expects[] = {{569, 30, 862, 54, true, 6, 3, 2, 1},
                              {569, 48, 355, 20, false, 5, 1, 2, 3},
                              {601, 48, 862, 20, true, 6, 5, 2, 1},
                              {601, 48, 355, 20, false, 6, 5, 2, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = kTabletLayoutRoles[i];
        const auto& e = expects[i];
        SCOPED_TRACE(r.name);
        ClassroomSide* side = nullptr;
        auto& screen = openTablet(r, &side, false);
        const ui::Rect bounds = screen.view()->bounds();
        ASSERT_EQ(bounds.size.width, 1024);

        EXPECT_EQ(screen.leftContainer()->frame(), ui::Rect(0, 0, 90, bounds.size.height));
        EXPECT_EQ(screen.topView()->frame(), ui::Rect(90, 0, 934, 20));
        EXPECT_EQ(screen.sidebar()->view()->frame(), ui::Rect(0, 20, 90, e.sideBar));
        EXPECT_EQ(screen.powerButton()->superview(), screen.leftContainer());
        EXPECT_EQ(screen.powerButton()->frame(), ui::Rect(0, 20 + e.sideBar + 40, 90, e.buttonHeight));
        EXPECT_EQ(screen.timeLabel()->text(), "00:00");
        EXPECT_EQ(screen.timeLabel()->frame().origin.y, 20 + e.sideBar + 40 + e.buttonHeight + 10);

        const ui::Rect region = screen.rightContainer()->frame();
        EXPECT_EQ(region, ui::Rect(90, e.regionTop, 1024 - 90 - 28, bounds.size.height - e.regionTop));
        const ui::Rect frame = screen.mainView()->frame();
        EXPECT_EQ(frame.size.width, region.size.width);
        EXPECT_DOUBLE_EQ(frame.size.height, region.size.width * 3 / 4);
        EXPECT_DOUBLE_EQ(frame.origin.y + frame.size.height, region.size.height - 60);
        const ui::Rect tool = screen.toolView()->frame();
        EXPECT_EQ(tool.size, ui::Size(e.toolWidth, 50));
        EXPECT_DOUBLE_EQ(tool.origin.y + 50, region.size.height);
        EXPECT_DOUBLE_EQ(tool.origin.x + tool.size.width / 2, region.size.width / 2);

        // One board, in the frame, 4:3, with its strip on the frame's bottom edge.
        auto board = screen.courseWareView();
        EXPECT_EQ(board->superview(), screen.mainView());
        EXPECT_EQ(board->frame(), screen.mainView()->bounds());
        EXPECT_EQ(board->canEdit(), e.edits);
        EXPECT_TRUE(board->canSendData());
        EXPECT_TRUE(board->isMultiCourse());
        ASSERT_TRUE(screen.courseWareMiniView());
        EXPECT_EQ(screen.courseWareMiniView()->frame(),
                  ui::Rect(0, frame.size.height - 160, frame.size.width, 160));
        for (const auto& sub : screen.view()->subviews())
            EXPECT_FALSE(std::dynamic_pointer_cast<kvr::CourseWareView>(sub)) << "a second board on the root";

        // Back to front.
        const auto& root = *screen.view();
        const long order[] = {tabletLayoutIndexIn(root, screen.topView()),
                              tabletLayoutIndexIn(root, screen.rightContainer()),
                              tabletLayoutIndexIn(root, screen.leftContainer()),
                              tabletLayoutIndexIn(root, screen.otherContainer()),
                              tabletLayoutIndexIn(root, screen.videoSessionView()),
                              tabletLayoutIndexIn(root, screen.collapseBtn()),
                              tabletLayoutIndexIn(root, screen.commonAlertView())};
        for (std::size_t k = 0; k < std::size(order); ++k) {
            EXPECT_GE(order[k], 0) << k;
            if (k > 0) {
                EXPECT_LT(order[k - 1], order[k]) << k;
            }
        }
        EXPECT_LT(tabletLayoutIndexIn(*screen.rightContainer(), screen.toolView()),
                  tabletLayoutIndexIn(*screen.rightContainer(), screen.mainView()));
        EXPECT_TRUE(screen.videoSessionView()->isHidden());
        EXPECT_TRUE(screen.collapseBtn()->isHidden());
        EXPECT_EQ(screen.otherContainer()->frame().size.width, 0);

        // The rows and where each member's row is.
        EXPECT_EQ(screen.sidebar()->items().size(), e.rows);
        EXPECT_EQ(screen.searchIndexWithSpecialRoleType(1), e.teacherRow);
        EXPECT_EQ(screen.searchIndexWithSpecialRoleType(3), e.assistantRow);
        EXPECT_EQ(screen.searchIndexWithSpecialRoleType(4), e.otherRow);
        EXPECT_EQ(tabletLayoutCaption(screen, 0), "退出");
        side->screen->close();
        pf::testing::runFor(0.2);
    }
}

TEST_F(TabletLayout, AStudentsOwnRowSwitchesTheMicrophoneAndTheTeacherSeesIt) {
    auto& teacher = openTablet(kTabletLayoutRoles[0]);
    ClassroomSide* studentSide = nullptr;
    auto& student = openTablet(kTabletLayoutRoles[1], &studentSide);
    // Both rows filled with the other's name; the own row keeps no caption.
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.accountArray().size() == 2 && student.accountArray().size() == 2; }));
    EXPECT_NE(tabletLayoutCaption(teacher, 1), "学生未加入");
    EXPECT_NE(tabletLayoutCaption(student, 1), "老师未加入");
    EXPECT_EQ(tabletLayoutCaption(student, 3), "");

    // Rows of other people do nothing.
    tapRow(student, 1);
    tapRow(student, 2);
    EXPECT_EQ(tabletLayoutTip(student), "");

    tapRow(student, 3);
    EXPECT_EQ(tabletLayoutTip(student), "关闭麦克风");
    ASSERT_TRUE(pf::testing::runUntil([&] { return !teacher.sidebar()->getIsSpeakerAtIndex(1); }));
    tapRow(student, 3);
    EXPECT_EQ(tabletLayoutTip(student), "开启麦克风");
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.sidebar()->getIsSpeakerAtIndex(1); }));

    // The teacher tapping the student's row: nothing. First the teacher's own tip of the
    // entry, raised as the button continues the running class, has had its 2.5 s.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return teacher.playbackManager() && teacher.playbackManager()->isStart() && tabletLayoutTip(teacher).empty();
    }));
    tapRow(teacher, 1);
    EXPECT_EQ(tabletLayoutTip(teacher), "");

    // A lost signalling connection empties every row but keeps the list for the return.
    teacher.msgLogoutReasonByReconnectFailed();
    EXPECT_EQ(tabletLayoutCaption(teacher, 1), "学生未加入");
    EXPECT_EQ(teacher.accountArray().size(), 2u);
    teacher.alertView()->dismiss();

    // The student leaves: the row empties and the list forgets the member.
    studentSide->screen->close();
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.accountArray().size() == 1; }));
    EXPECT_EQ(tabletLayoutCaption(teacher, 1), "学生未加入");
}

TEST_F(TabletLayout, TheTeachersCameraWithAccessRefusedPromptsAndTriesAgainOnTheThirdTap) {
    auto& teacher = openTablet(kTabletLayoutRoles[0]);
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Denied);
    auto item = teacher.sidebar()->items()[4];
    tapRow(teacher, 4);
    EXPECT_FALSE(teacher.isLocalVideoEnble());
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(teacher.videoSessionView()->isHidden());
    auto prompts = kvr::SystemAlertView::visibleAlertViews();
    ASSERT_EQ(prompts.size(), 1u);
    prompts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    // The next tap only clears the flag, with no prompt.
    tapRow(teacher, 4);
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(teacher.isLocalVideoEnble());
    EXPECT_TRUE(kvr::SystemAlertView::visibleAlertViews().empty());

    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
    tapRow(teacher, 4);
    EXPECT_TRUE(teacher.isLocalVideoEnble());
    EXPECT_FALSE(teacher.videoSessionView()->isHidden());
    EXPECT_TRUE(teacher.videoSessionView()->isCurrentLocalCamera());
    // Off again without the other side's video: the whole window hides.
    tapRow(teacher, 4);
    EXPECT_FALSE(teacher.isLocalVideoEnble());
    EXPECT_TRUE(teacher.videoSessionView()->isHidden());
    EXPECT_FALSE(teacher.videoSessionView()->isCurrentLocalCamera());
}

TEST_F(TabletLayout, AnAssistantsVisibilityIsAskedFirstAndChangesOnceSent) {
    auto& assistant = openTablet(kTabletLayoutRoles[2]);
    assistant.setAssistantOnline(true);

    tapRow(assistant, 3);
    auto alert = assistant.alertView();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(tabletLayoutShowsText(*alert, "确认切换到隐身状态?"));
    // "取消" changes nothing.
    for (auto& it : alert->kvrAlertButtonItems())
        if (it && it->label() == "取消" && it->action()) it->action()();
    EXPECT_TRUE(assistant.assistantOnline());

    tapRow(assistant, 3);
    kvr::KVRAlertButtonItemPtr confirm;
    for (auto& it : assistant.alertView()->kvrAlertButtonItems())
        if (it && it->label() == "确定") confirm = it;
    ASSERT_TRUE(confirm && confirm->action());
    confirm->action()();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !assistant.assistantOnline(); }));
    EXPECT_FALSE(assistant.sidebar()->getIsSpeakerAtIndex(2));

    // Invisible: the own row's microphone does nothing.
    tapRow(assistant, 2);
    EXPECT_EQ(tabletLayoutTip(assistant), "");
}

TEST_F(TabletLayout, AParentsRowsDoNothing) {
    auto& parent = openTablet(kTabletLayoutRoles[3]);
    for (long row : {1L, 2L, 3L, 5L}) tapRow(parent, row);
    EXPECT_EQ(tabletLayoutTip(parent), "");
    EXPECT_FALSE(parent.alertView() && parent.alertView()->isVisible());
}

TEST_F(TabletLayout, TheDrawerShowsTheLastViewAndTheTabClosesIt) {
    // Entered, so the entry's overlay no longer lies over the collapse button.
    auto& screen = openTablet(kTabletLayoutRoles[1]);
    auto first = ui::View::create();
    auto second = ui::View::create();
    screen.showOthersWithView(first);
    screen.showOthersWithView(second);
    pf::testing::runFor(0.4);
    screen.view()->layoutIfNeeded();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), screen.otherContainer());
    EXPECT_EQ(screen.otherContainer()->frame(), ui::Rect(90, 60, 216, 768 - 20 - 40 - 60));
    EXPECT_EQ(second->frame(), screen.otherContainer()->bounds());
    EXPECT_FALSE(screen.collapseBtn()->isHidden());
    const ui::Rect drawer = screen.otherContainer()->frame();
    EXPECT_EQ(screen.collapseBtn()->frame(),
              ui::Rect(90 + 216, drawer.origin.y + drawer.size.height / 2 - 8, 16, 28));
    screen.refreshCollapseBtnContraintWithExtraHeight(40);
    screen.view()->layoutIfNeeded();
    EXPECT_EQ(screen.collapseBtn()->frame().origin.y, drawer.origin.y + drawer.size.height / 2 - 20);

    pf::testing::tap(*screen.collapseBtn());
    screen.view()->layoutIfNeeded();
    EXPECT_EQ(screen.otherContainer()->frame().size.width, 0);
    EXPECT_TRUE(screen.collapseBtn()->isHidden());
    EXPECT_EQ(second->superview(), nullptr);
}

TEST_F(TabletLayout, TheGuideIsMadeOncePerScreenAndOnlyForTeachersAndStudents) {
    ClassroomSide* side = nullptr;
    auto& teacher = openTablet(kTabletLayoutRoles[0], &side, false);
    teacher.showLeader();
    auto guide = teacher.leaderView();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->key().rfind("LeaderKey_kTeacherCourseLeader_", 0), 0u);
    // Shown once: the device remembers the key for this version.
    EXPECT_TRUE(guide->hasVisitedLeader());
    teacher.showLeader();
    EXPECT_EQ(teacher.leaderView(), guide);
    side->screen->close();
    pf::testing::runFor(0.2);

    for (const auto& r : {kTabletLayoutRoles[2], kTabletLayoutRoles[3]}) {
        SCOPED_TRACE(r.name);
        auto& other = openTablet(r, &side, false);
        other.showLeader();
        EXPECT_FALSE(other.leaderView());
        side->screen->close();
        pf::testing::runFor(0.2);
    }
}

TEST_F(TabletLayout, GalleryOfEachRoleBeforeClass) {
    for (const auto& r : kTabletLayoutRoles) {
        SCOPED_TRACE(r.name);
        ClassroomSide* side = nullptr;
        auto& screen = openTablet(r, &side);
        // The picture is the classroom at rest: the board's launch cover has faded out (2 s
        // after the board is ready, over 0.75 s) and the tips line is down, the teacher's
        // "已继续上课并录制" (raised as the button continues the running class) after its 2.5 s.
        if (r.role == 1)
            EXPECT_TRUE(pf::testing::runUntil(
                [&] { return screen.playbackManager() && screen.playbackManager()->isStart(); }));
        EXPECT_TRUE(pf::testing::runUntil([&] {
            auto cover = screen.courseWareView()->launchView();
            return (!cover || !cover->superview()) && !(screen.tipsLine() && screen.tipsLine()->isShowing());
        }));
        side->window->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/tablet-classroom-" + r.name + ".png";
        EXPECT_TRUE(ui::render(side->window, path, 1)) << path;
        auto picture = ui::renderToImage(*side->window, 1, true);
        ASSERT_TRUE(picture);
        // The column and the top strip are the screen's light grey.
        const auto column = picture->rgbaAtPixel(45, 740);
        EXPECT_NEAR(column[0], 241, 3);
        const auto strip = picture->rgbaAtPixel(500, 5);
        EXPECT_NEAR(strip[0], 241, 3);
        EXPECT_FALSE(screen.powerButton()->isHidden());
        side->screen->close();
        side->session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !side->session->isOnline(); });
    }
}

}  // namespace
}  // namespace classroomtest

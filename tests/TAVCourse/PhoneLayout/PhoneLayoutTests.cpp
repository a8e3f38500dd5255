// The phone classroom's layout: the landscape lesson and the portrait hand-back, the tool
// view that a tap on the board toggles and that fades 3 s after it shows, the side tools,
// the close confirmation and the camera guide.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "TAVCourse/PhoneLayout/PhoneLayoutFixture.h"
#include "TAVCourse/Chat/AnnouncementView_iPhone.h"
#include "TAVCourse/Classroom/CoursePowerButton.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SidebarItem.h"

namespace phonelayouttest {
namespace {

using classroomtest::ClassroomSide;
using Phone = kvr::CourseViewController_iPhone;

class PhoneLayout : public PhoneLayoutTest {};

// Both layouts on the common phone, and the landscape one on the larger phone.
TEST_F(PhoneLayout, LandscapeHoldsTheBoardAtFullHeightAndPortraitAtFullWidth) {
    auto& side = enterPhone();
    auto& screen = phone(side);
    auto board = screen.courseWareView();
    EXPECT_TRUE(ui::isLandscape(ui::Application::shared().statusBarOrientation()));
    EXPECT_EQ(kvr::SupportedInterfaceOrientations::sharedInstance().orientationMask(),
              ui::InterfaceOrientationMaskLandscape);
    EXPECT_EQ(screen.view()->bounds(), ui::Rect(0, 0, 667, 375));
    EXPECT_EQ(board->frame(), ui::Rect(83.5, 0, 500, 375));
    // The strip lies on the board's bottom edge, shut until an announcement comes.
    auto strip = screen.announcementView_iPhone();
    EXPECT_EQ(strip->frame(), ui::Rect(83.5, 375, 500, 0));
    strip->setContentWithAnimate("明天的课改到下午三点", false);
    side.window->layoutIfNeeded();
    EXPECT_GT(strip->totalHeight(), 0);
    EXPECT_EQ(strip->frame(), ui::Rect(83.5, 375 - strip->totalHeight(), 500, strip->totalHeight()));
    strip->close();
    EXPECT_FALSE(screen.backgroundView()->isHidden());
    EXPECT_EQ(screen.backgroundView()->frame(), ui::Rect(0, 0, 667, 375));
    EXPECT_EQ(screen.buttonClose()->frame(), ui::Rect(10, 10, 50, 50));
    EXPECT_EQ(column(side)->frame(), ui::Rect(667 - 44, (375 - 220) / 2.0, 44, 220));
    EXPECT_FALSE(column(side)->isHidden());
    EXPECT_TRUE(side.nav->isNavigationBarHidden());
    // The board's own flag is the opposite of the screen's.
    EXPECT_FALSE(board->isFullScreen());
    EXPECT_TRUE(screen.announcementView_iPhone()->isFullScreen());

    // Handing the device back: portrait, the board across the width, the strip shut.
    screen.setFullOrNormal(false);
    settle(side);
    EXPECT_FALSE(screen.isFullScreen());
    EXPECT_FALSE(ui::isLandscape(ui::Application::shared().statusBarOrientation()));
    const ui::Rect root = screen.view()->bounds();
    EXPECT_EQ(root.size.width, 375);
    EXPECT_EQ(board->frame(), ui::Rect(0, 0, 375, 281.25));
    EXPECT_EQ(screen.announcementView_iPhone()->frame().size.height, 0);
    EXPECT_EQ(screen.announcementView_iPhone()->frame().origin.y, 281.25);
    EXPECT_TRUE(screen.backgroundView()->isHidden());
    EXPECT_TRUE(board->isFullScreen());
    EXPECT_FALSE(screen.announcementView_iPhone()->isFullScreen());

    // And landscape again, with the same frames as before.
    screen.setFullOrNormal(true);
    settle(side);
    EXPECT_TRUE(screen.isFullScreen());
    EXPECT_EQ(board->frame(), ui::Rect(83.5, 0, 500, 375));
    EXPECT_FALSE(screen.backgroundView()->isHidden());
}

// The floating video window lies over the board and its strip but under the controls on
// the screen's edges, so it never covers the close button, the class-state button or the
// chat.
TEST_F(PhoneLayout, TheVideoWindowLiesUnderTheEdgeControls) {
    auto& side = enterPhone();
    auto& screen = phone(side);
    const auto& views = screen.view()->subviews();
    auto at = [&](const std::shared_ptr<ui::View>& v) {
        auto found = std::find(views.begin(), views.end(), v);
        EXPECT_NE(found, views.end());
        return found - views.begin();
    };
    const auto video = at(screen.videoSessionView());
    EXPECT_GT(video, at(screen.announcementView_iPhone()));
    EXPECT_GT(video, at(screen.courseWareView()));
    const std::vector<std::shared_ptr<ui::View>> controls{column(side),          screen.buttonClose(),
                                                          screen.powerButton(),  screen.countdownView(),
                                                          screen.chatView(),     screen.inputToolView()};
    for (const auto& above : controls)
        EXPECT_LT(video, at(above));
    EXPECT_LT(at(column(side)), at(screen.buttonClose()));
    EXPECT_LT(at(screen.buttonClose()), at(screen.powerButton()));
}

TEST_F(PhoneLayout, ALargerPhoneGetsALargerBoardCentredBetweenTheBackdrop) {
    auto& side = enterPhone(0, ui::Size{414, 736});
    auto& screen = phone(side);
    EXPECT_EQ(screen.view()->bounds(), ui::Rect(0, 0, 736, 414));
    EXPECT_EQ(screen.courseWareView()->frame(), ui::Rect(92, 0, 552, 414));
    EXPECT_EQ(column(side)->frame(), ui::Rect(736 - 44, (414 - 220) / 2.0, 44, 220));
}

// Reaches the screen's badge slot, which the class-state side fills.
struct PhoneLayoutBadgeSlot : Phone {
    static void give(Phone& screen, std::shared_ptr<kvr::CountdownView> badge) {
        screen.*(&PhoneLayoutBadgeSlot::countdownView_) = std::move(badge);
    }
};

TEST_F(PhoneLayout, TheCountdownBadgeFillsTheBackdropLeftOfTheBoardNearTheBottom) {
    auto& side = enterPhone(0, {}, "CR1005");
    auto& screen = phone(side);
    auto badge = kvr::CountdownView::create();
    screen.view()->addSubview(badge);
    PhoneLayoutBadgeSlot::give(screen, badge);
    screen.view()->setNeedsLayout();
    side.window->layoutIfNeeded();
    side.window->layoutIfNeeded();
    EXPECT_EQ(badge->frame(), ui::Rect(0, 375 - 20 - 30, 83.5, 30));
    EXPECT_EQ(screen.view()->backgroundColor(), ui::Color::whiteColor());
    // In portrait the board takes the whole width and leaves the badge none.
    screen.setFullOrNormal(false);
    settle(side);
    EXPECT_EQ(badge->frame().size.width, 0);
}

TEST_F(PhoneLayout, ATapHidesTheToolsAtOnceAndTheNextShowsThemForThreeSeconds) {
    auto& side = enterPhone();
    auto& screen = phone(side);
    auto close = screen.buttonClose();
    auto tools = column(side);
    auto hidden = [&] { return close->isHidden() && tools->isHidden() && screen.isTopViewHide(); };
    auto shown = [&] { return !close->isHidden() && !tools->isHidden() && !screen.isTopViewHide(); };
    // Nothing hides the tools until the first tap. A hide asked for by the entry would
    // have ended by now: its wait is 3 s and the fade 0.25 s.
    pf::testing::runFor(3.5);
    EXPECT_TRUE(shown());

    tapBoard(side);
    EXPECT_TRUE(hidden());
    // Nor does anything bring them back: the one timer there is ends within 3.25 s.
    pf::testing::runFor(3.5);
    EXPECT_TRUE(hidden());

    tapBoard(side);
    EXPECT_TRUE(shown());
    pf::testing::runFor(2.9);
    EXPECT_TRUE(shown());
    // The request fires at 3 s; the column then fades over 0.25 s.
    pf::testing::runFor(0.2);
    EXPECT_FALSE(close->isHidden());
    EXPECT_LT(tools->alpha(), 1);
    // Hidden once the fade has ended (a loaded machine ends it late).
    EXPECT_TRUE(pf::testing::runUntil(hidden, 3));
    EXPECT_EQ(tools->alpha(), 1);

    // A tap within the 3 s hides at once, and no fade follows.
    tapBoard(side);
    pf::testing::runFor(1);
    tapBoard(side);
    EXPECT_TRUE(hidden());
    pf::testing::runFor(0.5);
    tapBoard(side);
    pf::testing::runFor(2.9);
    EXPECT_TRUE(shown());
    EXPECT_EQ(tools->alpha(), 1);

    // resetToolView shows the tools again and starts a new 3 s wait.
    EXPECT_TRUE(pf::testing::runUntil(hidden, 3));
    screen.resetToolView();
    pf::testing::runFor(2.9);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(pf::testing::runUntil(hidden, 3));
}

TEST_F(PhoneLayout, OnlyAnEventThatEndsWithOneTouchTogglesTheTools) {
    auto& side = enterPhone();
    auto& screen = phone(side);
    auto backdrop = screen.backgroundView();
    struct Case {
        int fingers;
        bool toggles;
    };
    for (const Case c : {Case{2, false}, Case{1, true}, Case{3, false}}) {
        SCOPED_TRACE(c.fingers);
        const bool before = screen.isTopViewHide();
        std::vector<pf::testing::TouchPtr> touches;
        // On the backdrop left of the board, below the close button.
        for (int i = 0; i < c.fingers; ++i) touches.push_back(pf::testing::touchDown(*backdrop, ui::Point{40, 100.0 + 60 * i}));
        pf::testing::touchesUp(touches);
        EXPECT_EQ(screen.isTopViewHide(), c.toggles ? !before : before);
    }
}

TEST_F(PhoneLayout, AParentNeverSeesTheSideTools) {
    auto& side = enterPhone(2);
    auto& screen = phone(side);
    auto tools = column(side);
    EXPECT_TRUE(tools->isHidden());
    EXPECT_FALSE(screen.buttonClose()->isHidden());
    tapBoard(side);
    EXPECT_TRUE(screen.buttonClose()->isHidden());
    tapBoard(side);
    EXPECT_FALSE(screen.buttonClose()->isHidden());
    EXPECT_TRUE(tools->isHidden());
    screen.resetToolView();
    EXPECT_TRUE(tools->isHidden());
    pf::testing::runFor(3.5);
    EXPECT_TRUE(tools->isHidden());
    EXPECT_TRUE(screen.buttonClose()->isHidden());
}

kvr::KVRFullAlertView* phoneLayoutAlertButton(Phone& screen, const std::string& text, std::shared_ptr<ui::Button>* out) {
    auto alert = screen.fullAlertView();
    if (!alert) return nullptr;
    for (std::size_t i = 0; i < alert->dataItems().size() && i < alert->buttonItems().size(); ++i)
        if (alert->dataItems()[i]->text() == text) *out = alert->buttonItems()[i];
    return alert.get();
}

TEST_F(PhoneLayout, ClosingOutsideClassLeavesAtOnceAndInClassAsksFirst) {
    struct Case {
        std::int64_t status;
        bool asks;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.status);
        auto& side = enterPhone();
        auto& screen = phone(side);
        screen.powerButton()->setStatus(c.status);
        pf::testing::tap(screen.buttonClose());
        EXPECT_EQ(screen.isClosed(), !c.asks);
        if (c.asks) {
            ASSERT_TRUE(screen.fullAlertView());
            EXPECT_TRUE(screen.fullAlertView()->isVisible());
            EXPECT_EQ(screen.fullAlertView()->text(), "确定退出教室？");
            std::shared_ptr<ui::Button> cancel, confirm;
            phoneLayoutAlertButton(screen, "取消", &cancel);
            phoneLayoutAlertButton(screen, "确定", &confirm);
            ASSERT_TRUE(cancel && confirm);
            pf::testing::tap(cancel);
            EXPECT_FALSE(screen.isClosed());
            EXPECT_FALSE(screen.fullAlertView()->isVisible());
            // Asked again; this time "确定" leaves.
            pf::testing::tap(screen.buttonClose());
            phoneLayoutAlertButton(screen, "确定", &confirm);
            ASSERT_TRUE(confirm);
            pf::testing::tap(confirm);
            EXPECT_TRUE(screen.isClosed());
        }
        EXPECT_EQ(side.nav->viewControllers().size(), 1u);
        side.session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !side.session->isOnline(); });
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }
}

TEST_F(PhoneLayout, APortraitScreenAboveGetsTheDeviceInPortraitAndLandscapeComesBack) {
    auto& side = enterPhone();
    auto& screen = phone(side);
    auto landscape = [] { return ui::isLandscape(ui::Application::shared().statusBarOrientation()); };

    // The album picker: the classroom is covered, the device stays as it is.
    side.nav->pushViewControllerAnimated(kvr::BaseViewController::create(), false);
    settle(side);
    EXPECT_TRUE(landscape());
    side.nav->popViewControllerAnimated(false);
    settle(side);
    EXPECT_TRUE(landscape());
    EXPECT_TRUE(screen.isFullScreen());

    // The camera picker or the appraisal screen: portrait while it is shown.
    screen.setNeedRotateToVertical(true);
    side.nav->pushViewControllerAnimated(kvr::BaseViewController::create(), false);
    settle(side);
    EXPECT_FALSE(landscape());
    EXPECT_FALSE(screen.isFullScreen());
    EXPECT_EQ(kvr::SupportedInterfaceOrientations::sharedInstance().orientationMask(),
              ui::InterfaceOrientationMaskPortrait);
    side.nav->popViewControllerAnimated(false);
    settle(side);
    EXPECT_TRUE(landscape());
    EXPECT_TRUE(screen.isFullScreen());
    EXPECT_FALSE(screen.needRotateToVertical());
    EXPECT_EQ(screen.courseWareView()->frame(), ui::Rect(83.5, 0, 500, 375));

    // Leaving hands portrait back for good.
    screen.close();
    settle(side);
    EXPECT_FALSE(landscape());
    EXPECT_EQ(kvr::SupportedInterfaceOrientations::sharedInstance().orientationMask(),
              ui::InterfaceOrientationMaskPortrait);
}

TEST_F(PhoneLayout, TheSideToolsDrawAndSwitchTheOwnCamera) {
    auto& side = enterPhone();
    auto& screen = phone(side);
    auto items = screen.sideToolViewController()->items();
    ASSERT_EQ(items.size(), 5u);
    auto board = screen.courseWareView();

    // Draw: the student starts blocked; the tool lifts and restores the cover. A tool's
    // tap leaves the tools where they are.
    EXPECT_FALSE(board->canEdit());
    tapTool(side, 0);
    EXPECT_TRUE(board->canEdit());
    EXPECT_FALSE(screen.isTopViewHide());
    tapTool(side, 0);
    EXPECT_FALSE(board->canEdit());

    // Own camera without permission: the prompt, no video change, the row keeps the tap's look.
    auto window = screen.videoSessionView();
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Denied);
    tapTool(side, 3);
    EXPECT_EQ(kvr::SystemAlertView::visibleAlertViews().size(), 1u);
    for (auto& alert : kvr::SystemAlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_FALSE(screen.isLocalVideoEnble());
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(items[3]->isSelected());
    tapTool(side, 3);
    EXPECT_FALSE(items[3]->isSelected());
    EXPECT_FALSE(screen.isLocalVideoEnble());

    // With permission: on shows the window, off hides it again when no remote video shows.
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
    tapTool(side, 3);
    EXPECT_TRUE(screen.isLocalVideoEnble());
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->isCurrentLocalCamera());
    tapTool(side, 3);
    EXPECT_FALSE(screen.isLocalVideoEnble());
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(items[3]->isSelected());

    // With the other side's video shown, the window and its picture stay.
    screen.sessionRecieveFirstRemoteVideoFrameByUid(static_cast<std::int64_t>(classroomtest::kClassroomTeacherUid));
    ASSERT_TRUE(screen.isRemoteVideoEnble());
    tapTool(side, 3);
    EXPECT_TRUE(screen.isLocalVideoEnble());
    tapTool(side, 3);
    EXPECT_FALSE(screen.isLocalVideoEnble());
    EXPECT_TRUE(screen.isRemoteVideoEnble());
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->isRemoteOpenCamera());
    EXPECT_FALSE(window->isCurrentLocalCamera());
    EXPECT_FALSE(items[3]->isSelected());

    // Turned on elsewhere, the camera goes off at the tap that selects the row, and the
    // row shows it off.
    screen.setIsLocalVideoEnble(true);
    tapTool(side, 3);
    EXPECT_FALSE(screen.isLocalVideoEnble());
    EXPECT_FALSE(items[3]->isSelected());
    pf::Permissions::reset();
}

// The microphone row starts on; each tap tells the lesson the new state with the role.
TEST_F(PhoneLayout, TheMicrophoneToolTellsTheLessonOffThenOn) {
    auto& teacher = open("teacher01", "CR1004", true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    auto& student = enterPhone();
    ASSERT_TRUE(pf::testing::runUntil([&] { return hasMember(*teacher.screen, "40001_4_640001"); }));
    std::vector<nlohmann::json> heard;
    teacher.session->setMessageReceiver([&heard](const std::string& text, const std::string& account) {
        if (account != "40001_4_640001") return;
        auto message = nlohmann::json::parse(text, nullptr, false);
        if (message.is_object() && message.value("ActionTypeKey", "") == "send_microphone_status")
            heard.push_back(message);
    });
    auto items = phone(student).sideToolViewController()->items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[2]->isSelected());
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        heard.clear();
        tapTool(student, 2);
        EXPECT_EQ(items[2]->isSelected(), on == 1);
        ASSERT_TRUE(pf::testing::runUntil([&] { return !heard.empty(); }));
        auto data = heard.front()["data"];
        if (data.is_string()) data = nlohmann::json::parse(data.get<std::string>(), nullptr, false);
        EXPECT_EQ(data.value("status", -1), on) << heard.front().dump();
        EXPECT_EQ(data.value("roleType", -1), 4) << heard.front().dump();
    }
}

TEST(PhoneLayoutGuide, TheGuidesTopsFollowTheScreensSizeClass) {
    struct Case {
        ui::Size bounds;
        double scale, nativeScale;
        bool pad;
        double desc, icon;
    };
    const Case cases[] = {
        {{414, 736}, 3, 2.61, false, 246, 232},  // large phone
        {{375, 667}, 3, 2.61, false, 246, 232},  // large phone, zoomed
        {{667, 375}, 2, 2, false, 227, 212},     // medium phone, either way round
        {{320, 568}, 2, 2.34, false, 227, 212},  // medium phone, zoomed
        {{320, 568}, 2, 2, false, 200, 185},     // small phone
        {{1024, 768}, 2, 2, true, 200, 185},     // tablet
        {{736, 414}, 3, 3, true, 200, 185},      // tablet rows only
    };
    for (const Case& c : cases) {
        const auto tops = Phone::leaderTopsForScreen(c.bounds, c.scale, c.nativeScale, c.pad);
        EXPECT_EQ(tops.desc, c.desc) << c.bounds.width << "x" << c.bounds.height;
        EXPECT_EQ(tops.icon, c.icon) << c.bounds.width << "x" << c.bounds.height;
    }
}

TEST_F(PhoneLayout, TheCameraGuideShowsOnceAndItsCloseFadesTheTools) {
    auto& student = enterPhone();
    makeAppWindow(student);
    auto& screen = phone(student);
    screen.showLeader();
    auto guide = screen.leaderView();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(guide->superview());
    EXPECT_TRUE(guide->hasVisitedLeader());
    student.window->layoutIfNeeded();
    const auto pictures = guide->itemButtons();
    ASSERT_EQ(pictures.size(), 2u);
    // Over the own-camera row of the side column, the description to its left.
    EXPECT_EQ(pictures[0]->frame(), ui::Rect(667 - 55 - 308, 227, 308, 24));
    EXPECT_EQ(pictures[1]->frame(), ui::Rect(667 - 43, 212, 39, 39));
    screen.showLeader();
    EXPECT_EQ(screen.leaderView(), guide);

    guide->close();
    EXPECT_FALSE(guide->superview());
    pf::testing::runFor(2.9);
    EXPECT_FALSE(screen.isTopViewHide());
    EXPECT_TRUE(pf::testing::runUntil([&] { return screen.isTopViewHide(); }, 3));
    screen.close();
    student.session->logoutSuccessFailed(nullptr, nullptr);
    pf::testing::runUntil([&] { return !student.session->isOnline(); });
    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);

    // The next lesson: the guide was seen, so it stays away and the tools fade on their own.
    auto& again = enterPhone();
    makeAppWindow(again);
    phone(again).showLeader();
    ASSERT_TRUE(phone(again).leaderView());
    EXPECT_FALSE(phone(again).leaderView()->superview());
    EXPECT_TRUE(pf::testing::runUntil([&] { return phone(again).isTopViewHide(); }, 6));
    phone(again).close();
    again.session->logoutSuccessFailed(nullptr, nullptr);
    pf::testing::runUntil([&] { return !again.session->isOnline(); });
    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);

    // A parent is never guided.
    auto& parent = enterPhone(2);
    phone(parent).showLeader();
    EXPECT_FALSE(phone(parent).leaderView());
}

}  // namespace
}  // namespace phonelayouttest

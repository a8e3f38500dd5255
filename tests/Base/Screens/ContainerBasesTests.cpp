/*
 * Drives the navigation, split and tab containers through real pushes, pops and rotations and
 * reads back the state they leave behind. The navigation container picks its swipe-back and bar
 * behaviour from the screen on top, which the small named screens below stand for. Transitions
 * take time, so each check of a settled state follows a runFor. The rotation test connects the
 * shared orientation mask to the application through a delegate and moves both the mask and the
 * device.
 */
#include <gtest/gtest.h>

#include "Base/BaseScreenTestSupport.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Screens/BaseTabBarViewController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/UI/TabBar.h"

namespace {

using kvr::BaseNavigationController;
using kvr::BaseViewController;

// Each generated screen differs from the others in its class name alone, so a difference in
// container behaviour between them can only come from that name.
#define NAMED_SCREEN(Name)                                                                  \
    class Name : public BaseViewController {                                                \
    public:                                                                                 \
        static std::shared_ptr<Name> create() { return ui::make<Name>(); }                  \
        KVR_CLASS_NAME(Name)                                                                \
    };
// A sign-in screen that leaves the bar to the navigation rule (the base screen's own
// will-appear shows the bar again).
class LoginViewControllerFor_iPhone : public ui::ViewController, public kvr::NamedClass {
public:
    static std::shared_ptr<LoginViewControllerFor_iPhone> create() { return ui::make<LoginViewControllerFor_iPhone>(); }
    KVR_CLASS_NAME(LoginViewControllerFor_iPhone)
};
NAMED_SCREEN(CourseViewController_iPhone)
NAMED_SCREEN(PlainScreen)
// A subclass of the lesson screen under another name.
class LessonReplayScreen : public CourseViewController_iPhone {
public:
    static std::shared_ptr<LessonReplayScreen> create() { return ui::make<LessonReplayScreen>(); }
    KVR_CLASS_NAME(LessonReplayScreen)
};

class BaseContainersTest : public basetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        root = PlainScreen::create();
        // The container is built here but not shown; a test calls show(nav) itself, which lets the
        // rotation test install its delegate first.
        nav = BaseNavigationController::initWithRootViewController(root);
    }
    bool swipeBack() { return nav->interactivePopGestureRecognizer()->isEnabled(); }
    std::shared_ptr<PlainScreen> root;
    std::shared_ptr<BaseNavigationController> nav;
};

TEST_F(BaseContainersTest, SwipeBackIsOffDuringPushesAndOnTheLessonScreenOnly) {
    show(nav);
    // The container is its own delegate. The cast moves the pointer to the delegate base, so both
    // sides compare the same subobject address.
    EXPECT_EQ(nav->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(nav.get()));
    struct Case {
        std::shared_ptr<BaseViewController> screen;
        bool animated;
        bool enabledAfter;
        bool hidesBottomBar;
    };
    // The second row reads: an animated push of the lesson screen, swipe back still off once it
    // has settled, bottom bar hidden. The last row shows that a push without animation leaves
    // hidesBottomBarWhenPushed false.
    const std::vector<Case> cases = {
        {PlainScreen::create(), true, true, true},
        {CourseViewController_iPhone::create(), true, false, true},
        {LessonReplayScreen::create(), true, true, true},  // exact name only
        {PlainScreen::create(), false, true, false},
    };
    for (const auto& c : cases) {
        nav->pushViewControllerAnimated(c.screen, c.animated);
        // Only an animated push has an in-between state to look at, so the unanimated row is
        // judged by its settled state alone.
        if (c.animated) {
            EXPECT_FALSE(swipeBack()) << c.screen->className();
        }
        pf::testing::runFor(1);
        EXPECT_EQ(swipeBack(), c.enabledAfter) << c.screen->className();
        EXPECT_EQ(c.screen->hidesBottomBarWhenPushed(), c.hidesBottomBar) << c.screen->className();
        // Each row starts again from the root. This matters after the lesson screen, which leaves
        // swipe back off.
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(1);
    }
    // Back from the lesson screen by pop turns it on again.
    nav->pushViewControllerAnimated(CourseViewController_iPhone::create(), true);
    pf::testing::runFor(1);
    EXPECT_FALSE(swipeBack());
    nav->popViewControllerAnimated(true);
    pf::testing::runFor(1);
    EXPECT_TRUE(swipeBack());
}

TEST_F(BaseContainersTest, SignInScreensHideTheBar) {
    auto login = LoginViewControllerFor_iPhone::create();
    auto loginNav = BaseNavigationController::initWithRootViewController(login);
    show(loginNav);
    // The stack now holds two sign-in screens, so the hidden bar is checked after a push and not
    // just for a root screen. The plain screen pushed next must bring the bar back.
    loginNav->pushViewControllerAnimated(LoginViewControllerFor_iPhone::create(), true);
    pf::testing::runFor(1);
    EXPECT_TRUE(loginNav->isNavigationBarHidden());
    loginNav->pushViewControllerAnimated(PlainScreen::create(), true);
    pf::testing::runFor(1);
    EXPECT_FALSE(loginNav->isNavigationBarHidden());
    EXPECT_EQ(loginNav->preferredStatusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST_F(BaseContainersTest, SplitShowsBothColumnsAndTabsUseLightStatusBar) {
    auto split = kvr::BaseSplitViewController::create();
    EXPECT_EQ(split->maximumPrimaryColumnWidth(), 360);
    EXPECT_EQ(split->preferredDisplayMode(), ui::SplitViewControllerDisplayMode::AllVisible);
    auto tabs = kvr::BaseTabBarViewController::create();
    EXPECT_EQ(tabs->preferredStatusBarStyle(), ui::StatusBarStyle::LightContent);
    // The registry takes platform class names as strings and also answers for ancestors: the split
    // container counts as a UIViewController.
    EXPECT_TRUE(kvr::ScreenClassRegistry::isKindOfClass(*tabs, "UITabBarController"));
    EXPECT_TRUE(kvr::ScreenClassRegistry::isKindOfClass(*split, "UIViewController"));
}

// The application reports the shared mask for every window.
class MaskDelegate : public basetest::WindowDelegate {
public:
    unsigned long supportedInterfaceOrientationsForWindow(const std::shared_ptr<ui::Window>&) const override {
        // The mask is read at each query, so a new value takes effect the next time the system
        // asks and nothing has to be passed to the delegate.
        return kvr::SupportedInterfaceOrientations::sharedInstance().orientationMask();
    }
};

TEST_F(BaseContainersTest, SharedMaskDecidesWhetherTheInterfaceTurns) {
    auto maskDelegate = std::make_shared<MaskDelegate>();
    maskDelegate->window_ = window;
    ui::Application::shared().setDelegate(maskDelegate);
    show(nav);
    auto& mask = kvr::SupportedInterfaceOrientations::sharedInstance();
    ASSERT_EQ(mask.orientationMask(), 2u);
    // The device is now in landscape while mask 2 holds the interface in portrait. The next step
    // relies on this mismatch.
    EXPECT_FALSE(pf::testing::rotateDevice(ui::DeviceOrientation::LandscapeLeft));
    // A full-screen player switches to landscape and, left without its reset, keeps it.
    mask.setOrientationMask(24);
    ui::ViewController::attemptRotationToDeviceOrientation();
    pf::testing::runFor(1);
    // The device has not moved since the refused turn; the new mask and the retry alone turn the
    // interface. Device LandscapeLeft pairs with interface LandscapeRight, because the two are
    // named from opposite sides.
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), ui::InterfaceOrientation::LandscapeRight);
    EXPECT_FALSE(pf::testing::rotateDevice(ui::DeviceOrientation::Portrait));
    // The device already stands in portrait from the refused turn above, so the retry brings the
    // interface back once the mask allows it. This also restores the value that other tests assert
    // at their start.
    mask.setOrientationMask(2);
    ui::ViewController::attemptRotationToDeviceOrientation();
    pf::testing::runFor(1);
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), ui::InterfaceOrientation::Portrait);
}

}  // namespace

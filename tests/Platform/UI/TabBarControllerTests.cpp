/*
 * Checks tab selection, the delegate's veto, the hidden bottom bar, replacement of the tab list
 * and the final drawing. The fixture builds three tabs, the first a navigation controller around
 * its own root, and discards the log of that set-up. Later calls to take() therefore show only the
 * lifecycle calls a test itself caused. Selection is driven both by simulated taps and by setters,
 * because only taps consult the delegate.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Control.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "BitmapTestSupport.h"
#include "ViewControllerTestSupport.h"

namespace {

using namespace vctest;
using ui::TabBarController;

using bitmaptest::solid;

struct Gate : ui::TabBarControllerDelegate {
    // A tab position is never negative, so -1 refuses nothing.
    long blocked = -1;
    std::vector<long> did;
    bool tabBarControllerShouldSelectViewController(TabBarController& tbc,
                                                    const std::shared_ptr<ui::ViewController>& vc) override {
        auto& list = tbc.viewControllers();
        // Turns the controller into its tab position and allows the selection unless that is the
        // blocked one. With blocked = 2, the third tab is refused.
        return std::find(list.begin(), list.end(), vc) - list.begin() != blocked;
    }
    void tabBarControllerDidSelectViewController(TabBarController& tbc,
                                                 const std::shared_ptr<ui::ViewController>&) override {
        // Reads the index from the controller and not from the argument, so the log also shows
        // that the selection had already changed when the delegate was told.
        did.push_back(tbc.selectedIndex());
    }
};

class TabBarTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Not one of the tabs: it is kept aside for tests that push it or swap it in.
        a = vc("A");
        b = vc("B");
        c = vc("C");
        navRoot = vc("R");
        nav = ui::NavigationController::initWithRootViewController(navRoot);
        tbc = TabBarController::create();
        tbc->setViewControllers({nav, b, c});
        window->setRootViewController(tbc);
        take();
    }
    std::shared_ptr<LogVC> a, b, c, navRoot;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<TabBarController> tbc;
};

TEST_F(TabBarTest, TapsAskTheDelegateProgrammaticSelectionDoesNot) {
    auto gate = std::make_shared<Gate>();
    gate->blocked = 2;
    tbc->setDelegate(gate);
    EXPECT_EQ(tbc->selectedIndex(), 0);
    ASSERT_TRUE(pf::testing::tapTab(1));
    EXPECT_EQ(tbc->selectedViewController(), b);
    // The navigation controller passes its appearance calls on to its root, so R is what
    // disappears. B is loaded and laid out before R is reported gone.
    EXPECT_EQ(take(), "R.willDisappear B.load B.willAppear B.willLayout B.didLayout R.didDisappear B.didAppear");
    EXPECT_EQ(tbc->tabBar()->selectedItem(), b->tabBarItem());
    pf::testing::tapTab(2);  // refused
    EXPECT_EQ(tbc->selectedIndex(), 1);
    EXPECT_EQ(gate->did, std::vector<long>{1});

    // Goes through although the gate blocks 2, and adds no entry to the delegate's log.
    tbc->setSelectedIndex(2);
    EXPECT_EQ(tbc->selectedViewController(), c);
    EXPECT_EQ(gate->did.size(), 1u);
    // An index past the end, or a controller that is not a tab, leaves the selection as it was.
    tbc->setSelectedIndex(7);
    EXPECT_EQ(tbc->selectedIndex(), 2);
    tbc->setSelectedViewController(vc("X"));
    EXPECT_EQ(tbc->selectedIndex(), 2);
}

TEST_F(TabBarTest, TappingTheShownNavigationTabGoesBackToItsRoot) {
    nav->pushViewControllerAnimated(a, false);
    pf::testing::tapTab(0);
    // Gives an animated pop time to finish on the test clock.
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), navRoot);
}

TEST_F(TabBarTest, PushedControllerCanHideTheBottomBar) {
    // Asking for the view loads it, so the frames below can be read.
    auto view = tbc->view();
    EXPECT_EQ(nav->view()->frame().size.height, 667 - ui::kTabBarHeight);
    a->setHidesBottomBarWhenPushed(true);
    nav->pushViewControllerAnimated(a, false);
    EXPECT_TRUE(tbc->tabBar()->isHidden());
    // With the bar hidden the content takes the full 667 points, and popping gives the bar's
    // height back.
    EXPECT_EQ(nav->view()->frame().size.height, 667);
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(tbc->tabBar()->isHidden());
    EXPECT_EQ(nav->view()->frame().size.height, 667 - ui::kTabBarHeight);
}

TEST_F(TabBarTest, ReplacingTheControllersKeepsTheSelectedOneWhenItStays) {
    tbc->setSelectedIndex(1);
    take();
    // B is in the old and the new list and stays selected, so it receives no lifecycle calls at
    // all, while the navigation controller loses its parent.
    tbc->setViewControllers({c, b});
    EXPECT_EQ(tbc->selectedIndex(), 1);
    EXPECT_EQ(tbc->selectedViewController(), b);
    EXPECT_EQ(nav->parentViewController(), nullptr);
    EXPECT_EQ(take(), "");
    tbc->setViewControllers({a});
    EXPECT_EQ(tbc->selectedViewController(), a);
    // The selected B disappears first, then the old children leave in list order (C, B), and only
    // then is A added and shown.
    EXPECT_EQ(take(), "B.willDisappear B.didDisappear C.willMove(nil) C.didMove(nil) B.willMove(nil) B.didMove(nil) "
                      "A.willMove A.didMove A.load A.willAppear A.willLayout A.didLayout A.didAppear");
    tbc->setViewControllers({});
    // With no tabs left, -1 stands for no selection.
    EXPECT_EQ(tbc->selectedIndex(), -1);
    EXPECT_EQ(tbc->selectedViewController(), nullptr);
}

TEST_F(TabBarTest, RenderedNavigationInsideTabsShowsBarsTintsAndBadge) {
    const ui::Color barBlue = ui::Color::rgb255(20, 90, 200);
    const ui::Color tabTint = ui::Color::rgb255(230, 40, 40);
    auto navBar = nav->navigationBar();
    // An opaque bar shows its exact colour, with nothing blended in from behind, so pixels can be
    // compared.
    navBar->setTranslucent(false);
    navBar->setBarTintColor(barBlue);
    navBar->setTitleTextAttributes({.foregroundColor = ui::Color::whiteColor()});
    navBar->setTintColor(ui::Color::whiteColor());
    navRoot->setTitle("Lessons");
    auto add = ui::BarButtonItem::initWithTitleStyleTargetAction("Add", ui::BarButtonItemStyle::Plain, nullptr, {});
    navRoot->navigationItem()->setRightBarButtonItem(add);
    navRoot->view()->setBackgroundColor(ui::Color::whiteColor());
    b->view()->setBackgroundColor(ui::Color::whiteColor());

    // The icon is one solid colour, so any pixel inside it shows which tint was applied.
    auto icon = solid(24, 24, 0xFF000000);
    nav->setTabBarItem(ui::TabBarItem::initWithTitleImageTag("Lessons", icon, 0));
    b->setTabBarItem(ui::TabBarItem::initWithTitleImageTag("Messages", icon, 1));
    b->tabBarItem()->setBadgeValue("3");
    tbc->tabBar()->setTintColor(tabTint);
    tbc->tabBar()->setUnselectedItemTintColor(ui::Color::gray());
    tbc->tabBar()->setBarTintColor(ui::Color::whiteColor());

    std::string path = pf::testing::outputDirectory() + "/tabs-with-navigation.png";
    ASSERT_TRUE(ui::render(window, path, 1));
    EXPECT_TRUE(std::filesystem::exists(path));
    auto img = ui::renderToImage(*window, 1);
    ASSERT_TRUE(img);
    // The image is rendered at scale 1, so window points serve directly as pixel coordinates;
    // fractions are cut off.
    auto px = [&](ui::Point p) { return img->colorAtPixel(int(p.x), int(p.y)); };
    auto near = [](ui::Color x, ui::Color y) {
        // A tolerance of 0.03 per channel is a little over 7 steps of 255, enough for rounding and
        // blending.
        return std::abs(x.r - y.r) < 0.03 && std::abs(x.g - y.g) < 0.03 && std::abs(x.b - y.b) < 0.03;
    };
    EXPECT_TRUE(near(px({5, 30}), barBlue)) << px({5, 30}).hexString();     // navigation bar
    EXPECT_TRUE(near(px({5, 5}), barBlue)) << px({5, 5}).hexString();       // under the status bar
    EXPECT_TRUE(near(px({5, 200}), ui::Color::whiteColor()));                // content
    // Tab images: the selected one in the tint, the other in the unselected tint.
    auto tab0 = tbc->tabBar()->buttonAtIndex(0)->convertPointToView({0, 0}, nullptr);
    auto tab1 = tbc->tabBar()->buttonAtIndex(1)->convertPointToView({0, 0}, nullptr);
    ui::Float half = tbc->tabBar()->buttonAtIndex(0)->frame().size.width / 2;
    // Half the button's width across and 15 points down falls inside the centred icon. The first
    // tab is the selected one.
    EXPECT_TRUE(near(px({tab0.x + half, tab0.y + 15}), tabTint)) << px({tab0.x + half, tab0.y + 15}).hexString();
    EXPECT_TRUE(near(px({tab1.x + half, tab1.y + 15}), ui::Color::gray()));
    // The badge sits at the image's top right, in red.
    EXPECT_GT(px({tab1.x + half + 8, tab1.y + 11}).r, 0.9);
    EXPECT_LT(px({tab1.x + half + 8, tab1.y + 11}).g, 0.4);
    // The title and the right button are drawn in white over the bar.
    auto title = navBar->titleLabel()->frame();
    EXPECT_GT(title.size.width, 20);
    // Centred on the 375-point width, at 187.5, even though there is a button on the right only.
    EXPECT_NEAR(title.midX(), 375 / 2.0, 1);
    ASSERT_TRUE(add->view());
    EXPECT_GT(add->view()->frame().minX(), 300);
}

}  // namespace

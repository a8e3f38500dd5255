/*
 * Drives a container that shows one child controller at a time beside a vertical tab bar. An owner
 * stub records which indexes it is asked about and which switches it is told of, and it can refuse
 * one index. Tests select by tap or by setter and compare the recorded calls with the selected
 * index, the tab colours and the child view that is in the container. Others cover tab geometry,
 * icons with the red dot, and the bar collapsing when a navigation child goes deeper than its
 * root.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Tabs/LeftTabBarController.h"
#include "PublicUIClass/Tabs/LeftTabBarItem.h"
#include "PublicUIClass/Tabs/LeftTabBarItemView.h"
#include "PublicUIClass/Tabs/UIViewControllerLeftTabBar.h"

namespace {

using kvr::LeftTabBar;
using kvr::LeftTabBarController;
using kvr::LeftTabBarItem;

struct Owner : kvr::LeftTabBarControllerDelegate {
    std::vector<long> asked, switched;
    // No tab has index -1, so by default nothing is refused.
    long refuse = -1;
    bool shouldTabBarControllerSelectIndex(long i) override {
        asked.push_back(i);
        return i != refuse;
    }
    void didTabBarControllerSelectedIndex(long i) override { switched.push_back(i); }
};

std::shared_ptr<ui::ViewController> screen(const std::string& title) {
    auto vc = ui::ViewController::create();
    vc->setTitle(title);
    return vc;
}

class LeftTabBarControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        container->loadViewIfNeeded();
    }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 1024, 768));
    // Must stay above the container, whose initialiser reads it; members are initialised in order
    // of declaration.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<LeftTabBarController> container = LeftTabBarController::initWithDelegate(owner);
};

TEST(LeftTabBar, TabGeometryByAlignment) {
    struct Case {
        unsigned align;
        std::vector<double> tops;
    };
    // Four tabs of 60 take 240 of the 600 points. Centred they start at (600 - 240) / 2 = 180, at
    // the bottom at 600 - 240 = 360.
    for (const Case& c : {Case{LeftTabBar::Centre, {180, 240, 300, 360}}, Case{LeftTabBar::Top, {0, 60, 120, 180}},
                          Case{LeftTabBar::Bottom, {360, 420, 480, 540}}}) {
        auto bar = LeftTabBar::initWithFrame(ui::Rect(0, 0, 70, 600));
        // Tab height and alignment are set before the tabs are built, so the frames checked below
        // come straight from the setup call.
        bar->setTabBarItemHeight(60);
        bar->tabBarAlign = c.align;
        bar->setupWithTabBarItems({LeftTabBarItem::init(), LeftTabBarItem::init(), LeftTabBarItem::init(),
                                   LeftTabBarItem::init()});
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(bar->tabBarItemViews()[i]->frame(), ui::Rect(0, c.tops[i], 70, 60)) << c.align << " " << i;
    }
}

TEST_F(LeftTabBarControllerTest, ChildrenWithoutItemsAreCaptionedByTitle) {
    container->setViewControllers({screen("课程"), screen("作业"), screen("消息")});
    const auto& tabs = container->leftTabBar()->tabBarItemViews();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[1]->labelView()->text(), "作业");
    // The bar is as high as the screen when the container loaded; the tabs share it.
    const ui::Float third = ui::Screen::mainScreen().bounds().size.height / 3;
    EXPECT_DOUBLE_EQ(tabs[1]->frame().origin.y, third);
    EXPECT_DOUBLE_EQ(tabs[1]->frame().size.height, third);
    EXPECT_DOUBLE_EQ(tabs[2]->frame().maxY(), 3 * third);
    EXPECT_EQ(container->selectedIndex(), 0);
    EXPECT_EQ(container->oldIndex(), 0);
    // The bar takes 70 points on the left, which leaves 1024 - 70 = 954 for the child.
    EXPECT_EQ(container->selectedViewController()->view()->frame(), ui::Rect(70, 0, 954, 768));
    // Installing the children selects the first one and reports it to the owner, without a tap.
    EXPECT_EQ(owner->switched, (std::vector<long>{0}));
}

TEST_F(LeftTabBarControllerTest, RefusalsAndRepeatsChangeNothing) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    container->setViewControllers({a, b, c});
    auto& tabs = container->leftTabBar()->tabBarItemViews();
    owner->refuse = 2;
    // The owner is asked and says no. Index, highlight and visible child must all stay with the
    // first tab.
    pf::testing::tap(*tabs[2]);
    EXPECT_EQ(container->selectedIndex(), 0);
    EXPECT_EQ(tabs[0]->labelView()->textColor(), tabs[0]->tabBarItem()->selectedTitleTintColor);
    EXPECT_EQ(tabs[2]->labelView()->textColor(), ui::Color::gray());
    EXPECT_EQ(a->view()->superview(), container->view());
    // isViewLoaded comes first because asking a controller for its view would load it; a refused
    // child need not have one yet.
    EXPECT_FALSE(c->isViewLoaded() && c->view()->superview());

    // Cleared so that the next check sees the calls of the following tap alone.
    owner->asked.clear();
    pf::testing::tap(*tabs[0]);
    EXPECT_EQ(owner->asked, (std::vector<long>{0}));
    // Tapping the current tab still asks the owner, but no second switch is reported: the single 0
    // dates from the installation.
    EXPECT_EQ(owner->switched, (std::vector<long>{0}));

    pf::testing::tap(*tabs[1]);
    EXPECT_EQ(container->selectedIndex(), 1);
    EXPECT_EQ(b->view()->superview(), container->view());
    EXPECT_FALSE(a->view()->superview());

    // One below the range, one past its end, and the not-found value are all ignored, so the
    // selection stays at 1.
    for (long bad : {-1L, 3L, LeftTabBarController::NSNotFound}) container->setSelectedIndex(bad);
    EXPECT_EQ(container->selectedIndex(), 1);

    // Replacing the children takes the old ones' views away.
    auto d = screen("D");
    container->setViewControllers({d});
    EXPECT_FALSE(b->view()->superview());
    EXPECT_FALSE(b->parentViewController());
    EXPECT_EQ(d->view()->superview(), container->view());
    // An empty list is valid: the last child's view is removed and no controller is selected.
    container->setViewControllers({});
    EXPECT_FALSE(d->view()->superview());
    EXPECT_FALSE(container->selectedViewController());
}

TEST_F(LeftTabBarControllerTest, TintsAndTheRedDot) {
    auto icon = ui::Image::imageNamed("Resources_TAV_iPhone.bundle/default.theme/choose_no_icon");
    ASSERT_TRUE(icon);
    auto plain = screen("A"), special = screen("B");
    auto tinted = LeftTabBarItem::initWithImageTitle(icon, "A");
    // Set before a tab exists for the item. The tab built later still starts with its dot hidden,
    // as checked below.
    tinted->setShowRedIcon(true);
    kvr::UIViewControllerLeftTabBar::setLeftTabBarItem(plain, tinted);
    auto own = LeftTabBarItem::initWithImageTitle(icon, "B");
    own->selectedImage = ui::Image::imageNamed("Resources_TAV_iPhone.bundle/default.theme/choose_icon");
    kvr::UIViewControllerLeftTabBar::setLeftTabBarItem(special, own);
    container->setViewControllers({plain, special});
    auto& tabs = container->leftTabBar()->tabBarItemViews();
    // The first tab is selected and its item has no selected image of its own, so it shows
    // something other than the plain icon.
    EXPECT_NE(tabs[0]->imageView()->image(), icon);
    EXPECT_TRUE(tabs[0]->redView()->isHidden());
    // The same value is set a second time, so the setter has to reach the tab even when the flag
    // does not change.
    tinted->setShowRedIcon(true);
    EXPECT_FALSE(tabs[0]->redView()->isHidden());
    tinted->setShowRedIcon(false);
    EXPECT_TRUE(tabs[0]->redView()->isHidden());
    container->setSelectedIndex(1);
    // An item with its own selected image shows exactly that one, while the tab just left goes
    // back to its plain icon.
    EXPECT_EQ(tabs[1]->imageView()->image(), own->selectedImage);
    EXPECT_EQ(tabs[0]->imageView()->image(), icon);
    EXPECT_EQ(kvr::UIViewControllerLeftTabBar::leftTabBarController(*plain), container);
}

TEST_F(LeftTabBarControllerTest, BarSlidesAwayBeyondANavigationRoot) {
    auto nav = ui::NavigationController::create();
    nav->setViewControllers({screen("根")});
    auto other = screen("B");
    container->setViewControllers({nav, other});
    nav->pushViewControllerAnimated(screen("二"), false);
    // The bar's width is read after a virtual second, once any animation has settled; the push
    // itself is not animated.
    pf::testing::runFor(1);
    EXPECT_EQ(container->leftTabBar()->frame().size.width, 0);
    EXPECT_EQ(nav->view()->frame().origin.x, 0);
    // With the bar at width 0 the child starts at x 0 and takes the full 1024 points.
    EXPECT_EQ(nav->view()->frame().size.width, 1024);
    nav->pushViewControllerAnimated(screen("三"), false);
    pf::testing::runFor(1);
    // A second push finds the bar already collapsed and must leave it that way.
    EXPECT_EQ(container->leftTabBar()->frame().size.width, 0);
    nav->popToRootViewControllerAnimated(false);
    pf::testing::runFor(1);
    EXPECT_EQ(container->leftTabBar()->frame().size.width, 70);
    EXPECT_EQ(nav->view()->frame(), ui::Rect(70, 0, 954, 768));

    nav->pushViewControllerAnimated(screen("二"), false);
    pf::testing::runFor(1);
    // The navigation child is still beyond its root when the other tab is chosen. The bar has to
    // come back for the new child, although nothing was popped.
    container->setSelectedIndex(1);
    pf::testing::runFor(1);
    EXPECT_EQ(container->leftTabBar()->frame().size.width, 70);
    EXPECT_EQ(other->view()->frame().origin.x, 70);
}

}  // namespace

/*
 * Exercises a navigation controller's stack, its delegate and appearance callbacks, and the bar
 * that follows the top controller. The fixture installs a controller titled "Home" as root in the
 * base fixture's window and empties the event log, so tests start from a stack of one. Pushes and
 * pops without animation are checked straight after the call, while animated ones may need the run
 * loop to advance before their end is visible. Bar tests change navigation items and read back the
 * resulting views and frames.
 */
#include <gtest/gtest.h>

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "ViewControllerTestSupport.h"

namespace {

using namespace vctest;
using ui::NavigationController;

class NavigationTest : public ControllerTest {
protected:
    void SetUp() override {
        // The base runs first because the window and the log used below belong to it.
        ControllerTest::SetUp();
        a = vc("A");
        a->setTitle("Home");
        nav = NavigationController::initWithRootViewController(a);
        window->setRootViewController(nav);
        // Drops the events logged while the root was installed, so a later take() returns just
        // what the test caused.
        take();
    }
    std::shared_ptr<LogVC> a;
    std::shared_ptr<NavigationController> nav;
};

struct NavigationRecorder : ui::NavigationControllerDelegate {
    std::vector<std::string> seen;
    void navigationControllerWillShowViewControllerAnimated(NavigationController&,
                                                            const std::shared_ptr<ui::ViewController>& vc,
                                                            bool animated) override {
        // The cast is unchecked, so each controller shown while this delegate is set must be a
        // LogVC; another type would be undefined behaviour.
        seen.push_back("will " + std::static_pointer_cast<LogVC>(vc)->name + (animated ? " animated" : ""));
    }
    void navigationControllerDidShowViewControllerAnimated(NavigationController&,
                                                           const std::shared_ptr<ui::ViewController>& vc,
                                                           bool) override {
        seen.push_back("did " + std::static_pointer_cast<LogVC>(vc)->name);
    }
};

TEST_F(NavigationTest, StackOperationsAndTheirResults) {
    auto b = vc("B"), c = vc("C"), d = vc("D");
    auto delegate = std::make_shared<NavigationRecorder>();
    nav->setDelegate(delegate);
    nav->pushViewControllerAnimated(b, false);
    nav->pushViewControllerAnimated(c, false);
    nav->pushViewControllerAnimated(d, true);
    // Unanimated pushes report "did" before the call returns. The animated push of D has reported
    // "will" alone so far; its "did" comes when the transition ends.
    EXPECT_EQ(joined(delegate->seen), "will B did B will C did C will D animated");
    // A second push finishes the running transition first.
    nav->pushViewControllerAnimated(b, false);  // already in the stack: refused
    EXPECT_EQ(nav->viewControllers().size(), 4u);
    pf::testing::runFor(1);
    EXPECT_EQ(delegate->seen.back(), "did D");
    EXPECT_EQ(nav->topViewController(), d);
    EXPECT_EQ(d->navigationController(), nav);
    EXPECT_EQ(d->view()->superview(), nav->view());
    // Covered controllers stay in the stack, but their views leave the hierarchy.
    EXPECT_EQ(c->view()->superview(), nullptr);

    auto popped = nav->popToViewControllerAnimated(b, false);
    // The removed controllers come back in stack order, lowest first: from A B C D, popping to B
    // returns C and then D.
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], c);
    EXPECT_EQ(popped[1], d);
    EXPECT_EQ(d->parentViewController(), nullptr);
    // A target outside the stack pops nothing and returns an empty list; B is still on top for the
    // next line.
    EXPECT_TRUE(nav->popToViewControllerAnimated(vc("X"), false).empty());
    EXPECT_TRUE(nav->popToViewControllerAnimated(b, false).empty());  // already the top

    nav->pushViewControllerAnimated(c, false);
    // The stack is A B C here, so two controllers go and the root stays.
    EXPECT_EQ(nav->popToRootViewControllerAnimated(false).size(), 2u);
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(a->appearanceState(), ui::AppearanceState::Appeared);
    EXPECT_EQ(b->appearanceState(), ui::AppearanceState::Disappeared);
}

TEST_F(NavigationTest, SetViewControllersReplacesTheStackAndTheShownController) {
    auto b = vc("B"), c = vc("C");
    nav->pushViewControllerAnimated(b, false);
    take();
    // Null entries and repeats are dropped: four entries become the stack C, A, with A on top.
    nav->setViewControllersAnimated({c, a, a, nullptr}, false);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(c->parentViewController(), nav);
    // The order is fixed: parent changes are announced first, then one view replaces the other,
    // then the parent changes are confirmed. A was already a child, so it gets no move calls, and
    // C lies under the top, so it gets no appearance calls.
    EXPECT_EQ(take(), "B.willMove(nil) C.willMove B.willDisappear A.willAppear A.willLayout A.didLayout "
                      "B.didDisappear A.didAppear B.didMove(nil) C.didMove");
    // The back item belongs to the controller directly below the top, which is now C.
    EXPECT_EQ(nav->navigationBar()->backItem(), c->navigationItem());
}

TEST_F(NavigationTest, ContentSitsBelowAnOpaqueBarAndUnderATranslucentOne) {
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->frame(), ui::Rect(0, ui::kStatusBarHeight, 375, ui::kNavigationBarHeight));
    EXPECT_EQ(a->view()->frame().origin.y, 0);  // translucent by default
    bar->setTranslucent(false);
    // The frame is read right away, so the layout pass is forced instead of being left to a later
    // turn of the run loop.
    nav->view()->setNeedsLayout();
    nav->view()->layoutIfNeeded();
    // The content starts at the bar's lower edge, 64, and keeps the rest of the height: 667 - 64 =
    // 603.
    EXPECT_EQ(a->view()->frame(), ui::Rect(0, 64, 375, 667 - 64));
    nav->setNavigationBarHiddenAnimated(true, true);
    // Even with animation asked for, the hidden flag and the full-height content are expected as
    // soon as the call returns.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(a->view()->frame(), ui::Rect(0, 0, 375, 667));
    EXPECT_TRUE(nav->interactivePopGestureRecognizer());
}

TEST_F(NavigationTest, BarShowsTitleButtonsAndABackButtonThatPops) {
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Home");
    EXPECT_FALSE(bar->backButton());

    int taps = 0;
    auto right = ui::BarButtonItem::initWithTitleStyleTargetAction("Edit", ui::BarButtonItemStyle::Plain, nullptr,
                                                                   [&](ui::BarButtonItem&) { ++taps; });
    auto b = vc("B");
    b->setTitle("Detail");
    b->navigationItem()->setRightBarButtonItem(right);
    nav->pushViewControllerAnimated(b, false);
    EXPECT_EQ(bar->titleLabel()->text(), "Detail");
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButtonTitle(), "Home");
    // The back title comes from the controller below. Its own title serves until it has a back
    // item, and the bar picks up the new item without another push.
    a->navigationItem()->setBackBarButtonItem(
        ui::BarButtonItem::initWithTitleStyleTargetAction("Back", ui::BarButtonItemStyle::Plain, nullptr, {}));
    EXPECT_EQ(bar->backButtonTitle(), "Back");

    ASSERT_TRUE(pf::testing::tapBarButton(right));
    EXPECT_EQ(taps, 1);
    right->setEnabled(false);
    // The helper's result is left unchecked; what counts is that a disabled item does not run its
    // action, so taps stays at 1.
    pf::testing::tapBarButton(right);
    EXPECT_EQ(taps, 1);
    // The title stays clear of the right button.
    EXPECT_LE(bar->titleLabel()->frame().maxX(), right->view()->frame().minX());

    ASSERT_TRUE(pf::testing::tapBackButton());
    // The pop started by the tap gets a second to finish before the stack is read.
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), a);

    // A left button, or hidesBackButton, replaces the back button.
    auto c = vc("C");
    c->navigationItem()->setHidesBackButton(true);
    nav->pushViewControllerAnimated(c, false);
    EXPECT_FALSE(bar->backButton());
    EXPECT_FALSE(pf::testing::tapBackButton());
}

// Beside a wide left button (a web page's 返回 and 关闭), a long title is cut on both sides
// and stays on the bar's centre; a short one is centred as ever.
TEST_F(NavigationTest, ALongTitleStaysCentredBesideAWideButton) {
    auto holder = ui::View::create(ui::Rect(0, 0, 100, 25));
    a->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::initWithCustomView(holder));
    auto bar = nav->navigationBar();
    for (const char* title : {"帮助", "一对一课程服务协议与家长须知（2024年秋季学期修订版）"}) {
        a->navigationItem()->setTitle(title);
        bar->layoutIfNeeded();
        const ui::Rect frame = bar->titleLabel()->frame();
        // On a bar 375 wide the centre is 187.5. The holder takes up at least 100 points on the
        // left, so a title that stays centred must shrink on the right as well.
        EXPECT_NEAR(frame.midX(), 375 / 2.0, 0.5) << title;
        EXPECT_GE(frame.minX(), holder->frame().maxX()) << title;
    }
}

TEST_F(NavigationTest, CustomViewItemsAndTitleViewsAreShownAsGiven) {
    auto custom = ui::Button::buttonWithType(ui::ButtonType::Custom);
    custom->setFrame(ui::Rect(0, 0, 40, 30));
    int taps = 0;
    custom->addTargetActionForControlEvents([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    auto item = ui::BarButtonItem::initWithCustomView(custom);
    a->navigationItem()->setLeftBarButtonItem(item);
    auto titleView = ui::View::create(ui::Rect(0, 0, 100, 30));
    a->navigationItem()->setTitleView(titleView);
    auto bar = nav->navigationBar();
    EXPECT_EQ(custom->superview(), bar);
    // Just the size is compared, since the bar chooses the position of a custom view.
    EXPECT_EQ(custom->frame().size, ui::Size(40, 30));
    EXPECT_EQ(titleView->superview(), bar);
    EXPECT_TRUE(bar->titleLabel()->isHidden());
    EXPECT_DOUBLE_EQ(titleView->frame().midX(), 375 / 2.0);
    // The item was made without an action of its own; the tap counts because it reaches the button
    // inside.
    ASSERT_TRUE(pf::testing::tapBarButton(item));
    EXPECT_EQ(taps, 1);
}

}  // namespace

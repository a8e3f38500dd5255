/*
 * Drives view controllers through a shared window and checks lazy view loading, appearance
 * callbacks, modal presentation, containment, teardown and the status bar. The logging controllers
 * write their callbacks into one shared log, and take() returns that log as a space-separated
 * string and empties it, so a test can compare a whole sequence and discard what its setup logged.
 * Animated transitions end when the test clock is moved on with runFor(), or when a dismissal cuts
 * in. For that reason animated cases are checked twice: right after the call, and again once the
 * transition time has passed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "ViewControllerTestSupport.h"

namespace {

using namespace vctest;
using ui::ViewController;

// Gives these tests a suite name of their own and serves as the base that the table-driven suite
// combines with its parameter interface.
class ViewControllerTest : public ControllerTest {};

// Builds its own view and keeps a second reference to it in made, so a test can tell that view()
// handed out this very object and not a default one.
class CustomViewVC : public LogVC {
public:
    static std::shared_ptr<CustomViewVC> create(Log log) { return ui::make<CustomViewVC>(log); }
    std::shared_ptr<ui::View> made;
    // Replaces the default loading altogether: the base version is not called, so setView has to
    // supply the view that view() will return. The note comes first, which puts loadView ahead of
    // load in the log.
    void loadView() override {
        note("loadView");
        made = ui::View::create(ui::Rect(0, 0, 10, 10));
        setView(made);
    }

protected:
    explicit CustomViewVC(Log l) : LogVC("c", std::move(l)) {}
};

TEST_F(ViewControllerTest, ViewLoadsOnceOnFirstUseAndJoinsTheResponderChain) {
    auto c = CustomViewVC::create(log);
    EXPECT_FALSE(c->isViewLoaded());
    EXPECT_EQ(take(), "");
    auto v = c->view();
    EXPECT_EQ(v, c->made);
    EXPECT_EQ(c->view(), v);
    // view() was called twice by now, yet the log holds one loadView and one load. The second call
    // must reuse the stored view.
    EXPECT_EQ(take(), "c.loadView c.load");
    EXPECT_EQ(v->viewController(), c);
    EXPECT_EQ(v->nextResponder(), c);

    // Without a loadView of its own, a controller gets a view as large as the main screen. Its
    // place in the responder chain comes from that view: the controller's next responder is the
    // view's superview, here holder.
    auto plain = ViewController::create();
    auto holder = ui::View::create();
    holder->addSubview(plain->view());
    EXPECT_EQ(plain->view()->bounds().size, ui::Screen::mainScreen().bounds().size);
    EXPECT_EQ(plain->nextResponder(), holder);
}

TEST_F(ViewControllerTest, RootControllerAppearsInTheWindowAndTheOldOneLeaves) {
    auto a = vc("A"), b = vc("B");
    window->setRootViewController(a);
    EXPECT_EQ(take(), "A.load A.willAppear A.willLayout A.didLayout A.didAppear");
    EXPECT_EQ(a->view()->superview(), window);
    EXPECT_EQ(a->view()->frame(), window->bounds());
    window->setRootViewController(b);
    // The old root finishes both of its disappear callbacks before the new root's view is even
    // loaded. Swapping the two halves would change what a controller sees in its load callback.
    EXPECT_EQ(take(), "A.willDisappear A.didDisappear B.load B.willAppear B.willLayout B.didLayout B.didAppear");
    EXPECT_EQ(a->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, ARootOnlyTheWindowHeldLeavesTheWindowWhenReplaced) {
    std::weak_ptr<ui::View> oldView;
    {
        // The test's own reference to A ends with this block, which leaves the window to keep the
        // controller alive. Replacing the root can then destroy A in the middle of the swap, and
        // its view must still be taken out.
        auto a = vc("A");
        window->setRootViewController(a);
        oldView = a->view();
    }
    window->setRootViewController(vc("B"));
    // If the old view has already been destroyed, lock() gives null, which matches no real
    // subview, so the check holds whether or not the view outlives its controller.
    for (const auto& sub : window->subviews()) EXPECT_NE(sub, oldView.lock());
}

// Each case starts from a window whose root is a navigation controller holding A.
struct LifeCase {
    const char* name;
    // Performs the transition under test. It gets the log as well, so that a case needing a
    // preparatory step can clear that step's entries before the call that counts.
    std::function<void(ui::NavigationController&, const Log& log, std::shared_ptr<LogVC> b)> act;
    const char* now;      // the log right after the call
    const char* later;    // what follows once the transition time has passed
};

class LifeCycleTable : public ViewControllerTest, public ::testing::WithParamInterface<LifeCase> {};

// The bare take() discards what showing A logged, so now covers just the action up to its return.
// The clock then runs 0.01 past the transition duration, and whatever was logged in that time is
// compared with later.
TEST_P(LifeCycleTable, CallbacksComeInThePlatformsOrder) {
    const auto& c = GetParam();
    auto a = vc("A");
    auto b = vc("B");
    auto nav = ui::NavigationController::initWithRootViewController(a);
    window->setRootViewController(nav);
    take();
    c.act(*nav, log, b);
    EXPECT_EQ(take(), c.now) << c.name;
    pf::testing::runFor(ui::kControllerTransitionDuration + 0.01);
    EXPECT_EQ(take(), c.later) << c.name;
}

// The expected strings follow one pattern. Without animation the will and did callbacks both
// arrive inside the call; with animation the call stops after layout and the did callbacks wait
// for the clock. Where both controllers are affected, the leaving one gets didDisappear before the
// arriving one gets didAppear.
INSTANTIATE_TEST_SUITE_P(
    Transitions, LifeCycleTable,
    ::testing::Values(
        LifeCase{"push", [](auto& nav, const Log&, auto b) { nav.pushViewControllerAnimated(b, false); },
                 "B.willMove B.load A.willDisappear B.willAppear B.willLayout B.didLayout A.didDisappear B.didAppear "
                 "B.didMove",
                 ""},
        LifeCase{"push animated", [](auto& nav, const Log&, auto b) { nav.pushViewControllerAnimated(b, true); },
                 "B.willMove B.load A.willDisappear B.willAppear B.willLayout B.didLayout",
                 "A.didDisappear B.didAppear B.didMove"},
        LifeCase{"pop animated",
                 [](auto& nav, const Log& log, auto b) {
                     // The pop needs B on top, so B is pushed without animation, which finishes at
                     // once. Clearing must come after that push and before the pop, or the push's
                     // callbacks would show up in the expected string.
                     nav.pushViewControllerAnimated(b, false);
                     log->clear();
                     nav.popViewControllerAnimated(true);
                 },
                 "B.willMove(nil) B.willDisappear A.willAppear A.willLayout A.didLayout",
                 "B.didDisappear A.didAppear B.didMove(nil)"},
        LifeCase{"present full screen animated",
                 [](auto& nav, const Log& log, auto b) {
                                          // The completion writes into the same log as the
                                          // callbacks, which fixes its place after B.didAppear.
                                          // The log handle is captured by copy because the
                                          // completion runs after this function has returned, once
                                          // the clock moves.
                                          nav.presentViewControllerAnimatedCompletion(b, true, [log] { log->push_back("completion"); });
                 },
                 "B.load A.willDisappear B.willAppear B.willLayout B.didLayout",
                 "A.didDisappear B.didAppear completion"},
        LifeCase{"dismiss full screen",
                 [](auto& nav, const Log& log, auto b) {
                     nav.presentViewControllerAnimatedCompletion(b, false);
                     log->clear();
                                          // Called on the presented controller, not on the
                                          // presenter. B presents nothing itself, so the call
                                          // takes B away and brings A back.
                                          b->dismissViewControllerAnimatedCompletion(false, [log] { log->push_back("completion"); });
                 },
                 "B.willDisappear A.willAppear A.willLayout A.didLayout B.didDisappear A.didAppear completion", ""},
        LifeCase{"present over full screen leaves the presenter shown",
                 [](auto& nav, const Log&, auto b) {
                     // The style has to be set before presenting. With this one the presenter
                     // stays visible underneath, so A gets no appearance callbacks.
                     b->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
                     nav.presentViewControllerAnimatedCompletion(b, true);
                 },
                 "B.load B.willAppear B.willLayout B.didLayout", "B.didAppear"},
        LifeCase{"form sheet covers the presenter on a phone",
                 [](auto& nav, const Log&, auto b) {
                     // The sheet style gives the same callbacks for A and B here as a full screen
                     // presentation: A disappears. On a pad A would stay, as the next test shows.
                     b->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
                     nav.presentViewControllerAnimatedCompletion(b, false);
                 },
                 "B.load A.willDisappear B.willAppear B.willLayout B.didLayout A.didDisappear B.didAppear", ""}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in parameter names, so the readable
        // case name is converted: "push animated" becomes "push_animated". Case names must still
        // differ after this, since duplicate test names are rejected.
        std::string n = info.param.name;
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ViewControllerTest, FormSheetOnAPadIsCentredAndKeepsThePresenter) {
    ui::Screen::mainScreen().configureAsPad();
    // The window is resized by hand to the pad's bounds, because the centred frame expected below
    // is worked out from 1024 by 768.
    window->setFrame(ui::Screen::mainScreen().bounds());
    auto a = vc("A"), b = vc("B");
    window->setRootViewController(a);
    take();
    b->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    a->presentViewControllerAnimatedCompletion(b, false);
    EXPECT_EQ(take(), "B.load B.willAppear B.willLayout B.didLayout B.didAppear");
    // Centring leaves (1024 - 540) / 2 = 242 on the left and (768 - 620) / 2 = 74 above, so the
    // sheet sits at (242, 74).
    EXPECT_EQ(b->view()->frame(), ui::Rect((1024 - 540) / 2.0, (768 - 620) / 2.0, 540, 620));
    EXPECT_EQ(a->view()->superview(), window);
    // The presenter shows dimmed around the sheet, and only while the sheet is up.
    const auto kept = window->subviews();
    // The order runs from back to front: the presenter's view, the dimming view, the sheet. A
    // fatal assertion is used because the indexing below would read past the end of a shorter
    // list.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], a->view());
    EXPECT_EQ(kept[2], b->view());
    EXPECT_EQ(kept[1]->frame(), window->bounds());
    ASSERT_TRUE(kept[1]->backgroundColor());
    EXPECT_NEAR(kept[1]->backgroundColor()->a, 0.4, 1e-9);
    a->dismissViewControllerAnimatedCompletion(false);
    pf::testing::runFor(0.1);
    // One subview left means that the dimming view went away together with the sheet.
    EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(ViewControllerTest, ModalCompletionWaitsForTheTransitionOnTheClock) {
    auto a = vc("A"), b = vc("B");
    window->setRootViewController(a);
    int presented = 0, dismissed = 0;
    a->presentViewControllerAnimatedCompletion(b, true, [&] { ++presented; });
    // The links between presenter and presented controller exist as soon as the call returns. Only
    // the completion and the end of isBeingPresented wait for the transition.
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    EXPECT_TRUE(b->isBeingPresented());
    // Stops 0.05 before the transition ends, so the completion must not have run yet. The later
    // step of 0.1 lands 0.05 past the end.
    pf::testing::runFor(ui::kControllerTransitionDuration - 0.05);
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(a->view()->superview(), window);  // still shown under the sliding one
    pf::testing::runFor(0.1);
    EXPECT_EQ(presented, 1);
    EXPECT_FALSE(b->isBeingPresented());
    // A full screen presentation takes the presenter's view out of the window when it finishes,
    // not when it starts. The dismissal below has to put it back.
    EXPECT_EQ(a->view()->superview(), nullptr);

    a->dismissViewControllerAnimatedCompletion(true, [&] { ++dismissed; });
    EXPECT_EQ(a->presentedViewController(), b);  // until the dismissal ends
    pf::testing::runFor(ui::kControllerTransitionDuration + 0.01);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(a->view()->superview(), window);
    EXPECT_EQ(presented, 1);
}

TEST_F(ViewControllerTest, RefusedPresentationsNeverRunTheirCompletion) {
    auto a = vc("A"), b = vc("B"), c = vc("C");
    // One counter is shared by the calls below, so it stays at 1 when the single accepted
    // presentation is the one that completes.
    int runs = 0;
    // Not in a window.
    a->presentViewControllerAnimatedCompletion(b, false, [&] { ++runs; });
    EXPECT_EQ(a->presentedViewController(), nullptr);
    window->setRootViewController(a);
    a->presentViewControllerAnimatedCompletion(b, false, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // Already presenting.
    a->presentViewControllerAnimatedCompletion(c, false, [&] { ++runs; });
    // Already presented elsewhere.
    b->presentViewControllerAnimatedCompletion(b, false, [&] { ++runs; });
    // Moves the clock on so that a completion merely postponed by a refused call would be counted
    // too.
    pf::testing::runFor(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    // Nothing to dismiss from an unrelated controller.
    c->dismissViewControllerAnimatedCompletion(false, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(ViewControllerTest, DismissDuringAnAnimatedPresentationFinishesItFirst) {
    auto a = vc("A"), b = vc("B");
    window->setRootViewController(a);
    std::vector<std::string> order;
    a->presentViewControllerAnimatedCompletion(b, true, [&] { order.push_back("presented"); });
    // The clock is not moved in this test, so both completions must run inside this call: the
    // dismissal first brings the running presentation to its end, then takes B away.
    a->dismissViewControllerAnimatedCompletion(false, [&] { order.push_back("dismissed"); });
    EXPECT_EQ(joined(order), "presented dismissed");
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(a->appearanceState(), ui::AppearanceState::Appeared);
    EXPECT_EQ(b->appearanceState(), ui::AppearanceState::Disappeared);
}

TEST_F(ViewControllerTest, ChildrenOfAPresentedContainerDismissItAndSeeItsPresenter) {
    auto a = vc("A"), inner = vc("I");
    window->setRootViewController(a);
    auto nav = ui::NavigationController::initWithRootViewController(inner);
    a->presentViewControllerAnimatedCompletion(nav, false);
    // inner was not presented itself. The question passes up to its container nav, which a
    // presented.
    EXPECT_EQ(inner->presentingViewController(), a);
    EXPECT_EQ(inner->navigationController(), nav);
    // A presentation from inside goes to the outermost container.
    auto c = vc("C");
    inner->presentViewControllerAnimatedCompletion(c, false);
    EXPECT_EQ(nav->presentedViewController(), c);
    EXPECT_EQ(inner->presentedViewController(), c);
    // Drops the callbacks logged so far. Presenting C may already have made inner disappear, and
    // that would spoil the check below that dismissing C does not.
    take();
    // Dismissing from inside the presenting container takes away what it presents, and only that.
    inner->dismissViewControllerAnimatedCompletion(true, {});
    pf::testing::runFor(ui::kControllerTransitionDuration + 0.01);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentedViewController(), nav);
    std::string l = take();
    // These checks look for single entries and leave their order open, since the table above
    // already pins the order for simple transitions.
    EXPECT_NE(l.find("C.didDisappear"), std::string::npos) << l;
    EXPECT_EQ(l.find("I.didDisappear"), std::string::npos) << l;
    // Then it dismisses its own container.
    inner->dismissViewControllerAnimatedCompletion(false, {});
    // With C gone the container presents nothing, so the same call from inner now reaches one
    // level further out and ends A's presentation of nav.
    EXPECT_EQ(a->presentedViewController(), nullptr);
    l = take();
    EXPECT_NE(l.find("I.didDisappear"), std::string::npos) << l;
    EXPECT_NE(l.find("A.didAppear"), std::string::npos) << l;
}

TEST_F(ViewControllerTest, ChildrenOfContainersSeeAndDismissWhatTheyPresent) {
    // inNav will sit two containers deep, inside a navigation controller inside the tabs, while
    // inTab is a direct child of the tabs. Both must reach the outermost container.
    auto inTab = vc("T"), inNav = vc("N");
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({ui::NavigationController::initWithRootViewController(inNav), inTab});
    window->setRootViewController(tabs);
    for (auto& child : {inNav, inTab}) {
        auto shown = vc("S");
        bool done = false;
        child->presentViewControllerAnimatedCompletion(shown, false);
        EXPECT_EQ(child->presentedViewController(), shown) << child->title();
        EXPECT_EQ(shown->presentingViewController(), tabs);
        child->dismissViewControllerAnimatedCompletion(false, [&] { done = true; });
        EXPECT_TRUE(done);
        EXPECT_EQ(child->presentedViewController(), nullptr);
        // Also a precondition for the second round: a controller that is still presenting refuses
        // another presentation.
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
    }
}

TEST_F(ViewControllerTest, ContainmentCallsAndUnmanagedChildAppearance) {
    auto parent = vc("P"), child = vc("C"), other = vc("O");
    window->setRootViewController(parent);
    take();
    parent->addChildViewController(child);
    // addChildViewController announces the move by itself, but didMove is left to the caller, who
    // sends it after placing the child's view.
    EXPECT_EQ(take(), "C.willMove");
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    // Loading comes from the child->view() call. The appearance callbacks come from adding that
    // view to a parent already on screen, without the test sending them.
    EXPECT_EQ(take(), "C.load C.willAppear C.willLayout C.didLayout C.didAppear C.didMove");
    EXPECT_EQ(child->parentViewController(), parent);
    ASSERT_EQ(parent->childViewControllers().size(), 1u);

    // The parent's own appearance reaches the child.
    window->setRootViewController(nullptr);
    // Parent and child go in step: both get willDisappear, parent first, and then both get
    // didDisappear in the same order.
    EXPECT_EQ(take(), "P.willDisappear C.willDisappear P.didDisappear C.didDisappear");

    // Moving to another parent leaves the first one.
    other->addChildViewController(child);
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_EQ(child->parentViewController(), other);
    // The child leaves the old parent completely, with both nil calls, before the new parent
    // announces itself. No second didMove follows, because that call is again the caller's job.
    EXPECT_EQ(take(), "C.willMove(nil) C.didMove(nil) C.willMove");

    // No cycles: a controller cannot take its own parent.
    child->addChildViewController(other);
    EXPECT_EQ(other->parentViewController(), nullptr);
    // Leaving a parent by hand takes two steps in this order: announce the move with null, then
    // remove.
    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, TeardownRunsTheDeallocHookOnce) {
    auto a = vc("A");
    // Called twice on purpose: teardown may be repeated, and the hook must still be logged once.
    a->teardown();
    a->teardown();
    EXPECT_EQ(take(), "A.dealloc");
    a.reset();
    EXPECT_EQ(take(), "");
}

TEST_F(ViewControllerTest, TitleFeedsTheItems) {
    auto a = vc("A");
    a->setTitle("Courses");
    EXPECT_EQ(a->navigationItem()->title(), "Courses");
    EXPECT_EQ(a->tabBarItem()->title(), "Courses");
}

// Answers both status bar questions differently from the defaults, so that the test can see whose
// answer was used.
class StyledVC : public ViewController {
public:
    static std::shared_ptr<StyledVC> create() { return ui::make<StyledVC>(); }
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }
    bool prefersStatusBarHidden() const override { return true; }

protected:
    StyledVC() = default;
};

TEST_F(ViewControllerTest, StatusBarFollowsTheDecidingControllerWhenAsked) {
    auto styled = StyledVC::create();
    auto nav = ui::NavigationController::initWithRootViewController(vc("A"));
    window->setRootViewController(nav);
    nav->pushViewControllerAnimated(styled, false);
    // The push alone leaves the application's style as it was. The new top controller's
    // preferences are picked up when an update is asked for.
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
    // The request goes to the navigation controller, but the answers applied are those of the
    // controller on top of its stack.
    nav->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
}

}  // namespace

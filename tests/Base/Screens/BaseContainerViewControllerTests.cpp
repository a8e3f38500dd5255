/*
 * Checks how a container switches between three child screens through its button strip, by index
 * or by direct selection. A recording delegate notes the selections and may supply an animator;
 * without one the container runs its own slide. The fixture also collects the transition
 * notification, which carries false at the start and true at the end. Tests with the slide have to
 * run the clock before they look at the end state, while the instant animator finishes inside the
 * call.
 */
#include <gtest/gtest.h>

#include <any>

#include "Base/Screens/BaseContainerViewController.h"
#include "Base/BaseScreenTestSupport.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

using kvr::BaseContainerViewController;

namespace {

struct ContainerDelegate : kvr::BaseContainerViewControllerDelegate {
    // Plain pointers used only for comparison; the fixture's list of children keeps the screens
    // alive.
    std::vector<ui::ViewController*> selected;
    // Null unless a test sets it, and null leaves the transition to the container's own slide.
    std::shared_ptr<kvr::ViewControllerAnimatedTransitioning> animator;
    void BaseContainerViewControllerDidSelectViewController(BaseContainerViewController&,
                                                            const std::shared_ptr<ui::ViewController>& child) override {
        selected.push_back(child.get());
    }
    std::shared_ptr<kvr::ViewControllerAnimatedTransitioning>
    BaseContainerViewControllerAnimationControllerForTransitionFromViewControllerToViewController(
        BaseContainerViewController&, const std::shared_ptr<ui::ViewController>&,
        const std::shared_ptr<ui::ViewController>&) override {
        return animator;
    }
};

// Completes at once, without moving anything.
struct InstantAnimator : kvr::ViewControllerAnimatedTransitioning {
    int runs = 0;
    bool ended = false;
    double transitionDuration(kvr::ViewControllerContextTransitioning&) override { return 0; }
    // An animator has to put the incoming view into the container and report completion itself.
    // Doing both here lets a test check the result without running the clock.
    void animateTransition(kvr::ViewControllerContextTransitioning& context) override {
        ++runs;
        auto to = context.viewControllerForKey(kvr::TransitionContextToViewControllerKey);
        context.containerView()->addSubview(to->view());
        context.completeTransition(true);
    }
    // Stays false until the container reports the end, so a true value proves that the call came.
    void animationEnded(bool completed) override { ended = completed; }
};

class ContainerTest : public basetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (int i = 0; i < 3; ++i) children.push_back(ui::ViewController::create());
        container = BaseContainerViewController::initWithViewControllers(children);
        // Set before the container is shown, so an empty list of selections later proves that
        // showing the first child does not notify the delegate.
        container->setDelegate(delegate);
        pf::NotificationCenter::defaultCenter().addObserver(this, BaseContainerViewController::kFinishTransitionNotification,
                                                            [this](const pf::Notification& n) {
                                                                // The cast throws if the notification carries
                                                                // anything but a bool, so it also checks the type of
                                                                // the payload.
                                                                posted.push_back(std::any_cast<bool>(n.object));
                                                            });
        show(container);
        container->view()->layoutIfNeeded();
    }
    void TearDown() override {
        // The notification center is shared and the observer captures this fixture, so it must not
        // stay registered after the test.
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        ScreenTest::TearDown();
    }
    // The slide distance is derived from the content area's width, so the tests measure it and do
    // not assume a screen size.
    ui::Float width() const { return container->privateContainerView()->bounds().size.width; }

    std::vector<std::shared_ptr<ui::ViewController>> children;
    std::shared_ptr<BaseContainerViewController> container;
    std::shared_ptr<ContainerDelegate> delegate = std::make_shared<ContainerDelegate>();
    std::vector<bool> posted;
};

}  // namespace

// The first child appears without a transition: no notification, no delegate call, and
// finishTransition still false.
TEST_F(ContainerTest, FirstChildShowsAtOnceAndTheStripIsSized) {
    EXPECT_EQ(container->selectedViewController(), children[0]);
    EXPECT_EQ(children[0]->view()->superview(), container->privateContainerView());
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(container->finishTransition());
    EXPECT_TRUE(delegate->selected.empty());

    auto strip = container->privateButtonsView();
    EXPECT_EQ(strip->frame().size, (ui::Size{192, 44}));
    // Centred at 0.4 of the content area's vertical centre.
    EXPECT_NEAR(strip->center().y, 0.4 * container->privateContainerView()->center().y, 0.01);
    ASSERT_EQ(strip->subviews().size(), 3u);
    // Each button takes 64 points of the 192, so the centres lie at 32, 96 and 160.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(strip->subviews()[i]->center().x, 32 + 64 * i);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(strip->subviews()[0])->isSelected());
}

// Follows one slide from its start to its end and then starts the opposite one.
TEST_F(ContainerTest, SlidesInFromTheRightAndFades) {
    container->selectViewControllerIndex(2);
    auto toView = children[2]->view(), fromView = children[0]->view();
    // Only the start has been announced so far; the strip ignores touches until the transition is
    // over, so a second tap cannot start another.
    EXPECT_EQ(posted, std::vector<bool>{false});
    EXPECT_FALSE(container->privateButtonsView()->isUserInteractionEnabled());
    // Model values are the end state; what is shown starts beyond the right edge.
    EXPECT_EQ(toView->alpha(), 1);
    // Views travel the width plus a gap of 16 points: with a width of 320 the old view ends at
    // -336 and the new one starts at 336.
    EXPECT_EQ(fromView->transform(), ui::AffineTransform::makeTranslation(-(width() + 16), 0));
    EXPECT_EQ(toView->layer()->presentationState().transform.tx, width() + 16);
    EXPECT_EQ(delegate->selected, std::vector<ui::ViewController*>{children[2].get()});

    pf::testing::runFor(1.1);
    EXPECT_EQ(posted, (std::vector<bool>{false, true}));
    EXPECT_TRUE(container->finishTransition());
    EXPECT_FALSE(fromView->superview());
    // The transform is reset once the view is off screen, so the child is not displaced when it is
    // shown again.
    EXPECT_EQ(fromView->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(container->childViewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{children[2]});
    EXPECT_TRUE(container->privateButtonsView()->isUserInteractionEnabled());
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(container->privateButtonsView()->subviews()[2])->isSelected());

    // Back to the first: the mirror image.
    container->setSelectedViewController(children[0]);
    // Going to a lower index swaps the signs, so the old view leaves to the right and the new one
    // enters from the left.
    EXPECT_EQ(children[2]->view()->transform(), ui::AffineTransform::makeTranslation(width() + 16, 0));
    EXPECT_EQ(children[0]->view()->layer()->presentationState().transform.tx, -(width() + 16));
    pf::testing::runFor(1.1);
    EXPECT_EQ(delegate->selected.size(), 1u);  // a direct selection tells nobody
}

// A tap on a strip button takes the same path as a selection by index, and the delegate's animator
// replaces the slide.
TEST_F(ContainerTest, DelegateAnimatorAndButtonTaps) {
    auto animator = std::make_shared<InstantAnimator>();
    delegate->animator = animator;
    pf::testing::tap(container->privateButtonsView()->subviews()[1]);
    EXPECT_EQ(animator->runs, 1);
    EXPECT_TRUE(animator->ended);
    EXPECT_EQ(container->selectedViewController(), children[1]);
    EXPECT_EQ(delegate->selected, std::vector<ui::ViewController*>{children[1].get()});

    // The shown child again: nothing moves, the selection still stands.
    container->selectViewControllerIndex(1);
    EXPECT_EQ(animator->runs, 1);
    // The delegate is told again although no transition ran, so it cannot take a call as proof
    // that the child changed.
    EXPECT_EQ(delegate->selected.size(), 2u);
}

/*
 * Checks view animations on a virtual clock: a model value changes as soon as the block runs,
 * while the layer's presentation state moves towards it over time. Tests start an animation, step
 * the clock and compare the shown values with ones worked out by hand. Completions write a name
 * with ":done" or ":cut" into the fixture's log, which shows their order and whether they ran to
 * the end. They never run inside the starting call, so tests advance the clock or drain the main
 * queue before expecting an entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/View.h"

namespace {

using ui::Color;
using ui::MediaTimingFunction;
using ui::Point;
using ui::Rect;
using ui::View;

// What is on screen now; view.alpha() would give the final value straight away.
double shownAlpha(const View& v) { return v.layer()->presentationState().opacity; }
// Rebuilds a frame from the shown position, taken as the centre, and the shown size. The transform
// is left out, so a scaled view gives its unscaled rectangle.
Rect shownFrame(const View& v) {
    auto s = v.layer()->presentationState();
    return Rect(s.position.x - s.bounds.size.width / 2, s.position.y - s.bounds.size.height / 2, s.bounds.size.width,
                s.bounds.size.height);
}

class ViewAnimationTest : public ::testing::Test {
protected:
    ViewAnimationTest() {
        root->addSubview(view);
        view->setBackgroundColor(Color::black());
    }
    // The switch is static and one test ends with it off, so it is put back for the tests that
    // follow.
    ~ViewAnimationTest() override { View::setAnimationsEnabled(true); }
    // A completion that logs its flag under a name.
    View::CompletionBlock logAs(std::string name) {
        // Captures the fixture by pointer, so the completion may only run while the fixture
        // exists.
        return [this, name](bool finished) { log.push_back(name + (finished ? ":done" : ":cut")); };
    }
    // Takes an absolute time and runs the difference, which relies on media time starting at 0 in
    // each test. Times must therefore rise from call to call: at(0.25) and then at(1) runs another
    // 0.75.
    void at(double t) { pf::testing::runFor(t - ui::mediaTime()); }

    // Declared first, so it is in place before the views below are created and goes away after
    // them.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<View> root = View::create(Rect(0, 0, 200, 200));
    std::shared_ptr<View> view = View::create(Rect(0, 0, 100, 100));
    std::vector<std::string> log;
};

TEST_F(ViewAnimationTest, ModelChangesAtOnceWhileTheShownValueFollowsEachCurve) {
    struct Case {
        unsigned option;
        const char* curve;
    };
    const Case cases[] = {
        {ui::ViewAnimationOptionCurveEaseInOut, ui::MediaTimingFunctionEaseInEaseOut},
        {ui::ViewAnimationOptionCurveEaseIn, ui::MediaTimingFunctionEaseIn},
        {ui::ViewAnimationOptionCurveEaseOut, ui::MediaTimingFunctionEaseOut},
        {ui::ViewAnimationOptionCurveLinear, ui::MediaTimingFunctionLinear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curve);
        // Set outside a block, so it takes effect without animating and each curve starts from 1.
        view->setAlpha(1);
        View::animateWithDurationDelayOptionsAnimationsCompletion(
            1, 0, c.option, [&] { view->setAlpha(0); }, nullptr);
        EXPECT_EQ(view->alpha(), 0);
        EXPECT_EQ(shownAlpha(*view), 1);
        pf::testing::runFor(0.25);
        // Asks the curve itself for the expected progress at a quarter of the one second. Linear
        // gives 0.25, so 0.75 is shown; the eased curves give other values.
        double f = MediaTimingFunction::functionWithName(c.curve).evaluate(0.25);
        EXPECT_NEAR(shownAlpha(*view), 1 - f, 1e-9);
        pf::testing::runFor(0.75);
        EXPECT_EQ(shownAlpha(*view), 0);
    }
}

TEST_F(ViewAnimationTest, FrameTransformAndColourAnimateWhileHitTestsUseTheModel) {
    // User interaction has to be allowed for the hit tests below, because an animating view is
    // otherwise passed over.
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::ViewAnimationOptionCurveLinear | ui::ViewAnimationOptionAllowUserInteraction,
        [&] {
            // Set while the transform is still the identity, which gives a 50 by 50 size centred
            // on (125, 125). Scaling that by 3 makes 150 around the same centre, hence the model
            // frame from 50 to 200.
            view->setFrame(Rect(100, 100, 50, 50));
            view->setBackgroundColor(Color::whiteColor());
            view->setTransform(ui::AffineTransform::makeScale(3, 3));
        },
        nullptr);
    EXPECT_EQ(view->frame(), Rect(50, 50, 150, 150)) << "model frame with the new transform";
    pf::testing::runFor(0.5);
    auto s = view->layer()->presentationState();
    // Halfway, the centre is between 50 and 125, at 87.5, and the size between 100 and 50, at 75.
    // The origin is 87.5 - 37.5 = 50.
    EXPECT_EQ(shownFrame(*view), Rect(50, 50, 75, 75));
    EXPECT_EQ(s.backgroundColor, Color::gray());
    // The scale runs from 1 to 3, so it is 2 at the midpoint.
    EXPECT_NEAR(s.transform.a, 2, 1e-9);
    // The touch lands where the view is going, not where it is drawn.
    EXPECT_EQ(root->hitTestWithEvent({190, 190}, nullptr), view);
    // Still within the old frame but outside the model frame, so the root gets it.
    EXPECT_EQ(root->hitTestWithEvent({10, 10}, nullptr), root);
}

TEST_F(ViewAnimationTest, CompletionAfterDelayAndDurationWithTheOldValueShownMeanwhile) {
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0.5, ui::ViewAnimationOptionCurveLinear, [&] { view->setCenter({150, 50}); }, logAs("move"));
    at(0.25);
    // The delay of 0.5 is not over, so the old centre is still shown.
    EXPECT_EQ(view->layer()->presentationState().position, (Point{50, 50}));
    at(1);
    // Half a second of movement after the delay covers half of the 100 points.
    EXPECT_EQ(view->layer()->presentationState().position, (Point{100, 50}));
    at(1.49);
    EXPECT_TRUE(log.empty());
    // Delay and duration add up, 0.5 + 1.
    at(1.5);
    EXPECT_EQ(log, std::vector<std::string>{"move:done"});
    EXPECT_EQ(view->layer()->presentationState().position, (Point{150, 50}));
}

TEST_F(ViewAnimationTest, ANewerAnimationOfAPropertyReplacesTheOlderFromWhereItIsShown) {
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::ViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, logAs("out"));
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::ViewAnimationOptionCurveLinear, [&] { view->setCenter({0, 0}); }, logAs("move"));
    at(0.5);
    // Only opacity is taken over. The new animation starts from the shown 0.5, not from the model
    // value of 0, and leaves the movement running.
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::ViewAnimationOptionCurveLinear, [&] { view->setAlpha(1); }, logAs("in"));
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-9) << "no jump";
    pf::testing::drainMain();
    EXPECT_EQ(log, std::vector<std::string>{"out:cut"});
    at(1);
    // Halfway from 0.5 to 1.
    EXPECT_NEAR(shownAlpha(*view), 0.75, 1e-9);
    EXPECT_EQ(log, (std::vector<std::string>{"out:cut", "move:done"}));
    // The replacement began at 0.5 and has its own full second, so it ends at 1.5.
    at(1.5);
    EXPECT_EQ(log, (std::vector<std::string>{"out:cut", "move:done", "in:done"}));
}

TEST_F(ViewAnimationTest, OneCompletionForABlockThatIsCutIfAnyPartIsRemoved) {
    View::animateWithDurationAnimationsCompletion(
        1,
        [&] {
            view->setAlpha(0.5);
            view->setFrame(Rect(10, 10, 20, 20));
        },
        logAs("block"));
    // Setting the frame animates two properties, bounds and position, so this block has three
    // animations behind one completion.
    EXPECT_EQ(view->layer()->animationKeys(), (std::vector<std::string>{"opacity", "bounds", "position"}));
    pf::testing::runFor(0.3);
    // Takes away one of the three. The others run out normally, but the single completion still
    // reports that the block was cut.
    view->layer()->removeAnimationForKey("bounds");
    pf::testing::runFor(2);
    EXPECT_EQ(log, std::vector<std::string>{"block:cut"});

    View::animateWithDurationAnimationsCompletion(1, [&] { view->setAlpha(1); }, logAs("again"));
    // Leaving the hierarchy ends the animation early, so no clock time is needed, only a turn of
    // the main queue.
    view->removeFromSuperview();
    pf::testing::drainMain();
    EXPECT_EQ(log, (std::vector<std::string>{"block:cut", "again:cut"}));
}

TEST_F(ViewAnimationTest, NothingToAnimateCompletesOnTheNextTurn) {
    struct Case {
        const char* label;
        double duration;
        // Empty in one of the cases, so a missing block is covered as well.
        std::function<void()> change;
        bool enabled;
    };
    const std::vector<Case> cases{
        {"zero duration", 0, [&] { view->setAlpha(0.2); }, true},
        {"no change", 1, [&] { view->setAlpha(view->alpha()); }, true},
        {"no block", 1, nullptr, true},
        {"animations off", 1, [&] { view->setAlpha(0.7); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        // Set on each pass, so no case depends on the one before it.
        View::setAnimationsEnabled(c.enabled);
        View::animateWithDurationAnimationsCompletion(c.duration, c.change, logAs("x"));
        EXPECT_TRUE(log.empty()) << "never inside the call";
        pf::testing::drainMain();
        EXPECT_EQ(log, std::vector<std::string>{"x:done"});
        EXPECT_TRUE(view->layer()->animationKeys().empty());
        EXPECT_EQ(shownAlpha(*view), view->alpha());
    }
}

TEST_F(ViewAnimationTest, ZeroDurationEndsARunningAnimationOfTheSameValue) {
    View::animateWithDurationAnimationsCompletion(1, [&] { view->setAlpha(0); }, logAs("fade"));
    pf::testing::runFor(0.5);
    View::animateWithDurationAnimationsCompletion(0, [&] { view->setAlpha(1); }, logAs("snap"));
    // Had the fade been left running, the shown value would still be on its way to 0.
    EXPECT_EQ(shownAlpha(*view), 1);
    pf::testing::drainMain();
    // The older animation reports before the one that replaced it.
    EXPECT_EQ(log, (std::vector<std::string>{"fade:cut", "snap:done"}));
}

TEST_F(ViewAnimationTest, WithoutAnimationAndNewViewsInsideABlockShowAtOnce) {
    std::shared_ptr<View> made;
    View::animateWithDurationAnimations(1, [&] {
        // Holds only for the inner block: the alpha changes at once, while the centre set right
        // after it still animates, which leaves "position" as the only key.
        View::performWithoutAnimation([&] { view->setAlpha(0.5); });
        view->setCenter({0, 0});
        // A view created inside the block has not been shown yet, so its frame and alpha apply
        // directly instead of growing out of the initial values.
        made = View::create(Rect(0, 0, 10, 10));
        made->setFrame(Rect(5, 5, 40, 40));
        made->setAlpha(0.3);
        root->addSubview(made);
    });
    EXPECT_EQ(shownAlpha(*view), 0.5);
    EXPECT_EQ(view->layer()->animationKeys(), std::vector<std::string>{"position"});
    EXPECT_TRUE(made->layer()->animationKeys().empty());
    EXPECT_EQ(shownFrame(*made), Rect(5, 5, 40, 40));
}

TEST_F(ViewAnimationTest, RepeatAndAutoreverse) {
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0,
        ui::ViewAnimationOptionCurveLinear | ui::ViewAnimationOptionRepeat | ui::ViewAnimationOptionAutoreverse,
        [&] { view->setAlpha(0); }, logAs("blink"));
    at(0.25);
    EXPECT_NEAR(shownAlpha(*view), 0.75, 1e-9);
    // One cycle is a second forward and a second back. At 1.25 it is a quarter of the way back
    // from 0, so 0.25 is shown.
    at(1.25);
    EXPECT_NEAR(shownAlpha(*view), 0.25, 1e-9);
    // 25 full cycles take 50 seconds, which leaves half a second of forward travel.
    at(50.5);
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-9);
    EXPECT_TRUE(log.empty());
    // The repeat does not end by itself, so removing it is what triggers the completion, marked as
    // cut. The layer then shows the model value of 0.
    view->layer()->removeAllAnimations();
    pf::testing::drainMain();
    EXPECT_EQ(log, std::vector<std::string>{"blink:cut"});
    EXPECT_EQ(shownAlpha(*view), 0);

    // Autoreverse alone plays there and back once, then shows the model.
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::ViewAnimationOptionCurveLinear | ui::ViewAnimationOptionAutoreverse, [&] { view->setAlpha(1); },
        logAs("once"));
    pf::testing::runFor(1.5);
    // One second up to 1 and half a second back down gives 0.5.
    EXPECT_NEAR(shownAlpha(*view), 0.5, 1e-9);
    pf::testing::runFor(0.5);
    // The way back ends near 0, and the layer then jumps to the model value of 1.
    EXPECT_EQ(shownAlpha(*view), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"blink:cut", "once:done"}));
}

TEST_F(ViewAnimationTest, SpringOvershootsAndSettlesOnTheModel) {
    // The numbers are duration 1, delay 0, damping 0.3 and initial velocity 0, with no options
    // set. Low damping is what makes the movement overshoot.
    View::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        1, 0, 0.3, 0, 0, [&] { view->setCenter({150, 50}); }, logAs("spring"));
    double furthest = 0;
    // Samples every hundredth of a second, since the peak lies somewhere inside the run and the
    // end state does not reveal it.
    for (int i = 0; i < 100; ++i) {
        pf::testing::runFor(0.01);
        furthest = std::max(furthest, view->layer()->presentationState().position.x);
    }
    // More than 10 points beyond the target, a tenth of the 100 point travel.
    EXPECT_GT(furthest, 160);
    // Compared exactly, because after the end the model value is shown and not the spring's last
    // approximation.
    EXPECT_EQ(view->layer()->presentationState().position.x, 150);
    EXPECT_EQ(log, std::vector<std::string>{"spring:done"});
}

TEST_F(ViewAnimationTest, AnimatingViewsTakeNoTouchesUnlessAllowed) {
    View::animateWithDurationAnimationsCompletion(1, [&] { view->setAlpha(0.5); }, nullptr);
    // The point is inside the view, but without the option the touch falls through to the root
    // while the fade runs.
    EXPECT_EQ(root->hitTestWithEvent({50, 50}, nullptr), root);
    pf::testing::runFor(1);
    EXPECT_EQ(root->hitTestWithEvent({50, 50}, nullptr), view);

    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::ViewAnimationOptionAllowUserInteraction, [&] { view->setAlpha(1); }, nullptr);
    EXPECT_EQ(root->hitTestWithEvent({50, 50}, nullptr), view);
}

TEST_F(ViewAnimationTest, BeginCommitUsesItsOwnSettings) {
    View::beginAnimationsContext("slide");
    // Duration and curve are set after the begin call and before the change they are meant for.
    View::setAnimationDuration(2);
    View::setAnimationCurve(ui::ViewAnimationCurve::Linear);
    view->setCenter({50, 10});
    View::commitAnimations();
    pf::testing::runFor(0.5);
    // Half a second is a quarter of the 2 second duration, so y has gone a quarter of the way from
    // 50 to 10.
    EXPECT_EQ(view->layer()->presentationState().position, (Point{50, 40}));
    pf::testing::runFor(1.5);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(ViewAnimationTest, TransitionShowsTheChangeAtOnceAndCompletesAfterItsDuration) {
    View::transitionWithViewDurationOptionsAnimationsCompletion(
        view, 0.3, ui::ViewAnimationOptionTransitionCrossDissolve, [&] { view->setAlpha(0.4); }, logAs("swap"));
    // The block's change is not animated; only the completion waits for the 0.3 seconds.
    EXPECT_EQ(shownAlpha(*view), 0.4);
    at(0.29);
    EXPECT_TRUE(log.empty());
    at(0.3);
    EXPECT_EQ(log, std::vector<std::string>{"swap:done"});
}

TEST_F(ViewAnimationTest, RenderingHalfWayDrawsTheShownAlpha) {
    root->setBackgroundColor(Color::whiteColor());
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, ui::ViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, nullptr);
    pf::testing::runFor(0.5);
    // At scale 1 a pixel matches a point, so the coordinates below are view coordinates.
    auto image = ui::renderToImage(*root, 1);
    ASSERT_NE(image, nullptr);
    auto px = image->rgbaAtPixel(50, 50);
    // Black at half opacity over white gives 255 * 0.5 = 127.5; the tolerance absorbs rounding.
    EXPECT_NEAR(px[0], 128, 2);
    EXPECT_NEAR(px[1], 128, 2);
    EXPECT_EQ(px[3], 255);
    // Outside the 100 by 100 view, so only the white root is drawn there.
    EXPECT_EQ(image->rgbaAtPixel(150, 150)[0], 255);
    pf::testing::runFor(0.5);
    EXPECT_EQ(ui::renderToImage(*root, 1)->rgbaAtPixel(50, 50)[0], 255);
}

}  // namespace

/*
 * Feeds made-up touches to views and checks which gesture recognisers fire, in which states, and
 * what the touched view sees of it. A test attaches recognisers to the fixture's view, plays
 * touches and compares up to two traces: the states gathered by a StateLog and the phases the
 * Recorder view wrote down. Time is moved on by runFor on a virtual clock, so the order of touches
 * and waits decides the outcome. Tests that loop over cases take their recognisers off at the end
 * of each round, because one left attached would compete with those of the next.
 */
#include <cmath>

#include "Platform/UI/Button.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/PinchGestureRecognizer.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "TouchTestSupport.h"

namespace {

using touchtest::Recorder;
using ui::GestureRecognizer;
using ui::GestureRecognizerState;
using ui::Point;
using ui::Rect;
using S = GestureRecognizerState;

// Writes down the states the targets were told about.
struct StateLog {
    std::vector<S> states;
    // The action keeps a pointer to this log, so the log must live as long as the recogniser can
    // still fire. The state is read during the call, because by the time the test could ask, the
    // recogniser is often back at Possible.
    ui::GestureRecognizer::Action action() {
        return [this](GestureRecognizer& g) { states.push_back(g.state()); };
    }
};

class Gesture : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        // With its origin at 20,40 the view's points differ from the window's, so a mix-up of the
        // two shows.
        view = Recorder::create(Rect(20, 40, 200, 200));
        window->addSubview(view);
    }
    std::shared_ptr<Recorder> view;
};

TEST_F(Gesture, TapNeedsTheRightTapsAndFingers) {
    struct Case {
        const char* name;
        unsigned long taps, fingers;
        std::function<void(ui::View&)> act;
        size_t recognised;
    };
    // Both fingers are down before either lifts; otherwise these would be two taps with one finger
    // each.
    auto twoFingerTap = [](ui::View& v) {
        auto a = pf::testing::touchDown(v, Point{50, 50});
        auto b = pf::testing::touchDown(v, Point{80, 80});
        pf::testing::touchUp(a);
        pf::testing::touchUp(b);
    };
    // The wobble covers about 5.8 points (5 across, 3 down) and still counts as a tap, while a
    // move of 20 does not. Three quick taps fire a single-tap recogniser three times, but two
    // quick taps fire a double-tap one once.
    std::vector<Case> cases = {
        {"single tap", 1, 1, [](ui::View& v) { pf::testing::tap(v); }, 1},
        {"each quick tap of a series", 1, 1, [](ui::View& v) { pf::testing::tap(v, std::nullopt, 3); }, 3},
        {"double tap", 2, 1, [](ui::View& v) { pf::testing::tap(v, std::nullopt, 2); }, 1},
        {"double tap, one tap only", 2, 1, [](ui::View& v) { pf::testing::tap(v); }, 0},
        {"double tap too slow", 2, 1,
         [](ui::View& v) {
             pf::testing::tap(v);
             pf::testing::runFor(0.4);
             pf::testing::tap(v);
         },
         0},
        {"finger moved away", 1, 1, [](ui::View& v) { pf::testing::drag(v, {50, 50}, {50, 70}, 2); }, 0},
        {"small wobble", 1, 1, [](ui::View& v) { pf::testing::drag(v, {50, 50}, {55, 53}, 2); }, 1},
        {"two fingers", 1, 2, twoFingerTap, 1},
        {"two fingers on a one-finger tap", 1, 1, twoFingerTap, 0},
        {"one finger on a two-finger tap", 1, 2, [](ui::View& v) { pf::testing::tap(v); }, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        StateLog log;
        auto tap = ui::TapGestureRecognizer::create(log.action());
        tap->setNumberOfTapsRequired(c.taps);
        tap->setNumberOfTouchesRequired(c.fingers);
        view->addGestureRecognizer(tap);
        c.act(*view);
        // Waits until an unfinished double tap has run out, so that it cannot pair up with the
        // first tap of the next case.
        pf::testing::runFor(1);
        EXPECT_EQ(log.states.size(), c.recognised);
        for (auto s : log.states) EXPECT_EQ(s, S::Recognized);
        EXPECT_EQ(tap->state(), S::Possible);  // ready for the next gesture
        view->removeGestureRecognizer(tap);
    }
}

TEST_F(Gesture, TapReportsWhereAndOnWhichView) {
    Point where;
    unsigned long fingers = 0;
    // Place and finger count are read inside the action, while the gesture is being reported.
    auto tap = ui::TapGestureRecognizer::create([&](GestureRecognizer& g) {
        where = g.locationInView(g.view());
        fingers = g.numberOfTouches();
    });
    view->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), view);
    pf::testing::tap(*view, Point{30, 70});
    EXPECT_EQ(where, (Point{30, 70}));
    EXPECT_EQ(fingers, 1u);
    // 30,70 in the view plus the view's origin of 20,40.
    EXPECT_EQ(tap->locationInView(nullptr), (Point{50, 110}));  // last known, window coordinates

    // Moving it to another view takes it off the first.
    auto other = Recorder::create(Rect(0, 300, 50, 50));
    window->addSubview(other);
    other->addGestureRecognizer(tap);
    EXPECT_TRUE(view->gestureRecognizers().empty());
    EXPECT_EQ(tap->view(), other);
    view->removeGestureRecognizer(tap);  // not there: no effect
    EXPECT_EQ(tap->view(), other);
}

TEST_F(Gesture, RecognisersOfSuperviewsSeeTouchesOfSubviews) {
    auto child = Recorder::create(Rect(10, 10, 50, 50));
    view->addSubview(child);
    StateLog log;
    view->addGestureRecognizer(ui::TapGestureRecognizer::create(log.action()));
    pf::testing::tap(*child);
    EXPECT_EQ(log.states.size(), 1u);
    // Recognised: the touched view's touch is cancelled rather than ended.
    EXPECT_EQ(child->joined(), "began cancelled");
}

TEST_F(Gesture, LongPressOnTheVirtualClock) {
    StateLog log;
    auto press = ui::LongPressGestureRecognizer::create(log.action());
    press->setMinimumPressDuration(0.5);
    view->addGestureRecognizer(press);

    auto t = pf::testing::touchDown(*view, Point{50, 50});
    // 0.49 s is just short of the 0.5 s required, and the next 0.02 s goes past it. The finger is
    // still, so the clock alone starts the press.
    pf::testing::runFor(0.49);
    EXPECT_TRUE(log.states.empty());
    EXPECT_EQ(view->joined(), "began");
    pf::testing::runFor(0.02);
    EXPECT_EQ(log.states, (std::vector<S>{S::Began}));
    EXPECT_EQ(view->joined(), "began cancelled");  // recognised: the view's touch is cancelled
    pf::testing::touchMove(t, Point{80, 90});       // free to move once begun
    pf::testing::touchUp(t);
    EXPECT_EQ(log.states, (std::vector<S>{S::Began, S::Changed, S::Ended}));
    EXPECT_EQ(view->joined(), "began cancelled");

    // Lifted too early, or moved too far before the time: no press.
    log.states.clear();
    pf::testing::longPress(*view, 0.3);
    t = pf::testing::touchDown(*view, Point{50, 50});
    // These 12 points are more than the default allowance. With the allowance raised to 20 further
    // down, the same move is accepted.
    pf::testing::touchMove(t, Point{50, 62});
    pf::testing::runFor(1);
    pf::testing::touchUp(t);
    EXPECT_TRUE(log.states.empty());

    // Within the allowed movement it still counts.
    press->setAllowableMovement(20);
    t = pf::testing::touchDown(*view, Point{50, 50});
    pf::testing::touchMove(t, Point{50, 62});
    pf::testing::runFor(0.6);
    pf::testing::touchUp(t);
    // There is no Changed, because the finger moved before the press began and not after.
    EXPECT_EQ(log.states, (std::vector<S>{S::Began, S::Ended}));
}

TEST_F(Gesture, PanTranslationVelocityAndReset) {
    std::vector<Point> translations;
    auto pan = ui::PanGestureRecognizer::create();
    // The target hears nothing until the pan begins, so the length of the list also tells how many
    // states were reported.
    pan->addTarget([&](GestureRecognizer& g) {
        auto& p = static_cast<ui::PanGestureRecognizer&>(g);
        translations.push_back(p.translationInView(view));
    });
    view->addGestureRecognizer(pan);
    view->setTransform(ui::AffineTransform::makeScale(2, 2));  // window points are half view points

    auto t = pf::testing::touchDown(*view, Point{100, 100});
    pf::testing::touchMove(t, Point{103, 100});  // under the hysteresis (6 window points)
    EXPECT_TRUE(translations.empty());
    pf::testing::runFor(0.1);
    pf::testing::touchMove(t, Point{110, 100});  // 20 window points: begins
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(pan->state(), S::Began);
    // The translation counts from where the finger went down, 100 to 110, so the 3 points moved
    // before the pan began are included.
    EXPECT_NEAR(translations[0].x, 10, 1e-9);
    EXPECT_NEAR(pan->translationInView(nullptr).x, 20, 1e-9);
    // 14 window points in 0.1 s.
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 140, 1e-6);
    // The speed is that of the last step alone, from 103 to 110: 7 view points, or 14 window
    // points, in 0.1 s.
    EXPECT_NEAR(pan->velocityInView(view).x, 70, 1e-6);

    // Setting zero makes the finger's present place the new start. The move from 110,100 to
    // 110,120 then reads as 0,20 and not as 10,20.
    pan->setTranslationInView(Point{0, 0}, view);
    pf::testing::runFor(0.1);
    pf::testing::touchMove(t, Point{110, 120});
    EXPECT_NEAR(translations.back().x, 0, 1e-9);
    EXPECT_NEAR(translations.back().y, 20, 1e-9);
    EXPECT_EQ(pan->state(), S::Changed);
    pf::testing::touchUp(t);
    EXPECT_EQ(pan->state(), S::Possible);
    EXPECT_EQ(translations.size(), 3u);  // began, changed, ended

    // A touch that never moves far enough is no pan.
    translations.clear();
    pf::testing::tap(*view);
    EXPECT_TRUE(translations.empty());
}

TEST_F(Gesture, PanKeepsItsTranslationWhenFingersComeAndGo) {
    auto pan = ui::PanGestureRecognizer::create();
    pan->setMaximumNumberOfTouches(2);
    view->addGestureRecognizer(pan);
    auto a = pf::testing::touchDown(*view, Point{10, 10});
    pf::testing::touchMove(a, Point{40, 10});
    EXPECT_NEAR(pan->translationInView(nullptr).x, 30, 1e-9);
    auto b = pf::testing::touchDown(*view, Point{100, 100});  // the centre jumps, the translation not
    // The second finger takes the centre from 40,10 to 70,55. If that jump counted, x would grow
    // by 30 without a finger having moved.
    EXPECT_EQ(pan->numberOfTouches(), 2u);
    EXPECT_NEAR(pan->translationInView(nullptr).x, 30, 1e-9);
    // Both fingers move 10 points in one event, so the centre moves by 10 and the total goes from
    // 30 to 40.
    pf::testing::touchesMove({{a, {50, 10}}, {b, {110, 100}}});
    EXPECT_NEAR(pan->translationInView(nullptr).x, 40, 1e-9);
    pf::testing::touchUp(b);
    EXPECT_NEAR(pan->translationInView(nullptr).x, 40, 1e-9);
    // One finger is still down, so lifting the other does not end the pan.
    EXPECT_EQ(pan->state(), S::Changed);
    pf::testing::touchUp(a);
}

TEST_F(Gesture, PinchScale) {
    std::vector<double> scales;
    auto pinch = ui::PinchGestureRecognizer::create(
        [&](GestureRecognizer& g) { scales.push_back(static_cast<ui::PinchGestureRecognizer&>(g).scale()); });
    view->addGestureRecognizer(pinch);
    pf::testing::pinch(*view, 2.0, 5, 0.25);
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales.back(), 2.0, 1e-9);
    // The tiny slack lets equal neighbours pass; what must not happen is that the scale falls
    // while the fingers spread.
    for (size_t i = 1; i < scales.size(); ++i) EXPECT_GT(scales[i] + 1e-12, scales[i - 1]);
    EXPECT_EQ(pinch->scale(), 1);  // reset after the gesture

    scales.clear();
    pf::testing::pinch(*view, 0.5, 5, 0.25);
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales.back(), 0.5, 1e-9);

    // One finger never pinches.
    scales.clear();
    pf::testing::drag(*view, {10, 10}, {150, 150});
    EXPECT_TRUE(scales.empty());
}

TEST_F(Gesture, PinchVelocityAndSetScale) {
    double velocity = 0;
    auto pinch = ui::PinchGestureRecognizer::create();
    pinch->addTarget([&](GestureRecognizer& g) {
        auto& p = static_cast<ui::PinchGestureRecognizer&>(g);
        // Read before the scale is reset below, so the value belongs to the movement that began
        // the pinch.
        velocity = p.velocity();
        if (p.state() == S::Began) p.setScale(1);  // steps from here on
    });
    view->addGestureRecognizer(pinch);
    auto a = pf::testing::touchDown(*view, Point{50, 100});
    auto b = pf::testing::touchDown(*view, Point{150, 100});
    pf::testing::runFor(0.1);
    pf::testing::touchesMove({{a, {40, 100}}, {b, {160, 100}}});  // 120 / 100: begins, scale reset to 1
    EXPECT_EQ(pinch->scale(), 1);
    // The fingers went from 100 to 120 points apart, a change in scale of 0.2 within 0.1 s, which
    // makes 2 a second.
    EXPECT_NEAR(velocity, 2.0, 1e-6);
    pf::testing::runFor(0.1);
    pf::testing::touchesMove({{a, {30, 100}}, {b, {210, 100}}});  // 180 / 120
    // After the reset the base is 120, so the scale is 180 / 120 = 1.5. Without it the scale would
    // be 180 / 100 = 1.8.
    EXPECT_NEAR(pinch->scale(), 1.5, 1e-9);
    pf::testing::touchesUp({a, b});
}

TEST_F(Gesture, SwipeDirections) {
    using namespace ui;
    struct Case {
        unsigned allowed, made;
        bool recognised;
    };
    // Directions are flags, so a recogniser set to left or up accepts a swipe up. The last case
    // moves right and down at once, which one set to right alone refuses.
    for (auto c : {Case{SwipeGestureRecognizerDirectionRight, SwipeGestureRecognizerDirectionRight, true},
                   Case{SwipeGestureRecognizerDirectionRight, SwipeGestureRecognizerDirectionLeft, false},
                   Case{SwipeGestureRecognizerDirectionLeft | SwipeGestureRecognizerDirectionUp,
                        SwipeGestureRecognizerDirectionUp, true},
                   Case{SwipeGestureRecognizerDirectionDown, SwipeGestureRecognizerDirectionDown, true},
                   Case{SwipeGestureRecognizerDirectionDown, SwipeGestureRecognizerDirectionUp, false},
                   Case{SwipeGestureRecognizerDirectionRight,
                        SwipeGestureRecognizerDirectionRight | SwipeGestureRecognizerDirectionDown, false}}) {
        SCOPED_TRACE(testing::Message() << c.allowed << " " << c.made);
        StateLog log;
        auto swipe = SwipeGestureRecognizer::create(log.action());
        swipe->setDirection(c.allowed);
        view->addGestureRecognizer(swipe);
        pf::testing::swipe(*view, c.made);
        EXPECT_EQ(log.states.size(), c.recognised ? 1u : 0u);
        view->removeGestureRecognizer(swipe);
    }
    // Too slow is no swipe.
    StateLog log;
    view->addGestureRecognizer(SwipeGestureRecognizer::create(log.action()));
    // The finger covers 180 points but takes 2 s over it.
    pf::testing::drag(*view, {10, 100}, {190, 100}, 10, 2.0);
    EXPECT_TRUE(log.states.empty());
}

// Answers a recogniser's questions from three flags that a test can flip between gestures. receive
// decides whether a touch reaches the recogniser at all, begin whether the gesture may start, and
// together whether it may run alongside another. With the defaults, the first gesture to begin
// shuts out the other.
class SimultaneousDelegate : public ui::GestureRecognizerDelegate {
public:
    bool together = false;
    bool begin = true;
    bool receive = true;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, ui::Touch&) override { return receive; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&,
                                                                            GestureRecognizer&) override {
        return together;
    }
};

TEST_F(Gesture, FirstToBeginWinsUnlessTheDelegateAllowsBoth) {
    auto delegate = std::make_shared<SimultaneousDelegate>();
    for (bool together : {false, true}) {
        SCOPED_TRACE(together);
        delegate->together = together;
        StateLog panLog, pressLog;
        auto pan = ui::PanGestureRecognizer::create(panLog.action());
        auto press = ui::LongPressGestureRecognizer::create(pressLog.action());
        // Only the press gets the delegate: the consent of one side is enough for both to run.
        press->setDelegate(delegate);
        view->addGestureRecognizer(pan);
        view->addGestureRecognizer(press);
        auto t = pf::testing::touchDown(*view, Point{50, 50});
        pf::testing::runFor(0.6);                     // the press begins first
        pf::testing::touchMove(t, Point{100, 50});    // then the finger pans
        pf::testing::touchUp(t);
        // The press has begun when the finger moves, so the move reaches it as Changed in both
        // rounds.
        EXPECT_EQ(pressLog.states, (std::vector<S>{S::Began, S::Changed, S::Ended}));
        // One move both starts the pan and is its last, so Ended follows Began directly. When the
        // press shuts it out, the pan reports nothing at all, not even a cancellation.
        if (together)
            EXPECT_EQ(panLog.states, (std::vector<S>{S::Began, S::Ended}));
        else
            EXPECT_TRUE(panLog.states.empty());
        view->removeGestureRecognizer(pan);
        view->removeGestureRecognizer(press);
    }
}

TEST_F(Gesture, SingleTapWaitsForTheDoubleTapToFail) {
    StateLog single, twice;
    auto one = ui::TapGestureRecognizer::create(single.action());
    auto two = ui::TapGestureRecognizer::create(twice.action());
    two->setNumberOfTapsRequired(2);
    // The single tap now holds its result back until the double tap has failed. After a lone tap,
    // that happens when the wait for a second one runs out.
    one->requireGestureRecognizerToFail(two);
    view->addGestureRecognizer(one);
    view->addGestureRecognizer(two);

    pf::testing::tap(*view);
    EXPECT_TRUE(single.states.empty());  // the double tap may still come
    EXPECT_EQ(view->joined(), "began");  // and the view's end waits with it
    // The wait for a second tap ends somewhere between 0.3 and 0.4 s. These two steps check both
    // sides of that limit.
    pf::testing::runFor(0.3);
    EXPECT_TRUE(single.states.empty());
    pf::testing::runFor(0.1);
    EXPECT_EQ(single.states.size(), 1u);
    EXPECT_TRUE(twice.states.empty());
    EXPECT_EQ(view->joined(), "began cancelled");

    single.states.clear();
    view->log.clear();
    // The view sees both taps begin, but no end. When the double tap is recognised, both touches
    // are cancelled and the single tap stays silent.
    pf::testing::tap(*view, std::nullopt, 2);
    pf::testing::runFor(1);
    EXPECT_EQ(twice.states.size(), 1u);
    EXPECT_TRUE(single.states.empty());
    EXPECT_EQ(view->joined(), "began began cancelledx2");
}

TEST_F(Gesture, CancelsAndDelaysTouchesInView) {
    struct Case {
        const char* name;
        bool cancels, delaysBegan, recognise;
        const char* viewSees;
    };
    // The last field is the whole trace of the view. A touch that is held back never arrives if
    // the press is recognised; if the press fails, the touch is delivered late, with its start and
    // its end.
    for (auto c : {Case{"cancels on recognition", true, false, true, "began cancelled"},
                   Case{"left alone", false, false, true, "began ended"},
                   Case{"began held back, then recognised", true, true, true, ""},
                   Case{"began held back until failure", true, true, false, "began ended"}}) {
        SCOPED_TRACE(c.name);
        view->log.clear();
        auto press = ui::LongPressGestureRecognizer::create();
        press->setCancelsTouchesInView(c.cancels);
        press->setDelaysTouchesBegan(c.delaysBegan);
        view->addGestureRecognizer(press);
        // The press keeps its default duration, which 1 s satisfies and 0.1 s does not.
        pf::testing::longPress(*view, c.recognise ? 1.0 : 0.1);
        EXPECT_EQ(view->joined(), c.viewSees);
        view->removeGestureRecognizer(press);
    }
}

TEST_F(Gesture, DelegateAndEnabledGateRecognition) {
    auto delegate = std::make_shared<SimultaneousDelegate>();
    StateLog log;
    auto tap = ui::TapGestureRecognizer::create(log.action());
    tap->setDelegate(delegate);
    view->addGestureRecognizer(tap);

    delegate->begin = false;
    pf::testing::tap(*view);
    EXPECT_TRUE(log.states.empty());
    EXPECT_EQ(view->joined(), "began ended");  // failed: the view keeps its touch

    // begin is restored before receive is switched off, so that each gate is tried on its own.
    delegate->begin = true;
    delegate->receive = false;
    pf::testing::tap(*view);
    EXPECT_TRUE(log.states.empty());

    delegate->receive = true;
    tap->setEnabled(false);
    pf::testing::tap(*view);
    EXPECT_TRUE(log.states.empty());
    tap->setEnabled(true);
    pf::testing::tap(*view);
    EXPECT_EQ(log.states.size(), 1u);

    // A target can be taken off again.
    int other = 0;
    int key = 0;
    // The address of key is the handle under which the target is added, and the same address is
    // needed to take it off.
    tap->addTargetAction(&key, [&](GestureRecognizer&) { ++other; });
    tap->removeTargetAction(&key);
    pf::testing::tap(*view);
    EXPECT_EQ(other, 0);
    // The log's own target still fires, so the removal took off just the one that was named.
    EXPECT_EQ(log.states.size(), 2u);
}

TEST_F(Gesture, RemovingOrDisablingMidGestureCancels) {
    StateLog log;
    auto pan = ui::PanGestureRecognizer::create(log.action());
    view->addGestureRecognizer(pan);
    auto t = pf::testing::touchDown(*view, Point{10, 10});
    pf::testing::touchMove(t, Point{60, 10});
    // The pan has begun by now, so switching it off is reported as Cancelled. The move and the
    // lift that follow add no further states.
    pan->setEnabled(false);
    pf::testing::touchMove(t, Point{90, 10});
    pf::testing::touchUp(t);
    EXPECT_EQ(log.states, (std::vector<S>{S::Began, S::Cancelled}));

    log.states.clear();
    pan->setEnabled(true);
    t = pf::testing::touchDown(*view, Point{10, 10});
    pf::testing::touchMove(t, Point{60, 10});
    // Taking the recogniser off in the middle of a pan cancels it in the same way, and also leaves
    // it without a view.
    view->removeGestureRecognizer(pan);
    pf::testing::touchUp(t);
    EXPECT_EQ(log.states, (std::vector<S>{S::Began, S::Cancelled}));
    EXPECT_EQ(pan->view(), nullptr);
}

TEST_F(Gesture, ButtonTapBeatsATapRecogniserAbove) {
    StateLog log;
    view->addGestureRecognizer(ui::TapGestureRecognizer::create(log.action()));
    auto button = ui::Button::create(Rect(10, 10, 80, 40));
    view->addSubview(button);
    int taps = 0;
    // taps counts the button's own action and the log counts the recogniser above it. A tap has to
    // end up in one of the two and not in both.
    button->addTargetActionForControlEvents([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    pf::testing::tap(*button);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(log.states.empty());

    // A disabled button hands the touch on, and the recogniser takes the tap.
    button->setEnabled(false);
    pf::testing::tap(*button);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(log.states.size(), 1u);

    // Other gestures on the button still reach the recognisers above it.
    button->setEnabled(true);
    StateLog pressLog;
    view->addGestureRecognizer(ui::LongPressGestureRecognizer::create(pressLog.action()));
    pf::testing::longPress(*button, 1);
    // A start and an end: the finger is held still, so no change is reported between them.
    EXPECT_EQ(pressLog.states.size(), 2u);
    EXPECT_EQ(taps, 1);  // the press cancelled the button's touch
}

}  // namespace

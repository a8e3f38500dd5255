/*
 * Sends simulated touches through a window and checks which view receives them, in which phases
 * and at what coordinates. Tests build small trees of recording views, press, move and lift
 * through the helpers, then compare the logs with the expected words. A touch stays with the view
 * it began on, even when the finger leaves that view, until it is lifted or cancelled. The last
 * test builds its own event and sends it repeatedly, to check what the event keeps between rounds.
 */
#include <cmath>

#include "TouchTestSupport.h"

namespace {

using touchtest::Recorder;
using touchtest::TouchFixture;
using ui::Point;
using ui::Rect;

using TouchDelivery = TouchFixture;

TEST_F(TouchDelivery, HitTestingPicksTheTopmostTouchableView) {
    auto back = Recorder::create(Rect(0, 0, 320, 480));
    auto front = Recorder::create(Rect(100, 100, 100, 100));
    auto hidden = Recorder::create(Rect(100, 100, 50, 50));
    hidden->setHidden(true);
    auto inert = Recorder::create(Rect(150, 150, 50, 50));
    inert->setUserInteractionEnabled(false);
    auto faint = Recorder::create(Rect(100, 150, 50, 50));
    faint->setAlpha(0.005);
    window->addSubview(back);
    window->addSubview(front);
    front->addSubview(hidden);
    front->addSubview(inert);
    front->addSubview(faint);

    struct Case {
        Point point;
        // Used only to compare addresses; the shared pointers above keep the views alive.
        Recorder* expected;
    };
    for (auto& c : {Case{{120, 120}, front.get()},   // under the hidden view
                    Case{{170, 170}, front.get()},   // under the view that takes no touches
                    Case{{120, 170}, front.get()},   // under the nearly transparent view
                    Case{{10, 10}, back.get()},
                    Case{{199, 199}, front.get()},
                    Case{{200, 200}, back.get()}}) {  // right and bottom edges are outside
        auto t = pf::testing::touchDown(*window, c.point);
        // Stops here on a null touch, because the next lines dereference it.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->view().get(), c.expected) << c.point.x << "," << c.point.y;
        EXPECT_EQ(t->window(), window);
        pf::testing::touchUp(t);
    }
    EXPECT_TRUE(hidden->log.empty());
    EXPECT_TRUE(inert->log.empty());
    EXPECT_TRUE(faint->log.empty());
}

TEST_F(TouchDelivery, TransformedViewsAreHitWhereTheyAreDrawn) {
    auto parent = Recorder::create(Rect(0, 0, 320, 480));
    auto scaled = Recorder::create(Rect(100, 100, 40, 40));  // centre (120,120)
    scaled->setTransform(ui::AffineTransform::makeScale(2, 2));  // now covers 80..160
    auto turned = Recorder::create(Rect(200, 200, 100, 10));     // centre (250,205)
    turned->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));  // now 245..255 x 155..255
    window->addSubview(parent);
    parent->addSubview(scaled);
    parent->addSubview(turned);

    // Outside the unscaled frame, which starts at x = 100 and ends at y = 140, but inside the
    // scaled one.
    auto t = pf::testing::touchDown(*window, Point{85, 155});
    EXPECT_EQ(t->view(), scaled);
    Point local = t->locationInView(scaled);
    // The point is mapped back through the scale: (85 - 80) / 2 = 2.5 and (155 - 80) / 2 = 37.5,
    // in the view's own 40 by 40 space.
    EXPECT_NEAR(local.x, 2.5, 1e-9);
    EXPECT_NEAR(local.y, 37.5, 1e-9);
    pf::testing::touchUp(t);

    // y = 160 lies above the unturned frame, which begins at 200, but within the turned one, which
    // begins at 155.
    t = pf::testing::touchDown(*window, Point{250, 160});
    EXPECT_EQ(t->view(), turned);
    pf::testing::touchUp(t);
    t = pf::testing::touchDown(*window, Point{290, 205});  // inside the untransformed frame only
    EXPECT_EQ(t->view(), parent);
    pf::testing::touchUp(t);
}

TEST_F(TouchDelivery, PhasesReachTheViewAndDefaultHandlersPassThemUp) {
    auto outer = Recorder::create(Rect(0, 0, 320, 480));
    auto inner = Recorder::create(Rect(10, 10, 100, 100));
    // Makes the inner view call the default handlers too, which is what brings the touches to the
    // outer view.
    inner->passOn = true;
    window->addSubview(outer);
    outer->addSubview(inner);

    // The point is in the inner view's coordinates, so in the window it is (15, 15).
    auto t = pf::testing::touchDown(*inner, Point{5, 5});
    pf::testing::touchMove(t, Point{50, 60});
    // The previous location is that of the press, since only one move has happened.
    EXPECT_EQ(t->previousLocationInView(inner.get()).x, 5);
    EXPECT_EQ(inner->lastLocation.x, 50);
    EXPECT_EQ(inner->lastLocation.y, 60);
    // A null view asks for window coordinates: 50 plus the inner view's origin of 10.
    EXPECT_EQ(t->locationInView(nullptr).x, 60);  // window coordinates
    pf::testing::touchMove(t, Point{500, 600});   // still the same view far outside it
    pf::testing::touchUp(t);
    EXPECT_EQ(inner->joined(), "began moved moved ended");
    EXPECT_EQ(outer->joined(), "began moved moved ended");
    // The touch object can still be read after it has been lifted.
    EXPECT_EQ(t->phase(), ui::TouchPhase::Ended);

    auto c = pf::testing::touchDown(*inner);
    pf::testing::touchCancel(c);
    EXPECT_EQ(inner->log.back(), "cancelled");
}

TEST_F(TouchDelivery, HiddenOrInertWindowTakesNoTouch) {
    auto v = Recorder::create(Rect(0, 0, 100, 100));
    window->addSubview(v);
    window->setHidden(true);
    auto t = pf::testing::touchDown(*v);
    pf::testing::touchUp(t);
    // Shown again before interaction is switched off, so the second attempt tests that setting
    // alone.
    window->setHidden(false);
    window->setUserInteractionEnabled(false);
    pf::testing::tap(*v);
    EXPECT_TRUE(v->log.empty());
}

TEST_F(TouchDelivery, QuickTapsOnOneViewCountUp) {
    auto v = Recorder::create(Rect(0, 0, 100, 100));
    auto other = Recorder::create(Rect(200, 0, 100, 100));
    window->addSubview(v);
    window->addSubview(other);
    // Presses and lifts without moving the clock, so taps made one after another have no time
    // between them. The point is in the given view's coordinates, and the count is read after the
    // lift.
    auto tapCount = [](ui::View& view, Point p) {
        auto t = pf::testing::touchDown(view, p);
        pf::testing::touchUp(t);
        return t->tapCount();
    };
    EXPECT_EQ(tapCount(*v, {50, 50}), 1u);
    EXPECT_EQ(tapCount(*v, {52, 50}), 2u);
    // Small shifts of 2 points do not break the series.
    EXPECT_EQ(tapCount(*v, {50, 52}), 3u);
    EXPECT_EQ(tapCount(*other, {50, 50}), 1u);  // another view starts again
    // Going back to the first view starts again too, as the tap on the other view came between.
    EXPECT_EQ(tapCount(*v, {50, 50}), 1u);
    pf::testing::runFor(0.5);                    // too slow
    EXPECT_EQ(tapCount(*v, {50, 50}), 1u);
    // 45 points away on both axes, about 64 in a straight line, with no time passed, so distance
    // alone ends the series.
    EXPECT_EQ(tapCount(*v, {5, 5}), 1u);  // too far from the last one
}

TEST_F(TouchDelivery, SecondFingerNeedsMultipleTouchAndRespectsExclusiveViews) {
    auto single = Recorder::create(Rect(0, 0, 100, 100));
    auto multi = Recorder::create(Rect(0, 100, 100, 100));
    multi->setMultipleTouchEnabled(true);
    auto exclusive = Recorder::create(Rect(0, 200, 100, 100));
    exclusive->setExclusiveTouch(true);
    for (auto& v : {single, multi, exclusive}) window->addSubview(v);

    auto a = pf::testing::touchDown(*single, Point{10, 10});
    auto b = pf::testing::touchDown(*single, Point{60, 60});
    // Both touches are lifted together although only the first one reached the view.
    pf::testing::touchesUp({a, b});
    EXPECT_EQ(single->joined(), "began ended");

    a = pf::testing::touchDown(*multi, Point{10, 10});
    b = pf::testing::touchDown(*multi, Point{60, 60});
    pf::testing::touchesUp({a, b});
    // The two presses arrive as separate calls, but the shared lift arrives as one call with two
    // touches, which the log writes as "endedx2".
    EXPECT_EQ(multi->joined(), "began began endedx2");

    // An exclusive view with a finger on it keeps other views from getting one, and the
    // other way round.
    a = pf::testing::touchDown(*exclusive);
    b = pf::testing::touchDown(*single);
    pf::testing::touchesUp({a, b});
    a = pf::testing::touchDown(*single);
    b = pf::testing::touchDown(*exclusive);
    pf::testing::touchesUp({a, b});
    // Its one entry pair comes from the first round; in the second round the other view already
    // had a finger down.
    EXPECT_EQ(exclusive->joined(), "began ended");
    // Logs build up over the whole test: the first pair is from the opening check and the second
    // from the last round, while the press made during the exclusive touch left nothing.
    EXPECT_EQ(single->joined(), "began ended began ended");
}

TEST_F(TouchDelivery, EventListsTouchesByViewAndDropsFinishedOnes) {
    auto left = Recorder::create(Rect(0, 0, 100, 100));
    auto right = Recorder::create(Rect(100, 0, 100, 100));
    window->addSubview(left);
    window->addSubview(right);
    auto event = ui::Event::create();
    auto a = ui::Touch::create({10, 10});
    auto b = ui::Touch::create({110, 10});
    event->addTouch(a);
    event->addTouch(b);
    // Sending the event is what ties the new touches to views, so the lookups by view come after
    // it.
    window->sendEvent(event.get());
    EXPECT_EQ(event->touchesForView(left.get()).size(), 1u);
    EXPECT_EQ(event->touchesForView(right.get()).count(b), 1u);
    EXPECT_EQ(event->touchesForWindow(window.get()).size(), 2u);
    a->end();
    // A resting finger is marked stationary, so the right view hears nothing in this round.
    b->setPhase(ui::TouchPhase::Stationary);
    window->sendEvent(event.get());
    // The ended touch is delivered first and dropped afterwards: the left view logs its end, yet
    // the event holds only the other touch.
    EXPECT_EQ(event->allTouches().size(), 1u);
    EXPECT_EQ(left->joined(), "began ended");
    EXPECT_EQ(right->joined(), "began");
    b->end();
    window->sendEvent(event.get());
    EXPECT_TRUE(event->allTouches().empty());
    EXPECT_EQ(right->joined(), "began ended");
}

}  // namespace

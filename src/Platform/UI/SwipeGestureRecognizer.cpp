/*
 * Decides whether a stroke is a swipe from the centroid of its fingers. The began handler stores a
 * start point and time once enough fingers are down, and the moved handler measures each later
 * position against them. Recognition happens during a move, so lifting the fingers only fails a
 * stroke that is still undecided.
 */
#include "Platform/UI/SwipeGestureRecognizer.h"

#include <cmath>

#include "Platform/UI/Touch.h"

namespace ui {

using S = GestureRecognizerState;

void SwipeGestureRecognizer::touchesBeganWithEvent(const TouchSet& touches, Event*) {
    if (numberOfTouches() > touchesRequired_) return setState(S::Failed);
    if (numberOfTouches() == touchesRequired_) {
        started_ = true;
        start_ = centroidInWindow();
        startTime_ = 0;
        // The newest touch starts the clock, so time spent waiting for a second finger doesn't
        // count.
        for (auto& t : touches) startTime_ = std::max(startTime_, t->timestamp());
    }
}

void SwipeGestureRecognizer::touchesMovedWithEvent(const TouchSet& touches, Event*) {
    if (!started_ || state() != S::Possible) return;
    pf::TimeInterval now = 0;
    for (auto& t : touches) now = std::max(now, t->timestamp());
    if (now - startTime_ > kMaximumDuration) return setState(S::Failed);
    Point c = centroidInWindow();
    Float dx = c.x - start_.x, dy = c.y - start_.y;
    bool horizontal = std::fabs(dx) >= std::fabs(dy);
    Float along = horizontal ? std::fabs(dx) : std::fabs(dy);
    Float across = horizontal ? std::fabs(dy) : std::fabs(dx);
    // A short stroke stays Possible and is measured again on the next move.
    if (along < kMinimumDistance) return;
    // Within about 27 degrees of the axis.
    if (across > along / 2) return setState(S::Failed);
    // With dx 60 and dy -20, across is 20, within the limit of 30, so this gives Right.
    unsigned dir = horizontal ? (dx > 0 ? SwipeGestureRecognizerDirectionRight : SwipeGestureRecognizerDirectionLeft)
                              : (dy > 0 ? SwipeGestureRecognizerDirectionDown : SwipeGestureRecognizerDirectionUp);
    setState((direction_ & dir) ? S::Recognized : S::Failed);
}

void SwipeGestureRecognizer::touchesEndedWithEvent(const TouchSet&, Event*) {
    if (state() == S::Possible) setState(S::Failed);
}

void SwipeGestureRecognizer::touchesCancelledWithEvent(const TouchSet&, Event*) { setState(S::Failed); }

}  // namespace ui

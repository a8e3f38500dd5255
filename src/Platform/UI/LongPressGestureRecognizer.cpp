/*
 * Times a press with one task on the main run loop: it starts when the required number of fingers
 * is down, and its firing moves Possible to Began. Extra fingers, too much movement, a lift or a
 * cancel before then stops the task and fails the gesture. After Began the touch callbacks report
 * Changed, Ended or Cancelled.
 */
#include "Platform/UI/LongPressGestureRecognizer.h"

#include <cmath>

#include "Platform/UI/Touch.h"

namespace ui {

using S = GestureRecognizerState;

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer() {
    if (timer_) pf::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::reset() { stopTimer(); }

void LongPressGestureRecognizer::touchesBeganWithEvent(const TouchSet&, Event*) {
    if (state() != S::Possible) return;
    if (numberOfTouches() > touchesRequired_) {
        stopTimer();
        return setState(S::Failed);
    }
    if (numberOfTouches() < touchesRequired_) return;
    start_ = centroidInWindow();
    stopTimer();
    // The task holds only a weak reference, so it cannot keep the recognizer alive. It clears
    // timer_ first because the id is spent once the task fires.
    std::weak_ptr<LongPressGestureRecognizer> weak = sharedAs<LongPressGestureRecognizer>();
    timer_ = pf::RunLoop::main().postAfter(minimumPressDuration_, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->timer_ = 0;
        if (self->state() == S::Possible && self->numberOfTouches() == self->touchesRequired_) self->setState(S::Began);
    });
}

void LongPressGestureRecognizer::touchesMovedWithEvent(const TouchSet&, Event*) {
    if (state() == S::Possible) {
        // Without a pending task there is no press to judge, so movement is ignored.
        if (!timer_) return;
        Point c = centroidInWindow();
        if (std::hypot(c.x - start_.x, c.y - start_.y) > allowableMovement_) {
            stopTimer();
            setState(S::Failed);
        }
        return;
    }
    setState(S::Changed);
}

void LongPressGestureRecognizer::touchesEndedWithEvent(const TouchSet&, Event*) {
    stopTimer();
    setState(state() == S::Possible ? S::Failed : S::Ended);
}

void LongPressGestureRecognizer::touchesCancelledWithEvent(const TouchSet&, Event*) {
    stopTimer();
    setState(state() == S::Possible ? S::Failed : S::Cancelled);
}

}  // namespace ui

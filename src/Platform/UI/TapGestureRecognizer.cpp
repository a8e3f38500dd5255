/*
 * Counts finished taps until the required number is reached. Finger count and start points belong
 * to one tap and are cleared when it ends, while the tap count and timer span the series. Between
 * taps the timer runs, and the next touch stops it.
 */
#include "Platform/UI/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Touch.h"

namespace ui {

TapGestureRecognizer::~TapGestureRecognizer() { stopTimer(); }

void TapGestureRecognizer::stopTimer() {
    if (timer_) pf::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void TapGestureRecognizer::reset() {
    stopTimer();
    taps_ = 0;
    fingersThisTap_ = 0;
    starts_.clear();
}

void TapGestureRecognizer::touchesBeganWithEvent(const TouchSet& touches, Event*) {
    stopTimer();
    if (numberOfTouches() > touchesRequired_) return setState(GestureRecognizerState::Failed);
    // Keeps the peak, so two fingers landing one after the other still count as a two-finger tap.
    fingersThisTap_ = std::max(fingersThisTap_, numberOfTouches());
    for (auto& t : touches) starts_.push_back({t.get(), t->locationInView(nullptr)});
}

void TapGestureRecognizer::touchesMovedWithEvent(const TouchSet& touches, Event*) {
    for (auto& t : touches) {
        auto it = std::find_if(starts_.begin(), starts_.end(), [&](auto& s) { return s.first == t.get(); });
        if (it == starts_.end()) continue;
        Point p = t->locationInView(nullptr);
        if (std::hypot(p.x - it->second.x, p.y - it->second.y) > kAllowableMovement)
            return setState(GestureRecognizerState::Failed);
    }
}

void TapGestureRecognizer::touchesEndedWithEvent(const TouchSet& touches, Event*) {
    // Wait for the last finger of this tap.
    if (touches.size() < numberOfTouches()) return;
    // Too few fingers fail here; too many already failed on landing.
    if (fingersThisTap_ != touchesRequired_) return setState(GestureRecognizerState::Failed);
    ++taps_;
    fingersThisTap_ = 0;
    starts_.clear();
    if (taps_ >= tapsRequired_) return setState(GestureRecognizerState::Recognized);
    // A weak reference keeps a pending timer from prolonging the recognizer's life.
    std::weak_ptr<TapGestureRecognizer> weak = sharedAs<TapGestureRecognizer>();
    timer_ = pf::RunLoop::main().postAfter(kMaximumTapInterval, [weak] {
        if (auto self = weak.lock()) {
            // The task has already run, so its id is forgotten before the state change.
            self->timer_ = 0;
            self->setState(GestureRecognizerState::Failed);
        }
    });
}

void TapGestureRecognizer::touchesCancelledWithEvent(const TouchSet&, Event*) {
    setState(GestureRecognizerState::Failed);
}

}  // namespace ui

#include "Platform/UI/PinchGestureRecognizer.h"

#include <cmath>

#include "Platform/UI/Touch.h"

namespace ui {

using S = GestureRecognizerState;

void PinchGestureRecognizer::reset() {
    scale_ = 1;
    velocity_ = 0;
    startDistance_ = 0;
}

Float PinchGestureRecognizer::distance() const {
    auto& t = touches();
    if (t.size() < 2) return 0;
    Point a = t[0]->locationInView(nullptr), b = t[1]->locationInView(nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(Float scale) {
    Float d = distance();
    if (scale > 0 && d > 0) startDistance_ = d / scale;
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBeganWithEvent(const TouchSet& touches, Event*) {
    if (startDistance_ == 0 && numberOfTouches() >= 2) {
        startDistance_ = distance();
        lastTime_ = 0;
        for (auto& t : touches) lastTime_ = std::max(lastTime_, t->timestamp());
    }
}

void PinchGestureRecognizer::touchesMovedWithEvent(const TouchSet& touches, Event*) {
    Float d = distance();
    if (startDistance_ <= 0 || d <= 0) return;
    Float scale = d / startDistance_;
    pf::TimeInterval now = 0;
    for (auto& t : touches) now = std::max(now, t->timestamp());
    if (now > lastTime_) {
        velocity_ = (scale - scale_) / (now - lastTime_);
        lastTime_ = now;
    }
    scale_ = scale;
    if (state() == S::Possible) {
        if (std::fabs(d - startDistance_) > kHysteresis) setState(S::Began);
        return;
    }
    setState(S::Changed);
}

void PinchGestureRecognizer::touchesEndedWithEvent(const TouchSet& touches, Event*) {
    unsigned long remaining = numberOfTouches() - std::min<unsigned long>(numberOfTouches(), touches.size());
    if (state() == S::Possible) {
        if (remaining == 0) setState(S::Failed);
        return;
    }
    if (remaining < 2) setState(S::Ended);
}

void PinchGestureRecognizer::touchesCancelledWithEvent(const TouchSet&, Event*) {
    setState(state() == S::Possible ? S::Failed : S::Cancelled);
}

}  // namespace ui

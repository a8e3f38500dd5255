#include "Platform/UI/PanGestureRecognizer.h"

#include <cmath>

#include "Platform/UI/Touch.h"

namespace ui {

using S = GestureRecognizerState;

namespace {
pf::TimeInterval latest(const TouchSet& touches) {
    pf::TimeInterval t = 0;
    for (auto& touch : touches) t = std::max(t, touch->timestamp());
    return t;
}
}  // namespace

void PanGestureRecognizer::reset() {
    tracking_ = false;
    velocity_ = {};
}

Point PanGestureRecognizer::centreWithout(const TouchSet& lifting) const {
    Point sum;
    int n = 0;
    for (auto& t : touches()) {
        if (lifting.count(t)) continue;
        Point p = t->locationInView(nullptr);
        sum.x += p.x, sum.y += p.y, ++n;
    }
    if (n == 0) return centre_;
    return {sum.x / n, sum.y / n};
}

// A finger coming or going moves the centre; the translation must not jump with it.
void PanGestureRecognizer::fingersChanged(Point centre) {
    base_.x += centre.x - centre_.x;
    base_.y += centre.y - centre_.y;
    centre_ = centre;
}

Point PanGestureRecognizer::translationInView(const View* view) const {
    return windowVectorToView({centre_.x - base_.x, centre_.y - base_.y}, view);
}

void PanGestureRecognizer::setTranslationInView(Point translation, const View* view) {
    Point t = viewVectorToWindow(translation, view);
    base_ = {centre_.x - t.x, centre_.y - t.y};
}

// Fingers that rested before lifting carry less of their last speed, none after a while.
void PanGestureRecognizer::decayVelocity(pf::TimeInterval now) {
    pf::TimeInterval still = now - lastTime_ - kVelocityGrace;
    if (still <= 0) return;
    double k = std::exp(-still / kVelocityDecay);
    velocity_ = {velocity_.x * k, velocity_.y * k};
}

Point PanGestureRecognizer::velocityInView(const View* view) const { return windowVectorToView(velocity_, view); }

void PanGestureRecognizer::touchesBeganWithEvent(const TouchSet& touches, Event*) {
    Point c = centreWithout({});
    if (!tracking_) {
        tracking_ = true;
        base_ = centre_ = c;
        velocity_ = {};
        lastTime_ = latest(touches);
        return;
    }
    fingersChanged(c);
}

void PanGestureRecognizer::touchesMovedWithEvent(const TouchSet& touches, Event*) {
    Point c = centreWithout({});
    pf::TimeInterval now = latest(touches);
    if (now > lastTime_) {
        velocity_ = {(c.x - centre_.x) / (now - lastTime_), (c.y - centre_.y) / (now - lastTime_)};
        lastTime_ = now;
    }
    centre_ = c;
    unsigned long n = numberOfTouches();
    if (state() == S::Possible) {
        if (n < minimumTouches_ || n > maximumTouches_) return;
        if (std::hypot(c.x - base_.x, c.y - base_.y) > kHysteresis) setState(S::Began);
        return;
    }
    setState(S::Changed);
}

void PanGestureRecognizer::touchesEndedWithEvent(const TouchSet& touches, Event*) {
    unsigned long remaining = numberOfTouches() - std::min<unsigned long>(numberOfTouches(), touches.size());
    if (remaining == 0 || (state() != S::Possible && remaining < minimumTouches_)) {
        if (state() != S::Possible) decayVelocity(latest(touches));
        setState(state() == S::Possible ? S::Failed : S::Ended);
        return;
    }
    fingersChanged(centreWithout(touches));
}

void PanGestureRecognizer::touchesCancelledWithEvent(const TouchSet&, Event*) {
    setState(state() == S::Possible ? S::Failed : S::Cancelled);
}

}  // namespace ui

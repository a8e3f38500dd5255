#pragma once
// Recognises a drag: began once the fingers have moved a few points, changed as they move,
// ended when they lift. Translation and velocity are measured from the fingers' centre.

#include <climits>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create(Action action = {}) {
        return make<PanGestureRecognizer>(std::move(action));
    }

    unsigned long minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(unsigned long n) { minimumTouches_ = n ? n : 1; }
    unsigned long maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(unsigned long n) { maximumTouches_ = n; }

    // In `view`'s coordinates (nullptr: the window's).
    Point translationInView(const View* view) const;
    Point translationInView(const std::shared_ptr<View>& view) const { return translationInView(view.get()); }
    void setTranslationInView(Point translation, const View* view);
    void setTranslationInView(Point translation, const std::shared_ptr<View>& view) {
        setTranslationInView(translation, view.get());
    }
    // Points a second, from the last movement.
    Point velocityInView(const View* view) const;
    Point velocityInView(const std::shared_ptr<View>& view) const { return velocityInView(view.get()); }

    // Movement before the pan begins.
    static constexpr Float kHysteresis = 10;

    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

protected:
    explicit PanGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}
    void reset() override;

private:
    // The fingers' centre, leaving out `lifting`.
    Point centreWithout(const TouchSet& lifting) const;
    void fingersChanged(Point centre);
    void decayVelocity(pf::TimeInterval now);

    // A lift this soon after the last move keeps the whole speed; later, it fades with
    // this time constant (seconds).
    static constexpr pf::TimeInterval kVelocityGrace = 0.05;
    static constexpr pf::TimeInterval kVelocityDecay = 0.05;

    unsigned long minimumTouches_ = 1;
    unsigned long maximumTouches_ = ULONG_MAX;
    bool tracking_ = false;
    Point base_;      // where the translation is zero (window coordinates)
    Point centre_;    // the last centre
    Point velocity_;  // window coordinates
    pf::TimeInterval lastTime_ = 0;
};

}  // namespace ui

#pragma once
// Recognises two fingers moving apart or together; the scale is their distance over the
// distance they started at.

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PinchGestureRecognizer> create(Action action = {}) {
        return make<PinchGestureRecognizer>(std::move(action));
    }

    Float scale() const { return scale_; }
    // Later movement scales from this value (a handler sets 1 to get steps).
    void setScale(Float scale);
    // Scale a second, from the last movement.
    Float velocity() const { return velocity_; }

    // Change of the fingers' distance, in points, before the pinch begins.
    static constexpr Float kHysteresis = 8;

    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

protected:
    explicit PinchGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}
    void reset() override;

private:
    // Distance of the first two fingers; 0 with fewer.
    Float distance() const;

    Float scale_ = 1;
    Float velocity_ = 0;
    Float startDistance_ = 0;
    pf::TimeInterval lastTime_ = 0;
};

}  // namespace ui

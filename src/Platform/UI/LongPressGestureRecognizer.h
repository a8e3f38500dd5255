#pragma once
// Recognises fingers held still for a while; continuous: began once held long enough,
// changed as they then move, ended when they lift.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create(Action action = {}) {
        return make<LongPressGestureRecognizer>(std::move(action));
    }
    ~LongPressGestureRecognizer() override;

    // Seconds on pf::Clock; default 0.5.
    pf::TimeInterval minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(pf::TimeInterval d) { minimumPressDuration_ = d < 0 ? 0 : d; }
    // Points the fingers may wander before the press begins; default 10.
    Float allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(Float m) { allowableMovement_ = m; }
    unsigned long numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned long n) { touchesRequired_ = n ? n : 1; }

    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

protected:
    explicit LongPressGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}
    void reset() override;

private:
    void stopTimer();

    pf::TimeInterval minimumPressDuration_ = 0.5;
    Float allowableMovement_ = 10;
    unsigned long touchesRequired_ = 1;
    Point start_;
    pf::RunLoop::TaskId timer_ = 0;
};

}  // namespace ui

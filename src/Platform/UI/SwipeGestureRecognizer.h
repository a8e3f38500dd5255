/*
 * Holds the settings of a swipe, a direction mask and a finger count, beside the start data that
 * the touch handlers share. That start data has meaning only while started_ is true. reset()
 * therefore clears just the flag, and the next began event with the required number of fingers
 * overwrites the point and the time.
 */
#pragma once
// Recognises a quick stroke in one of the allowed directions.

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

// One bit each, so a mask can allow several directions: Right | Left is 3.
enum SwipeGestureRecognizerDirection : unsigned {
    SwipeGestureRecognizerDirectionRight = 1u << 0,
    SwipeGestureRecognizerDirectionLeft = 1u << 1,
    SwipeGestureRecognizerDirectionUp = 1u << 2,
    SwipeGestureRecognizerDirectionDown = 1u << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<SwipeGestureRecognizer> create(Action action = {}) {
        return make<SwipeGestureRecognizer>(std::move(action));
    }

    // A bit set; default right.
    unsigned direction() const { return direction_; }
    // With a mask of 0 no direction matches, and a stroke that gets as far as the direction test
    // fails.
    void setDirection(unsigned d) { direction_ = d; }
    unsigned long numberOfTouchesRequired() const { return touchesRequired_; }
    // A count of 0 is stored as 1.
    void setNumberOfTouchesRequired(unsigned long n) { touchesRequired_ = n ? n : 1; }

    // The stroke must cover this distance within this time, mostly along one axis.
    static constexpr Float kMinimumDistance = 50;
    static constexpr pf::TimeInterval kMaximumDuration = 0.5;

    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

protected:
    explicit SwipeGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}
    void reset() override { started_ = false; }

private:
    unsigned direction_ = SwipeGestureRecognizerDirectionRight;
    unsigned long touchesRequired_ = 1;
    bool started_ = false;
    Point start_;
    pf::TimeInterval startTime_ = 0;
};

}  // namespace ui

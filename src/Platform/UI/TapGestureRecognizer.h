#pragma once
// Recognises one or more quick taps of a given number of fingers.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create(Action action = {}) {
        return make<TapGestureRecognizer>(std::move(action));
    }
    ~TapGestureRecognizer() override;

    unsigned long numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(unsigned long n) { tapsRequired_ = n ? n : 1; }
    unsigned long numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned long n) { touchesRequired_ = n ? n : 1; }

    // The next tap of a series must start this soon after the last one ended.
    static constexpr pf::TimeInterval kMaximumTapInterval = 0.35;
    // A finger moving further than this is no tap.
    static constexpr Float kAllowableMovement = 10;

    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

protected:
    explicit TapGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}
    void reset() override;

private:
    void stopTimer();

    unsigned long tapsRequired_ = 1;
    unsigned long touchesRequired_ = 1;
    unsigned long taps_ = 0;
    unsigned long fingersThisTap_ = 0;
    std::vector<std::pair<const Touch*, Point>> starts_;
    pf::RunLoop::TaskId timer_ = 0;
};

}  // namespace ui

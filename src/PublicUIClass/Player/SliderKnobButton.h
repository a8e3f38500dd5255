#pragma once
// The knob of a bar the user drags (the player's progress thumb, the microphone check's
// volume knob): a custom button that keeps where the finger is, in the bar's coordinates,
// and hands its touches to the bar as the start, each move and the end of a drag.

#include <memory>

#include "Platform/UI/Button.h"

namespace kvr {

class SliderKnobButton : public ui::Button {
public:
    static std::shared_ptr<SliderKnobButton> create(const ui::Rect& frame = {}) {
        return ui::make<SliderKnobButton>(frame);
    }
    // Where the finger was at the last move, in the superview's coordinates.
    ui::Point lastTouchInSuperview() const { return lastTouch_; }
    bool continueTrackingWithTouchWithEvent(ui::Touch& touch, ui::Event* event) override;

    // A touch down calls the bar's beiginSliderScrubbing, each move inside its
    // dragMovingWithX with the finger's x, the touch's end or cancel its
    // endSliderScrubbing; only while the bar lives.
    template <class Bar>
    void bindScrubbingTo(const std::shared_ptr<Bar>& bar) {
        std::weak_ptr<Bar> weak = bar;
        addTargetActionForControlEvents(bar.get(), [weak](ui::Control&) {
            if (auto self = weak.lock()) self->beiginSliderScrubbing();
        }, ui::ControlEventTouchDown);
        addTargetActionForControlEvents(bar.get(), [weak](ui::Control& knob) {
            if (auto self = weak.lock())
                self->dragMovingWithX(static_cast<SliderKnobButton&>(knob).lastTouchInSuperview().x);
        }, ui::ControlEventTouchDragInside);
        addTargetActionForControlEvents(bar.get(), [weak](ui::Control&) {
            if (auto self = weak.lock()) self->endSliderScrubbing();
        }, ui::ControlEventTouchUpInside | ui::ControlEventTouchUpOutside | ui::ControlEventTouchCancel);
    }

protected:
    explicit SliderKnobButton(const ui::Rect& frame) : ui::Button(frame, ui::ButtonType::Custom) {}

private:
    ui::Point lastTouch_;
};

}  // namespace kvr

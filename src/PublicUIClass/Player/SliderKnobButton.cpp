#include "PublicUIClass/Player/SliderKnobButton.h"

#include "Platform/UI/Touch.h"

namespace kvr {

bool SliderKnobButton::continueTrackingWithTouchWithEvent(ui::Touch& touch, ui::Event* event) {
    if (auto parent = superview()) lastTouch_ = touch.locationInView(parent.get());
    return ui::Button::continueTrackingWithTouchWithEvent(touch, event);
}

}  // namespace kvr

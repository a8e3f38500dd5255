#pragma once
// The launch ad's names for the button touch-area operations every button has.

#include <memory>

#include "Platform/UI/Button.h"

namespace kvr {

struct UIButtonLaunchAdvEnlarge {
    static void setFrameY(ui::Button& button, ui::Float y) {
        ui::Rect frame = button.frame();
        frame.origin.y = y;
        button.setFrame(frame);
    }
    static void LaunchAdv_setEnlargedEdgeWithTopLeftBottomRight(ui::Button& button, float top, float left,
                                                                float bottom, float right) {
        button.setEnlargedEdgeWithTopLeftBottomRight(top, left, bottom, right);
    }
};

}  // namespace kvr

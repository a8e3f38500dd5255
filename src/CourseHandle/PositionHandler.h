#pragma once
// Converts between view points and the normalised stroke form. Each axis is scaled on
// its own, so a board of another aspect ratio stretches the drawing.

#include "CourseHandle/PositionObject.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

struct PositionHandler {
    // (x / width - 0.5, y / height - 0.5); an empty size gives the centre.
    static PositionObject toLogicPositionWithLocationAndOrignialViewSize(ui::Point location, ui::Size size);
    // ((x + 0.5) * width, (y + 0.5) * height).
    static ui::Point toOriginalPositionWithLocationAndToViewSize(PositionObject location, ui::Size size);
};

}  // namespace kvr

#include "CourseHandle/PositionHandler.h"

namespace kvr {

PositionObject PositionHandler::toLogicPositionWithLocationAndOrignialViewSize(ui::Point location, ui::Size size) {
    // An empty view has no fraction to give; its centre keeps the numbers finite.
    if (!(size.width > 0) || !(size.height > 0)) return {};
    return {location.x / size.width - 0.5, location.y / size.height - 0.5};
}

ui::Point PositionHandler::toOriginalPositionWithLocationAndToViewSize(PositionObject location, ui::Size size) {
    return {(location.x + 0.5) * size.width, (location.y + 0.5) * size.height};
}

}  // namespace kvr

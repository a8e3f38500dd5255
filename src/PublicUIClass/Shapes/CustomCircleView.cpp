/*
 * Fills the ellipse inscribed in the drawing rectangle: 40 x 40 gives a circle, 40 x 20 a flat
 * oval.
 */
#include "PublicUIClass/Shapes/CustomCircleView.h"

#include "Platform/UI/GraphicsContext.h"

namespace kvr {

ui::Color CustomCircleView::circleColor() {
    if (!circleColor_) circleColor_ = ui::Color::lightGray();
    return *circleColor_;
}

void CustomCircleView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    ctx.setFillColor(circleColor());
    ctx.fillEllipseInRect(rect);
}

}  // namespace kvr

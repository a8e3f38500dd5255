/*
 * Strokes one dashed line inside a saved graphics state, so the dash pattern doesn't leak into
 * later drawing.
 */
#include "PublicUIClass/Shapes/RVLineView.h"

#include "Platform/UI/GraphicsContext.h"

namespace kvr {

std::shared_ptr<RVLineView> RVLineView::initWithFrameLineColor(const ui::Rect& frame, const ui::Color& lineColor) {
    auto view = ui::make<RVLineView>(frame, lineColor);
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

void RVLineView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    ctx.saveGState();
    ctx.setStrokeColor(lineColor());
    ctx.setLineWidth(1);
    // Starting 3 points in leaves 4 of the first dash: drawn from 0 to 4, blank to 9, drawn to 16,
    // and so on.
    ctx.setLineDash(3, {7, 5});
    ctx.beginPath();
    ctx.moveToPoint(0, 0);
    ctx.addLineToPoint(rect.size.width, 0);
    ctx.strokePath();
    ctx.restoreGState();
}

}  // namespace kvr

/*
 * Fills a bar by stroking a single line along one edge, very thick, and clipping it to the view.
 * The background is cleared at creation, so the part the stroke doesn't reach shows what lies
 * behind.
 */
#include "PublicUIClass/Shapes/RealLineView.h"

#include "Platform/UI/GraphicsContext.h"

namespace kvr {

RealLineView::RealLineView(const ui::Rect& frame, const ui::Color& lineColor) : View(frame), lineColor_(lineColor) {}

std::shared_ptr<RealLineView> RealLineView::initWithFrameLineColor(const ui::Rect& frame, const ui::Color& lineColor) {
    auto view = ui::make<RealLineView>(frame, lineColor);
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

void RealLineView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    // Half the stroke lies outside; a view's drawing stays inside its bounds.
    ctx.saveGState();
    ctx.clipToRect(bounds());
    ctx.setStrokeColor(lineColor_);
    ctx.beginPath();
    ctx.moveToPoint(0, 0);
    // A 100 x 1 frame strokes 100 wide along the top, covering 50 points to either side of it, and
    // the clip leaves the 1 point inside. A 1 x 100 frame does the same down the left edge; a
    // square counts as horizontal.
    if (rect.size.width >= rect.size.height) {
        ctx.setLineWidth(rect.size.width);
        ctx.addLineToPoint(rect.size.width, 0);
    } else {
        ctx.setLineWidth(rect.size.height);
        ctx.addLineToPoint(0, rect.size.height);
    }
    ctx.strokePath();
    ctx.restoreGState();
}

}  // namespace kvr

/*
 * Fills one closed path, tab and box together, on a clear background. The path is computed from
 * the size of the drawn rect, so each layout pass requests a redraw.
 */
#include "PublicUIClass/Menus/ListTableView.h"

#include "Platform/UI/GraphicsContext.h"

namespace kvr {

ListTableView::ListTableView(const ui::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::clear()); }

void ListTableView::layoutSubviews() {
    ui::View::layoutSubviews();
    setNeedsDisplay();
}

void ListTableView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) { drawBorder(ctx, rect); }

void ListTableView::drawBorder(ui::GraphicsContext& ctx, const ui::Rect& rect) { drawLineWithRectAndContext(rect, ctx); }

void ListTableView::drawLineWithRectAndContext(const ui::Rect& rect, ui::GraphicsContext& ctx) {
    ui::Float w = rect.size.width, h = rect.size.height;
    // Centres a tab 20 wide: for w = 200, a is 90, so the tab rises from x = 90 towards (100, 0)
    // and comes down at x = 110. The box starts at y = 10, below the tab.
    ui::Float a = (w - 20) / 2;
    ctx.saveGState();
    ctx.setFillColor(ui::Color::whiteColor());
    ctx.setLineJoin(ui::LineJoin::Round);
    ctx.beginPath();
    ctx.moveToPoint(a, 10);
    ctx.addArcToPoint(a + 10, 0, a + 20, 10, 3);
    ctx.addLineToPoint(a + 20, 10);
    ctx.addArcToPoint(w, 10, w, 20, 6);
    ctx.addArcToPoint(w, h, w - 10, h, 6);
    ctx.addArcToPoint(0, h, 0, h - 10, 6);
    ctx.addArcToPoint(0, 10, 10, 10, 6);
    ctx.addLineToPoint(a, 10);
    ctx.closePath();
    // The outline is drawn with width 0 in the same white: the fill is the whole picture.
    ctx.fillPath();
    ctx.restoreGState();
}

}  // namespace kvr

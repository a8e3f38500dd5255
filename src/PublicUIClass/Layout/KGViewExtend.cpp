/*
 * Reads and moves a view by its edges, size or centre. The edge and size setters read the current
 * frame, replace one value and write the whole frame back through moveFrame, while the centre
 * setters go through the view's centre. Nothing is stored here, so successive calls build on each
 * other's result.
 */
#include "PublicUIClass/Layout/KGViewExtend.h"

#include "Platform/UI/View.h"

namespace kvr {

namespace {
void moveFrame(ui::View& view, ui::Float x, ui::Float y, ui::Float w, ui::Float h) { view.setFrame(ui::Rect(x, y, w, h)); }
}  // namespace

ui::Float KGViewExtend::left(const ui::View& view) { return view.frame().origin.x; }
ui::Float KGViewExtend::top(const ui::View& view) { return view.frame().origin.y; }
ui::Float KGViewExtend::right(const ui::View& view) { return left(view) + width(view); }
ui::Float KGViewExtend::bottom(const ui::View& view) { return top(view) + height(view); }
ui::Float KGViewExtend::width(const ui::View& view) { return view.frame().size.width; }
ui::Float KGViewExtend::height(const ui::View& view) { return view.frame().size.height; }
ui::Float KGViewExtend::centerX(const ui::View& view) { return view.center().x; }
ui::Float KGViewExtend::centerY(const ui::View& view) { return view.center().y; }

void KGViewExtend::setLeft(ui::View& view, ui::Float left) {
    ui::Rect f = view.frame();
    moveFrame(view, left, f.origin.y, f.size.width, f.size.height);
}

void KGViewExtend::setTop(ui::View& view, ui::Float top) {
    ui::Rect f = view.frame();
    moveFrame(view, f.origin.x, top, f.size.width, f.size.height);
}

// Moves the view without resizing it: right 100 with width 30 puts the left edge at 70.
void KGViewExtend::setRight(ui::View& view, ui::Float right) {
    ui::Rect f = view.frame();
    moveFrame(view, right - f.size.width, f.origin.y, f.size.width, f.size.height);
}

// Bottom 200 with height 50 puts the top at 150.
void KGViewExtend::setBottom(ui::View& view, ui::Float bottom) {
    ui::Rect f = view.frame();
    moveFrame(view, f.origin.x, bottom - f.size.height, f.size.width, f.size.height);
}

// The left edge stays put, so the right edge moves. To keep the right edge, call setRight again
// afterwards with its old value.
void KGViewExtend::setWidth(ui::View& view, ui::Float width) {
    ui::Rect f = view.frame();
    moveFrame(view, f.origin.x, f.origin.y, width, f.size.height);
}

// Grows or shrinks downwards from a fixed top.
void KGViewExtend::setHeight(ui::View& view, ui::Float height) {
    ui::Rect f = view.frame();
    moveFrame(view, f.origin.x, f.origin.y, f.size.width, height);
}

// The other coordinate is read back and passed on unchanged.
void KGViewExtend::setCenterX(ui::View& view, ui::Float centerX) { view.setCenter({centerX, view.center().y}); }

void KGViewExtend::setCenterY(ui::View& view, ui::Float centerY) { view.setCenter({view.center().x, centerY}); }

}  // namespace kvr

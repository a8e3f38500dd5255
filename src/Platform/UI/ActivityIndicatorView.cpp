/*
 * Draws a ring of spokes and moves the bright one round with a repeating timer. The timer's
 * callback advances step_ and asks for a redraw, and drawRect works out each spoke's alpha from
 * step_. startAnimating creates the timer; stopAnimating and the destructor invalidate it.
 */
#include "Platform/UI/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Timer.h"
#include "Platform/UI/GraphicsContext.h"

namespace ui {

namespace {
Color styleColor(ActivityIndicatorViewStyle style) {
    return style == ActivityIndicatorViewStyle::White || style == ActivityIndicatorViewStyle::WhiteLarge
               ? Color::whiteColor()
               : Color::gray();
}
bool isLarge(ActivityIndicatorViewStyle s) {
    return s == ActivityIndicatorViewStyle::WhiteLarge || s == ActivityIndicatorViewStyle::Large;
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(const Rect& frame, ActivityIndicatorViewStyle style)
    : View(frame), style_(style), color_(styleColor(style)) {
    setOpaque(false);
    // An empty frame keeps its origin and takes the style's size.
    if (frame.isEmpty()) View::setFrame(Rect(frame.origin, styleSize()));
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) timer_->invalidate();
}

Size ActivityIndicatorView::styleSize() const { return isLarge(style_) ? Size{37, 37} : Size{20, 20}; }

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    // Replaces a colour given earlier to setColor, so a custom colour has to be set after the
    // style.
    color_ = styleColor(style);
    setFrame(Rect(frame().origin, styleSize()));
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(Color c) {
    color_ = c;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    setHidden(on && !animating_);
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    // The view owns the timer and the timer holds the callback, so a strong reference here would
    // keep the view alive for as long as it spins.
    std::weak_ptr<ActivityIndicatorView> weak = sharedAs<ActivityIndicatorView>();
    timer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0 / kSpokes, true, [weak](pf::Timer& t) {
        auto self = weak.lock();
        if (!self) return t.invalidate();
        self->step_ = (self->step_ + 1) % kSpokes;
        self->setNeedsDisplay();
    });
}

void ActivityIndicatorView::stopAnimating() {
    if (timer_) timer_->invalidate();
    // step_ is kept, so a restart goes on from the spoke where it stopped.
    timer_.reset();
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::drawRect(GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    Float radius = std::min(b.size.width, b.size.height) / 2;
    Float inner = radius * 0.45;
    ctx.saveGState();
    ctx.setLineWidth(std::max<Float>(2, radius * 0.18));
    ctx.setLineCap(LineCap::Round);
    // Adding kSpokes keeps the remainder from going negative: with step_ 2, spoke 3 is (2 - 3 +
    // 12) % 12 = 11 behind, the dimmest, at 1 - 0.75 = 0.25 of the colour's alpha.
    for (int i = 0; i < kSpokes; ++i) {
        // Spokes fade behind the bright one.
        int behind = (step_ - i + kSpokes) % kSpokes;
        ctx.setStrokeColor(color_.withAlpha(color_.a * (1.0 - 0.75 * behind / (kSpokes - 1))));
        // Spoke 0 points straight up; the others follow clockwise, 30 degrees apart.
        Float angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        ctx.beginPath();
        ctx.moveToPoint(b.midX() + std::cos(angle) * inner, b.midY() + std::sin(angle) * inner);
        ctx.addLineToPoint(b.midX() + std::cos(angle) * (radius - 1.5), b.midY() + std::sin(angle) * (radius - 1.5));
        ctx.strokePath();
    }
    ctx.restoreGState();
}

}  // namespace ui

/*
 * Draws the progress ring and switches the overlay between ring and failure text. The overlay
 * creates each of the two on first use and keeps it, so showing one means taking the other out of
 * the view tree and adding the wanted one again. Progress passes from the overlay to the ring,
 * which only stores it and asks to be redrawn.
 */
#include "Base/ZNPhotoBrowser/PhotoLoadingView.h"

#include <cmath>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void PhotoProgressView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
}

void PhotoProgressView::setProgress(float p) {
    progress_ = p;
    setNeedsDisplay();
}

// Paints a full track disc, a sector from twelve o'clock and two round end caps, then cuts out the
// middle. In a 60 by 60 view the radius is 30 and the ring 9 wide; the caps have radius 4.5 and
// sit 25.5 from the centre, exactly between the hole's edge at 21 and the rim.
void PhotoProgressView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    const ui::Size s = bounds().size;
    const ui::Point c{s.height / 2, s.width / 2};
    const ui::Float r = std::min(s.width, s.height) / 2, d = 0.3 * r;
    // Half progress gives 89.95 degrees, the bottom of the ring. Using 359.9 rather than 360 ends
    // a full ring just short of its start, where the arc would otherwise have no length.
    const float a = static_cast<float>((progress_ * 359.9 - 90) * M_PI / 180);
    auto disc = [&](ui::Point centre, ui::Float radius) {
        ctx.addPath(*ui::BezierPath::bezierPathWithOvalInRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}));
        ctx.fillPath();
    };
    ctx.setFillColor(trackTintColor());
    disc(c, r);
    ctx.setFillColor(progressTintColor());
    auto sector = ui::BezierPath::bezierPath();
    sector->moveToPoint(c);
    sector->addArcWithCenterRadiusStartAngleEndAngleClockwise(c, r, 3 * M_PI / 2, a, true);
    sector->closePath();
    ctx.addPath(*sector);
    ctx.fillPath();
    disc({c.x, d / 2}, d / 2);
    disc({r * (std::cos(a) * 0.85f + 1), r * (std::sin(a) * 0.85f + 1)}, d / 2);
    // Clearing has to come last, because it removes track and sector alike and lets the photo show
    // through. The normal mode is then restored for later drawing.
    ctx.setBlendMode(ui::BlendMode::Clear);
    disc(c, 0.7 * r);
    ctx.setBlendMode(ui::BlendMode::Normal);
}

void PhotoLoadingView::init() {
    ui::View::init();
    ui::View::setFrame(ui::Screen::mainScreen().bounds());
}

void PhotoLoadingView::setFrame(const ui::Rect&) { ui::View::setFrame(ui::Screen::mainScreen().bounds()); }

// Also serves a retry: an earlier failure text is taken away and a kept ring starts again from
// almost nothing.
void PhotoLoadingView::showLoading() {
    if (failureLabel_) failureLabel_->removeFromSuperview();
    if (!ring_) {
        ring_ = PhotoProgressView::create();
        ring_->setBounds({0, 0, 60, 60});
        ring_->setCenter({bounds().midX(), bounds().midY()});
    }
    ring_->setProgress(0.0001f);
    addSubview(ring_);
}

// Before showLoading there is no ring and the value is only stored. At 1 or more the ring leaves
// the screen but stays in memory for the next load.
void PhotoLoadingView::setProgress(float p) {
    progress_ = p;
    if (ring_) ring_->setProgress(p);
    if (p >= 1 && ring_) ring_->removeFromSuperview();
}

void PhotoLoadingView::showFailure() {
    if (ring_) ring_->removeFromSuperview();
    if (!failureLabel_) {
        failureLabel_ = ui::Label::create();
        failureLabel_->setBounds({0, 0, bounds().size.width, 44});
        failureLabel_->setCenter({bounds().midX(), bounds().midY()});
        failureLabel_->setText(kFailureText);
        failureLabel_->setTextAlignment(ui::TextAlignment::Center);
        failureLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
        failureLabel_->setTextColor(ui::Color::whiteColor());
        failureLabel_->setBackgroundColor(ui::Color::clear());
        failureLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                                           ui::ViewAutoresizingFlexibleTopMargin);
    }
    addSubview(failureLabel_);
}

}  // namespace kvr

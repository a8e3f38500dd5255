/*
 * Draws a progress ring and keeps a percentage label centred on it. setProgress normalises the
 * value, rewrites the label's text and asks for a redraw; drawRect later reads the stored fraction
 * and the two tint colours. The label is built on first use, so calling progressLabel() also adds
 * it as a subview.
 */
#include "HomeWork/Browser/HWProgressCircleView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"

namespace kvr {

void HWProgressCircleView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
}

const std::shared_ptr<ui::Label>& HWProgressCircleView::progressLabel() {
    if (!progressLabel_) {
        progressLabel_ = ui::Label::create(bounds());
        progressLabel_->setTextColor(ui::Color::whiteColor());
        progressLabel_->setFont(ui::Font::systemFontOfSize(16));
        progressLabel_->setTextAlignment(ui::TextAlignment::Center);
        progressLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        addSubview(progressLabel_);
    }
    return progressLabel_;
}

void HWProgressCircleView::setProgress(double progress) {
    // A server without a length gives no fraction worth drawing.
    progress_ = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", progress_ * 100);
    // std::clamp lets -0.0 through because it does not compare less than 0.0, and it would print
    // as "-0%"; dropping the minus leaves "0%".
    std::string shown(text);
    shown.erase(std::remove(shown.begin(), shown.end(), '-'), shown.end());
    progressLabel()->setText(shown);
    setNeedsDisplay();
}

void HWProgressCircleView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    const ui::Rect b = bounds();
    const ui::Float width = 8;
    // The 4 is half the line width, so the stroke's outer edge meets the bounds: a 60 by 60 view
    // gives a radius of 26. A side of 8 or less draws nothing.
    const ui::Float radius = std::min(b.size.width, b.size.height) / 2 - 4;
    if (radius <= 0) return;
    const ui::Float cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
    const ui::Float top = -std::numbers::pi / 2;
    // Clockwise on the screen (y down): towards increasing angles.
    ctx.setLineWidth(width);
    ctx.beginPath();
    ctx.addArc(cx, cy, radius, top, top + 2 * std::numbers::pi, false);
    ctx.setStrokeColor(trackTintColor_);
    ctx.strokePath();
    if (progress_ <= 0) return;
    ctx.setLineCap(ui::LineCap::Round);
    ctx.beginPath();
    // A progress of 0.25 adds a quarter turn to -pi/2 and ends at angle 0, the three o'clock
    // point.
    ctx.addArc(cx, cy, radius, top, top + 2 * std::numbers::pi * progress_, false);
    ctx.setStrokeColor(progressTintColor_);
    ctx.strokePath();
}

}  // namespace kvr

/*
 * Rounds an image view's corners in two independent ways that share only maskCornerRadius_. The
 * overlay is a sublayer whose path layoutSubviews rebuilds from customLayerType_, so a new type or
 * radius shows in it after the next layout. The setCorner methods instead install a layer mask
 * through maskCorners, and must be called again after a resize or a radius change.
 */
#include "PublicUIClass/Images/CustomImageViewLayer.h"

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/ShapeLayer.h"

namespace kvr {

void CustomImageViewLayer::init() {
    ui::ImageView::init();
    // Half the width makes a square view look round by default: 40 points wide gives radius 20.
    // Later resizes don't update it.
    maskCornerRadius_ = frame().size.width / 2;
    customLayerType_ = 0;
    layer()->addSublayer(maskLayer());
}

// The first call also switches on clipping to bounds for the view's own layer.
const std::shared_ptr<ui::ShapeLayer>& CustomImageViewLayer::maskLayer() {
    if (!maskLayer_) {
        layer()->setMasksToBounds(true);
        maskLayer_ = ui::ShapeLayer::create();
        maskLayer_->setFillColor(ui::Color::whiteColor());
        maskLayer_->setStrokeColor(ui::Color::whiteColor());
        // With even-odd filling, the area inside both the rectangle and the rounded outline counts
        // twice and stays empty, so only the corner areas are painted.
        maskLayer_->setFillRule(ui::FillRule::EvenOdd);
    }
    return maskLayer_;
}

void CustomImageViewLayer::setFillColor(const ui::Color& colour) {
    // Stays unset until this call, although the overlay already paints white.
    fillColor_ = colour;
    if (layer()->sublayers().empty()) layer()->addSublayer(maskLayer());
    maskLayer()->setFillColor(colour);
    maskLayer()->setStrokeColor(colour);
}

// Changes the overlay layer's own corner radius at once; the outline path keeps the old radius
// until layout.
void CustomImageViewLayer::setMaskCornerRadius(double r) {
    maskCornerRadius_ = r;
    if (layer()->sublayers().empty()) layer()->addSublayer(maskLayer());
    maskLayer()->setCornerRadius(static_cast<ui::Float>(r));
}

unsigned CustomImageViewLayer::cornersForType(long type) {
    using namespace ui;
    switch (type) {
        case 1: return RectCornerTopLeft | RectCornerTopRight;
        case 2: return RectCornerTopLeft;
        case 3: return RectCornerTopRight;
        case 4: return RectCornerBottomLeft | RectCornerBottomRight;
        case 5: return RectCornerBottomLeft;
        case 6: return RectCornerBottomRight;
        case 7: return RectCornerTopLeft | RectCornerBottomLeft;
        case 8: return RectCornerTopRight | RectCornerBottomRight;
        default: return RectCornerAllCorners;
    }
}

// Combines the full bounds with the rounded outline in one path; the cut-out relies on the
// even-odd rule set in maskLayer.
std::shared_ptr<ui::BezierPath> CustomImageViewLayer::selectMaskPath(long type) const {
    const ui::Rect b = layer()->bounds();
    const auto r = static_cast<ui::Float>(maskCornerRadius_);
    auto path = ui::BezierPath::bezierPathWithRect(b);
    if (type >= 1 && type <= 8)
        path->appendPath(*ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(b, cornersForType(type), {r, r}));
    else
        path->appendPath(*ui::BezierPath::bezierPathWithRoundedRectCornerRadius(b, r));
    return path;
}

void CustomImageViewLayer::layoutSubviews() {
    ui::ImageView::layoutSubviews();
    maskLayer()->setFrame(layer()->bounds());
    maskLayer()->setPath(selectMaskPath(customLayerType_));
}

// Each call replaces the previous mask, so corners don't add up: top left followed by top right
// leaves only the top right rounded.
void CustomImageViewLayer::maskCorners(unsigned corners) {
    const ui::Rect b = bounds();
    const auto r = static_cast<ui::Float>(maskCornerRadius_);
    auto shape = ui::ShapeLayer::create();
    shape->setFrame(b);
    shape->setPath(corners == ui::RectCornerAllCorners
                       ? ui::BezierPath::bezierPathWithRoundedRectCornerRadius(b, r)
                       : ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(b, corners, {r, r}));
    layer()->setMask(shape);
}

void CustomImageViewLayer::setCornerOnTop() { maskCorners(ui::RectCornerTopLeft | ui::RectCornerTopRight); }
void CustomImageViewLayer::setCornerOnTopLeft() { maskCorners(ui::RectCornerTopLeft); }
void CustomImageViewLayer::setCornerOnTopRight() { maskCorners(ui::RectCornerTopRight); }
void CustomImageViewLayer::setCornerOnBottom() { maskCorners(ui::RectCornerBottomLeft | ui::RectCornerBottomRight); }
void CustomImageViewLayer::setCornerOnBottomLeft() { maskCorners(ui::RectCornerBottomLeft); }
void CustomImageViewLayer::setCornerOnBottomRight() { maskCorners(ui::RectCornerBottomRight); }
void CustomImageViewLayer::setAllCorner() { maskCorners(ui::RectCornerAllCorners); }
// Removes only the clipping mask; the painted overlay stays.
void CustomImageViewLayer::setNoneCorner() { layer()->setMask(nullptr); }

}  // namespace kvr

/*
 * Paints over the corners of a view with a shape layer instead of rounding the view itself. Set-up
 * picks a radius and adds the layer, the setters store and forward colour and radius, and the
 * layout pass rebuilds the path from the current bounds.
 */
#include "PublicUIClass/Shapes/CustomBaseView.h"

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/ShapeLayer.h"

namespace kvr {

void CustomBaseView::init() {
    View::init();
    setUpCorners();
}

void CustomBaseView::awakeFromNib() { setUpCorners(); }

void CustomBaseView::setUpCorners() {
    // Taken once from the width at set-up, so 80 points give a radius of 40; later resizing leaves
    // it unchanged.
    maskCornerRadius_ = frame().width() / 2;
    // Added before any subview, so the content is drawn above the painted corners.
    layer()->addSublayer(maskLayer());
}

const std::shared_ptr<ui::ShapeLayer>& CustomBaseView::maskLayer() {
    if (!maskLayer_) {
        maskLayer_ = ui::ShapeLayer::create();
        maskLayer_->setStrokeColor(ui::Color::whiteColor());
        maskLayer_->setFillColor(ui::Color::whiteColor());
        maskLayer_->setFillRule(ui::FillRule::EvenOdd);
        layer()->setMasksToBounds(true);
    }
    return maskLayer_;
}

void CustomBaseView::addMaskLayerIfBare() {
    // An existing sublayer of any kind stops the add, so the painter is not put above content
    // already there.
    if (layer()->sublayers().empty()) layer()->addSublayer(maskLayer());
}

void CustomBaseView::setFillColor(const ui::Color& color) {
    fillColor_ = color;
    addMaskLayerIfBare();
    maskLayer()->setFillColor(color);
    // The outline is stroked too, so it has to match the fill or a line of the old colour would
    // edge the corners.
    maskLayer()->setStrokeColor(color);
}

void CustomBaseView::setMaskCornerRadius(ui::Float radius) {
    maskCornerRadius_ = radius;
    addMaskLayerIfBare();
    maskLayer()->setCornerRadius(radius);
}

void CustomBaseView::layoutSubviews() {
    View::layoutSubviews();
    const auto& shape = maskLayer();
    const ui::Rect b = layer()->bounds();
    shape->setFrame(b);
    // Outer rectangle then the rounded one: the even-odd rule fills only the corners.
    auto path = ui::BezierPath::bezierPathWithRect(b);
    // A point in the middle lies in both outlines and stays unpainted; one in a corner lies in the
    // rectangle alone and is painted.
    path->appendPath(*ui::BezierPath::bezierPathWithRoundedRectCornerRadius(b, maskCornerRadius_));
    shape->setPath(path);
}

}  // namespace kvr

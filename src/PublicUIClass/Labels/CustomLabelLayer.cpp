/*
 * Clips a label to a rounded rectangle and keeps an outline layer on top. Everything runs through
 * addLayerWithCornerRadius, which init calls with 4 and each layout pass repeats with the stored
 * radius.
 */
#include "PublicUIClass/Labels/CustomLabelLayer.h"

namespace kvr {

void CustomLabelLayer::init() {
    Label::init();
    addLayerWithCornerRadius(4);
}

std::shared_ptr<ui::BezierPath> CustomLabelLayer::maskPath() {
    return ui::BezierPath::bezierPathWithRoundedRectCornerRadius(layer()->bounds(), maskCornerRadius_);
}

const std::shared_ptr<ui::ShapeLayer>& CustomLabelLayer::maskLayer() {
    if (!maskLayer_) {
        maskLayer_ = ui::ShapeLayer::create();
        // The frame is set only at creation, while the path below is renewed on each call and so
        // follows the current bounds.
        maskLayer_->setFrame(bounds());
    }
    maskLayer_->setPath(maskPath());
    return maskLayer_;
}

const std::shared_ptr<ui::ShapeLayer>& CustomLabelLayer::sublayer() {
    if (!sublayer_) {
        sublayer_ = ui::ShapeLayer::create();
        sublayer_->setFrame(bounds());
        sublayer_->setFillColor(ui::Color::clear());
    }
    sublayer_->setPath(maskPath());
    return sublayer_;
}

void CustomLabelLayer::addLayerWithCornerRadius(ui::Float radius) {
    // Must be stored first, since maskPath reads it for both layers.
    maskCornerRadius_ = radius;
    layer()->setMask(maskLayer());
    // Adding it again moves it to the top.
    const auto& outline = sublayer();
    outline->removeFromSuperlayer();
    layer()->addSublayer(outline);
}

void CustomLabelLayer::setBorderWidth(ui::Float width) {
    borderWidth_ = width;
    sublayer()->setBorderWidth(width);
}

void CustomLabelLayer::setBorderColor(const ui::Color& colour) {
    borderColor_ = colour;
    sublayer()->setBorderColor(colour);
    // The colour goes to both the layer's border and the stroke of its path.
    sublayer()->setStrokeColor(colour);
}

void CustomLabelLayer::layoutSubviews() {
    Label::layoutSubviews();
    addLayerWithCornerRadius(maskCornerRadius_);
}

}  // namespace kvr

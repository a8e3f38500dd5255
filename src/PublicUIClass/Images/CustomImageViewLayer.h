#pragma once
// An image view with chosen corners rounded: an overlay that paints the corner areas
// outside a rounded outline in a solid colour (rebuilt at every layout), and corner masks
// that clip the whole view once, from its size at the call.

#include <memory>
#include <optional>

#include "Platform/UI/ImageView.h"

namespace ui {
class BezierPath;
class ShapeLayer;
}  // namespace ui

namespace kvr {

class CustomImageViewLayer : public ui::ImageView {
public:
    static std::shared_ptr<CustomImageViewLayer> initWithFrame(const ui::Rect& frame) {
        return ui::make<CustomImageViewLayer>(frame);
    }
    const std::shared_ptr<ui::ShapeLayer>& maskLayer();
    double maskCornerRadius() const { return maskCornerRadius_; }
    void setMaskCornerRadius(double r);
    const std::optional<ui::Color>& fillColor() const { return fillColor_; }
    void setFillColor(const ui::Color& colour);
    long customLayerType() const { return customLayerType_; }
    void setCustomLayerType(long type) { customLayerType_ = type; }
    // The outline's corners for a type: 0 and anything outside 1..8 round all four.
    static unsigned cornersForType(long type);
    std::shared_ptr<ui::BezierPath> selectMaskPath(long type) const;
    void layoutSubviews() override;

    void setCornerOnTop();
    void setCornerOnTopLeft();
    void setCornerOnTopRight();
    void setCornerOnBottom();
    void setCornerOnBottomLeft();
    void setCornerOnBottomRight();
    void setAllCorner();
    void setNoneCorner();

protected:
    explicit CustomImageViewLayer(const ui::Rect& frame) : ui::ImageView(frame) {}
    void init() override;

private:
    void maskCorners(unsigned corners);
    std::shared_ptr<ui::ShapeLayer> maskLayer_;
    double maskCornerRadius_ = 0;
    std::optional<ui::Color> fillColor_;
    long customLayerType_ = 0;
};

}  // namespace kvr

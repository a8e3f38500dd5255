#pragma once
// A label clipped to a rounded rectangle, with an outline layer over it that follows
// its bounds at every layout pass.

#include <memory>
#include <optional>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ShapeLayer.h"

namespace kvr {

class CustomLabelLayer : public ui::Label {
public:
    static std::shared_ptr<CustomLabelLayer> initWithFrame(const ui::Rect& frame) {
        return ui::make<CustomLabelLayer>(frame);
    }

    ui::Float maskCornerRadius() const { return maskCornerRadius_; }
    void setMaskCornerRadius(ui::Float radius) { addLayerWithCornerRadius(radius); }
    ui::Float borderWidth() const { return borderWidth_; }
    void setBorderWidth(ui::Float width);
    std::optional<ui::Color> borderColor() const { return borderColor_; }
    void setBorderColor(const ui::Color& colour);

    // Masks the label to the rounded rectangle and lays the outline over it.
    void addLayerWithCornerRadius(ui::Float radius);
    // Fresh paths at the current bounds on every read.
    std::shared_ptr<ui::BezierPath> maskPath();
    const std::shared_ptr<ui::ShapeLayer>& maskLayer();
    const std::shared_ptr<ui::ShapeLayer>& sublayer();

    void layoutSubviews() override;

protected:
    explicit CustomLabelLayer(const ui::Rect& frame) : Label(frame) {}
    void init() override;

private:
    ui::Float maskCornerRadius_ = 4;
    ui::Float borderWidth_ = 0;
    std::optional<ui::Color> borderColor_;
    std::shared_ptr<ui::ShapeLayer> maskLayer_;
    std::shared_ptr<ui::ShapeLayer> sublayer_;
};

}  // namespace kvr

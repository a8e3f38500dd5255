#pragma once
// A card that looks rounded without clipping its content: an even-odd shape layer paints
// the four corner areas between the bounds and a rounded outline in the fill colour.

#include <memory>
#include <optional>

#include "Platform/UI/View.h"

namespace ui {
class ShapeLayer;
}

namespace kvr {

class CustomBaseView : public ui::View {
public:
    // The corner radius starts at half the frame's width.
    static std::shared_ptr<CustomBaseView> initWithFrame(const ui::Rect& frame) {
        return ui::make<CustomBaseView>(frame);
    }
    // The same set-up for a view loaded from an interface archive.
    void awakeFromNib();

    // The corner painter, made on first use (white, even-odd); making it clips the view to
    // its bounds.
    const std::shared_ptr<ui::ShapeLayer>& maskLayer();

    ui::Float maskCornerRadius() const { return maskCornerRadius_; }
    // The painted outline follows at the next layout pass.
    void setMaskCornerRadius(ui::Float radius);
    // None until set: the corners are painted white.
    const std::optional<ui::Color>& fillColor() const { return fillColor_; }
    void setFillColor(const ui::Color& color);

    void layoutSubviews() override;

protected:
    explicit CustomBaseView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void setUpCorners();
    void addMaskLayerIfBare();

    std::shared_ptr<ui::ShapeLayer> maskLayer_;
    ui::Float maskCornerRadius_ = 0;
    std::optional<ui::Color> fillColor_;
};

}  // namespace kvr

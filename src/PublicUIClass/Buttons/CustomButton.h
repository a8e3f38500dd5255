#pragma once
// A button that draws its own rounded background shape (fill and 1-point outline) under
// its title and image, and runs one callback per tap. The colour given as the background
// fills the shape; the button's own background stays clear.

#include <functional>
#include <memory>
#include <optional>

#include "Platform/UI/Button.h"

namespace ui {
class BezierPath;
class ShapeLayer;
}  // namespace ui

namespace kvr {

class CustomButton : public ui::Button {
public:
    using ActionBlock = std::function<void()>;

    // The type changes nothing: every value gives the same custom button.
    static std::shared_ptr<CustomButton> buttonWithFrameTypeAction(const ui::Rect& frame, long type,
                                                                   ActionBlock action);
    static std::shared_ptr<CustomButton> initWithFrame(const ui::Rect& frame);
    // Creation from an interface archive.
    void awakeFromNib();

    // Replaces any earlier callback.
    void addActionWithBlock(ActionBlock action);
    void buttonAction(ui::Control& sender);

    // Puts the shape at the bottom of the button's layers with that radius; the next
    // layout pass brings the radius back to 4.
    void addLayerWithCornerRadius(ui::Float radius);
    void setMaskCornerRadius(ui::Float radius) { addLayerWithCornerRadius(radius); }
    ui::Float maskCornerRadius() const { return maskCornerRadius_; }

    // The shape, made on first use and brought to the current bounds each time it is reached.
    std::shared_ptr<ui::ShapeLayer> sublayer();
    std::shared_ptr<const ui::BezierPath> maskPath() const { return maskPath_; }

    void setBackgroundColor(std::optional<ui::Color> color) override;
    std::optional<ui::Color> fillColor() const { return fill_; }
    void setBorderColor(std::optional<ui::Color> color);
    const std::optional<ui::Color>& borderColor() const { return borderColor_; }
    // Stored only: the outline is always 1 point wide.
    void setBorderWidth(ui::Float width) { borderWidth_ = width; }
    ui::Float borderWidth() const { return borderWidth_; }

    void layoutSubviews() override;

protected:
    explicit CustomButton(const ui::Rect& frame);
    void init() override;

private:
    void applyShapeColors();

    ActionBlock action_;
    std::shared_ptr<ui::ShapeLayer> sublayer_;
    std::shared_ptr<const ui::BezierPath> maskPath_;
    ui::Float maskCornerRadius_ = 4;
    ui::Float borderWidth_ = 0;
    std::optional<ui::Color> fill_;
    std::optional<ui::Color> borderColor_;
};

using CustomButtonPtr = std::shared_ptr<CustomButton>;

}  // namespace kvr

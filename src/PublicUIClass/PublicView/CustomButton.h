#pragma once
// A button drawn as a rounded shape (corner radius 4) behind its content: its background
// colour fills the shape and the view itself stays clear.

#include <functional>
#include <memory>
#include <optional>

#include "Platform/UI/Button.h"

namespace kvr {

class CustomButton : public ui::Button {
public:
    using Action = std::function<void(CustomButton& button)>;

    static std::shared_ptr<CustomButton> create(const ui::Rect& frame = {}) { return ui::make<CustomButton>(frame); }
    // White title, system font 14, the block on every touch-up-inside; the type changes nothing.
    static std::shared_ptr<CustomButton> buttonWithFrameTypeAction(const ui::Rect& frame, long type, Action action);

    std::optional<ui::Color> shapeColor() const { return shapeColor_; }
    void setBackgroundColor(std::optional<ui::Color> color) override;
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit CustomButton(const ui::Rect& frame) : ui::Button(frame, ui::ButtonType::Custom) {}

private:
    std::optional<ui::Color> shapeColor_;
};

}  // namespace kvr

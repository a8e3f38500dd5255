#pragma once
// A view that fills the ellipse of its bounds with one colour.

#include <optional>

#include "Platform/UI/View.h"

namespace kvr {

class CustomCircleView : public ui::View {
public:
    static std::shared_ptr<CustomCircleView> initWithFrame(const ui::Rect& frame) {
        return ui::make<CustomCircleView>(frame);
    }
    // Light grey once read unset.
    ui::Color circleColor();
    void setCircleColor(const ui::Color& colour) { circleColor_ = colour; }
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit CustomCircleView(const ui::Rect& frame) : View(frame) {}

private:
    std::optional<ui::Color> circleColor_;
};

}  // namespace kvr

#include "PublicUIClass/PublicView/CustomButton.h"

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"

namespace kvr {

std::shared_ptr<CustomButton> CustomButton::buttonWithFrameTypeAction(const ui::Rect& frame, long, Action action) {
    auto button = create(frame);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    if (action) {
        CustomButton* raw = button.get();
        button->addTargetActionForControlEvents([raw, action](ui::Control&) { action(*raw); },
                                                ui::ControlEventTouchUpInside);
    }
    return button;
}

void CustomButton::setBackgroundColor(std::optional<ui::Color> color) {
    shapeColor_ = color;
    ui::Button::setBackgroundColor(ui::Color::clear());
    setNeedsDisplay();
}

void CustomButton::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    ui::Button::drawRect(ctx, rect);
    if (!shapeColor_) return;
    ctx.setFillColor(*shapeColor_);
    ui::BezierPath::bezierPathWithRoundedRectCornerRadius(bounds(), 4)->fill();
}

}  // namespace kvr

#include "Base/Overlays/BaseControl.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

BaseControl::BaseControl() : ui::Control(ui::Rect{}) {}

void BaseControl::init() {
    ui::Control::init();
    setFrame(ui::Screen::mainScreen().bounds());
    setBackgroundColor(ui::Color{0.8, 0.8, 0.8, 1});
    std::weak_ptr<BaseControl> weak = sharedAs<BaseControl>();
    addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->dismiss();
        },
        ui::ControlEventTouchUpInside);
}

void BaseControl::show() {
    if (auto window = ui::Application::shared().keyWindow()) window->addSubview(sharedAs<BaseControl>());
}

void BaseControl::dismiss() {
    std::weak_ptr<BaseControl> weak = sharedAs<BaseControl>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [weak] {
            if (auto self = weak.lock()) self->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

}  // namespace kvr

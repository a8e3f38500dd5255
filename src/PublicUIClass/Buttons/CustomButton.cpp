/*
 * Draws a button's background as a shape layer and passes taps to one stored block. Setup and each
 * layout pass go through addLayerWithCornerRadius, which records the radius, has sublayer()
 * rebuild the path from it, and puts the shape at the bottom. Colours take a separate way: the
 * setters store them and applyShapeColors copies them to the shape.
 */
#include "PublicUIClass/Buttons/CustomButton.h"

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ShapeLayer.h"

namespace kvr {

namespace {
constexpr ui::Float kCornerRadius = 4;
}

CustomButton::CustomButton(const ui::Rect& frame) : ui::Button(frame, ui::ButtonType::Custom) {}

void CustomButton::init() {
    ui::Button::init();
    addLayerWithCornerRadius(kCornerRadius);
}

std::shared_ptr<CustomButton> CustomButton::initWithFrame(const ui::Rect& frame) {
    return ui::make<CustomButton>(frame);
}

std::shared_ptr<CustomButton> CustomButton::buttonWithFrameTypeAction(const ui::Rect& frame, long /*type*/,
                                                                      ActionBlock action) {
    auto button = ui::make<CustomButton>(frame);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->setTitleForState(std::nullopt, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    button->addActionWithBlock(std::move(action));
    return button;
}

void CustomButton::awakeFromNib() { addLayerWithCornerRadius(kCornerRadius); }

void CustomButton::addActionWithBlock(ActionBlock action) {
    // One handler for the event whatever the number of calls; the block is what changes.
    removeTargetActionForControlEvents(this, ui::ControlEventTouchUpInside);
    // The handler is registered on the button itself, so a strong pointer in it would keep the
    // button alive through its own handler.
    std::weak_ptr<CustomButton> weak = sharedAs<CustomButton>();
    addTargetActionForControlEvents(
        this,
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->buttonAction(sender);
        },
        ui::ControlEventTouchUpInside);
    action_ = std::move(action);
}

void CustomButton::buttonAction(ui::Control&) {
    // Without a block a tap does nothing.
    if (action_) {
        auto action = action_;  // the block may replace itself
        action();
    }
}

std::shared_ptr<ui::ShapeLayer> CustomButton::sublayer() {
    if (!sublayer_) {
        sublayer_ = ui::ShapeLayer::create();
        sublayer_->setFrame(bounds());
        sublayer_->setLineWidth(1);
        // Picks up colours that were set before the shape existed.
        applyShapeColors();
    }
    sublayer_->setFrame(bounds());
    // The path does not follow the bounds by itself, so it is rebuilt on each call, from the
    // radius held at that moment.
    maskPath_ = ui::BezierPath::bezierPathWithRoundedRectCornerRadius(layer()->bounds(), maskCornerRadius_);
    sublayer_->setPath(maskPath_.get());
    return sublayer_;
}

void CustomButton::applyShapeColors() {
    // Before the shape is made the colours just wait in their fields. An unset colour is drawn as
    // clear.
    if (!sublayer_) return;
    sublayer_->setFillColor(fill_.value_or(ui::Color::clear()));
    sublayer_->setStrokeColor(borderColor_.value_or(ui::Color::clear()));
}

void CustomButton::addLayerWithCornerRadius(ui::Float radius) {
    // Must come before sublayer(), which reads it for the path.
    maskCornerRadius_ = radius;
    auto shape = sublayer();
    // Runs on each layout pass, but with the same layer object, so shapes do not pile up.
    layer()->insertSublayerAtIndex(shape, 0);
}

void CustomButton::setBackgroundColor(std::optional<ui::Color> color) {
    // The view's own background stays clear; the colour fills the shape.
    ui::Button::setBackgroundColor(std::nullopt);
    fill_ = std::move(color);
    applyShapeColors();
}

void CustomButton::setBorderColor(std::optional<ui::Color> color) {
    borderColor_ = std::move(color);
    // The fill stays as set.
    applyShapeColors();
}

void CustomButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    // Fits the shape to the button's new size after a resize.
    addLayerWithCornerRadius(kCornerRadius);
}

}  // namespace kvr

/*
 * Assembles a tile from a button and a caption in one factory call and places both whenever the
 * tile is laid out. The factory rounds the images, wires the tap to the caller's action and sets
 * both children before it returns, which layoutSubviews relies on.
 */
#include "TAVUCenter/DeviceTest/DeviceTestView.h"

#include "Base/Images/UIImageCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"

namespace kvr {

namespace {
constexpr ui::Float kTileIconSide = 75;

// A radius of 37 on a side of 75 makes the image practically a circle. A missing image gives null
// and skips the rounding.
std::shared_ptr<ui::Image> tileIcon(const std::shared_ptr<ui::Image>& image) {
    return image ? UIImageCategory::createRoundedRectImageSizeRadius(image, {kTileIconSide, kTileIconSide}, 37) : nullptr;
}
}  // namespace

std::shared_ptr<DeviceTestView> DeviceTestView::initWithTextNormalIconSelectedImgActionTarget(
    const std::string& text, const std::shared_ptr<ui::Image>& normalIcon,
    const std::shared_ptr<ui::Image>& selectedImg, Action action) {
    auto tile = ui::make<DeviceTestView>(ui::Rect{});
    tile->setBackgroundColor(ui::Color::whiteColor());
    tile->layer()->setCornerRadius(8);
    // Without clipping, content of the tile could stick out past its rounded corners.
    tile->setClipsToBounds(true);
    tile->button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    tile->button_->setImageForState(tileIcon(normalIcon), ui::ControlStateNormal);
    tile->button_->setImageForState(tileIcon(selectedImg), ui::ControlStateHighlighted);
    tile->button_->layer()->setCornerRadius(30);
    tile->button_->layer()->setMasksToBounds(true);
    tile->button_->addTargetActionForControlEvents(tile.get(), [action](ui::Control& c) {
        // Calling an empty std::function would throw, so a tile without an action ignores taps.
        // The cast holds because this handler is registered on a ui::Button.
        if (action) action(static_cast<ui::Button&>(c));
    }, ui::ControlEventTouchUpInside);
    tile->addSubview(tile->button_);
    tile->label_ = ui::Label::create();
    tile->label_->setTextAlignment(ui::TextAlignment::Center);
    tile->label_->setFont(ui::Font::systemFontOfSize(15));
    tile->label_->setTextColor(ui::Color::white(0.4));
    tile->label_->setText(text);
    tile->addSubview(tile->label_);
    return tile;
}

void DeviceTestView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float w = bounds().size.width;
    // Centred across: a tile 355 wide puts the button at 140. It ends at 95 and the caption runs
    // from 103 to 123, within the 145-point height the device test screen gives its tiles.
    button_->setFrame({(w - kTileIconSide) / 2, 20, kTileIconSide, kTileIconSide});
    label_->setFrame({0, button_->frame().maxY() + 8, w, 20});
}

}  // namespace kvr

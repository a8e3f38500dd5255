/*
 * Stacks image over title after the platform's layout, through a placement helper that other
 * button classes share.
 */
#include "PublicUIClass/Buttons/UIButtonVertical.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void placeImageAtTopCentre(ui::Button& button, ui::Float top) {
    auto& image = *button.imageView();
    const ui::Size s = image.frame().size;
    // Moving the centre keeps the size: a 20-point-high image with top 2 gets centre y 12 and
    // spans 2 to 22.
    image.setCenter({button.frame().size.width / 2, s.height / 2 + top});
}

void UIButtonVertical::layoutSubviews() {
    Button::layoutSubviews();
    placeImageAtTopCentre(*this, 0);
    const ui::Float imageHeight = imageView()->frame().size.height;
    titleLabel()->setFrame(
        ui::Rect(0, imageHeight + pad, frame().size.width, titleLabel()->frame().size.height));
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
}

}  // namespace kvr

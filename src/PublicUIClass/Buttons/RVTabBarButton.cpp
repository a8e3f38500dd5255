/*
 * After the platform's layout, moves the image to 2 points from the top and puts the title, as
 * wide as the button, directly at the image's bottom edge.
 */
#include "PublicUIClass/Buttons/RVTabBarButton.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Buttons/UIButtonVertical.h"

namespace kvr {

void RVTabBarButton::layoutSubviews() {
    Button::layoutSubviews();
    placeImageAtTopCentre(*this, 2);
    const ui::Float imageHeight = imageView()->frame().size.height;
    titleLabel()->setFrame(ui::Rect(0, imageHeight + 2, frame().size.width, titleLabel()->frame().size.height));
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    titleLabel()->setFont(ui::Font::systemFontOfSize(14));
}

}  // namespace kvr

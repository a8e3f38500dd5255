/*
 * After the platform's layout, overrides both frames: the image sits centred at the top edge and
 * the centred title spans the whole button.
 */
#include "PublicUIClass/Buttons/RVImgTitleButton.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Buttons/UIButtonVertical.h"

namespace kvr {

void RVImgTitleButton::layoutSubviews() {
    Button::layoutSubviews();
    placeImageAtTopCentre(*this, 0);
    titleLabel()->setFrame(ui::Rect(0, 0, frame().size.width, frame().size.height));
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
}

}  // namespace kvr

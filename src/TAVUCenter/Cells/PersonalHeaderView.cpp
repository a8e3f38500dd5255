/*
 * Lays out the avatar and the name once, in init, from the frame given at creation.
 */
#include "TAVUCenter/Cells/PersonalHeaderView.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void PersonalHeaderView::init() {
    ui::Button::init();
    setBackgroundColor(ui::Color::whiteColor());
    imgView_ = ui::ImageView::create({10, 25, 70, 70});
    addSubview(imgView_);
    // Starts at 10 + 70 + 10 = 90, so a width of the frame less 100 leaves 10 points at the right.
    nameLabel_ = ui::Label::create({imgView_->frame().maxX() + 10, 20, frame().size.width - 100, 80});
    nameLabel_->setFont(ui::Font::systemFontOfSize(18));
    addSubview(nameLabel_);
}

}  // namespace kvr

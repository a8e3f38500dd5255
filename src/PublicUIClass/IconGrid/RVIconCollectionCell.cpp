/*
 * Lays out an icon, a red flag and a title from the width the cell was created with. init builds
 * the three views, so it has to run before updateNameLabel, which uses the label unchecked.
 */
#include "PublicUIClass/IconGrid/RVIconCollectionCell.h"

#include <limits>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void RVIconCollectionCell::init() {
    CollectionViewCell::init();
    const ui::Float w = createdFrame_.size.width;
    iconImgView_ = ui::ImageView::create(ui::Rect((w - 45) / 2, 0, 45, 45));
    contentView()->addSubview(iconImgView_);

    const ui::Rect icon = iconImgView_->frame();
    // In a 75-wide cell the icon spans x 15 to 60 and the flag 54 to 64, overhanging the icon's
    // right edge by 4.
    flagImgView_ = ui::ImageView::create(ui::Rect(icon.maxX() - 6, icon.minY() + 4, 10, 10));
    flagImgView_->setImage(BaseHelper::getRoundRedColorImg());
    flagImgView_->setHidden(true);
    contentView()->addSubview(flagImgView_);

    nameLabel_ = ui::Label::create(ui::Rect(0, icon.maxY() + 5, w, 10));
    nameLabel_->setFont(ui::Font::systemFontOfSize(12));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setNumberOfLines(2);
    contentView()->addSubview(nameLabel_);
}

void RVIconCollectionCell::updateNameLabel(const std::string& text) {
    const ui::Float w = createdFrame_.size.width;
    nameLabel_->setText(text);
    // Measured after the text is set and with no height limit, so the old frame does not restrict
    // the result. Only the height follows the text; the full width keeps the title centred.
    ui::Size fit = nameLabel_->sizeThatFits(ui::Size{w, std::numeric_limits<ui::Float>::max()});
    ui::Rect f = nameLabel_->frame();
    nameLabel_->setFrame(ui::Rect(f.origin.x, f.origin.y, w, fit.height));
}

}  // namespace kvr

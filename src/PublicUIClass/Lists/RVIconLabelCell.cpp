/*
 * Lays out a settings-style row once, when the cell is created, with a placeholder icon and empty
 * labels for the owner to fill through the public members. The positions chain from the icon to
 * the title to the subtitle.
 */
#include "PublicUIClass/Lists/RVIconLabelCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Lists/SettingsRowLayout.h"

namespace kvr {

void RVIconLabelCell::init() {
    TableViewCell::init();
    setFrame(settingsRowRect());
    initUI(settingsRowRect());
}

void RVIconLabelCell::initUI(const ui::Rect& rect) {
    iconImgView = ui::ImageView::create(ui::Rect(13, 0, 30, 30));
    addSubview(iconImgView);
    UIViewCategory::setUIViewMiddle(*iconImgView);
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(iconImgView, "",
                                                                  BaseHelper::themeImageWithImageName("person_chat"));
    // Read only after the middle call, so the title takes the y that call leaves.
    const ui::Rect icon = iconImgView->frame();
    titleLabel = ui::Label::create(ui::Rect(icon.maxX() + 10, icon.origin.y, 200, 20));
    titleLabel->setFont(ui::Font::boldSystemFontOfSize(15));
    addSubview(titleLabel);
    const ui::Float subY = titleLabel->frame().maxY() + 5;
    // The subtitle gets the height left below the title: with the icon at y 10 in a row 50 high,
    // it starts at 35 and is 15 high.
    subTitleLabel = ui::Label::create(ui::Rect(titleLabel->frame().origin.x, subY, 200, rect.size.height - subY));
    subTitleLabel->setFont(ui::Font::systemFontOfSize(14));
    subTitleLabel->setTextColor(kSettingsRowGrey);
    addSubview(subTitleLabel);
    arrowImgView = settingsRowArrow(*this, rect.size.width);
}

}  // namespace kvr

/*
 * Builds a table row with a tick image and recolours it whenever its chosen state is set. init
 * creates the tick hidden, and setIsSelected, which may be called repeatedly, decides text colour
 * and tick together.
 */
#include "PublicUIClass/Menus/DownMenuListCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {
}  // namespace

std::shared_ptr<DownMenuListCell> DownMenuListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                                 const std::string& reuseIdentifier) {
    return ui::make<DownMenuListCell>(style, reuseIdentifier);
}

void DownMenuListCell::init() {
    ui::TableViewCell::init();
    configCellView();
}

void DownMenuListCell::configCellView() {
    selectImageView_ = ui::ImageView::create(ui::Rect(0, 0, 14, 14));
    selectImageView_->setImage(BaseHelper::themeImageWithImageName("orangeCellAccessoryView"));
    // Placed once, at the row's creation height.
    ui::Float x = ui::Screen::mainScreen().isPad() ? bounds().size.width / 3 - 25 : ui::Screen::mainScreen().bounds().size.width - 30;
    // On a tablet the tick sits 25 points inside a third of the row's width: a row 900 wide gives
    // x = 275. A phone measures from the screen instead: 375 wide gives x = 345.
    selectImageView_->setCenter({x, bounds().size.height / 2});
    selectImageView_->setHidden(true);
    addSubview(selectImageView_);
}

void DownMenuListCell::setIsSelected(bool selected) {
    isSelected_ = selected;
    if (ui::Screen::mainScreen().isPad()) {
        textLabel()->setTextColor(UIColorCategory::colorWithHexadecimal(selected ? "f08300" : "888888"));
        // On a tablet the colour alone shows the choice, so the tick stays hidden even for a
        // chosen row.
        selectImageView_->setHidden(true);
    } else {
        textLabel()->setTextColor(selected ? ThemeColorHelper::currentThemeColor()
                                           : UIColorCategory::colorWithHexadecimal("666666"));
        selectImageView_->setHidden(!selected);
    }
}

}  // namespace kvr

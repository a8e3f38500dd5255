/*
 * Fills and lays out a row made of an icon and one line of text: init loads both icon images once,
 * and setItemSelected then swaps between them, so it can run only after init has created the icon
 * view.
 */
#include "TAVCourse/Appraisal/AppraiseItemSelectCell.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void AppraiseItemSelectCell::init() {
    TableViewCell::init();
    selectedImage_ = BaseHelper::themeImageWithImageName("comment_item_selected");
    unSelectedImage_ = BaseHelper::themeImageWithImageName("comment_item_unSelected");
    iconView_ = ui::ImageView::create();
    contentView()->addSubview(iconView_);
    textLbl_ = ui::Label::create();
    textLbl_->setFont(ui::Font::systemFontOfSize(15));
    textLbl_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
    contentView()->addSubview(textLbl_);
    // The icon's top and bottom make the row 32 high.
    setFrame({0, 0, frame().size.width, kRowHeight});
    setItemSelected(false);
}

void AppraiseItemSelectCell::setItemText(const std::string& text) {
    itemText_ = text;
    textLbl_->setText(text);
}

void AppraiseItemSelectCell::setItemSelected(bool selected) {
    itemSelected_ = selected;
    iconView_->setImage(selected ? selectedImage_ : unSelectedImage_);
}

void AppraiseItemSelectCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    iconView_->setFrame({36, 12, 20, 20});
    const ui::Float left = 36 + 20 + 12;
    // The text starts at 68 and leaves 15 free on the right: a width of 320 gives 320 - 68 - 15 =
    // 237, and a width below 83 gives 0 instead of a negative size.
    textLbl_->setFrame({left, 14, std::max<ui::Float>(0, size.width - left - 15), 15});
}

}  // namespace kvr

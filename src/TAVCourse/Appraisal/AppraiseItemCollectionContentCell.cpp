/*
 * Shows one label as a rounded chip whose colours follow a stored flag: init builds the label and
 * then calls setItemSelected to give it the unselected look, so the label has to exist before that
 * call, and layoutSubviews stretches it over the whole content view on each layout pass.
 */
#include "TAVCourse/Appraisal/AppraiseItemCollectionContentCell.h"

#include "Base/Theme/UIColorCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

void AppraiseItemCollectionContentCell::init() {
    CollectionViewCell::init();
    textLbl_ = ui::Label::create();
    textLbl_->setFont(ui::Font::systemFontOfSize(13));
    textLbl_->setTextAlignment(ui::TextAlignment::Center);
    textLbl_->setClipsToBounds(true);
    contentView()->addSubview(textLbl_);
    setItemSelected(false);
}

void AppraiseItemCollectionContentCell::setItemSelected(bool selected) {
    itemSelected_ = selected;
    textLbl_->setBackgroundColor(UIColorCategory::colorWithHexadecimal(selected ? "e47e11" : "eeeeee"));
    textLbl_->setTextColor(UIColorCategory::colorWithHexadecimal(selected ? "ffffff" : "333333"));
}

void AppraiseItemCollectionContentCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    textLbl_->setFrame(contentView()->bounds());
    textLbl_->layer()->setCornerRadius(6);
}

}  // namespace kvr

/*
 * Lays out a list row whose single title is shared by three setters, one for each kind of model.
 * The last setter called decides the text, while models set earlier stay held. The label is
 * created in init, so that has to run before any setter.
 */
#include "TAVLoginPhone/ProvinceListCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Shapes/RealLineView.h"

namespace kvr {

void ProvinceListCell::init() {
    ui::TableViewCell::init();
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    listTitleLbale_ = ui::Label::create({20, 10, 500, 34});
    listTitleLbale_->setFont(ui::Font::systemFontOfSize(20));
    listTitleLbale_->setTextColor(ui::Color::rgb255(117, 118, 119));
    contentView()->addSubview(listTitleLbale_);
    arrowImageView_ = ui::ImageView::create({W - 34, 16, 14, 22});
    arrowImageView_->setImage(BaseHelper::themeImageWithImageName("ico_accessory"));
    contentView()->addSubview(arrowImageView_);
    // Drawn from 53 to 54, which makes the layout 54 high. It is added to the cell itself, not to
    // the content view.
    addSubview(RealLineView::initWithFrameLineColor({0, 53, W, 1}, ui::Color::rgb255(214, 215, 216)));
}

// A null model blanks the title, so a reused row does not keep its old text.
void ProvinceListCell::setProvinceModel(std::shared_ptr<ProvinceModel> province) {
    provinceModel_ = std::move(province);
    listTitleLbale_->setText(provinceModel_ ? provinceModel_->provinceName() : "");
}

// A city without a name shows an empty title.
void ProvinceListCell::setCityModel(std::shared_ptr<CityModel> city) {
    cityModel_ = std::move(city);
    listTitleLbale_->setText(cityModel_ ? cityModel_->areaName().value_or("") : "");
}

void ProvinceListCell::setSchoolModel(std::shared_ptr<SchoolModel> school) {
    schoolModel_ = std::move(school);
    listTitleLbale_->setText(schoolModel_ ? schoolModel_->schoolName() : "");
}

}  // namespace kvr

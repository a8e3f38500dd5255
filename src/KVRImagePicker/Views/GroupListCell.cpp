#include "KVRImagePicker/Views/GroupListCell.h"

#include "KVRImagePicker/Category/UIImageAsset.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void GroupListCell::init() {
    ui::TableViewCell::init();
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width;
    imgView_ = ui::ImageView::create({5, 5, 65, 65});
    imgView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgView_->setClipsToBounds(true);
    imgView_->setBackgroundColor(ui::Color::white(0.9));
    nameLabel_ = ui::Label::create({85, 0, 50, 75});
    countLabel_ = ui::Label::create({145, 0, 50, 75});
    countLabel_->setTextColor(ui::Color::white(0.498));
    selectedCountButton_ = ui::Button::create({w - 100, 25, 50, 25});
    selectedCountButton_->setUserInteractionEnabled(false);
    selectedCountButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    selectedCountButton_->setTitleEdgeInsets({0, 20, 0, 0});
    if (auto badge = UIImageAsset::loadImageFromZNImagePickerBundleWithName("imagepickerGroup_selectedamount"))
        selectedCountButton_->setBackgroundImageForState(
            badge->resizableImageWithCapInsets({0, 30, 10, 30}, ui::ImageResizingMode::Stretch), ui::ControlStateNormal);
    const ui::Size content = contentView()->bounds().size;
    arrowView_ = ui::ImageView::create({content.width - 12 - 20, (content.height - 12) / 2, 12, 12});
    arrowView_->setImage(UIImageAsset::loadImageFromZNImagePickerBundleWithName("cell_right_arrow"));
    lineView_ = ui::View::create({85, content.height - 0.5, content.width - 85, 0.5});
    lineView_->setBackgroundColor(ui::Color::rgb255(239, 239, 244));
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{imgView_, nameLabel_, countLabel_, selectedCountButton_,
                                                                arrowView_, lineView_})
        contentView()->addSubview(v);
}

void GroupListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size content = contentView()->bounds().size;
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width;
    arrowView_->setFrame({content.width - 12 - 20, (content.height - 12) / 2, 12, 12});
    selectedCountButton_->setFrame({w - 100, 25, 50, 25});
    const ui::Float x = nameLabel_->frame().minX();
    lineView_->setFrame({x, content.height - 0.5, content.width - x, 0.5});
}

}  // namespace kvr

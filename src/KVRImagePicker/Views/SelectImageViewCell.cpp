#include "KVRImagePicker/Views/SelectImageViewCell.h"

#include "KVRImagePicker/Category/UIImageAsset.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void imagePickerSetUpSelectButton(ui::Button& button, long tag, std::size_t position, const void* target,
                                  std::function<void(ui::Button&)> action) {
    button.setTag(tag);
    button.removeTargetActionForControlEvents(target, ui::ControlEventTouchUpInside);
    button.addTargetActionForControlEvents(
        target, [action = std::move(action)](ui::Control& c) { action(static_cast<ui::Button&>(c)); },
        ui::ControlEventTouchUpInside);
    button.setSelected(position > 0);
    button.setTitleForState(position > 0 ? std::optional<std::string>(std::to_string(position)) : std::nullopt,
                            ui::ControlStateSelected);
}

long SelectImageViewCell::columnsForScreen() {
    const ui::Size s = ui::Screen::mainScreen().bounds().size;
    return ui::Screen::mainScreen().isPad() && s.width > s.height ? 7 : 4;
}

ui::Float SelectImageViewCell::sideForColumns(long columns) {
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width;
    return columns == 7 ? (w - 40) / 7 : (w - 25) / 4;
}

void SelectImageViewCell::init() {
    ui::CollectionViewCell::init();
    const ui::Float side = sideForColumns(columnsForScreen());
    imgView_ = ui::ImageView::create({0, 0, side, side});
    imgView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgView_->setClipsToBounds(true);
    imgView_->setBackgroundColor(ui::Color::white(0.93));
    layerView_ = ui::View::create(imgView_->bounds());
    layerView_->setBackgroundColor(ui::Color::white(1, 0.405));
    layerView_->setUserInteractionEnabled(false);
    layerView_->setHidden(true);
    selectedButton_ = ui::Button::create({side - 35, 5, 30, 30});
    selectedButton_->setBackgroundImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("imagepicker_normal"),
                                                ui::ControlStateNormal);
    selectedButton_->setBackgroundImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("imagepicker_selected"),
                                                ui::ControlStateSelected);
    selectedButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateSelected);
    contentView()->addSubview(imgView_);
    contentView()->addSubview(layerView_);
    contentView()->addSubview(selectedButton_);
}

void HeaderReusableView::init() {
    ui::CollectionReusableView::init();
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width;
    label_ = ui::Label::create({5, 0, w / 2, 50});
    label_->setTag(1000);
    label_->setTextColor(ui::Color::black());
    button_ = ui::Button::create({w - 60, 0, 50, 50});
    button_->setTitleForState(std::string("全选"), ui::ControlStateNormal);
    button_->setTitleColorForState(ui::Color::rgba(0.169, 0.32, 0.561), ui::ControlStateNormal);
    button_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    addSubview(label_);
    addSubview(button_);
}

}  // namespace kvr

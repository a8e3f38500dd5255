/*
 * Builds a picture and a caption once, then refills them for each model and switches the caption
 * between two colours without touching the model.
 */
#include "TAVCourse/Chat/AddViewCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void AddViewCell::init() {
    CollectionViewCell::init();
    imageView_ = ui::ImageView::create();
    contentView()->addSubview(imageView_);
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFontOfSize(12));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(titleLabel_);
    resetUI();
    // Places the subviews at once, without waiting for the first layout pass.
    layoutSubviews();
}

void AddViewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const ui::Size size = bounds().size;
    imageView_->setFrame({0, 0, size.width, size.width});
    // In a cell of 40 by 60 the picture takes the top 40 points and the title starts at 45,
    // leaving a gap of 5.
    titleLabel_->setFrame({0, size.height - 15, size.width, 15});
}

void AddViewCell::setModel(const std::shared_ptr<AddViewModel>& model) {
    model_ = model;
    // A null model clears both picture and title, so a reused cell shows nothing of its previous
    // item.
    imageView_->setImage(model ? BaseHelper::themeImageWithImageName(model->imageName()) : nullptr);
    titleLabel_->setText(model ? model->title() : std::string());
}

void AddViewCell::resetUI() { titleLabel_->setTextColor(ui::Color::black()); }

void AddViewCell::changeUI() { titleLabel_->setTextColor(ThemeColorHelper::currentThemeColor()); }

}  // namespace kvr

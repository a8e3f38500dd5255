/*
 * Shows one photo record in a cell: init places a centred 75-point image view, and setImageModel
 * starts loading the record's thumbnail into it, again for each new record when the cell is
 * reused.
 */
#include "PublicUIClass/Photos/BasePhotoCollectionViewCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/ImageModel.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"

namespace kvr {

void BasePhotoCollectionViewCell::init() {
    ui::CollectionViewCell::init();
    setupCell();
}

const std::shared_ptr<ui::ImageView>& BasePhotoCollectionViewCell::thumbImageView() {
    if (!thumbImageView_) {
        thumbImageView_ = ui::ImageView::create({0, 0, 75, 75});
        thumbImageView_->setImage(ui::Image::imageNamed("default_image"));
        thumbImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumbImageView_->setClipsToBounds(true);
    }
    return thumbImageView_;
}

void BasePhotoCollectionViewCell::setupCell() {
    // The superview check keeps a repeated call from adding the view again, and lets a replacement
    // from setThumbImageView be added.
    if (thumbImageView()->superview() != contentView()) contentView()->addSubview(thumbImageView());
    thumbImageView()->setCenter({bounds().size.width / 2, bounds().size.height / 2});
}

// A null model is accepted: it passes an empty address along with the placeholder.
void BasePhotoCollectionViewCell::setImageModel(const std::shared_ptr<ImageModel>& model) {
    imageModel_ = model;
    UIImageViewCategory::setImageWithURLStrPlaceholderImage(
        thumbImageView(), model ? model->thumb() : std::string(),
        BaseHelper::themeImageWithImageName("emptyDataIcon.pics/photo_empty"));
}

// Items of 75 points with 5 between lines repeat every 80 points.
void GridPhotoCollectionViewFlowLayout::init() {
    ui::CollectionViewFlowLayout::init();
    setItemSize({75, 75});
    setMinimumInteritemSpacing(0);
    setMinimumLineSpacing(5);
}

}  // namespace kvr

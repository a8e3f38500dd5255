/*
 * Shows one address in an image view that fills the page. init has to run first, because layout
 * and the address setter use the image view without a null check.
 */
#include "KVRImageBrowsing/ImageBrowsingCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/ImageView.h"

namespace kvr {

void ImageBrowsingCell::init() {
    ui::CollectionViewCell::init();
    setBackgroundColor(ThemeColorHelper::bgColor_F1());
    browsingImageView_ = ui::ImageView::create({0, 0, bounds().size.width, bounds().size.height});
    browsingImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    browsingImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(browsingImageView_);
}

void ImageBrowsingCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // A reused cell follows the page's size.
    browsingImageView_->setFrame(contentView()->bounds());
}

// The address is stored before the load starts, so downloadImageURL() gives the new one at once,
// whatever becomes of the load. The background colour passed on is the one init has set.
void ImageBrowsingCell::setDownloadImageURL(const std::string& url) {
    downloadImageURL_ = url;
    UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColor(
        browsingImageView_, url, BaseHelper::themeImageWithImageName("loading_bg_long_img"),
        BaseHelper::themeImageWithImageName("loadImage_fail"), backgroundColor());
}

}  // namespace kvr

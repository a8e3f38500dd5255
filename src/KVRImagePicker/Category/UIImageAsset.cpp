/*
 * Provides the picker's thumbnails, bundled pictures and full-screen frame. An image view gets a
 * cached thumbnail at once; otherwise it is emptied and filled later from the load's callback.
 */
#include "KVRImagePicker/Category/UIImageAsset.h"

#include <algorithm>

#include "KVRImagePicker/Main/DataManager.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace kvr {

std::shared_ptr<ui::Image> UIImageAsset::thumbnailForAssetMaxPixelSize(const ui::PhotoAssetPtr& asset, ui::Float size) {
    if (!asset || !(size > 0)) return nullptr;
    return asset->thumbnailWithMaxPixelSize(static_cast<int>(size));
}

// Fits the width and centres vertically: 4000 × 3000 on a 375 × 667 screen gives height 281.25 at
// y 192.875. Taller results are cut to the screen's height, and a width of 0 takes the full height
// instead of dividing by it.
ui::Rect UIImageAsset::imageViewFrameWithSize(ui::Size size) {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const ui::Float w = screen.size.width, h = screen.size.height;
    ui::Float height = size.width > 0 ? size.height * w / size.width : h;
    height = std::min(height, h);
    return {0, (h - height) / 2, w, height};
}

std::shared_ptr<ui::Image> UIImageAsset::loadImageFromZNImagePickerBundleWithName(const std::string& name) {
    // The named-image lookup takes the screen's scale first ("@2x"; 1x has no suffix).
    return ui::Image::imageNamed("KVRImagePicker.bundle/images/" + name);
}

std::shared_ptr<ui::Image> UIImageAsset::placeholderImage() {
    return loadImageFromZNImagePickerBundleWithName("photo_placeholder");
}

void UIImageAsset::showThumbnailOfAsset(const std::shared_ptr<ui::ImageView>& view, const ui::PhotoAssetPtr& asset,
                                        std::function<bool()> stillWanted) {
    if (!view) return;
    if (!asset) {
        view->setImage(nullptr);
        return;
    }
    if (auto cached = asset->cachedThumbnail()) {
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setImage(cached);
        return;
    }
    // A reused view would otherwise show its former picture until the load ends.
    view->setImage(nullptr);
    // Weak, so that a pending load does not keep the view alive.
    std::weak_ptr<ui::ImageView> weak = view;
    asset->loadThumbnail([weak, asset, stillWanted = std::move(stillWanted)](std::shared_ptr<ui::Image> image) {
        auto v = weak.lock();
        // Asked on delivery, because the view may have moved on to another asset meanwhile; an
        // empty stillWanted counts as yes.
        if (!v || (stillWanted && !stillWanted())) return;
        if (image) {
            v->setContentMode(ui::ContentMode::ScaleAspectFill);
            v->setImage(image);
            return;
        }
        v->setContentMode(ui::ContentMode::Center);
        v->setImage(placeholderImage());
        // Only an asset that no longer exists leaves the models; one that merely failed to load
        // stays, with the placeholder.
        if (!asset->exists()) DataManager::sharedDataManager()->removeAssetModelsOfAsset(*asset);
    });
}

}  // namespace kvr

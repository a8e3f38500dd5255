#pragma once
// The album picker's picture helpers: a photo's thumbnail at a pixel size, the frame of a
// full-screen photo, and the pictures of the picker's own bundle.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/PhotoAlbumLibrary.h"

namespace ui {
class Image;
class ImageView;
}

namespace kvr {

class UIImageAsset {
public:
    // The whole photo at most `size` pixels on its longest side; nullptr for no asset, a
    // size <= 0 or a picture that does not decode.
    static std::shared_ptr<ui::Image> thumbnailForAssetMaxPixelSize(const ui::PhotoAssetPtr& asset, ui::Float size);
    // Full screen width, height in proportion and at most the screen's, centred vertically.
    static ui::Rect imageViewFrameWithSize(ui::Size size);
    // "KVRImagePicker.bundle/images/<name>", the screen's scale first; nullptr when missing.
    static std::shared_ptr<ui::Image> loadImageFromZNImagePickerBundleWithName(const std::string& name);

    // Shows the photo's square thumbnail in the view: at once when cached, else decoded off
    // the main thread and set if `stillWanted` says the view still shows that photo. A
    // picture that does not decode shows the placeholder; one whose file is gone is
    // dropped from the picker's lists.
    static void showThumbnailOfAsset(const std::shared_ptr<ui::ImageView>& view, const ui::PhotoAssetPtr& asset,
                                     std::function<bool()> stillWanted);
    static std::shared_ptr<ui::Image> placeholderImage();
};

}  // namespace kvr

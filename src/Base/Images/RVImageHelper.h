#pragma once
// Class operations for scaling, thumbnails, snapshots, camera and album checks and
// pictures of resource bundles.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
class View;
}  // namespace ui

namespace kvr {

class RVImageHelper {
public:
    static std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color);
    // A filled circle of diameter width - 2 centred in the frame's size, screen scale.
    static std::shared_ptr<ui::Image> circularImageWithFrameColor(const ui::Rect& frame, const ui::Color& color);
    static std::shared_ptr<ui::Image> thumbnailWithImageSize(const std::shared_ptr<ui::Image>& image, ui::Size size);
    // The aspect-fit size of the image in `size`, enlarging or reducing.
    static ui::Size aspectFitSizeForSizeInSize(ui::Size imageSize, ui::Size size);
    // The image at its aspect-fit size, on a canvas of exactly that size.
    static std::shared_ptr<ui::Image> thumbnailWithImageWithoutScaleSize(const std::shared_ptr<ui::Image>& image,
                                                                         ui::Size size);
    // The image at its aspect-fit size, centred on a transparent canvas of `size`.
    static std::shared_ptr<ui::Image> thumbnailWithImageWithoutScaleWithWithBgColorSize(
        const std::shared_ptr<ui::Image>& image, ui::Size size);
    // The image when narrower than 640 points, else scaled so its shorter side is 640.
    static std::shared_ptr<ui::Image> imageByScalingToMaxSize(const std::shared_ptr<ui::Image>& image);
    // Scaled to fill the size and cropped at the centre.
    static std::shared_ptr<ui::Image> imageByScalingAndCroppingForSourceImageTargetSize(
        const std::shared_ptr<ui::Image>& image, ui::Size targetSize);
    static std::shared_ptr<ui::Image> uisnapshot(const std::shared_ptr<ui::View>& view);
    // The key window drawn into an image of the screen's size (sides swapped in a
    // landscape status-bar orientation).
    static std::shared_ptr<ui::Image> getScreenImage();

    static bool isOpenAlbumPermissions();
    static bool isOpenCameraPermissions();
    static bool isCameraAvailable();
    static bool isFrontCameraAvailable();
    static bool isRearCameraAvailable();
    // False, with the line "Media type is empty." for an empty media type.
    static bool cameraSupportsMediaSourceType(const std::string& mediaType, int sourceType);
    static bool doesCameraSupportShootingVideos();
    static bool doesCameraSupportTakingPhotos();
    static bool isPhotoLibraryAvailable();
    static bool canUserPickVideosFromPhotoLibrary();
    static bool canUserPickPhotosFromPhotoLibrary();

    // The resource "<bundle>.bundle/<name>@2x.png" among the app's resources, or none.
    static std::optional<std::string> getPngImgPathWithBundleName(const std::string& bundle, const std::string& name);
    // That file decoded at the screen's scale, or none.
    static std::shared_ptr<ui::Image> imageFromBundleName(const std::string& bundle, const std::string& name);
};

}  // namespace kvr

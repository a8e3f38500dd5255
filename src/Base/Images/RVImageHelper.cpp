/*
 * Draws new bitmaps (plain colours, circles, scaled copies, snapshots), answers questions about
 * the camera and the album, and decodes pictures from resource bundles. The functions are static
 * and keep nothing between calls. The two aspect-fit thumbnails take their size from
 * aspectFitSizeForSizeInSize, while imageByScalingToMaxSize only picks a target and leaves the
 * drawing to the crop function. Sizes that come from outside are checked before they are divided
 * by or used for a bitmap, and a bad one usually gives nullptr.
 */
#include "Base/Images/RVImageHelper.h"

#include <cstdio>
#include <filesystem>

#include "Base/Images/UIImagePickerControllerCategory.h"
#include "Base/Images/UIImageUtilityRoundedCorner.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
using Picker = UIImagePickerControllerCategory;

// Both sides must be above zero. NaN fails as well, because its comparisons are false.
bool positive(ui::Size s) { return s.width > 0 && s.height > 0; }

// A file among the app's resources; relative names only, so none reaches outside them.
std::optional<std::string> resourceFile(const std::string& relative) {
    namespace fs = std::filesystem;
    fs::path rel(relative);
    if (relative.empty() || rel.is_absolute()) return std::nullopt;
    // Compares whole path parts, so "../x" and "a/../x" are refused while a name such as "a..b"
    // passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    // The roots are tried in order and the first one holding a regular file wins. The error_code
    // form makes a missing or unreadable path count as no match instead of throwing.
    for (const auto& root : ui::Image::resourcesRoots()) {
        std::error_code ec;
        fs::path full = fs::path(root) / rel;
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    return std::nullopt;
}
}  // namespace

// One pixel is enough for a plain colour, since it looks the same at whatever size it is stretched
// to.
std::shared_ptr<ui::Image> RVImageHelper::imageWithColor(const ui::Color& color) {
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{1, 1}, 1);
    ctx->setFillColor(color);
    ctx->fillRect(ui::Rect(0, 0, 1, 1));
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> RVImageHelper::circularImageWithFrameColor(const ui::Rect& frame, const ui::Color& color) {
    // Standardizing turns negative sides positive, so a frame of width -40 is treated as 40 wide.
    // The frame's origin is not used.
    ui::Size size = frame.standardized().size;
    if (!positive(size)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(size, ui::Screen::mainScreen().scale());
    // Leaves a margin of one point on the left and right: a width of 40 gives a circle from x = 1
    // to 39. At a width of 2 or less nothing is drawn and the image stays clear.
    double d = size.width - 2;
    if (d > 0) {
        ctx->setFillColor(color);
        ctx->fillEllipseInRect(ui::Rect(size.width / 2 - d / 2, size.height / 2 - d / 2, d, d));
    }
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> RVImageHelper::thumbnailWithImageSize(const std::shared_ptr<ui::Image>& image,
                                                                 ui::Size size) {
    return UIImageUtilityRoundedCorner::thumbnailWithImageSize(image, size);
}

ui::Size RVImageHelper::aspectFitSizeForSizeInSize(ui::Size s, ui::Size limit) {
    if (!positive(s) || !positive(limit)) return {};
    // Compares the proportions to find the side that limits. For 400 x 200 in 100 x 100, 1 is not
    // above 2, so the width is filled and the result is 100 x 50. For 100 x 200, 1 is above 0.5,
    // so the height is filled and the result is 50 x 100.
    if (limit.width / limit.height > s.width / s.height) return {limit.height * s.width / s.height, limit.height};
    return {limit.width, limit.width * s.height / s.width};
}

std::shared_ptr<ui::Image> RVImageHelper::thumbnailWithImageWithoutScaleSize(const std::shared_ptr<ui::Image>& image,
                                                                             ui::Size size) {
    if (!image) return nullptr;
    ui::Size fit = aspectFitSizeForSizeInSize(image->size(), size);
    if (!positive(fit)) return nullptr;
    // Scale 1 makes one point one pixel here, whatever the screen's scale is.
    auto ctx = ui::GraphicsContext::createBitmap(fit, 1);
    ctx->drawImageInRect(*image, ui::Rect(0, 0, fit.width, fit.height));
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> RVImageHelper::thumbnailWithImageWithoutScaleWithWithBgColorSize(
    const std::shared_ptr<ui::Image>& image, ui::Size size) {
    if (!image) return nullptr;
    ui::Size fit = aspectFitSizeForSizeInSize(image->size(), size);
    if (!positive(fit)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    // The space left over is split evenly: a 400 x 200 image in a 100 x 100 canvas is drawn 100 x
    // 50 at y = 25.
    ctx->drawImageInRect(*image, ui::Rect((size.width - fit.width) / 2, (size.height - fit.height) / 2, fit.width,
                                          fit.height));
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> RVImageHelper::imageByScalingToMaxSize(const std::shared_ptr<ui::Image>& image) {
    if (!image) return nullptr;
    ui::Size s = image->size();
    if (s.width < 640 || !positive(s)) return image;
    // The shorter side becomes 640 and the other follows in proportion: 1280 x 960 gives about 853
    // x 640, and 960 x 1280 gives 640 x about 853. Because the target keeps the proportions, the
    // crop function has practically nothing to cut.
    ui::Size target = s.height < s.width ? ui::Size{s.width * 640 / s.height, 640}
                                         : ui::Size{640, s.height * 640 / s.width};
    return imageByScalingAndCroppingForSourceImageTargetSize(image, target);
}

std::shared_ptr<ui::Image> RVImageHelper::imageByScalingAndCroppingForSourceImageTargetSize(
    const std::shared_ptr<ui::Image>& image, ui::Size target) {
    std::shared_ptr<ui::Image> result;
    if (image && positive(target) && positive(image->size())) {
        ui::Size s = image->size();
        ui::Rect drawn(0, 0, target.width, target.height);
        if (s != target) {
            double fw = target.width / s.width, fh = target.height / s.height;
            // The larger factor makes the image cover the target, and the surplus falls outside
            // the canvas. For 400 x 300 into 100 x 100 the factors are 0.25 and 0.333, so it is
            // drawn about 133 x 100 with x at about -16.7, which cuts both sides equally.
            double f = std::max(fw, fh);
            drawn.size = {s.width * f, s.height * f};
            if (fw > fh)
                drawn.origin.y = (target.height - s.height * f) * 0.5;
            else if (fw < fh)
                drawn.origin.x = (target.width - s.width * f) * 0.5;
        }
        auto ctx = ui::GraphicsContext::createBitmap(target, 1);
        ctx->drawImageInRect(*image, drawn);
        result = ctx->makeImage();
    }
    // Reached with no result when the image is null, when a size is not positive, or when the
    // bitmap yields no image. The caller then gets nullptr.
    if (!result) std::fprintf(stderr, "could not scale image\n");
    return result;
}

std::shared_ptr<ui::Image> RVImageHelper::uisnapshot(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    // The layer's bounds give its own size, without its position in the parent view.
    ui::Size size = view->layer()->bounds().size;
    if (!positive(size)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    view->layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> RVImageHelper::getScreenImage() {
    ui::Size size = ui::Screen::mainScreen().bounds().size;
    auto orientation = ui::Application::shared().statusBarOrientation();
    bool portrait = orientation == ui::InterfaceOrientation::Portrait ||
                    orientation == ui::InterfaceOrientation::PortraitUpsideDown;
    // A screen of 375 x 812 becomes 812 x 375. Any orientation other than the two portrait ones
    // takes this path.
    if (!portrait) std::swap(size.width, size.height);
    if (!positive(size)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(size, 1);
    ctx->clipToRect(ui::Rect(0, 0, size.width, size.height));
    // Without a key window the result is a clear image of the screen's size, not nullptr.
    if (auto window = ui::Application::shared().keyWindow()) window->layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

bool RVImageHelper::isOpenAlbumPermissions() {
    auto status = pf::Permissions::status(pf::PermissionKind::PhotoAlbum);
    // Only a refusal counts as closed. Every other status gives true, so true does not prove that
    // the user has already agreed.
    return status != pf::PermissionStatus::Restricted && status != pf::PermissionStatus::Denied;
}

bool RVImageHelper::isOpenCameraPermissions() {
    auto status = pf::Permissions::status(pf::PermissionKind::Camera);
    return status != pf::PermissionStatus::Restricted && status != pf::PermissionStatus::Denied;
}

bool RVImageHelper::isCameraAvailable() { return Picker::isSourceTypeAvailable(Picker::SourceTypeCamera); }
bool RVImageHelper::isFrontCameraAvailable() { return Picker::isCameraDeviceAvailable(Picker::CameraDeviceFront); }
bool RVImageHelper::isRearCameraAvailable() { return Picker::isCameraDeviceAvailable(Picker::CameraDeviceRear); }

// Despite the name, the source is whatever sourceType says: the photo library checks below use it
// too. The media type must match an offered type exactly.
bool RVImageHelper::cameraSupportsMediaSourceType(const std::string& mediaType, int sourceType) {
    if (mediaType.empty()) {
        std::fprintf(stderr, "Media type is empty.\n");
        return false;
    }
    for (const auto& type : Picker::availableMediaTypesForSourceType(sourceType))
        if (type == mediaType) return true;
    return false;
}

bool RVImageHelper::doesCameraSupportShootingVideos() {
    return cameraSupportsMediaSourceType(Picker::kUTTypeMovie, Picker::SourceTypeCamera);
}
bool RVImageHelper::doesCameraSupportTakingPhotos() {
    return cameraSupportsMediaSourceType(Picker::kUTTypeImage, Picker::SourceTypeCamera);
}
bool RVImageHelper::isPhotoLibraryAvailable() { return Picker::isSourceTypeAvailable(Picker::SourceTypePhotoLibrary); }
bool RVImageHelper::canUserPickVideosFromPhotoLibrary() {
    return cameraSupportsMediaSourceType(Picker::kUTTypeMovie, Picker::SourceTypePhotoLibrary);
}
bool RVImageHelper::canUserPickPhotosFromPhotoLibrary() {
    return cameraSupportsMediaSourceType(Picker::kUTTypeImage, Picker::SourceTypePhotoLibrary);
}

std::optional<std::string> RVImageHelper::getPngImgPathWithBundleName(const std::string& bundle,
                                                                      const std::string& name) {
    // Only the @2x file is looked up. A ".." part in either name makes resourceFile refuse the
    // whole path.
    return resourceFile(bundle + ".bundle/" + name + "@2x.png");
}

std::shared_ptr<ui::Image> RVImageHelper::imageFromBundleName(const std::string& bundle, const std::string& name) {
    auto path = getPngImgPathWithBundleName(bundle, name);
    if (!path) return nullptr;
    auto data = pf::FileManager::contentsAtPath(*path);
    if (!data) return nullptr;
    // Passing the screen's scale sets the size in points: a file 60 pixels wide measures 30 points
    // on a 2x screen.
    return ui::Image::imageWithData(*data, ui::Screen::mainScreen().scale());
}

}  // namespace kvr

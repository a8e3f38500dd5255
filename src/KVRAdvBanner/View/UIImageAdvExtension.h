#pragma once
// The banner module's picture operations: colour swatches, the Gaussian blur, fitting
// sizes, and the remote picture size probe, which reads the size from the first bytes of
// a PNG, GIF or JPEG file fetched with a byte range before it falls back to the whole file.
// The module's other picture operations are the app's own (UIImageCategory) under the
// module's names, so one drawing and one cache key serve both.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace pf {
struct HttpRequest;
}

namespace ui {
class GraphicsContext;
class Image;
}  // namespace ui

namespace kvr {

class UIImageAdv {
public:
    UIImageAdv() = delete;

    // A picture of the rectangle's size at scale 1, transparent, the rectangle filled.
    static std::shared_ptr<ui::Image> Adv_imageWithColorFrame(const ui::Color& color, const ui::Rect& rect);
    // 1 × 1 of the colour.
    static std::shared_ptr<ui::Image> Adv_imageWithColor(const ui::Color& color);

    // A Gaussian blur whose standard deviation is `radius` pixels, over the whole area it
    // reaches: the result is larger than the picture by three deviations (rounded up) on
    // every side, at scale 1. The picture itself (at scale 1) for a radius of 0 or less;
    // nullptr when the result would be too large.
    static std::shared_ptr<ui::Image> Adv_filterGaussianBlur(const std::shared_ptr<ui::Image>& image, double radius);
    // The blur's reach on each side for a radius.
    static int gaussianReach(double radius);

    // f = the smaller of area / picture on each axis; the result is (f × area width, f × area height).
    static ui::Size Adv_getShowSizeWithAreaSizeImgSize(ui::Size area, ui::Size image);

    // --- The app's operations under the module's names ---
    // The remembered path: the file a picture was read from, or its download address.
    static std::optional<std::string> Adv_pathForResource(const ui::Image& image);
    static void setAdv_pathForResource(ui::Image& image, const std::optional<std::string>& path);
    static std::shared_ptr<ui::Image> Adv_transformWidthHeight(const std::shared_ptr<ui::Image>& image, int width,
                                                               int height);
    static std::vector<std::uint8_t> Adv_imageToData(const std::shared_ptr<ui::Image>& image);
    static std::shared_ptr<ui::Image> Adv_changeImageColor(const std::shared_ptr<ui::Image>& image,
                                                           const std::optional<ui::Color>& color);
    static std::shared_ptr<ui::Image> Adv_imageRotatedByDegrees(const std::shared_ptr<ui::Image>& image,
                                                                double degrees);
    static std::shared_ptr<ui::Image> Adv_simpleRemoveBackgroundColor(const std::shared_ptr<ui::Image>& image);
    // Cached under the remembered path with the size and radius (a copy made for one size
    // is never handed out for another).
    static std::shared_ptr<ui::Image> Adv_createRoundedRectImageSizeRadius(const std::shared_ptr<ui::Image>& image,
                                                                           ui::Size size, long radius);
    static std::shared_ptr<ui::Image> Adv_imageWithImageBorderBorderColor(const std::shared_ptr<ui::Image>& image,
                                                                          long border, const ui::Color& color);
    static std::shared_ptr<ui::Image> Adv_imageByBubbleWithImageSizeIsLeft(const std::shared_ptr<ui::Image>& image,
                                                                           ui::Size size, bool isLeft);
    static std::shared_ptr<ui::Image> Adv_combVerticalImages(const std::vector<std::shared_ptr<ui::Image>>& images);

    // --- The remote size probe (blocking: never on the main queue) ---
    // `url`: an address text or a pf::Url; the zero size when it cannot be found.
    static ui::Size Adv_downloadImageSizeWithURL(const std::any& url);
    // Each sets "Range" on the request and reads the size from the reply's bytes.
    static ui::Size Adv_downloadPNGImageSizeWithRequest(pf::HttpRequest& request);
    static ui::Size Adv_downloadGIFImageSizeWithRequest(pf::HttpRequest& request);
    static ui::Size Adv_downloadJPGImageSizeWithRequest(pf::HttpRequest& request);
    // The size from header bytes as the probes read them (zero when they do not count).
    static ui::Size pngSizeFromRange(const std::string& bytes);
    static ui::Size gifSizeFromRange(const std::string& bytes);
    static ui::Size jpgSizeFromRange(const std::string& bytes);
    // No data, whatever the key.
    static std::optional<std::vector<std::uint8_t>> Adv_diskImageDataBySearchingAllPathsForKey(const std::string& key);
};

double Adv_DegreesToRadians(double degrees);
double Adv_RadiansToDegrees(double radians);
void Adv_addRoundedRectToPath(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth,
                              double ovalHeight);

}  // namespace kvr

#pragma once
// Image operations of the app: images from colours, tinting, rounded and bubble shapes
// cached by the shared image cache, rings, blur, rotation, sizes, stacking, pictures on
// a canvas and the pixel size of a remote picture read from the first bytes of its file.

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

double DegreesToRadians(double degrees);
double RadiansToDegrees(double radians);
// A rounded rectangle whose corners are quarter ellipses of the oval width and height
// (each at most half the side); a plain rectangle when either is 0.
void addRoundedRectToPath(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight);

struct UIImageCategory {
    // The tag "pathForResource" attached to an image: its source path or cache key.
    static std::optional<std::string> pathForResource(const ui::Image& image);
    static void setPathForResource(ui::Image& image, const std::optional<std::string>& tag);

    static std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color);
    static std::shared_ptr<ui::Image> imageWithColorFrame(const ui::Color& color, const ui::Rect& frame);

    // The image's shape painted in the colour; the image itself without one.
    static std::shared_ptr<ui::Image> changeImageColor(const std::shared_ptr<ui::Image>& image,
                                                       const std::optional<ui::Color>& color);
    // Stretched into width x height pixels, scale 1.
    static std::shared_ptr<ui::Image> transformWidthHeight(const std::shared_ptr<ui::Image>& image, int width,
                                                           int height);
    // The raw pixels (32-bit native-endian ARGB, premultiplied), not an encoded file.
    static std::vector<std::uint8_t> imageToData(const std::shared_ptr<ui::Image>& image);
    // Near-white (250..255 in each of red, green, blue) made transparent. An image that
    // already has transparency gives a transparent image of its size.
    static std::shared_ptr<ui::Image> simpleRemoveBackgroundColor(const std::shared_ptr<ui::Image>& image);

    // Clipped to a rounded rectangle of `size` points (radius in points) at the screen's
    // scale into a scale-1 image. A tagged image's result is cached under
    // roundedRectImageKey, so later calls for the same tag, size and radius reuse it.
    // The input itself when nothing can be drawn (a zero size).
    static std::shared_ptr<ui::Image> createRoundedRectImageSizeRadius(const std::shared_ptr<ui::Image>& image,
                                                                       ui::Size size, long radius);
    // "<tag>_RoundedRectImage_<w>x<h>_r<radius>", in pixels at the screen's scale.
    static std::string roundedRectImageKey(const std::string& tag, ui::Size size, long radius);
    // The image inside an elliptical ring `border` wide, in the colour.
    static std::shared_ptr<ui::Image> imageWithImageBorderBorderColor(const std::shared_ptr<ui::Image>& image,
                                                                      long border, const ui::Color& color);
    // Clipped to a chat bubble with its tail on one side; cached like rounded images
    // under bubbleImageKey.
    static std::shared_ptr<ui::Image> imageByBubbleWithImageSizeIsLeft(const std::shared_ptr<ui::Image>& image,
                                                                       ui::Size size, bool isLeft);
    static std::string bubbleImageKey(const std::string& tag, ui::Size size, bool isLeft);

    // Gaussian blur of that radius; the result grows by the blur's reach on every side.
    static std::shared_ptr<ui::Image> filterGaussianBlur(const std::shared_ptr<ui::Image>& image, double radius);
    // Turned about its centre on a canvas that holds the whole turned picture.
    static std::shared_ptr<ui::Image> imageRotatedByDegrees(const std::shared_ptr<ui::Image>& image, double degrees);

    static ui::Size getShowSizeWithAreaSizeImgSize(ui::Size areaSize, ui::Size imgSize);
    // Top to bottom, each overlapping the one before by 1 point; none for no images.
    static std::shared_ptr<ui::Image> combVerticalImages(const std::vector<std::shared_ptr<ui::Image>>& images);
    // The image fitted (or sized by the insets) and centred on an opaque canvas of the
    // colour (black without one); none without an image.
    static std::shared_ptr<ui::Image> createBlackgroundImagWithColorImageImgSizeEdge(
        const std::optional<ui::Color>& color, const std::shared_ptr<ui::Image>& image, ui::Size imgSize,
        const ui::EdgeInsets& edge);

    // Prefetches an http(s) address into the image cache; anything else is ignored.
    static void downloadImageWithURL(const std::string& url);
    // The picture's size in pixels: from the cache, else from a byte range of the file,
    // else from the whole file (then cached). Zero when none answers. It blocks, so it
    // refuses to run on the main thread (zero).
    static ui::Size downloadImageSizeWithURL(const std::string& url);
    static ui::Size downloadPNGImageSizeWithRequest(pf::HttpRequest& request);
    static ui::Size downloadGIFImageSizeWithRequest(pf::HttpRequest& request);
    // Walks the JPEG markers of the first 210 bytes to the frame header.
    static ui::Size downloadJPGImageSizeWithRequest(pf::HttpRequest& request);
    // The frame size read from the start of a JPEG file; zero when the bytes end before it.
    static ui::Size jpegSizeFromHeaderBytes(const std::string& bytes);
    static std::optional<std::vector<std::uint8_t>> diskImageDataBySearchingAllPathsForKey(const std::string& key);
};

}  // namespace kvr

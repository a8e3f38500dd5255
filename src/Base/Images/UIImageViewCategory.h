#pragma once
// Image views showing pictures given as address texts: a placeholder while loading, the
// picture when it arrives, a failure picture or the placeholder when it does not,
// optionally composed on a coloured canvas or clipped to a circle or rounded rectangle.
// A text is remote when, lower-cased, it begins with "http"; any other text is a file,
// read only when it lies inside the app's own folders. Main thread only; a new setter
// call on a view cancels the load it had in flight.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/ImageCache.h"

namespace pf {
struct HttpRequest;
struct HttpResponse;
}  // namespace pf

namespace ui {
class Image;
class ImageView;
}  // namespace ui

namespace kvr {

struct UIImageViewCategory {
    using ImageViewPtr = std::shared_ptr<ui::ImageView>;
    using ImagePtr = std::shared_ptr<ui::Image>;
    // Null request and response: nothing was sent.
    using Success = std::function<void(const pf::HttpRequest*, const pf::HttpResponse*, const ImagePtr&)>;
    using Failure = std::function<void(const pf::HttpRequest*, const pf::HttpResponse*, const std::string& error)>;
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
    using Completed = std::function<void(const ImagePtr& image, const std::string& error, ui::ImageCacheType cacheType,
                                         bool finished, const std::string& url)>;

    // 1 x 1 of grey 227.
    static ImagePtr grayPlaceholderImage();
    static bool isRemoteAddress(const std::string& text);
    // A file inside the app's home decoded at `scale`; none for any other path.
    static ImagePtr localImageAtPath(const std::string& path, double scale);

    static void setImageWithURLStr(const ImageViewPtr& view, const std::string& url);
    static void setImageWithURLStrPlaceholderImage(const ImageViewPtr& view, const std::string& url,
                                                   const ImagePtr& placeholder);
    static void setImageWithURLStrPlaceholderImageFailImageBgColor(const ImageViewPtr& view, const std::string& url,
                                                                   const ImagePtr& placeholder,
                                                                   const ImagePtr& failImage,
                                                                   const std::optional<ui::Color>& bgColor);
    static void setImageWithURLStrPlaceholderImageFailImageBgColorSelfSize(const ImageViewPtr& view,
                                                                           const std::string& url,
                                                                           const ImagePtr& placeholder,
                                                                           const ImagePtr& failImage,
                                                                           const std::optional<ui::Color>& bgColor,
                                                                           ui::Size selfSize);
    // The pictures are composed on the canvas of the show size: the size given, else the
    // view's frame size, else nothing is composed.
    static void setImageWithURLStrPlaceholderImageFailImageBgColorSelfSizePlaceImgEdgeFailImgEdge(
        const ImageViewPtr& view, const std::string& url, const ImagePtr& placeholder, const ImagePtr& failImage,
        const std::optional<ui::Color>& bgColor, ui::Size selfSize, const ui::EdgeInsets& placeImgEdge,
        const ui::EdgeInsets& failImgEdge);

    // Circular portraits; the rounded picture of an address is cached, so a portrait
    // seen once at a size needs no request.
    static void setCornerImageWithURLStr(const ImageViewPtr& view, const std::string& url);
    static void setCornerImageWithURLStrPlaceholderImage(const ImageViewPtr& view, const std::string& url,
                                                         const ImagePtr& placeholder);
    static void setCornerImageWithURLStrRadius(const ImageViewPtr& view, const std::string& url, double radius);
    static void setCornerImageWithURLStrPlaceholderImageRadius(const ImageViewPtr& view, const std::string& url,
                                                               const ImagePtr& placeholder, double radius);
    static void setCornerLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path);
    static void setCornerLocalImageWithFullFilePlaceholderImage(const ImageViewPtr& view, const std::string& path,
                                                                const ImagePtr& placeholder);
    static void setCornerLocalImageWithFullFileImgViewShowSize(const ImageViewPtr& view, const std::string& path,
                                                               ui::Size showSize);
    static void setCornerLocalImageWithFullFileImgViewShowSizePlaceholderImage(const ImageViewPtr& view,
                                                                               const std::string& path,
                                                                               ui::Size showSize,
                                                                               const ImagePtr& placeholder);

    static void setLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path);
    static void setImageWithLocalOrRemoteURLStr(const ImageViewPtr& view, const std::string& text);

    // Shows the file at the save path when it exists (success with no request); else
    // loads the address and writes the picture there as JPEG.
    static void setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(const ImageViewPtr& view,
                                                                         const ImagePtr& defaultImg,
                                                                         const std::string& imgUrlString,
                                                                         const std::string& savePath,
                                                                         Success success, Failure failure);
    // Reports a cached picture first, then downloads; the view is not changed. Every
    // report carries cache kind 1 (disk).
    static void downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(const std::string& imgUrlString,
                                                                            Progress progress, Completed completed);
};

}  // namespace kvr

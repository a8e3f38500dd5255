#include "Base/Images/UIImageViewCategory.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Base/Images/UIImageCategory.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "RVUtils/RVFileHelper.h"

namespace kvr {

namespace {
using Downloader = ui::ImageDownloader;

bool isZero(ui::Size s) { return !(s.width > 0) || !(s.height > 0); }

ui::Size scaled(ui::Size s, double f) { return {s.width * f, s.height * f}; }

long circleRadius(ui::Size s) { return static_cast<long>(std::trunc(s.width / 2)); }

ui::Size screenScaledSize(const ui::ImageView& view) { return scaled(view.frame().size, ui::Screen::mainScreen().scale()); }
ui::Size doubledSize(const ui::ImageView& view) { return scaled(view.frame().size, 2); }

bool insideHome(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path home = fs::weakly_canonical(pf::AppFolders::home(), ec);
    if (ec) return false;
    fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    auto rel = file.lexically_relative(home);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

UIImageViewCategory::ImagePtr rounded(const UIImageViewCategory::ImagePtr& image, ui::Size size, long radius) {
    return UIImageCategory::createRoundedRectImageSizeRadius(image, size, radius);
}
}  // namespace

UIImageViewCategory::ImagePtr UIImageViewCategory::grayPlaceholderImage() {
    return UIImageCategory::imageWithColor(ui::Color::rgb255(227, 227, 227));
}

bool UIImageViewCategory::isRemoteAddress(const std::string& text) {
    return pf::Text::lowercase(text).starts_with("http");
}

UIImageViewCategory::ImagePtr UIImageViewCategory::localImageAtPath(const std::string& path, double scale) {
    if (path.empty() || !insideHome(path)) return nullptr;
    auto data = pf::FileManager::contentsAtPath(path);
    if (!data || data->empty()) return nullptr;
    return ui::Image::imageWithData(*data, scale);
}

// --- Composed setters ---

void UIImageViewCategory::setImageWithURLStr(const ImageViewPtr& view, const std::string& url) {
    setImageWithURLStrPlaceholderImage(view, url, grayPlaceholderImage());
}

void UIImageViewCategory::setImageWithURLStrPlaceholderImage(const ImageViewPtr& view, const std::string& url,
                                                             const ImagePtr& placeholder) {
    setImageWithURLStrPlaceholderImageFailImageBgColor(view, url, placeholder, nullptr, std::nullopt);
}

void UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColor(const ImageViewPtr& view,
                                                                             const std::string& url,
                                                                             const ImagePtr& placeholder,
                                                                             const ImagePtr& failImage,
                                                                             const std::optional<ui::Color>& bgColor) {
    setImageWithURLStrPlaceholderImageFailImageBgColorSelfSize(view, url, placeholder, failImage, bgColor, ui::Size{});
}

void UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColorSelfSize(
    const ImageViewPtr& view, const std::string& url, const ImagePtr& placeholder, const ImagePtr& failImage,
    const std::optional<ui::Color>& bgColor, ui::Size selfSize) {
    setImageWithURLStrPlaceholderImageFailImageBgColorSelfSizePlaceImgEdgeFailImgEdge(
        view, url, placeholder, failImage, bgColor, selfSize, ui::EdgeInsets{}, ui::EdgeInsets{});
}

void UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColorSelfSizePlaceImgEdgeFailImgEdge(
    const ImageViewPtr& view, const std::string& url, const ImagePtr& placeholderIn, const ImagePtr& failImage,
    const std::optional<ui::Color>& bgColor, ui::Size selfSize, const ui::EdgeInsets& placeImgEdge,
    const ui::EdgeInsets& failImgEdge) {
    if (!view) return;
    ui::Size showSize = !isZero(selfSize) ? selfSize : view->frame().size;
    if (isZero(showSize)) showSize = {};
    ImagePtr placeholder = placeholderIn;
    if (!isZero(showSize))
        placeholder = UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(bgColor, placeholderIn, showSize,
                                                                                       placeImgEdge);
    auto failed = [showSize, failImage, bgColor, failImgEdge](ui::ImageView& v) {
        if (!isZero(showSize) && failImage)
            v.setImage(UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(bgColor, failImage, showSize,
                                                                                        failImgEdge));
        else
            v.setImage(nullptr);
    };
    if (url.empty()) {
        Downloader::setImageWithURLPlaceholderImageOptionsCompleted(view, "", placeholder);
        return;
    }
    if (!isRemoteAddress(url)) {
        Downloader::cancelCurrentImageLoad(*view);
        view->setImage(placeholder);
        // "name@2x.png" files keep their scale, as the loader reads file addresses.
        ImagePtr image = insideHome(url) ? ui::Image::imageWithContentsOfFile(url) : nullptr;
        if (image)
            view->setImage(image);
        else
            failed(*view);
        return;
    }
    std::weak_ptr<ui::ImageView> weak = view;
    Downloader::setImageWithURLPlaceholderImageOptionsCompleted(
        view, url, placeholder, ui::ImageRetryFailed,
        [weak, failed](const ImagePtr& image, const std::string&, ui::ImageCacheType, const std::string&) {
            auto v = weak.lock();
            if (!v || image) return;
            failed(*v);
        });
}

// --- Circular and rounded pictures ---

void UIImageViewCategory::setCornerImageWithURLStr(const ImageViewPtr& view, const std::string& url) {
    if (!view) return;
    ui::Size s = screenScaledSize(*view);
    setCornerImageWithURLStrPlaceholderImage(view, url, rounded(grayPlaceholderImage(), s, circleRadius(s)));
}

void UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(const ImageViewPtr& view, const std::string& url,
                                                                   const ImagePtr& placeholder) {
    if (!view) return;
    Downloader::cancelCurrentImageLoad(*view);
    ui::Size s = screenScaledSize(*view);
    if (url.empty()) {
        view->setImage(rounded(placeholder, s, circleRadius(s)));
        return;
    }
    if (!isRemoteAddress(url)) {
        setCornerLocalImageWithFullFilePlaceholderImage(view, url, placeholder);
        return;
    }
    ImagePtr roundPlaceholder = rounded(placeholder, s, circleRadius(s));
    if (roundPlaceholder && placeholder && roundPlaceholder != placeholder)
        UIImageCategory::setPathForResource(*roundPlaceholder, UIImageCategory::pathForResource(*placeholder));

    ui::Size d = doubledSize(*view);
    std::string key = UIImageCategory::roundedRectImageKey(url, d, circleRadius(d));
    if (auto cached = ui::ImageCache::sharedImageCache().imageFromCacheForKey(key)) {
        view->setImage(cached);
        return;
    }
    std::weak_ptr<ui::ImageView> weak = view;
    Downloader::setImageWithURLRequestPlaceholderImageSuccessFailure(
        view, pf::HttpRequest::get(url), roundPlaceholder,
        [weak, url, roundPlaceholder](const pf::HttpRequest*, const pf::HttpResponse*, const ImagePtr& image) {
            auto v = weak.lock();
            if (!v) return;
            if (!image) {
                v->setImage(roundPlaceholder);
                return;
            }
            UIImageCategory::setPathForResource(*image, url);
            ui::Size now = doubledSize(*v);
            v->setImage(rounded(image, now, circleRadius(now)));
        },
        [weak, roundPlaceholder](const pf::HttpRequest*, const pf::HttpResponse*, const std::string&) {
            auto v = weak.lock();
            if (!v) return;
            std::fprintf(stderr, "%s[行号:%d] 下载图片失败\n", "setCornerImageWithURLStrPlaceholderImage", __LINE__);
            v->setImage(roundPlaceholder);
        });
}

void UIImageViewCategory::setCornerImageWithURLStrRadius(const ImageViewPtr& view, const std::string& url,
                                                         double radius) {
    if (!view) return;
    setCornerImageWithURLStrPlaceholderImageRadius(
        view, url, rounded(grayPlaceholderImage(), screenScaledSize(*view), static_cast<long>(std::trunc(radius))),
        radius);
}

void UIImageViewCategory::setCornerImageWithURLStrPlaceholderImageRadius(const ImageViewPtr& view,
                                                                         const std::string& url,
                                                                         const ImagePtr& placeholder, double radius) {
    if (!view) return;
    Downloader::cancelCurrentImageLoad(*view);
    ui::Size d = doubledSize(*view);
    long r = static_cast<long>(std::trunc(radius));
    if (url.empty()) {
        view->setImage(rounded(placeholder, d, r));
        return;
    }
    if (!isRemoteAddress(url)) {
        setCornerLocalImageWithFullFile(view, url);
        return;
    }
    std::weak_ptr<ui::ImageView> weak = view;
    Downloader::setImageWithURLPlaceholderImageOptionsCompleted(
        view, url, rounded(placeholder, d, r), ui::ImageRetryFailed,
        [weak, r](const ImagePtr& image, const std::string&, ui::ImageCacheType, const std::string& u) {
            auto v = weak.lock();
            if (!v) return;
            if (!image) {
                std::fprintf(stderr, "%s[行号:%d] 下载图片失败\n", "setCornerImageWithURLStrPlaceholderImageRadius",
                             __LINE__);
                return;
            }
            UIImageCategory::setPathForResource(*image, u);
            v->setImage(rounded(image, doubledSize(*v), r));
        });
}

void UIImageViewCategory::setCornerLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path) {
    if (!view) return;
    setCornerLocalImageWithFullFileImgViewShowSize(view, path, screenScaledSize(*view));
}

void UIImageViewCategory::setCornerLocalImageWithFullFilePlaceholderImage(const ImageViewPtr& view,
                                                                          const std::string& path,
                                                                          const ImagePtr& placeholder) {
    if (!view) return;
    setCornerLocalImageWithFullFileImgViewShowSizePlaceholderImage(view, path, screenScaledSize(*view), placeholder);
}

void UIImageViewCategory::setCornerLocalImageWithFullFileImgViewShowSize(const ImageViewPtr& view,
                                                                         const std::string& path, ui::Size showSize) {
    setCornerLocalImageWithFullFileImgViewShowSizePlaceholderImage(view, path, showSize, nullptr);
}

void UIImageViewCategory::setCornerLocalImageWithFullFileImgViewShowSizePlaceholderImage(const ImageViewPtr& view,
                                                                                         const std::string& path,
                                                                                         ui::Size showSize,
                                                                                         const ImagePtr& placeholderIn) {
    if (!view) return;
    Downloader::cancelCurrentImageLoad(*view);
    long r = circleRadius(showSize);
    ImagePtr placeholder = placeholderIn ? placeholderIn : rounded(grayPlaceholderImage(), showSize, r);
    if (path.empty()) {
        view->setImage(placeholder);
        return;
    }
    ImagePtr image = localImageAtPath(path, ui::Screen::mainScreen().scale());
    if (!image) image = placeholder;
    view->setImage(rounded(image, showSize, r));
}

// --- Plain local and mixed pictures ---

void UIImageViewCategory::setLocalImageWithFullFile(const ImageViewPtr& view, const std::string& path) {
    if (!view) return;
    Downloader::cancelCurrentImageLoad(*view);
    if (path.empty()) {
        view->setImage(grayPlaceholderImage());
        return;
    }
    view->setImage(localImageAtPath(path, ui::Screen::mainScreen().scale()));
}

void UIImageViewCategory::setImageWithLocalOrRemoteURLStr(const ImageViewPtr& view, const std::string& text) {
    if (!view) return;
    if (text.empty())
        Downloader::setImageWithURLPlaceholderImageOptionsCompleted(view, "", grayPlaceholderImage());
    else if (isRemoteAddress(text))
        setImageWithURLStr(view, text);
    else
        setLocalImageWithFullFile(view, text);
}

// --- Loads with callbacks ---

void UIImageViewCategory::setImageWithDefaultImgImgUrlStringSavePathSuccessFailure(
    const ImageViewPtr& view, const ImagePtr& defaultImg, const std::string& imgUrlString, const std::string& savePath,
    Success success, Failure failure) {
    if (!view || imgUrlString.empty()) return;
    if (RVFileHelper::isExistsFile(savePath)) {
        Downloader::cancelCurrentImageLoad(*view);
        view->setImage(ui::Image::imageWithContentsOfFile(savePath));
        if (success) success(nullptr, nullptr, view->image());
        return;
    }
    pf::HttpRequest request = pf::HttpRequest::get(imgUrlString);
    request.headers.set("Accept", "image/*");
    // The view is held for the time of the load.
    Downloader::setImageWithURLRequestPlaceholderImageSuccessFailure(
        view, request, defaultImg,
        [view, savePath, success](const pf::HttpRequest* req, const pf::HttpResponse* resp, const ImagePtr& image) {
            if (success) success(req, resp, image);
            view->setImage(image);
            if (!savePath.empty() && image)
                pf::FileManager::writeAtomically(savePath, image->jpegData(1.0));
        },
        [view, failure](const pf::HttpRequest* req, const pf::HttpResponse* resp, const std::string& error) {
            std::fprintf(stderr, "%s[行号:%d] 下载图片失败:%s\n", "setImageWithDefaultImgImgUrlStringSavePathSuccessFailure",
                         __LINE__, error.c_str());
            if (failure) failure(req, resp, error);
        });
}

void UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(const std::string& imgUrlString,
                                                                                      Progress progress,
                                                                                      Completed completed) {
    if (imgUrlString.empty()) return;
    std::string key = Downloader::cacheKeyForURL(imgUrlString);
    if (auto cached = ui::ImageCache::sharedImageCache().imageFromCacheForKey(key); cached && completed)
        completed(cached, "", ui::ImageCacheType::Disk, true, imgUrlString);
    Downloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
        imgUrlString, ui::ImageRetryFailed | ui::ImageProgressiveDownload,
        [progress](std::int64_t received, std::int64_t expected) {
            if (progress) progress(received, expected);
        },
        [completed, imgUrlString](const ImagePtr& image, const std::string& error, ui::ImageCacheType, bool finished,
                                  const std::string&) {
            if (completed) completed(image, error, ui::ImageCacheType::Disk, finished, imgUrlString);
        });
}

}  // namespace kvr

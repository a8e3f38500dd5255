/*
 * Puts the placeholder in the view, then passes the downloader a callback that sets each delivered
 * picture.
 */
#include "KVRScreenAdv/Views/UIImageViewLaunchAdvWebCache.h"

#include "KVRScreenAdv/Views/LaunchAdvWebImageDownload.h"
#include "Platform/UI/ImageView.h"

namespace kvr {

void UIImageViewLaunchAdvWebCache::LaunchAdv_setImageWithURLPlaceholderImageOptionsCompleted(
    const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::shared_ptr<ui::Image>& placeholder,
    unsigned options, Completed completed) {
    if (!view) return;
    // Must come before the download call: a cached picture is delivered inside that call, and a
    // placeholder set afterwards would cover it.
    if (placeholder) view->setImage(placeholder);
    if (url.empty()) return;
    // A weak reference, so a pending download does not keep the view alive.
    std::weak_ptr<ui::ImageView> weak = view;
    LaunchAdvWebImageDownload::LaunchAdv_downLoadImage_asyncWithURLOptionsCompleted(
        url, options, [weak, completed](const std::shared_ptr<ui::Image>& image, const std::string& address) {
            auto shown = weak.lock();
            if (!shown) return;
            shown->setImage(image);
            if (image && completed) completed(image, address);
        });
}

}  // namespace kvr

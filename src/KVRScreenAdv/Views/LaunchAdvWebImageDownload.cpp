/*
 * Fetches picture bytes, optionally stores them, decodes them and hands the result to a callback.
 * The asynchronous entry point reads the option bits to choose between the two blocking loaders,
 * which share downloadBytes, and runs the chosen one on the global queue before hopping to the
 * main queue. Failures travel as empty bytes, which the cache declines to store and the decoder
 * turns into a null picture, so the callback still runs with no picture.
 */
#include "KVRScreenAdv/Views/LaunchAdvWebImageDownload.h"

#include "KVRScreenAdv/Views/LaunchAdvImageCache.h"
#include "KVRScreenAdv/Views/UIImageLaunchAdvEnlarge.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/UI/ImageDownloader.h"

namespace kvr {

std::vector<std::uint8_t> LaunchAdvWebImageDownload::downloadBytes(const std::string& url) {
    if (!ui::ImageDownloader::isLoadableURL(url)) return {};
    auto request = pf::HttpRequest::get(url);
    request.timeout = kLaunchAdvDownloadTimeout;
    // The limit for the whole exchange is twice the single time-out: 20 against 10.
    request.totalTimeout = 2 * kLaunchAdvDownloadTimeout;
    request.maxBodyBytes = kLaunchAdvMaxImageBytes;
    const pf::HttpResponse response = pf::HttpClient::shared()->sendSync(request);
    // A body of exactly 4,194,304 bytes (4u << 20) still passes; one byte more gives an empty
    // result.
    if (!response.isSuccessStatus() || response.body.size() > kLaunchAdvMaxImageBytes) return {};
    return {response.body.begin(), response.body.end()};
}

std::shared_ptr<ui::Image> LaunchAdvWebImageDownload::LaunchAdv_downLoadImageWithURL(const std::string& url) {
    return UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(downloadBytes(url));
}

std::shared_ptr<ui::Image> LaunchAdvWebImageDownload::LaunchAdv_downLoadImageAndCacheWithURL(const std::string& url) {
    const auto bytes = downloadBytes(url);
    // Bytes that are no picture are kept too: reading them gives none, so the next
    // launch asks again.
    LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL(bytes, url);
    return UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(bytes);
}

void LaunchAdvWebImageDownload::LaunchAdv_downLoadImage_asyncWithURLOptionsCompleted(const std::string& url,
                                                                                   unsigned options,
                                                                                   Completed completed) {
    if (options == 0) options = kLaunchAdvImageDefault;
    // The address and callback are captured by value, since both lambdas run after this method may
    // have returned. Without a callback the load still runs, which fills the cache when the
    // caching loader was chosen.
    auto deliverLater = [url, completed](std::shared_ptr<ui::Image> (*load)(const std::string&)) {
        pf::dispatchAsyncGlobal([url, completed, load] {
            auto image = load(url);
            pf::dispatchAsyncMain([url, completed, image] {
                if (completed) completed(image, url);
            });
        });
    };
    // Tested before the default bit, so options 3 acts like 2 and leaves the cache alone.
    if (options & kLaunchAdvImageOnlyLoad) {
        deliverLater(&LaunchAdv_downLoadImageWithURL);
        return;
    }
    // The cache is read only if someone is there to receive the picture.
    if (completed) {
        if (auto cached = LaunchAdvImageCache::LaunchAdv_getCacheImageWithURL(url)) {
            // Runs before this method returns. With options 4 the callback is then called a second
            // time after the download; with 1 or 5 the next line stops here.
            completed(cached, url);
            if (options & kLaunchAdvImageDefault) return;
        }
    }
    deliverLater(&LaunchAdv_downLoadImageAndCacheWithURL);
}

}  // namespace kvr

#pragma once
// Pictures from addresses: downloads over pf::HttpClient into the shared ImageCache, and
// the loaders that set a picture from an address on an image view or a button. Every
// callback runs on the main queue. A view (or a button's state) has at most one load in
// flight: giving it a new address cancels the earlier load, whose callbacks then never run.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/HttpClient.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImageCache.h"

namespace ui {

class Button;
class Image;
class ImageView;

enum ImageOptions : unsigned {
    // Try again an address that failed before (otherwise it fails at once).
    ImageRetryFailed = 1u << 0,
    ImageLowPriority = 1u << 1,
    // Partial pictures are reported with finished false while the bytes arrive. The
    // transfer here delivers whole bodies, so only the finished picture is reported.
    ImageProgressiveDownload = 1u << 2,
};

// A load in flight; cancel() may be called more than once.
class ImageLoadOperation {
public:
    void cancel();
    bool isCancelled() const;

private:
    friend class ImageDownloader;
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::shared_ptr<pf::HttpTask> task_;
};

class ImageDownloader {
public:
    // Bytes received and expected (-1 when unknown).
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
    // Picture or none, error text ("" for none), where it came from, finished, address.
    using Completion = std::function<void(const std::shared_ptr<Image>& image, const std::string& error,
                                          ImageCacheType cacheType, bool finished, const std::string& url)>;
    using ViewCompletion = std::function<void(const std::shared_ptr<Image>& image, const std::string& error,
                                              ImageCacheType cacheType, const std::string& url)>;
    // The request loader's callbacks; a null request and response mean "nothing was sent".
    using RequestSuccess = std::function<void(const pf::HttpRequest* request, const pf::HttpResponse* response,
                                              const std::shared_ptr<Image>& image)>;
    using RequestFailure = std::function<void(const pf::HttpRequest* request, const pf::HttpResponse* response,
                                              const std::string& error)>;

    static ImageDownloader& sharedDownloader();

    // Only http and https addresses can be loaded.
    static bool isLoadableURL(const std::string& url);
    // The cache key of an address: its text.
    static std::string cacheKeyForURL(const std::string& url) { return url; }

    // Cache first (memory answers at once, disk off the main thread), else a download
    // whose picture is cached under the address. The completion runs once, unless the
    // operation is cancelled first.
    std::shared_ptr<ImageLoadOperation> downloadImageWithURLOptionsProgressCompleted(const std::string& url,
                                                                                  unsigned options,
                                                                                  Progress progress,
                                                                                  Completion completed);
    // Fetches the addresses into the disk cache without waiting, undecoded (a picture is
    // decoded when it is asked for); loadable ones not cached and not failed before only.
    void prefetchURLs(const std::vector<std::string>& urls);
    bool cachedImageExistsForURL(const std::string& url) const;
    bool diskImageExistsForURL(const std::string& url) const;
    // Addresses that failed and are not retried without ImageRetryFailed.
    bool hasFailedURL(const std::string& url) const;
    void clearFailedURLs();
    // Downloads sent so far (tests tell a cache hit from a request).
    std::uint64_t requestCount() const;
    // Redirects are followed (a few hops) to the address's own host, or to a host this rule
    // lets pass (the hosts files are fetched from); never from https to http.
    void setRedirectRule(std::function<bool(const std::string& url)> rule);

    // --- Image views ---
    // Cancels the view's load, shows the placeholder, then loads the address and shows
    // the picture. No address (or one that cannot be loaded) leaves the placeholder and
    // reports a failure to the completion.
    static void setImageWithURLPlaceholderImageOptionsCompleted(const std::shared_ptr<ImageView>& view,
                                                                const std::string& url,
                                                                std::shared_ptr<Image> placeholder,
                                                                unsigned options = 0,
                                                                ViewCompletion completed = nullptr);
    static void cancelCurrentImageLoad(const ImageView& view);
    // The request form: shows the placeholder, sends the request as it is (headers
    // kept) and, on success, hands the picture to `success` when given, else shows it.
    // Nothing is cached. The callbacks run unless the load is cancelled.
    static void setImageWithURLRequestPlaceholderImageSuccessFailure(const std::shared_ptr<ImageView>& view,
                                                                     const pf::HttpRequest& request,
                                                                     std::shared_ptr<Image> placeholder,
                                                                     RequestSuccess success, RequestFailure failure);

    // --- Buttons (each state, images and background images apart) ---
    static void setButtonImageWithURLForState(const std::shared_ptr<Button>& button, const std::string& url,
                                              ControlStates state, std::shared_ptr<Image> placeholder = nullptr,
                                              unsigned options = 0, ViewCompletion completed = nullptr);
    static void setButtonBackgroundImageWithURLForState(const std::shared_ptr<Button>& button,
                                                        const std::string& url, ControlStates state,
                                                        std::shared_ptr<Image> placeholder = nullptr,
                                                        unsigned options = 0, ViewCompletion completed = nullptr);
    static void cancelButtonImageLoadForState(const Button& button, ControlStates state, bool background);
    // Makes Button::setImageWithURLStringForState load through this downloader (done on
    // first use of the shared downloader as well).
    static void installButtonLoader();

    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

private:
    ImageDownloader() = default;
    void download(const std::shared_ptr<ImageLoadOperation>& op, const std::string& url, unsigned options,
                  Progress progress, Completion completed);
    void markFailed(const std::string& url);
    std::function<bool(const std::string&)> redirectRuleFor(const std::string& url) const;
    static constexpr int kMaxRedirects = 5;

    mutable std::mutex mutex_;
    std::set<std::string> failedURLs_;
    std::uint64_t requests_ = 0;
    std::function<bool(const std::string& url)> redirectRule_;
};

}  // namespace ui

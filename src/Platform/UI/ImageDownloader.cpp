/*
 * Loads pictures by address for direct callers, image views and buttons. The usual load checks the
 * address and the list of failed ones, tries the memory cache on the calling thread, then moves to
 * a worker for the disk cache and, failing that, the network; the outcome is handed back on the
 * main queue. Views and buttons keep their current operation in a main-thread table, so a new load
 * cancels the one before it and a late answer does not replace a newer picture. The failed list,
 * redirect rule and request count are shared between threads under one mutex.
 */
#include "Platform/UI/ImageDownloader.h"

#include <map>
#include <semaphore>
#include <utility>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"

namespace ui {

namespace {

// The load in flight of each view (or button state). Main thread only.
struct Slot {
    // Weak, so the table does not keep a view alive, and an entry left by a dead view can be told
    // from one of a new view at the same address.
    std::weak_ptr<const Object> owner;
    std::shared_ptr<ImageLoadOperation> op;
};
using SlotKey = std::pair<const void*, std::string>;

std::map<SlotKey, Slot>& slots() {
    static std::map<SlotKey, Slot> map;
    return map;
}

void cancelSlot(const void* owner, const std::string& name) {
    auto& map = slots();
    auto it = map.find({owner, name});
    if (it == map.end()) return;
    // An expired owner means the entry was left by an object that is gone, perhaps at an address
    // now reused. Its load is not cancelled and may still fill the cache; just the entry goes.
    if (!it->second.owner.expired()) it->second.op->cancel();
    map.erase(it);
}

void setSlot(const std::shared_ptr<const Object>& owner, const std::string& name,
             const std::shared_ptr<ImageLoadOperation>& op) {
    auto& map = slots();
    // Views that went away leave their entries behind; sweep them now and then.
    if (map.size() > 64) {
        for (auto it = map.begin(); it != map.end();)
            it = it->second.owner.expired() ? map.erase(it) : std::next(it);
    }
    map[{owner.get(), name}] = Slot{owner, op};
}

void clearSlot(const void* owner, const std::string& name, const ImageLoadOperation* op) {
    auto& map = slots();
    auto it = map.find({owner, name});
    // The operation is compared because a newer load may have taken the slot; its entry has to
    // stay so that it can still be cancelled.
    if (it != map.end() && it->second.op.get() == op) map.erase(it);
}

// A state's picture and its background get separate names, such as "image-1" and "background-1",
// so loading one does not cancel the other.
std::string buttonSlotName(ControlStates state, bool background) {
    return std::string(background ? "background-" : "image-") + std::to_string(state);
}

// Downloaded pictures decode two at a time: each decode holds the decoder's picture and
// the result (6 MB for a 1024x768 page), and a lesson's pages arriving together on every
// worker held that many times over.
std::counting_semaphore<64> gImageDownloadDecodes{2};

// Holds one of the two decode turns for the length of a scope, so an early return or an exception
// gives it back. Copying is off because a second destructor would release a turn that was not
// taken.
struct ImageDownloadDecodeSlot {
    ImageDownloadDecodeSlot() { gImageDownloadDecodes.acquire(); }
    ~ImageDownloadDecodeSlot() { gImageDownloadDecodes.release(); }
    ImageDownloadDecodeSlot(const ImageDownloadDecodeSlot&) = delete;
    ImageDownloadDecodeSlot& operator=(const ImageDownloadDecodeSlot&) = delete;
};

std::string failureText(const pf::HttpResponse& response) {
    if (!response.ok()) return response.errorText.empty() ? "download failed" : response.errorText;
    return "HTTP status " + std::to_string(response.statusCode);
}

// Runs on the main queue: at once when already there, else posted.
void onMain(pf::Task task) {
    if (pf::RunLoop::isMainThread())
        task();
    else
        pf::dispatchAsyncMain(std::move(task));
}

// Callbacks may hold views; they are released on the main queue whichever thread drops
// the last copy.
template <class T>
std::shared_ptr<T> mainOwned(T value) {
    // The function is moved to the heap once and the lambdas copy the pointer, which is set even
    // for an empty callback. That is why users test `*completed` and not `completed`.
    return std::shared_ptr<T>(new T(std::move(value)), [](T* p) {
        if (pf::RunLoop::isMainThread())
            delete p;
        else
            // The task owns it, so it goes even if the queue is dropped unrun.
            pf::dispatchAsyncMain([holder = std::shared_ptr<T>(p)] {});
    });
}

}  // namespace

void ImageLoadOperation::cancel() {
    std::shared_ptr<pf::HttpTask> task;
    {
        // The flag is set and the task read under one lock, the same one under which download
        // stores the task and tests the flag. Whichever comes second sees the other's part, so a
        // cancel made before the task exists is not lost.
        std::lock_guard guard(mutex_);
        cancelled_ = true;
        task = task_;
    }
    if (task) task->cancel();
}

bool ImageLoadOperation::isCancelled() const {
    std::lock_guard guard(mutex_);
    return cancelled_;
}

ImageDownloader& ImageDownloader::sharedDownloader() {
    // The initialiser runs once even when threads race for it. The button hook goes in with it, so
    // the first call here is what gives Button its URL loader.
    static ImageDownloader* downloader = [] {
        auto* made = new ImageDownloader();  // lives to the end: transfers may still complete
        installButtonLoader();
        return made;
    }();
    return *downloader;
}

bool ImageDownloader::isLoadableURL(const std::string& url) {
    std::string lower = pf::Text::lowercase(url);
    auto hasHost = [&](std::size_t prefix) { return lower.size() > prefix && lower[prefix] != '/'; };
    return (lower.starts_with("http://") && hasHost(7)) || (lower.starts_with("https://") && hasHost(8));
}

bool ImageDownloader::hasFailedURL(const std::string& url) const {
    std::lock_guard guard(mutex_);
    return failedURLs_.count(url) > 0;
}

void ImageDownloader::clearFailedURLs() {
    std::lock_guard guard(mutex_);
    failedURLs_.clear();
}

void ImageDownloader::setRedirectRule(std::function<bool(const std::string& url)> rule) {
    std::lock_guard guard(mutex_);
    redirectRule_ = std::move(rule);
}

// Builds the test applied to a redirect target. The rule is copied under the lock, so a request
// keeps the rule it began with. A target that does not parse is refused, and so is a step from
// https to http, even when the rule would allow it; otherwise the same host passes by itself and
// another host needs the rule's consent.
std::function<bool(const std::string&)> ImageDownloader::redirectRuleFor(const std::string& url) const {
    std::function<bool(const std::string&)> rule;
    {
        std::lock_guard guard(mutex_);
        rule = redirectRule_;
    }
    const auto from = pf::Url::parse(url);
    const std::string host = from ? from->host : std::string();
    const bool secure = from && from->isHttps();
    return [rule, host, secure](const std::string& to) {
        const auto hop = pf::Url::parse(to);
        if (!hop || (secure && !hop->isHttps())) return false;
        return (!host.empty() && hop->host == host) || (rule && rule(to));
    };
}

void ImageDownloader::markFailed(const std::string& url) {
    std::lock_guard guard(mutex_);
    failedURLs_.insert(url);
}

std::uint64_t ImageDownloader::requestCount() const {
    std::lock_guard guard(mutex_);
    return requests_;
}

bool ImageDownloader::cachedImageExistsForURL(const std::string& url) const {
    if (url.empty()) return false;
    auto& cache = ImageCache::sharedImageCache();
    std::string key = cacheKeyForURL(url);
    // A hit in memory also moves the image to the front of the cache's recency list, so asking
    // counts as a use.
    return cache.imageFromMemoryCacheForKey(key) != nullptr || cache.diskImageExistsWithKey(key);
}

bool ImageDownloader::diskImageExistsForURL(const std::string& url) const {
    return !url.empty() && ImageCache::sharedImageCache().diskImageExistsWithKey(cacheKeyForURL(url));
}

std::shared_ptr<ImageLoadOperation> ImageDownloader::downloadImageWithURLOptionsProgressCompleted(
    const std::string& url, unsigned options, Progress progress, Completion completed) {
    auto op = std::make_shared<ImageLoadOperation>();
    download(op, url, options, std::move(progress), std::move(completed));
    return op;
}

// A load ends in one call of the completion on the main queue, or in none when it was cancelled.
// The operation comes from the caller, so it can be put in a view's slot before the load starts.
void ImageDownloader::download(const std::shared_ptr<ImageLoadOperation>& op, const std::string& url,
                               unsigned options, Progress progressBlock, Completion completedBlock) {
    auto completed = mainOwned(std::move(completedBlock));
    auto progress = mainOwned(std::move(progressBlock));
    auto finish = [op, completed, url](std::shared_ptr<Image> image, std::string error, ImageCacheType type) {
        onMain([op, completed, url, image = std::move(image), error = std::move(error), type] {
            // Tested again on the main queue because a cancel may come after a worker has posted
            // this. On the main thread the call is made directly, so a memory hit there answers
            // before download returns.
            if (!op->isCancelled() && *completed) (*completed)(image, error, type, true, url);
        });
    };
    if (!isLoadableURL(url)) {
        // Posted even on the main queue, so a caller never hears back before it returns.
        pf::dispatchAsyncMain([op, completed, url] {
            if (!op->isCancelled() && *completed)
                (*completed)(nullptr, "not a picture address", ImageCacheType::None, true, url);
        });
        return;
    }
    if (!(options & ImageRetryFailed) && hasFailedURL(url)) {
        pf::dispatchAsyncMain([op, completed, url] {
            if (!op->isCancelled() && *completed)
                (*completed)(nullptr, "the address failed before", ImageCacheType::None, true, url);
        });
        return;
    }
    std::string key = cacheKeyForURL(url);
    if (auto image = ImageCache::sharedImageCache().imageFromMemoryCacheForKey(key)) {
        finish(image, "", ImageCacheType::Memory);
        return;
    }
    pf::DispatchQueue::global()->async([this, op, url, key, progress, finish] {
        if (op->isCancelled()) return;
        if (auto image = ImageCache::sharedImageCache().imageFromDiskCacheForKey(key)) {
            finish(image, "", ImageCacheType::Disk);
            return;
        }
        {
            std::lock_guard guard(mutex_);
            ++requests_;
        }
        auto request = pf::HttpRequest::get(url);
        request.maxRedirects = kMaxRedirects;
        request.redirectAllowed = redirectRuleFor(url);
        auto task = pf::HttpClient::shared()->send(
            std::move(request),
            [this, op, url, key, progress, finish](const pf::HttpResponse& response) {
                if (op->isCancelled()) return;
                if (!response.isSuccessStatus()) {
                    // A redirect is no fault of the address: one refused, or an answer
                    // still a redirect, fails this load only.
                    const bool redirected = response.statusCode / 100 == 3 || response.answerRefused;
                    // A completed exchange with status 404 divides to 4 and the address is marked;
                    // a 302 divides to 3 and it is not. Transport errors of a kind besides Other
                    // leave it unmarked too, so a later load may try again.
                    if (!redirected && (response.ok() || response.error == pf::HttpErrorKind::Other)) markFailed(url);
                    finish(nullptr, failureText(response), ImageCacheType::None);
                    return;
                }
                std::vector<std::uint8_t> data(response.body.begin(), response.body.end());
                std::shared_ptr<Image> image;
                {
                    // The braces end the turn as soon as the decode is done, so storing and
                    // reporting do not hold up other decodes. The wait for a turn can be long,
                    // hence another look at the cancel flag before the work starts.
                    ImageDownloadDecodeSlot slot;
                    if (op->isCancelled()) return;
                    image = Image::imageWithData(data);
                }
                if (!image) {
                    // Bytes that do not decode mark the address, so later loads are turned away
                    // until the list is cleared or one asks to retry.
                    markFailed(url);
                    finish(nullptr, "the data is not a picture", ImageCacheType::None);
                    return;
                }
                // Passing false for `recalculate` sends the downloaded bytes to disk unchanged,
                // sparing a PNG encoding. The store comes before the report, so a callback that
                // looks for the key on disk finds at least the pending write.
                ImageCache::sharedImageCache().storeImageRecalculateFromImageImageDataForKeyToDisk(image, false, data,
                                                                                                   key, true);
                if (*progress) {
                    auto received = static_cast<std::int64_t>(data.size());
                    // Progress comes once, when the body is complete. The expected size starts as
                    // the received one and stays so when the header is missing or std::stoll
                    // throws: 5000 bytes with a length of "abc" report 5000 of 5000.
                    std::int64_t expected = received;
                    try {
                        std::string length = response.header("Content-Length");
                        if (!length.empty()) expected = std::stoll(length);
                    } catch (...) {
                    }
                    onMain([op, progress, received, expected] {
                        if (!op->isCancelled()) (*progress)(received, expected);
                    });
                }
                finish(image, "", ImageCacheType::None);
            },
            pf::DispatchQueue::global());
        // The operation may have been cancelled while the request was being sent, when it had no
        // task to stop; the flag tells of that here.
        std::lock_guard guard(op->mutex_);
        op->task_ = task;
        if (op->cancelled_) task->cancel();
    });
}

// A prefetch has no operation, so it cannot be cancelled, and it reports nothing to the caller.
// Failures are marked by the same test as in download.
void ImageDownloader::prefetchURLs(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        if (!isLoadableURL(url) || hasFailedURL(url) || cachedImageExistsForURL(url)) continue;
        // The bytes go to the disk cache as they came: a picture is decoded when it is to
        // be shown, so one fetched ahead (a launch ad for the next start, a large one)
        // holds no pixels meanwhile.
        pf::DispatchQueue::global()->async([this, url] {
            const std::string key = cacheKeyForURL(url);
            // Looked up again because another load may have stored the picture while this job
            // waited.
            if (ImageCache::sharedImageCache().diskImageExistsWithKey(key)) return;
            {
                std::lock_guard guard(mutex_);
                ++requests_;
            }
            auto request = pf::HttpRequest::get(url);
            request.maxRedirects = kMaxRedirects;
            request.redirectAllowed = redirectRuleFor(url);
            pf::HttpClient::shared()->send(
                std::move(request),
                [this, url, key](const pf::HttpResponse& response) {
                    if (!response.isSuccessStatus()) {
                        const bool redirected = response.statusCode / 100 == 3 || response.answerRefused;
                        if (!redirected && (response.ok() || response.error == pf::HttpErrorKind::Other)) markFailed(url);
                        return;
                    }
                    if (response.body.empty()) return;
                    // The bytes are not decoded here, so a body that is no picture comes to light
                    // at the next load, which gets no image from disk and goes on to the network.
                    ImageCache::sharedImageCache().storeImageDataForKey(
                        std::vector<std::uint8_t>(response.body.begin(), response.body.end()), key);
                },
                pf::DispatchQueue::global());
        });
    }
}

// --- Image views ---

void ImageDownloader::cancelCurrentImageLoad(const ImageView& view) { cancelSlot(&view, "image"); }

// The view is held weakly, so a load does not keep it alive; once it is gone the completion is not
// called either. A failure leaves the placeholder in place.
void ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(const std::shared_ptr<ImageView>& view,
                                                                     const std::string& url,
                                                                     std::shared_ptr<Image> placeholder,
                                                                     unsigned options, ViewCompletion completed) {
    if (!view) return;
    cancelSlot(view.get(), "image");
    view->setImage(std::move(placeholder));
    auto op = std::make_shared<ImageLoadOperation>();
    const void* owner = view.get();
    std::weak_ptr<ImageView> weak = view;
    // The slot is set before the load starts because a memory hit runs the completion inside
    // download, and its clearSlot has to find the entry. An unloadable address takes no slot, so
    // its posted failure arrives even if another load has begun on the view.
    if (isLoadableURL(url)) setSlot(view, "image", op);
    sharedDownloader().download(
        op, url, options, nullptr,
        [weak, owner, op, completed](const std::shared_ptr<Image>& image, const std::string& error,
                                     ImageCacheType type, bool, const std::string& u) {
            auto strong = weak.lock();
            if (!strong) return;
            clearSlot(owner, "image", op.get());
            if (image) strong->setImage(image);
            if (completed) completed(image, error, type, u);
        });
}

// Sends the caller's request as it is, without reading or filling the image cache and without
// touching the failed list. A success block, when given, takes over the picture and the view is
// not set here; otherwise the picture goes to the view if it still exists. The request and
// response pointers lead to copies held by the posted job, so a block must not keep them after it
// returns.
void ImageDownloader::setImageWithURLRequestPlaceholderImageSuccessFailure(const std::shared_ptr<ImageView>& view,
                                                                          const pf::HttpRequest& request,
                                                                          std::shared_ptr<Image> placeholder,
                                                                          RequestSuccess successBlock,
                                                                          RequestFailure failureBlock) {
    if (!view) return;
    auto success = mainOwned(std::move(successBlock));
    auto failure = mainOwned(std::move(failureBlock));
    cancelSlot(view.get(), "image");
    view->setImage(std::move(placeholder));
    auto op = std::make_shared<ImageLoadOperation>();
    if (!isLoadableURL(request.url)) {
        // No request was sent, so the response pointer is null and the failure block must allow
        // for that.
        pf::dispatchAsyncMain([op, request, failure] {
            if (!op->isCancelled() && *failure) (*failure)(&request, nullptr, "not a picture address");
        });
        return;
    }
    const void* owner = view.get();
    std::weak_ptr<ImageView> weak = view;
    setSlot(view, "image", op);
    {
        auto& shared = sharedDownloader();
        std::lock_guard guard(shared.mutex_);
        ++shared.requests_;
    }
    auto task = pf::HttpClient::shared()->send(
        request,
        [op, request, weak, owner, success, failure](const pf::HttpResponse& response) {
            if (op->isCancelled()) return;
            std::shared_ptr<Image> image;
            // Decoded on the worker, which keeps that work off the main queue. A null image then
            // stands for a bad status as well as for undecodable data, and the failure text below
            // tells the two apart.
            if (response.isSuccessStatus()) image = Image::imageWithData(response.body);
            pf::dispatchAsyncMain([op, request, response, image, weak, owner, success, failure] {
                if (op->isCancelled()) return;
                clearSlot(owner, "image", op.get());
                if (image) {
                    if (*success)
                        (*success)(&request, &response, image);
                    else if (auto strong = weak.lock())
                        strong->setImage(image);
                } else if (*failure) {
                    (*failure)(&request, &response,
                            response.isSuccessStatus() ? "the data is not a picture" : failureText(response));
                }
            });
        },
        pf::DispatchQueue::global());
    std::lock_guard guard(op->mutex_);
    op->task_ = task;
}

// --- Buttons ---

namespace {
// Shared by a button's picture and its background: `background` picks both the slot name and the
// setter. `download` leads to the shared downloader and is given the operation made here, the one
// the slot holds.
void setButtonPicture(const std::shared_ptr<Button>& button, const std::string& url, ControlStates state,
                      bool background, std::shared_ptr<Image> placeholder, unsigned options,
                      const ImageDownloader::ViewCompletion& completed,
                      const std::function<void(const std::shared_ptr<ImageLoadOperation>&, const std::string&,
                                               unsigned, ImageDownloader::Completion)>& download) {
    if (!button) return;
    std::string name = buttonSlotName(state, background);
    cancelSlot(button.get(), name);
    auto apply = [background, state](Button& b, std::shared_ptr<Image> image) {
        if (background)
            b.setBackgroundImageForState(std::move(image), state);
        else
            b.setImageForState(std::move(image), state);
    };
    apply(*button, std::move(placeholder));
    auto op = std::make_shared<ImageLoadOperation>();
    const void* owner = button.get();
    std::weak_ptr<Button> weak = button;
    // Same order as for views: the entry must be there before a memory hit completes inside
    // `download`.
    if (ImageDownloader::isLoadableURL(url)) setSlot(button, name, op);
    download(op, url, options,
             [weak, owner, name, op, completed, apply](const std::shared_ptr<Image>& image, const std::string& error,
                                                       ImageCacheType type, bool, const std::string& u) {
                 auto strong = weak.lock();
                 if (!strong) return;
                 clearSlot(owner, name, op.get());
                 if (image) apply(*strong, image);
                 if (completed) completed(image, error, type, u);
             });
}
}  // namespace

void ImageDownloader::setButtonImageWithURLForState(const std::shared_ptr<Button>& button, const std::string& url,
                                                    ControlStates state, std::shared_ptr<Image> placeholder,
                                                    unsigned options, ViewCompletion completed) {
    auto& shared = sharedDownloader();
    setButtonPicture(button, url, state, false, std::move(placeholder), options, completed,
                     [&shared](const std::shared_ptr<ImageLoadOperation>& op, const std::string& u, unsigned o,
                               Completion c) { shared.download(op, u, o, nullptr, std::move(c)); });
}

void ImageDownloader::setButtonBackgroundImageWithURLForState(const std::shared_ptr<Button>& button,
                                                              const std::string& url, ControlStates state,
                                                              std::shared_ptr<Image> placeholder, unsigned options,
                                                              ViewCompletion completed) {
    auto& shared = sharedDownloader();
    setButtonPicture(button, url, state, true, std::move(placeholder), options, completed,
                     [&shared](const std::shared_ptr<ImageLoadOperation>& op, const std::string& u, unsigned o,
                               Completion c) { shared.download(op, u, o, nullptr, std::move(c)); });
}

// Cancels one state's picture or its background; loads for the button's other slots go on.
void ImageDownloader::cancelButtonImageLoadForState(const Button& button, ControlStates state, bool background) {
    cancelSlot(&button, buttonSlotName(state, background));
}

void ImageDownloader::installButtonLoader() {
    // The hook forwards to the two button setters, so a load started by a Button takes the same
    // slots and is cancelled in the same way as one started here.
    Button::setImageURLLoader([](const std::shared_ptr<Button>& button, const std::string& url, ControlStates state,
                                 bool background) {
        if (background)
            setButtonBackgroundImageWithURLForState(button, url, state);
        else
            setButtonImageWithURLForState(button, url, state);
    });
}

}  // namespace ui

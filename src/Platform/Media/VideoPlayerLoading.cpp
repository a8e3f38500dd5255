// The asset's bytes through a resource-loader delegate: the item's thread asks for a
// range and waits; the delegate answers on the main queue.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Media/MediaFile.h"
#include "Platform/Media/MediaFileSupport.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/Media/VideoPlayerSupport.h"

namespace pf {

// State shared by the main queue, where the delegate answers, and the reading thread, which waits
// in MediaLoaderBytes. The mutex guards the other fields, and a change that a wait tests must be
// followed by a notify on changed, or the reader sleeps on.
struct MediaResourceLoadingRequest::Reading {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::uint8_t> bytes;  // answered and not yet read
    std::uint64_t answered = 0;      // bytes answered in all
    bool infoSet = false;
    std::int64_t contentLength = -1;
    bool finished = false;
    bool failed = false;
    bool cancelled = false;
};

MediaResourceLoadingRequest::MediaResourceLoadingRequest(std::string url, std::uint64_t offset, std::uint64_t length,
                                                         bool wantsInfo)
    : url_(std::move(url)), offset_(offset), length_(length), wantsInfo_(wantsInfo),
      reading_(std::make_shared<Reading>()) {}

void MediaResourceLoadingRequest::setContentInformation(const std::string&, bool, std::uint64_t contentLength) {
    std::lock_guard<std::mutex> lock(reading_->mutex);
    reading_->infoSet = true;
    // A length that does not fit a signed 64-bit value becomes -1, which MediaLoaderBytes treats
    // as unknown, so no end is assumed.
    reading_->contentLength = contentLength > static_cast<std::uint64_t>(INT64_MAX)
                                  ? -1
                                  : static_cast<std::int64_t>(contentLength);
    reading_->changed.notify_all();
}

std::uint64_t MediaResourceLoadingRequest::currentOffset() const {
    std::lock_guard<std::mutex> lock(reading_->mutex);
    return offset_ + reading_->answered;
}

void MediaResourceLoadingRequest::respondWithData(const std::uint8_t* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(reading_->mutex);
    if (reading_->finished || reading_->cancelled || !data) return;
    // The min keeps the unsigned subtraction from wrapping. With length 100 and 90 bytes already
    // answered, room is 10, so an answer of 30 bytes keeps its first 10.
    const std::uint64_t room = length_ - std::min(length_, reading_->answered);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, size));
    reading_->bytes.insert(reading_->bytes.end(), data, data + n);
    reading_->answered += n;
    reading_->changed.notify_all();
}

void MediaResourceLoadingRequest::finishLoading() {
    std::lock_guard<std::mutex> lock(reading_->mutex);
    reading_->finished = true;
    reading_->changed.notify_all();
}

void MediaResourceLoadingRequest::finishLoadingWithError(const std::string&) {
    std::lock_guard<std::mutex> lock(reading_->mutex);
    reading_->finished = true;
    reading_->failed = true;
    reading_->changed.notify_all();
}

bool MediaResourceLoadingRequest::isFinished() const {
    std::lock_guard<std::mutex> lock(reading_->mutex);
    return reading_->finished;
}

bool MediaResourceLoadingRequest::isCancelled() const {
    std::lock_guard<std::mutex> lock(reading_->mutex);
    return reading_->cancelled;
}

std::shared_ptr<MediaURLAsset> MediaURLAsset::assetWithURL(const std::string& url) {
    auto asset = std::make_shared<MediaURLAsset>();
    asset->url_ = url;
    return asset;
}

void MediaURLAsset::setResourceLoaderDelegate(std::weak_ptr<MediaResourceLoaderDelegate> delegate) {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<MediaResourceLoaderDelegate> MediaURLAsset::resourceLoaderDelegate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return delegate_.lock();
}

namespace {

// Bytes asked of the delegate at a time: what one request may hold unread.
constexpr std::uint64_t kMediaLoaderRequestBytes = 4u << 20;

// Turns the delegate's asynchronous answers into blocking reads. One request is current at a time:
// sequential reads drain it, and a jump to another offset, or a finished and drained request,
// makes readAt drop it and ask for a new range. Apart from cancel, the methods use plain members
// without a lock, so they belong to one thread.
class MediaLoaderBytes final : public MediaByteSource, public std::enable_shared_from_this<MediaLoaderBytes> {
public:
    explicit MediaLoaderBytes(std::shared_ptr<MediaURLAsset> asset) : asset_(std::move(asset)) {}
    ~MediaLoaderBytes() override { drop(); }

    // Blocks until bytes, the end of the request or a cancel arrives, then returns what is there,
    // which may be less than size. 0 means the end or a request finished without bytes; -1 means
    // failure or cancel.
    std::int64_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        if (size == 0) return 0;
        // Bytes a failed request did answer are still read; nothing past them comes.
        if (failed_ && (!current_ || offset != readPosition_ || exhausted())) return -1;
        // Besides reporting the end, this keeps offset below a known length_, which the
        // subtraction in ask relies on.
        if (length_ >= 0 && offset >= static_cast<std::uint64_t>(length_)) return 0;
        if (!current_ || offset != readPosition_ || exhausted()) {
            drop();
            ask(offset, !infoKnown_);
        }
        auto reading = current_->reading();
        std::unique_lock<std::mutex> lock(reading->mutex);
        // cancelled_ is part of the test because cancel may have run before this wait began, and
        // its notify would then be missed.
        reading->changed.wait(lock, [&] {
            return cancelled_ || !reading->bytes.empty() || reading->finished || reading->cancelled;
        });
        takeInfo(*reading);
        if (cancelled_ || reading->cancelled) return -1;
        // A request the delegate failed fails the asset: its bytes will not come.
        if (reading->failed) failed_ = true;
        if (reading->bytes.empty()) return reading->failed ? -1 : 0;
        const std::size_t n = std::min(size, reading->bytes.size());
        std::copy_n(reading->bytes.begin(), n, out);
        reading->bytes.erase(reading->bytes.begin(), reading->bytes.begin() + static_cast<std::ptrdiff_t>(n));
        readPosition_ += n;
        return static_cast<std::int64_t>(n);
    }

    // Waits for the content information only and leaves bytes that came with it queued for readAt.
    // If the request ends without information the result is -1 and infoKnown_ stays false, so the
    // next request made by readAt asks for it again.
    std::int64_t length() override {
        if (infoKnown_) return length_;
        if (!current_) ask(0, true);
        auto reading = current_->reading();
        std::unique_lock<std::mutex> lock(reading->mutex);
        reading->changed.wait(lock, [&] {
            return cancelled_ || reading->infoSet || reading->finished || reading->cancelled;
        });
        takeInfo(*reading);
        if (reading->failed) failed_ = true;
        return length_;
    }

    void cancel() override {
        // Set before current_ is copied, so a request made after the copy still finds the flag set
        // when its wait starts. It is not cleared again: later reads fail too.
        cancelled_ = true;
        std::shared_ptr<MediaResourceLoadingRequest> request;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request = current_;
        }
        if (request) {
            auto reading = request->reading();
            // Taking the reading's lock closes the gap between the reader's test and its sleep; a
            // notify falling into that gap would be lost.
            std::lock_guard<std::mutex> lock(reading->mutex);
            reading->changed.notify_all();
        }
    }

private:
    // Called with the reading's lock held.
    void takeInfo(const MediaResourceLoadingRequest::Reading& reading) {
        if (!infoKnown_ && reading.infoSet) {
            infoKnown_ = true;
            length_ = reading.contentLength;
        }
    }

    // Needs a current request, so callers test current_ first. It takes the reading's lock itself
    // and must not be called with that lock held, as std::mutex is not recursive.
    bool exhausted() const {
        auto reading = current_->reading();
        std::lock_guard<std::mutex> lock(reading->mutex);
        return reading->finished && reading->bytes.empty();
    }

    void ask(std::uint64_t offset, bool wantsInfo) {
        std::uint64_t length = kMediaLoaderRequestBytes;
        // Near a known end the request shrinks: a 10 MiB asset read from 0 is asked for as 4, 4
        // and 2 MiB. With the length unknown, the full 4 MiB is asked.
        if (length_ >= 0) length = std::min(length, static_cast<std::uint64_t>(length_) - offset);
        auto request = std::make_shared<MediaResourceLoadingRequest>(asset_->url(), offset, length, wantsInfo);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            current_ = request;
        }
        readPosition_ = offset;
        // Held weakly so that a waiting block does not keep the asset alive. If the asset or its
        // delegate is gone by then, the request is failed, which wakes the reader instead of
        // leaving it blocked.
        std::weak_ptr<MediaURLAsset> asset = asset_;
        dispatchAsyncMain([asset, request] {
            auto a = asset.lock();
            auto delegate = a ? a->resourceLoaderDelegate() : nullptr;
            if (request->isCancelled()) return;
            if (!delegate || !delegate->resourceLoaderShouldWaitForLoadingOfRequestedResource(request))
                request->finishLoadingWithError("not loaded");
        });
    }

    // The player no longer waits for the current request: its delegate hears so.
    void drop() {
        std::shared_ptr<MediaResourceLoadingRequest> request;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request.swap(current_);
        }
        if (!request) return;
        bool wasOpen;
        {
            auto reading = request->reading();
            std::lock_guard<std::mutex> lock(reading->mutex);
            // Only a request the delegate had not finished is reported to it as cancelled. The
            // cancelled flag also makes respondWithData ignore bytes that come late.
            wasOpen = !reading->finished;
            reading->cancelled = true;
            reading->changed.notify_all();
        }
        if (!wasOpen) return;
        std::weak_ptr<MediaURLAsset> asset = asset_;
        dispatchAsyncMain([asset, request] {
            auto a = asset.lock();
            if (auto delegate = a ? a->resourceLoaderDelegate() : nullptr)
                delegate->resourceLoaderDidCancelLoadingRequest(request);
        });
    }

    std::shared_ptr<MediaURLAsset> asset_;
    std::mutex mutex_;
    std::shared_ptr<MediaResourceLoadingRequest> current_;
    std::uint64_t readPosition_ = 0;
    bool infoKnown_ = false;
    std::int64_t length_ = -1;
    std::atomic<bool> cancelled_{false};
    bool failed_ = false;
};

}  // namespace

std::shared_ptr<MediaByteSource> mediaAssetByteSource(const std::shared_ptr<MediaURLAsset>& asset) {
    const std::string& url = asset->url();
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return mediaHttpByteSource(url);
    if (url.rfind("file://", 0) == 0) return mediaFileByteSource(url.substr(7));
    if (!url.empty() && url[0] == '/') return mediaFileByteSource(url);
    if (url.find("://") != std::string::npos) return std::make_shared<MediaLoaderBytes>(asset);
    return mediaFileByteSource(url);
}

}  // namespace pf

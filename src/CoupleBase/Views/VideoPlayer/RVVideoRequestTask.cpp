#include "CoupleBase/Views/VideoPlayer/RVVideoRequestTask.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

#include "BaseDatas/Helper/MediaHostRule.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Media/MediaFileSupport.h"

namespace kvr {

std::shared_ptr<RVVideoRequestTask> RVVideoRequestTask::create() {
    RVVideoFileHandle::createTempFile();
    return std::shared_ptr<RVVideoRequestTask>(new RVVideoRequestTask());
}

RVVideoRequestTask::~RVVideoRequestTask() {
    if (http_) http_->cancel();
}

void RVVideoRequestTask::start() { requestFrom(requestOffset + cacheLength); }

void RVVideoRequestTask::suspendLoading() {
    suspended_ = true;
    ++generation_;
    if (http_) http_->cancel();
    http_.reset();
}

void RVVideoRequestTask::continueLoading() {
    if (answered_ && cacheLength == fileLength) return;
    suspended_ = false;
    std::fprintf(stderr, "%s[行号:%d] 断点继续请求数据:%llu\n", "continueLoading", __LINE__,
                 static_cast<unsigned long long>(requestOffset + cacheLength));
    requestFrom(requestOffset + cacheLength);
}

void RVVideoRequestTask::setCancel(bool cancel) {
    cancel_ = cancel;
    if (!cancel) return;
    ++generation_;
    if (http_) http_->cancel();
    http_.reset();
}

void RVVideoRequestTask::requestFrom(std::uint64_t position) {
    if (cancel_) return;
    const std::uint64_t generation = ++generation_;
    if (http_) http_->cancel();
    http_.reset();
    if (!MediaHostRule::isFetchableURL(NSURLVideo::originalSchemeURL(requestURL))) {
        // Not a host videos are fetched from: refused, on a later turn (the loader may be
        // in the middle of taking a request).
        std::weak_ptr<RVVideoRequestTask> weak = weak_from_this();
        pf::dispatchAsyncMain([weak, generation] {
            auto self = weak.lock();
            if (self && !self->cancel_ && generation == self->generation_) self->refuse("address not allowed");
        });
        return;
    }
    waitingAhead_ = false;
    // Bytes held aside or being asked for are not asked again: the block stops short of them.
    std::uint64_t last = position + kBlockBytes - 1;
    if (answered_) {
        if (takeHeld(position, generation)) return;
        auto d = delegate.lock();
        if (d && d->requestTaskAskedAt(position)) {
            waitingAhead_ = true;
            return;
        }
        if (const std::uint64_t next = d ? d->requestTaskNextHeldAfter(position) : UINT64_MAX; next > position)
            last = std::min(last, next - 1);
    }
    auto request = pf::HttpRequest::get(NSURLVideo::originalSchemeURL(requestURL));
    request.timeout = 30;
    // The body goes to a file of its own: a block, or the whole video from a server that
    // ignores the range.
    const std::string body = pf::mediaRangeBodyPath();
    request.bodyFilePath = body;
    request.maxBodyFileBytes = pf::kMediaMaxVideoBytes;
    request.setRange(static_cast<std::int64_t>(position), static_cast<std::int64_t>(last));
    // Only a strong validator may go in If-Range; a weak one is compared with the answer.
    if (const std::string ifRange = version_.ifRange(); answered_ && !ifRange.empty())
        request.headers.set("If-Range", ifRange);
    request.maxRedirects = 5;
    request.redirectAllowed = [](const std::string& url) { return MediaHostRule::isFetchableURL(url); };
    std::weak_ptr<RVVideoRequestTask> weak = weak_from_this();
    request.bodyFileProgress = [weak, generation, position, body](const pf::HttpResponse& head, std::uint64_t bytes) {
        if (auto self = weak.lock()) self->arrived(head, bytes, generation, position, body);
    };
    blockEnd_ = last + 1;
    blockAccepted_ = false;
    blockTaken_ = 0;
    blockNamed_ = 0;
    http_ = pf::HttpClient::shared()->send(std::move(request), [weak, generation, position, body](const pf::HttpResponse& r) {
        auto self = weak.lock();
        if (self) self->received(r, generation, position, body);
        pf::FileManager::removeItemAtPath(body);
    });
}

bool RVVideoRequestTask::retryLater() {
    if (retries_ >= kRetries) return false;
    const double pause = 0.5 * static_cast<double>(1 << retries_);
    ++retries_;
    // A suspend, a continue or a cancel meanwhile moves the generation on: that one decides.
    const std::uint64_t generation = generation_;
    std::weak_ptr<RVVideoRequestTask> weak = weak_from_this();
    pf::runOnMainAfter(pause, [weak, generation] {
        auto self = weak.lock();
        if (self && !self->cancel_ && !self->suspended_ && generation == self->generation_)
            self->requestFrom(self->requestOffset + self->cacheLength);
    });
    return true;
}

void RVVideoRequestTask::refuse(const std::string& error) {
    refused_ = true;
    if (auto d = delegate.lock()) d->requestTaskDidFailWithError(error);
}

void RVVideoRequestTask::received(const pf::HttpResponse& response, std::uint64_t generation, std::uint64_t position,
                                  const std::string& body) {
    if (cancel_ || generation != generation_) return;
    http_.reset();
    auto d = delegate.lock();
    if (!response.ok()) {
        const std::string error = response.errorText.empty() ? "download failed" : response.errorText;
        // Without a network the player waits: the screen asks again when it comes back.
        // With one, a server that went silent or dropped the video will not go on by
        // itself, and the player's reads must not wait for it for ever.
        if (!NetworkHelper::sharedNetworkHelper()->isNetworkKnownUnavailable()) {
            if (response.error != pf::HttpErrorKind::Timeout && !response.answerRefused && retryLater()) return;
            refuse(error);
            return;
        }
        if (d) d->requestTaskDidFailWithError(error);
        return;
    }
    retries_ = 0;
    // Only bytes of the video at the asked position are kept: a reply that starts elsewhere
    // or is an error page would corrupt the working file. A server that ignores the range
    // sends the whole video with 200: it becomes the working file, from byte 0.
    const bool partial = response.statusCode == 206;
    const bool whole = response.statusCode == 200;
    if (response.statusCode == 416 && answered_) {
        finished(cacheLength == fileLength);
        return;
    }
    if (!partial && !whole) {
        refuse("HTTP " + std::to_string(response.statusCode));
        return;
    }
    std::uint64_t size = pf::FileManager::fileSizeAtPath(body);
    if (whole) {
        if (size == 0) {
            // An empty reply is no video, and nothing to keep.
            refuse("the video is empty");
            return;
        }
        const std::string temp = RVVideoFileHandle::tempFilePath();
        pf::FileManager::removeItemAtPath(temp);
        if (!pf::FileManager::moveItemAtPath(body, temp)) {
            RVVideoFileHandle::createTempFile();
            refuse("cannot keep the video");
            return;
        }
        requestOffset = 0;
        cacheLength = fileLength = size;
        answered_ = true;
        version_ = pf::resourceVersion(response);
        mixed_ = false;
        if (d) d->requestTaskDidReceiveResponse();
        if (cancel_ || generation != generation_) return;
        if (auto again = delegate.lock()) again->requestTaskDidUpdateCache();
        if (cancel_ || generation != generation_) return;
        finished(true);
        return;
    }
    if (!blockAccepted_) {
        std::string why;
        if (!acceptBlock(response, position, &why)) {
            refuse(why);
            return;
        }
        if (cancel_ || generation != generation_) return;
    }
    if (size > kBlockBytes || blockNamed_ > kBlockBytes) {
        refuse("HTTP 206 longer than asked");
        return;
    }
    size = std::min(size, blockNamed_);
    // What has not joined the working file while it arrived joins it now.
    if (size > blockTaken_) {
        if (!takeBlockBytes(body, blockTaken_, size)) {
            refuse("cannot write the working file");
            return;
        }
        if (auto again = delegate.lock()) again->requestTaskDidUpdateCache();
        if (cancel_ || generation != generation_) return;
    }
    const bool atEnd = size == 0 || (fileLength > 0 && requestOffset + cacheLength >= fileLength);
    if (atEnd) {
        finished(cacheLength == fileLength);
        return;
    }
    if (!suspended_) requestFrom(requestOffset + cacheLength);
}

bool RVVideoRequestTask::acceptBlock(const pf::HttpResponse& head, std::uint64_t position, std::string* why) {
    // A block from elsewhere, or of a video whose size has changed since the first block, is
    // not the rest of the working file.
    const std::string contentRange = head.header("Content-Range");
    const std::int64_t total = pf::contentRangeTotal(contentRange);
    std::int64_t named = pf::contentRangeBytes(contentRange);
    // Some servers name a last byte past the end ("bytes 0-262143/53285"): no byte lies there.
    if (total >= 0 && named > 0 && position < static_cast<std::uint64_t>(total))
        named = std::min<std::int64_t>(named, total - static_cast<std::int64_t>(position));
    if (pf::contentRangeStart(contentRange) != static_cast<std::int64_t>(position) || named <= 0 ||
        (total >= 0 && position >= static_cast<std::uint64_t>(total)) ||
        (answered_ && fileLength > 0 && total != static_cast<std::int64_t>(fileLength))) {
        *why = "HTTP 206 not the range asked for";
        return false;
    }
    blockAccepted_ = true;
    blockNamed_ = static_cast<std::uint64_t>(named);
    // A block of another version than the first (a server that ignores If-Range) still
    // plays, but the working file is then no copy of either.
    if (answered_) {
        if (!isOfVersion(pf::resourceVersion(head))) mixed_ = true;
        return true;
    }
    answered_ = true;
    version_ = pf::resourceVersion(head);
    if (total > 0) fileLength = static_cast<std::uint64_t>(total);
    if (auto d = delegate.lock()) d->requestTaskDidReceiveResponse();
    return true;
}

void RVVideoRequestTask::arrived(const pf::HttpResponse& head, std::uint64_t bytes, std::uint64_t generation,
                                 std::uint64_t position, const std::string& body) {
    // Anything doubtful waits for the answer's end, which settles it.
    if (cancel_ || generation != generation_ || head.statusCode != 206 || bytes > kBlockBytes) return;
    if (!blockAccepted_) {
        std::string why;
        if (!acceptBlock(head, position, &why) || cancel_ || generation != generation_) return;
    }
    bytes = std::min(bytes, blockNamed_);
    if (bytes <= blockTaken_ || !takeBlockBytes(body, blockTaken_, bytes)) return;
    if (auto d = delegate.lock()) d->requestTaskDidUpdateCache();
}

bool RVVideoRequestTask::takeBlockBytes(const std::string& body, std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(to - from));
    std::FILE* in = std::fopen(body.c_str(), "rb");
    if (!in) return false;
    const bool read = fseeko(in, static_cast<off_t>(from), SEEK_SET) == 0 &&
                      std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    if (!read) return false;
    RVVideoFileHandle::writeTempFileData(bytes);
    // The working file holds exactly what is counted.
    const std::string temp = RVVideoFileHandle::tempFilePath();
    if (pf::FileManager::fileSizeAtPath(temp) != cacheLength + bytes.size()) {
        (void)::truncate(temp.c_str(), static_cast<off_t>(cacheLength));
        return false;
    }
    cacheLength += bytes.size();
    blockTaken_ = to;
    return true;
}

void RVVideoRequestTask::continueAfterAhead() {
    if (!waitingAhead_ || cancel_ || suspended_) return;
    requestFrom(requestOffset + cacheLength);
}

bool RVVideoRequestTask::takeHeld(std::uint64_t position, std::uint64_t generation) {
    auto d = delegate.lock();
    if (!d || (fileLength > 0 && position >= fileLength)) return false;
    std::string held = d->requestTaskHeldBytesAt(position);
    if (held.empty()) return false;
    if (fileLength > 0) held.resize(static_cast<std::size_t>(std::min<std::uint64_t>(held.size(), fileLength - position)));
    RVVideoFileHandle::writeTempFileData(std::vector<std::uint8_t>(held.begin(), held.end()));
    // The working file holds exactly what is counted, or the stream ends here.
    if (pf::FileManager::fileSizeAtPath(RVVideoFileHandle::tempFilePath()) != cacheLength + held.size()) {
        std::weak_ptr<RVVideoRequestTask> weak = weak_from_this();
        pf::dispatchAsyncMain([weak, generation] {
            auto self = weak.lock();
            if (self && !self->cancel_ && generation == self->generation_) self->refuse("cannot write the working file");
        });
        return true;
    }
    cacheLength += held.size();
    // Later turns of the main queue go on, so a long run of held pieces does not nest.
    std::weak_ptr<RVVideoRequestTask> weak = weak_from_this();
    pf::dispatchAsyncMain([weak, generation] {
        auto self = weak.lock();
        if (!self || self->cancel_ || generation != self->generation_) return;
        if (auto again = self->delegate.lock()) again->requestTaskDidUpdateCache();
        if (self->cancel_ || generation != self->generation_) return;
        if (self->fileLength > 0 && self->requestOffset + self->cacheLength >= self->fileLength) {
            self->finished(self->cacheLength == self->fileLength);
            return;
        }
        if (!self->suspended_) self->requestFrom(self->requestOffset + self->cacheLength);
    });
    return true;
}

bool RVVideoRequestTask::isOfVersion(const pf::ResourceVersion& version) const {
    return pf::sameVersion(version_, version) ||
           (!version_.named() && !version.named() && version_.length == version.length);
}

void RVVideoRequestTask::finished(bool complete) {
    bool cached = false;
    // Only a whole video read from its first byte is a cached copy.
    if (complete && !mixed_ && fileLength > 0 && requestOffset == 0) {
        std::string name;
        if (auto url = pf::Url::parse(requestURL)) name = pf::FileManager::lastPathComponent(url->path);
        RVVideoFileHandle::copyTempFileToCacheDirectoryWithSaveFileName(name);
        cached = true;
    }
    if (auto d = delegate.lock()) d->requestTaskDidFinishLoadingWithCache(cached);
}

}  // namespace kvr

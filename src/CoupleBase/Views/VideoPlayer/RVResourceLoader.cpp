#include "CoupleBase/Views/VideoPlayer/RVResourceLoader.h"

#include <algorithm>
#include <cstdio>

#include "BaseDatas/Helper/MediaHostRule.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "Platform/Foundation/HttpClient.h"

namespace kvr {

RVResourceLoader::~RVResourceLoader() { cancelAheadReads(); }

void RVResourceLoader::cancelAheadReads() {
    ++aheadGeneration_;
    aheadRefused_.clear();
    for (auto& [start, read] : aheadReads_)
        if (read.task) read.task->cancel();
    aheadReads_.clear();
}

const RVResourceLoader::AheadRead* RVResourceLoader::aheadReadAt(std::uint64_t position) const {
    auto it = aheadReads_.upper_bound(position);
    if (it == aheadReads_.begin()) return nullptr;
    --it;
    return position < it->second.end ? &it->second : nullptr;
}

bool RVResourceLoader::resourceLoaderShouldWaitForLoadingOfRequestedResource(const Request& request) {
    addLoadingRequest(request);
    return true;
}

void RVResourceLoader::resourceLoaderDidCancelLoadingRequest(const Request& request) { removeLoadingRequest(request); }

void RVResourceLoader::addLoadingRequest(const Request& request) {
    requestList_.push_back(request);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!requestTask_) {
        newTaskWithLoadingRequest(request);
        return;
    }
    const std::uint64_t offset = requestTask_->requestOffset;
    const std::uint64_t end = offset + requestTask_->cacheLength;
    const std::uint64_t wanted = request->requestedOffset();
    if (offset <= wanted && wanted <= end) {
        std::fprintf(stderr, "%s[行号:%d] 数据已经缓存\n", "addLoadingRequest", __LINE__);
        processRequestList();
    } else if (seekRequired) {
        std::fprintf(stderr, "%s[行号:%d] Seek操作，则重新请求\n", "addLoadingRequest", __LINE__);
        completeCachePart_ = false;
        newTaskWithLoadingRequest(request);
    } else {
        serveAhead(request);
    }
    // A stream that failed for good answers no later read either.
    if (requestTask_ && requestTask_->refused()) requestTaskDidFailWithError("the stream failed");
}

void RVResourceLoader::removeLoadingRequest(const Request& request) {
    requestList_.erase(std::remove(requestList_.begin(), requestList_.end(), request), requestList_.end());
}

void RVResourceLoader::newTaskWithLoadingRequest(const Request& request) {
    std::uint64_t knownLength = 0;
    if (requestTask_) {
        knownLength = requestTask_->fileLength;
        requestTask_->setCancel(true);
    }
    requestTask_ = RVVideoRequestTask::create();
    requestTask_->requestURL = request->url();
    requestTask_->requestOffset = request->requestedOffset();
    if (knownLength != 0) requestTask_->fileLength = knownLength;
    requestTask_->delegate = std::static_pointer_cast<RVVideoRequestTaskDelegate>(shared_from_this());
    requestTask_->start();
    seekRequired = false;
}

void RVResourceLoader::processRequestList() {
    std::vector<Request> done;
    for (const auto& request : requestList_)
        if (finishLoadingWithLoadingRequest(request)) done.push_back(request);
    for (const auto& request : done) removeLoadingRequest(request);
}

bool RVResourceLoader::finishLoadingWithLoadingRequest(const Request& request) {
    if (!requestTask_) return false;
    if (request->wantsContentInformation())
        request->setContentInformation("public.mpeg-4", true, requestTask_->fileLength);
    const std::uint64_t offset = requestTask_->requestOffset;
    const std::uint64_t cached = requestTask_->cacheLength;
    const std::uint64_t current = request->currentOffset();
    const std::uint64_t start = current != 0 ? current : request->requestedOffset();
    if (start < offset || start > offset + cached) return finishFromAhead(request);
    const std::uint64_t available = offset + cached - start;
    const std::uint64_t wantedEnd = request->requestedOffset() + request->requestedLength();
    const std::uint64_t n = std::min(available, wantedEnd > start ? wantedEnd - start : 0);
    if (n > 0) request->respondWithData(RVVideoFileHandle::readTempFileDataWithOffsetLength(start - offset, n));
    const bool whole = requestTask_->fileLength > 0 && offset + cached >= requestTask_->fileLength;
    if (start + available >= wantedEnd || whole) {
        request->finishLoading();
        return true;
    }
    return false;
}

void RVResourceLoader::serveAhead(const Request& request) {
    if (finishFromAhead(request)) {
        removeLoadingRequest(request);
        return;
    }
    if (!requestTask_) return;
    // A read where the download stands waits for it; one beyond (the reader skipped bytes)
    // would wait for every byte before it.
    const std::uint64_t fileLength = requestTask_->fileLength;
    const std::uint64_t end = requestTask_->requestOffset + requestTask_->cacheLength;
    const std::uint64_t start = request->currentOffset();
    if (fileLength == 0 || start >= fileLength || start <= end) return;
    // Bytes on their way already, in the download's block or a read ahead, are waited for:
    // they join what is held as they come.
    if (start < requestTask_->blockAskedEnd() || aheadReadAt(start) || aheadRefused_.count(start)) return;
    // Past the reads allowed at once, it waits for one of them to end.
    if (aheadReads_.size() >= kAheadReads) return;
    const std::string url = NSURLVideo::originalSchemeURL(request->url());
    if (!MediaHostRule::isFetchableURL(url)) return;
    const std::uint64_t wantedEnd = std::min(request->requestedOffset() + request->requestedLength(), fileLength);
    std::uint64_t last = std::min(wantedEnd, start + kAheadBytes) - 1;
    // Bytes held aside or being asked for already are not asked again.
    if (auto next = ahead_.upper_bound(start); next != ahead_.end()) last = std::min(last, next->first - 1);
    if (auto next = aheadReads_.upper_bound(start); next != aheadReads_.end()) last = std::min(last, next->first - 1);
    auto http = pf::HttpRequest::get(url);
    http.timeout = 30;
    http.setRange(static_cast<std::int64_t>(start), static_cast<std::int64_t>(last));
    http.maxBodyBytes = kAheadBytes;
    http.maxRedirects = 5;
    http.redirectAllowed = [](const std::string& to) { return MediaHostRule::isFetchableURL(to); };
    const std::uint64_t generation = ++aheadGeneration_;
    std::weak_ptr<RVResourceLoader> weak = weak_from_this();
    std::weak_ptr<pf::MediaResourceLoadingRequest> wanted = request;
    // The entry is made before the answer can come (a failure to send answers at once).
    AheadRead& read = aheadReads_[start];
    read.end = last + 1;
    read.generation = generation;
    auto task = pf::HttpClient::shared()->send(std::move(http), [weak, generation, start, wanted](const pf::HttpResponse& r) {
        if (auto self = weak.lock()) self->aheadReceived(r, generation, start, wanted.lock());
    });
    if (auto it = aheadReads_.find(start); it != aheadReads_.end() && it->second.generation == generation)
        it->second.task = std::move(task);
}

void RVResourceLoader::aheadReceived(const pf::HttpResponse& response, std::uint64_t generation, std::uint64_t position,
                                     const Request& request) {
    auto it = aheadReads_.find(position);
    if (it == aheadReads_.end() || it->second.generation != generation) return;
    aheadReads_.erase(it);
    if (!requestTask_) return;
    // Bytes that did not come as asked are left to the download, never asked aside again.
    if (!keepAhead(response, position)) {
        if (aheadRefused_.size() >= kAheadRefusedMost) aheadRefused_.clear();
        aheadRefused_.insert(position);
    }
    (void)request;
    // A download waiting for these bytes goes on, whether they came or not.
    requestTask_->continueAfterAhead();
    serveWaiting();
}

bool RVResourceLoader::keepAhead(const pf::HttpResponse& response, std::uint64_t position) {
    // Only the asked bytes of the version the download holds are kept; any other answer
    // leaves the read to the download.
    if (!response.ok() || response.statusCode != 206 || response.body.empty() || response.body.size() > kAheadBytes)
        return false;
    const std::string range = response.header("Content-Range");
    std::int64_t named = pf::contentRangeBytes(range);
    const std::int64_t total = pf::contentRangeTotal(range);
    if (pf::contentRangeStart(range) != static_cast<std::int64_t>(position) || named <= 0 ||
        total != static_cast<std::int64_t>(requestTask_->fileLength) || position >= static_cast<std::uint64_t>(total) ||
        !requestTask_->isOfVersion(pf::resourceVersion(response)))
        return false;
    // Bytes past the range the answer names (or past the video's end) are not said to be of
    // the video.
    named = std::min<std::int64_t>(named, total - static_cast<std::int64_t>(position));
    const std::string body = response.body.substr(0, static_cast<std::size_t>(named));
    if (aheadKept_ + body.size() > kAheadKeptBytes) {
        ahead_.clear();
        aheadKept_ = 0;
    }
    std::string& kept = ahead_[position];
    aheadKept_ = aheadKept_ - kept.size() + body.size();
    kept = body;
    return true;
}

void RVResourceLoader::serveWaiting() {
    if (!requestTask_) return;
    const std::uint64_t end = requestTask_->requestOffset + requestTask_->cacheLength;
    for (const auto& request : std::vector<Request>(requestList_)) {
        if (!requestTask_) return;
        if (request->currentOffset() > end &&
            std::find(requestList_.begin(), requestList_.end(), request) != requestList_.end())
            serveAhead(request);
    }
}

bool RVResourceLoader::finishFromAhead(const Request& request) {
    if (!requestTask_) return false;
    const std::uint64_t wantedEnd = request->requestedOffset() + request->requestedLength();
    // Pieces that meet answer on from one to the next.
    for (std::uint64_t start = request->currentOffset();;) {
        auto it = ahead_.upper_bound(start);
        if (it == ahead_.begin()) return false;
        --it;
        const std::uint64_t pieceEnd = it->first + it->second.size();
        if (start >= pieceEnd) return false;
        const std::uint64_t stop = std::min(pieceEnd, wantedEnd);
        if (stop > start)
            request->respondWithData(reinterpret_cast<const std::uint8_t*>(it->second.data() + (start - it->first)),
                                     static_cast<std::size_t>(stop - start));
        if (stop >= wantedEnd || pieceEnd >= requestTask_->fileLength) {
            request->finishLoading();
            return true;
        }
        start = stop;
    }
}

std::string RVResourceLoader::requestTaskHeldBytesAt(std::uint64_t position) {
    auto it = ahead_.upper_bound(position);
    if (it == ahead_.begin()) return {};
    --it;
    if (position >= it->first + it->second.size()) return {};
    return it->second.substr(static_cast<std::size_t>(position - it->first));
}

std::uint64_t RVResourceLoader::requestTaskNextHeldAfter(std::uint64_t position) {
    auto it = ahead_.upper_bound(position);
    std::uint64_t next = it == ahead_.end() ? UINT64_MAX : it->first;
    if (auto read = aheadReads_.upper_bound(position); read != aheadReads_.end()) next = std::min(next, read->first);
    return next;
}

bool RVResourceLoader::requestTaskAskedAt(std::uint64_t position) { return aheadReadAt(position) != nullptr; }

void RVResourceLoader::requestTaskDidUpdateCache() {
    processRequestList();
    if (!requestTask_) return;
    // Reads that waited for the download's block, and end past it, go on aside.
    serveWaiting();
    if (!requestTask_) return;
    auto d = delegate.lock();
    const std::uint64_t offset = requestTask_->requestOffset;
    const double rest = static_cast<double>(requestTask_->fileLength) - static_cast<double>(offset);
    if (d && rest > 0) d->loaderCacheProgress(*this, static_cast<double>(requestTask_->cacheLength) / rest);
}

void RVResourceLoader::requestTaskDidReceiveResponse() {
    if (auto d = delegate.lock(); d && requestTask_) d->loaderFileLength(*this, requestTask_->fileLength);
}

void RVResourceLoader::requestTaskDidFailWithError(const std::string& error) {
    // A lost network leaves the player waiting for the download to go on; a video the
    // server refuses will never come, so the player's reads fail and the item with them.
    if (!requestTask_ || !requestTask_->refused()) return;
    auto waiting = std::move(requestList_);
    requestList_.clear();
    for (const auto& request : waiting) request->finishLoadingWithError(error);
}

void RVResourceLoader::suspendLoading() {
    if (requestTask_) requestTask_->suspendLoading();
}

void RVResourceLoader::continueLoading() {
    if (requestTask_) requestTask_->continueLoading();
}

void RVResourceLoader::cancelLoading() {
    if (requestTask_) requestTask_->setCancel(true);
    cancelAheadReads();
}

}  // namespace kvr

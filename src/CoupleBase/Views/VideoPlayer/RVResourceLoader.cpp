#include "CoupleBase/Views/VideoPlayer/RVResourceLoader.h"

#include <algorithm>
#include <cstdio>

#include "BaseDatas/Helper/MediaHostRule.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "Platform/Foundation/HttpClient.h"

namespace kvr {

RVResourceLoader::~RVResourceLoader() {
    if (aheadTask_) aheadTask_->cancel();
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
    if (aheadTask_ && aheadStart_ == start) return;  // asked already
    const std::string url = NSURLVideo::originalSchemeURL(request->url());
    if (!MediaHostRule::isFetchableURL(url)) return;
    const std::uint64_t wantedEnd = std::min(request->requestedOffset() + request->requestedLength(), fileLength);
    std::uint64_t last = std::min(wantedEnd, start + kAheadBytes) - 1;
    // Bytes held aside already are not asked again.
    if (auto next = ahead_.upper_bound(start); next != ahead_.end()) last = std::min(last, next->first - 1);
    // The player waits on one read at a time: an earlier read ahead is no longer wanted.
    if (aheadTask_) {
        aheadTask_->cancel();
        aheadTask_.reset();
        ++aheadGeneration_;
        aheadOver();
    }
    aheadStart_ = start;
    auto http = pf::HttpRequest::get(url);
    http.timeout = 30;
    http.setRange(static_cast<std::int64_t>(start), static_cast<std::int64_t>(last));
    http.maxBodyBytes = kAheadBytes;
    http.maxRedirects = 5;
    http.redirectAllowed = [](const std::string& to) { return MediaHostRule::isFetchableURL(to); };
    const std::uint64_t generation = ++aheadGeneration_;
    std::weak_ptr<RVResourceLoader> weak = weak_from_this();
    std::weak_ptr<pf::MediaResourceLoadingRequest> wanted = request;
    aheadTask_ = pf::HttpClient::shared()->send(std::move(http), [weak, generation, start, wanted](const pf::HttpResponse& r) {
        if (auto self = weak.lock()) self->aheadReceived(r, generation, start, wanted.lock());
    });
}

void RVResourceLoader::aheadReceived(const pf::HttpResponse& response, std::uint64_t generation, std::uint64_t position,
                                     const Request& request) {
    if (generation != aheadGeneration_) return;
    aheadTask_.reset();
    if (!requestTask_) return;
    struct Over {
        RVResourceLoader* loader;
        ~Over() { loader->aheadOver(); }
    } over{this};
    // Only the asked bytes of the version the download holds are kept; any other answer
    // leaves the read to the download.
    const std::string& body = response.body;
    if (!response.ok() || response.statusCode != 206 || body.empty() || body.size() > kAheadBytes) return;
    const std::string range = response.header("Content-Range");
    if (pf::contentRangeStart(range) != static_cast<std::int64_t>(position) ||
        pf::contentRangeTotal(range) != static_cast<std::int64_t>(requestTask_->fileLength) ||
        !requestTask_->isOfVersion(pf::resourceVersion(response)))
        return;
    if (aheadKept_ + body.size() > kAheadKeptBytes) {
        ahead_.clear();
        aheadKept_ = 0;
    }
    std::string& kept = ahead_[position];
    aheadKept_ = aheadKept_ - kept.size() + body.size();
    kept = body;
    if (request && std::find(requestList_.begin(), requestList_.end(), request) != requestList_.end())
        serveAhead(request);
}

bool RVResourceLoader::finishFromAhead(const Request& request) {
    if (!requestTask_ || ahead_.empty()) return false;
    const std::uint64_t start = request->currentOffset();
    auto it = ahead_.upper_bound(start);
    if (it == ahead_.begin()) return false;
    --it;
    const std::uint64_t blockEnd = it->first + it->second.size();
    if (start >= blockEnd) return false;
    const std::uint64_t wantedEnd = request->requestedOffset() + request->requestedLength();
    const std::uint64_t stop = std::min(blockEnd, wantedEnd);
    if (stop > start)
        request->respondWithData(reinterpret_cast<const std::uint8_t*>(it->second.data() + (start - it->first)),
                                 static_cast<std::size_t>(stop - start));
    if (stop >= wantedEnd || blockEnd >= requestTask_->fileLength) {
        request->finishLoading();
        return true;
    }
    return false;
}

void RVResourceLoader::aheadOver() {
    if (requestTask_) requestTask_->continueAfterAhead();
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
    if (aheadTask_ && aheadStart_ > position) next = std::min(next, aheadStart_);
    return next;
}

bool RVResourceLoader::requestTaskAskedAt(std::uint64_t position) { return aheadTask_ && aheadStart_ == position; }

void RVResourceLoader::requestTaskDidUpdateCache() {
    processRequestList();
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
    ++aheadGeneration_;
    if (aheadTask_) aheadTask_->cancel();
    aheadTask_.reset();
}

}  // namespace kvr

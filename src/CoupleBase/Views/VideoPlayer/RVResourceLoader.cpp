#include "CoupleBase/Views/VideoPlayer/RVResourceLoader.h"

#include <algorithm>
#include <cstdio>

#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"

namespace kvr {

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
    }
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
    if (start < offset || start > offset + cached) return false;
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
}

}  // namespace kvr

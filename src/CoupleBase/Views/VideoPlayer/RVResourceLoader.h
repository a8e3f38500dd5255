#pragma once
// The streaming player's resource loader: the player's reads of a "streaming" address are
// answered from the working file, which one download fills ahead of playback; a seek
// outside what is held restarts the download there.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "CoupleBase/Views/VideoPlayer/RVVideoRequestTask.h"
#include "Platform/Media/VideoPlayer.h"

namespace kvr {

class RVResourceLoader;

class RVResourceLoaderDelegate {
public:
    virtual ~RVResourceLoaderDelegate() = default;
    virtual void loaderFileLength(RVResourceLoader& /*loader*/, std::uint64_t /*length*/) {}
    virtual void loaderCacheProgress(RVResourceLoader& /*loader*/, double /*progress*/) {}
};

class RVResourceLoader : public pf::MediaResourceLoaderDelegate,
                         public RVVideoRequestTaskDelegate,
                         public std::enable_shared_from_this<RVResourceLoader> {
public:
    static std::shared_ptr<RVResourceLoader> create() { return std::shared_ptr<RVResourceLoader>(new RVResourceLoader()); }

    using Request = std::shared_ptr<pf::MediaResourceLoadingRequest>;

    bool resourceLoaderShouldWaitForLoadingOfRequestedResource(const Request& request) override;
    void resourceLoaderDidCancelLoadingRequest(const Request& request) override;

    void requestTaskDidUpdateCache() override;
    void requestTaskDidReceiveResponse() override;
    void requestTaskDidFailWithError(const std::string& error) override;

    void suspendLoading();
    void continueLoading();
    void cancelLoading();

    std::weak_ptr<RVResourceLoaderDelegate> delegate;
    bool seekRequired = false;
    bool completeCachePart() const { return completeCachePart_; }
    const std::vector<Request>& requestList() const { return requestList_; }
    const std::shared_ptr<RVVideoRequestTask>& requestTask() const { return requestTask_; }

    void addLoadingRequest(const Request& request);
    void removeLoadingRequest(const Request& request);
    void processRequestList();
    // True when the request got all it asked for and was finished.
    bool finishLoadingWithLoadingRequest(const Request& request);

private:
    RVResourceLoader() = default;
    void newTaskWithLoadingRequest(const Request& request);

    std::vector<Request> requestList_;
    std::shared_ptr<RVVideoRequestTask> requestTask_;
    bool completeCachePart_ = true;
    std::mutex mutex_;
};

}  // namespace kvr

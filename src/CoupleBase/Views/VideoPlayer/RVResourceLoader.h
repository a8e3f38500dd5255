#pragma once
// The streaming player's resource loader: the player's reads of a "streaming" address are
// answered from the working file, which one download fills ahead of playback; a seek
// outside what is held restarts the download there. A read beyond where the download stands
// that is no seek (a fragmented video's demuxer reading every fragment's header, skipping
// its pictures, before it plays) is answered by small ranged requests of its own, kept
// aside, while the download goes on; a read inside the block the download has in flight
// is answered from that block as its bytes arrive. No byte is asked for twice: a read
// ahead stops short of what is held or asked for, and one no longer wanted still ends,
// its bytes kept for the download.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CoupleBase/Views/VideoPlayer/RVVideoRequestTask.h"
#include "Platform/Media/VideoPlayer.h"

namespace pf {
class HttpTask;
struct HttpResponse;
}  // namespace pf

namespace kvr {

class RVResourceLoader;

class RVResourceLoaderDelegate {
public:
    virtual ~RVResourceLoaderDelegate() = default;
    virtual void loaderFileLength(RVResourceLoader& /*loader*/, std::uint64_t /*length*/) {}
    virtual void loaderCacheProgress(RVResourceLoader& /*loader*/, double /*progress*/) {}
};

class RVResourceLoader final : public pf::MediaResourceLoaderDelegate,
                               public RVVideoRequestTaskDelegate,
                               public std::enable_shared_from_this<RVResourceLoader> {
public:
    // Bytes one read ahead asks for at a time, the most such bytes kept, and the most
    // reads ahead in flight at once.
    static constexpr std::uint64_t kAheadBytes = 64 * 1024;
    static constexpr std::uint64_t kAheadKeptBytes = 2u << 20;
    static constexpr std::size_t kAheadReads = 4;

    ~RVResourceLoader() override;
    static std::shared_ptr<RVResourceLoader> create() { return std::shared_ptr<RVResourceLoader>(new RVResourceLoader()); }

    using Request = std::shared_ptr<pf::MediaResourceLoadingRequest>;

    bool resourceLoaderShouldWaitForLoadingOfRequestedResource(const Request& request) override;
    void resourceLoaderDidCancelLoadingRequest(const Request& request) override;

    void requestTaskDidUpdateCache() override;
    void requestTaskDidReceiveResponse() override;
    void requestTaskDidFailWithError(const std::string& error) override;
    std::string requestTaskHeldBytesAt(std::uint64_t position) override;
    std::uint64_t requestTaskNextHeldAfter(std::uint64_t position) override;
    bool requestTaskAskedAt(std::uint64_t position) override;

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
    // A request beyond the download: answered from the bytes kept aside, or those bytes are
    // asked for; when they do not come, it waits for the download.
    void serveAhead(const Request& request);
    bool finishFromAhead(const Request& request);
    void aheadReceived(const pf::HttpResponse& response, std::uint64_t generation, std::uint64_t position,
                       const Request& request);
    // Keeps a read ahead's answer when it is the bytes asked, of the download's version.
    bool keepAhead(const pf::HttpResponse& response, std::uint64_t position);
    // Every waiting request beyond the download: answered from what is kept, or asked for.
    void serveWaiting();

    std::vector<Request> requestList_;
    std::shared_ptr<RVVideoRequestTask> requestTask_;
    bool completeCachePart_ = true;
    std::mutex mutex_;
    // Bytes fetched ahead of the download, by their offset in the video.
    std::map<std::uint64_t, std::string> ahead_;
    std::uint64_t aheadKept_ = 0;
    // The reads ahead in flight, by their first byte: [first, end).
    struct AheadRead {
        std::shared_ptr<pf::HttpTask> task;
        std::uint64_t end = 0;
        std::uint64_t generation = 0;
    };
    std::map<std::uint64_t, AheadRead> aheadReads_;
    std::uint64_t aheadGeneration_ = 0;
    // Where a read ahead failed or brought something else: left to the download.
    std::set<std::uint64_t> aheadRefused_;
    static constexpr std::size_t kAheadRefusedMost = 256;
    // The read ahead in flight that holds `position`, or none.
    const AheadRead* aheadReadAt(std::uint64_t position) const;
    void cancelAheadReads();
};

}  // namespace kvr

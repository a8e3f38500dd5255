#pragma once
// One download of the streaming cache: from a byte offset to the end of the video, into
// the working file. It asks for the bytes in blocks, one Range request after another on
// the kept-alive connection, so a suspend or a cancel loses at most one block in flight.
// A server that ignores the range sends the whole video at once, which is kept whole. Every
// block after the first is asked for under If-Range with the version of the first, so a
// video changed on the server while it streams comes again whole (from byte 0); a working
// file of blocks of two versions is never kept as the cached copy. A block's bytes join the
// working file as they arrive, so a read inside the block in flight is answered as soon as
// its bytes are there, without asking for them again.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Foundation/HttpClient.h"

namespace pf {
class HttpTask;
struct HttpResponse;
}  // namespace pf

namespace kvr {

class RVVideoRequestTaskDelegate {
public:
    virtual ~RVVideoRequestTaskDelegate() = default;
    virtual void requestTaskDidUpdateCache() {}
    virtual void requestTaskDidReceiveResponse() {}
    virtual void requestTaskDidFinishLoadingWithCache(bool /*cached*/) {}
    virtual void requestTaskDidFailWithError(const std::string& /*error*/) {}
    // Bytes of the video from `position` on that are held aside already, of the working
    // file's version (empty: none), taken instead of asking for them again.
    virtual std::string requestTaskHeldBytesAt(std::uint64_t /*position*/) { return {}; }
    // Where the next piece held aside or being asked for after `position` starts (none:
    // the largest value): a block stops short of it.
    virtual std::uint64_t requestTaskNextHeldAfter(std::uint64_t /*position*/) { return UINT64_MAX; }
    // A piece starting at `position` is being asked for aside: the download waits for it
    // and goes on when told (`continueAfterAhead`).
    virtual bool requestTaskAskedAt(std::uint64_t /*position*/) { return false; }
};

class RVVideoRequestTask : public std::enable_shared_from_this<RVVideoRequestTask> {
public:
    // Bytes asked for by one Range request.
    static constexpr std::uint64_t kBlockBytes = 256 * 1024;
    // A dropped or failed range is asked again this many times, after 0.5 s, 1 s, 2 s,
    // before the stream fails; a server silent past the time-out is not asked again.
    static constexpr int kRetries = 3;

    // Empties the working file.
    static std::shared_ptr<RVVideoRequestTask> create();
    ~RVVideoRequestTask();

    std::weak_ptr<RVVideoRequestTaskDelegate> delegate;
    std::string requestURL;  // the "streaming" address
    std::uint64_t fileLength = 0;
    std::uint64_t requestOffset = 0;
    std::uint64_t cacheLength = 0;

    void start();
    void suspendLoading();
    void continueLoading();
    bool cancel() const { return cancel_; }
    // The server refused the video (an error status, not video bytes); the network did not fail.
    bool refused() const { return refused_; }
    // An answer is of the version of the working file's bytes: what both name agrees, or
    // neither names anything and the lengths agree (the working file is one run of blocks).
    bool isOfVersion(const pf::ResourceVersion& version) const;
    void setCancel(bool cancel);
    // A piece asked for aside, that the download waited for, has come or failed.
    void continueAfterAhead();
    // One past the last byte the block in flight asks for; 0 when no block of a known
    // video is in flight.
    std::uint64_t blockAskedEnd() const { return http_ && answered_ ? blockEnd_ : 0; }

private:
    RVVideoRequestTask() = default;
    void requestFrom(std::uint64_t position);
    void received(const pf::HttpResponse& response, std::uint64_t generation, std::uint64_t position,
                  const std::string& body);
    // Part of the block in flight has arrived in its body file.
    void arrived(const pf::HttpResponse& head, std::uint64_t bytes, std::uint64_t generation, std::uint64_t position,
                 const std::string& body);
    // The answer is the block asked at `position` (or, for the first block, any range of
    // the video from there): the working file's version and length are learnt from it.
    // False, with the reason, when its bytes are not the rest of the working file.
    bool acceptBlock(const pf::HttpResponse& head, std::uint64_t position, std::string* why);
    // Appends bytes [from, to) of the block's body file to the working file; false (the
    // working file as it was) when they cannot be.
    bool takeBlockBytes(const std::string& body, std::uint64_t from, std::uint64_t to);
    void refuse(const std::string& error);
    // False when the retries are spent.
    bool retryLater();
    void finished(bool complete);
    // Takes the bytes held aside at `position` into the working file; false when none are held.
    bool takeHeld(std::uint64_t position, std::uint64_t generation);

    bool cancel_ = false;
    bool refused_ = false;
    bool suspended_ = false;
    bool answered_ = false;
    // The version of the working file's bytes.
    pf::ResourceVersion version_;
    bool mixed_ = false;
    bool waitingAhead_ = false;
    int retries_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<pf::HttpTask> http_;
    // The block in flight: where it ends, whether its answer is accepted, and how many of
    // its bytes are in the working file already.
    std::uint64_t blockEnd_ = 0;
    bool blockAccepted_ = false;
    std::uint64_t blockTaken_ = 0;
    // The bytes the accepted answer's Content-Range names: what comes past them is no part
    // of the video that the answer says it is.
    std::uint64_t blockNamed_ = 0;
};

}  // namespace kvr

#pragma once
// One download of the streaming cache: from a byte offset to the end of the video, into
// the working file. It asks for the bytes in blocks, one Range request after another on
// the kept-alive connection, so a suspend or a cancel loses at most one block in flight.
// A server that ignores the range sends the whole video at once, which is kept whole. Every
// block after the first is asked for under If-Range with the version of the first, so a
// video changed on the server while it streams comes again whole (from byte 0); a working
// file of blocks of two versions is never kept as the cached copy.

#include <cstdint>
#include <memory>
#include <string>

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
    // The version (ETag, else Last-Modified) of the working file's bytes; "" unknown.
    const std::string& validator() const { return validator_; }
    void setCancel(bool cancel);

private:
    RVVideoRequestTask() = default;
    void requestFrom(std::uint64_t position);
    void received(const pf::HttpResponse& response, std::uint64_t generation, std::uint64_t position,
                  const std::string& body);
    void refuse(const std::string& error);
    // False when the retries are spent.
    bool retryLater();
    void finished(bool complete);

    bool cancel_ = false;
    bool refused_ = false;
    bool suspended_ = false;
    bool answered_ = false;
    // The version (ETag, else Last-Modified) of the working file's bytes; "" unknown.
    std::string validator_;
    bool mixed_ = false;
    int retries_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<pf::HttpTask> http_;
};

}  // namespace kvr

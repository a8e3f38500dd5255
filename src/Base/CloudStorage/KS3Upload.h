#pragma once
// Uploads one local file to the cloud object storage as a multipart upload into the
// bucket "kvr2", one part in flight at a time, and reports progress and the outcome.
//
// upload() blocks its thread for the initiate request; the parts' reports and both
// callbacks then run on the queue that called upload() (main when it has none), and
// the closing list/complete requests block that queue. The completion callback runs
// exactly once on every path that ends; an upload abandoned with pause() ends silently.

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Base/CloudStorage/KS3Client.h"

namespace pf {
class DispatchQueue;
class HttpTask;
}  // namespace pf

namespace kvr {

class KS3Upload : public KS3RequestDelegate, public std::enable_shared_from_this<KS3Upload> {
public:
    using ProgressBlock = std::function<void(std::int64_t bytesSent, std::int64_t fileSize, double partKiloBytes)>;
    // address is the object's address on success; info a text of the outcome (or the
    // transport error's text).
    using CompleteBlock = std::function<void(bool success, const std::optional<std::string>& address, const std::string& info)>;

    static constexpr const char* kBucket = "kvr2";
    static constexpr std::int64_t kPartLength = 5242880;  // 5 MiB

    static std::shared_ptr<KS3Upload> initWithPathAndKeyAndProgressAndComplete(const std::string& filePath,
                                                                             const std::string& fileKey,
                                                                             ProgressBlock progress,
                                                                             CompleteBlock complete);

    void upload();
    void pause();
    void proceed();
    void cancel();
    void uploadWithPartNumber(std::int64_t partNumber);
    void uploadFinish();

    // Storage client reports.
    void requestDidCompleteWithResponse(const KS3Request& request, const pf::HttpResponse& response) override;
    void requestDidFailWithError(const KS3Request& request, const pf::HttpResponse& error) override;
    void requestDidSendBodyDataTotalBytesWrittenTotalBytesExpectedToWrite(const KS3Request& request, std::int64_t bytes,
                                                                           std::int64_t totalBytesWritten,
                                                                           std::int64_t totalBytesExpected) override;

    const std::string& filePath() const { return filePath_; }
    void setFilePath(const std::string& v) { filePath_ = v; }
    const std::string& fileKey() const { return fileKey_; }
    void setFileKey(const std::string& v) { fileKey_ = v; }
    const std::string& fileUrl() const { return fileUrl_; }
    void setFileUrl(const std::string& v) { fileUrl_ = v; }
    const ProgressBlock& progressBlock() const { return progressBlock_; }
    void setProgressBlock(ProgressBlock v) { progressBlock_ = std::move(v); }
    const CompleteBlock& completeBlock() const { return completeBlock_; }
    void setCompleteBlock(CompleteBlock v) { completeBlock_ = std::move(v); }
    std::int64_t fileSize() const { return fileSize_; }
    void setFileSize(std::int64_t v) { fileSize_ = v; }
    std::int64_t uploadSize() const { return uploadSize_; }
    void setUploadSize(std::int64_t v) { uploadSize_ = v; }
    // Always the endpoint setting; a value set here is kept but not read.
    std::string domain() const;
    void setDomain(const std::string& v) { domain_ = v; }
    std::int64_t filePartLength() const { return filePartLength_; }
    void setFilePartLength(std::int64_t v) { filePartLength_ = v; }
    std::int64_t totalNum() const { return totalNum_; }
    void setTotalNum(std::int64_t v) { totalNum_ = v; }
    std::int64_t uploadNum() const { return uploadNum_; }
    void setUploadNum(std::int64_t v) { uploadNum_ = v; }
    std::shared_ptr<KS3MultipartUpload> multipartUpload() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return multipartUpload_;
    }
    const KS3Request& partRequest() const { return partRequest_; }

    // A storage request that gets no answer (a lossy or stalled line) or a passing fault of
    // the service (500, 502, 503, 504) is sent again after a growing pause, kRetries times
    // at most: only a line that stays down ends the upload failed. A refusal ends it at once.
    static constexpr int kRetries = 5;
    static bool isWorthRetrying(const pf::HttpResponse& response);
    // The pause before try `retry` (from 1): the first pause, doubled each time.
    static double retryPause(int retry);
    // The first pause in seconds (0.5 s by default, so 15.5 s in all; tests shorten it).
    static void setFirstRetryPause(double seconds);

private:
    KS3Upload() = default;
    void finish(bool success, const std::optional<std::string>& address, const std::string& info);
    bool abandoned() const;
    // Sends a blocking request, again after a pause while that is worth it; the last answer.
    pf::HttpResponse sendSyncWithRetries(KS3Request request);
    // Waits `seconds` unless the upload is abandoned meanwhile; false when it was.
    bool pauseUnlessAbandoned(double seconds) const;
    // Sends part `partNumber` again after its pause when its failure is worth it; false when
    // the failure stands.
    bool retryPart(std::int64_t partNumber, const pf::HttpResponse& response);

    std::string filePath_;
    std::string fileKey_;
    std::string fileUrl_;
    ProgressBlock progressBlock_;
    CompleteBlock completeBlock_;
    std::int64_t fileSize_ = 0;
    std::int64_t uploadSize_ = 0;
    std::string domain_;
    std::ifstream fileHandle_;
    std::int64_t filePartLength_ = kPartLength;
    std::int64_t totalNum_ = 0;
    std::int64_t uploadNum_ = 0;
    std::shared_ptr<KS3MultipartUpload> multipartUpload_;
    KS3Request partRequest_;
    int partRetries_ = 0;  // tries of the part in flight after its first

    std::vector<KS3Part> acceptedParts_;  // number and ETag of each part the service took
    std::shared_ptr<pf::DispatchQueue> queue_;
    std::shared_ptr<pf::HttpTask> partTask_;
    bool finished_ = false;
    bool running_ = false;
    // pause/proceed/cancel may come from another thread, also before the record exists.
    mutable std::mutex mutex_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> cancelled_{false};
};

}  // namespace kvr

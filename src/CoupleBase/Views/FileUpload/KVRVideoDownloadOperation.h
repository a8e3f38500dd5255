#pragma once
// Fetches one replay file of a lesson into the lesson's replay folder. The body goes
// to "tmp_" + the file name and becomes the file only once its length is the one the
// server announced, so a file under its final name is always whole. A partial
// temporary file of the version the server still has is resumed with a Range request
// under If-Range; a file changed on the server is fetched again from its start. Progress is reported once a second
// while bytes arrive; the end at most once, and never for a cancelled operation.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "CoupleBase/Views/FileUpload/KVROperationQueue.h"
#include "Platform/Foundation/HttpClient.h"

namespace kvr {

class PlaybackFileModel;

class KVRVideoDownloadOperation : public KVROperation,
                                  public std::enable_shared_from_this<KVRVideoDownloadOperation> {
public:
    using ProgressBlock = std::function<void(double fraction, double bytes)>;
    using CompleteBlock = std::function<void(bool success, const std::string& message)>;

    static constexpr const char* kAlreadyComplete = "文件已下载完整";
    static constexpr const char* kWrongSize = "修改文件名失败或者文件大小不正确";
    static constexpr const char* kFailed = "出错啦";
    static constexpr const char* kDiskFull = "存储空间不足，请清理后重新下载";
    // No replay file is larger; an announced length above it is refused.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{2} << 30;
    // Seconds with no byte moving before a transfer (the size question or the body) fails:
    // the request engine's default. Tests of a silent server shorten it.
    static void setTransferTimeout(pf::TimeInterval seconds) { transferTimeout_ = seconds; }
    static pf::TimeInterval transferTimeout() { return transferTimeout_; }

    // The folder is made when missing; the record's lesson id and file name must each be
    // one path component (else the operation ends failing, writing nothing).
    static std::shared_ptr<KVRVideoDownloadOperation> downloadProgressCompletion(
        const std::shared_ptr<PlaybackFileModel>& record, ProgressBlock progress, CompleteBlock complete);

    void start() override;
    void cancel() override { cancleDownload(); }
    // The other way to the same file: the object "PlaybackData/<lesson>/<name>" of the
    // storage bucket, fetched with a signed request on the calling thread (it blocks).
    // The manager's runs use the plain address instead.
    void downloadByKS3();
    void cancleDownload();

    const std::shared_ptr<PlaybackFileModel>& playbackFileModel() const { return playbackFileModel_; }
    const std::string& fileFolder() const { return fileFolder_; }
    const std::string& filePath() const { return filePath_; }
    const std::string& filePathTemp() const { return filePathTemp_; }
    std::int64_t fileSize() const { return fileSize_; }
    bool isFinished() const { return state_.load(); }

private:
    KVRVideoDownloadOperation() = default;
    static inline std::atomic<pf::TimeInterval> transferTimeout_{pf::HttpRequest{}.timeout};
    void download();
    // The start offset of the transfer; -1 when the local state cannot be settled.
    std::int64_t checkServerFileSize(const std::string& url);
    bool finishMove();
    void tellSpeed();
    void finish();
    void reportEnd(bool success, const std::string& message);

    std::shared_ptr<PlaybackFileModel> playbackFileModel_;
    std::string fileFolder_, filePath_, filePathTemp_;
    std::int64_t fileSize_ = 0;
    std::int64_t startOffset_ = 0;
    bool headAnswered_ = false;
    // The version the HEAD answer names (tag, date, length): the temporary file holds bytes
    // of it, and only its rest is joined to them.
    pf::ResourceVersion serverVersion_;
    ProgressBlock progressBlock_;
    CompleteBlock completeBlock_;

    // Body bytes of the running GET, counted by the request engine.
    std::shared_ptr<std::atomic<std::int64_t>> received_ = std::make_shared<std::atomic<std::int64_t>>(0);
    std::int64_t reported_ = 0;  // received bytes already reported (under mutex_)
    std::shared_ptr<pf::HttpTask> connection_;
    std::optional<pf::HttpResponse> response_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> state_{false};  // ended
    std::atomic<bool> isStart_{false};
    std::atomic<bool> needFinish_{false};
    bool ended_ = false;  // the end was reported (under mutex_)
};

}  // namespace kvr

#pragma once
// Sends what a recorded lesson's replay folder holds to cloud storage, one lesson and
// one file at a time, then tells the app server where each file now lives. The
// lesson's recording-upload row carries the status the upload-manager screen shows;
// "KVRUploadFileStatusChange" announces its changes. Lesson callbacks run on the
// main queue.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CoupleBase/Views/FileUpload/KVROperationQueue.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace pf {
class DispatchQueue;
}

namespace kvr {

class KS3Upload;
class PlaybackFileModel;
class VideoUploadModel;

using KVRUploadProgressBlock = std::function<void(double fraction, double rate)>;
using KVRUploadCompleteBlock = std::function<void(bool success, const std::string& message)>;

// One lesson to send.
class KVRVideoUploadModel {
public:
    using RecordList = std::vector<std::shared_ptr<PlaybackFileModel>>;

    std::shared_ptr<VideoUploadModel> videoUploadModel;
    std::string identifier;
    KVRUploadProgressBlock progressBlock;
    // Every caller that bound the lesson is answered once when it ends: a later bind adds
    // its completion rather than leaving the earlier caller without an answer.
    std::vector<KVRUploadCompleteBlock> completeBlocks;
    std::uint64_t sizeNow = 0;

    const RecordList& files() const { return files_; }
    // Adds up the files' sizes (sizeAll) and the bytes already sent (sizeNow).
    void setFiles(RecordList files);
    std::uint64_t sizeAll() const { return sizeAll_; }
    // Files stored in full by this job: a restart after a pause sends only the others.
    bool isSent(const PlaybackFileModel& file) const;
    void markSent(const PlaybackFileModel& file);

private:
    RecordList files_;
    std::uint64_t sizeAll_ = 0;
    std::set<std::string> sent_;
};

// The multipart upload of one file under its object key.
class KVRVideoUploadOperation : public KVROperation, public std::enable_shared_from_this<KVRVideoUploadOperation> {
public:
    static std::shared_ptr<KVRVideoUploadOperation> uploadProgressCompletion(
        const std::shared_ptr<PlaybackFileModel>& record, KVRUploadProgressBlock progress,
        KVRUploadCompleteBlock complete);

    void start() override;
    void cancel() override { cancleUpload(); }
    bool leavesQueueOnCancel() const override { return false; }
    // Abandons the multipart upload; an operation not started never starts.
    void cancleUpload();
    static void updatePlayBackFileModel(const std::shared_ptr<PlaybackFileModel>& record);

    const std::shared_ptr<PlaybackFileModel>& playbackFileModel() const { return playbackFileModel_; }
    const std::string& filePath() const { return filePath_; }
    const std::string& fileKey() const { return fileKey_; }

private:
    KVRVideoUploadOperation() = default;
    void upload();
    void finish();

    std::shared_ptr<PlaybackFileModel> playbackFileModel_;
    std::string filePath_, fileKey_;
    KVRUploadProgressBlock progressBlock_;
    KVRUploadCompleteBlock completeBlock_;
    std::shared_ptr<KS3Upload> ks3Upload_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool state_ = false;
    bool cancelled_ = false;
};

class KVRVideoUploadManager : public std::enable_shared_from_this<KVRVideoUploadManager> {
public:
    static constexpr std::int64_t kUploading = 1;
    static constexpr std::int64_t kFailed = 2;
    static constexpr std::int64_t kReported = 3;
    static constexpr std::int64_t kStored = 5;
    static constexpr const char* kStatusChange = "KVRUploadFileStatusChange";
    static constexpr const char* kNothingToUpload = "没有需要上传的文件";

    static std::shared_ptr<KVRVideoUploadManager> shareVideoUploadManager();

    void uploadProgressCompletion(const std::shared_ptr<VideoUploadModel>& row, KVRUploadProgressBlock progress,
                                  KVRUploadCompleteBlock completion);
    void resumeProgressCompletion(const std::shared_ptr<VideoUploadModel>& row, KVRUploadProgressBlock progress,
                                  KVRUploadCompleteBlock completion) {
        uploadProgressCompletion(row, std::move(progress), std::move(completion));
    }
    void bindUploadProgressCompletion(const std::shared_ptr<VideoUploadModel>& row, KVRUploadProgressBlock progress,
                                      KVRUploadCompleteBlock completion);
    void pause();
    void cancel();
    void resume() { next(); }
    void next();
    void uploadFiles(const std::shared_ptr<KVRVideoUploadModel>& job);
    void requestVideoStatusAndRefresh(const std::shared_ptr<VideoUploadModel>& row, bool refresh);
    void handleNeedEndVideoStartEnd(const std::shared_ptr<VideoUploadModel>& row, std::function<void()> start,
                                    KVRUploadCompleteBlock end);
    void registerVideoFileObserver(std::function<void(bool)> observer);
    void removeVideoFileObserver();
    // Why the lesson's last upload failed ("" when it did not, or since it started again).
    std::string failureText(const std::string& courseId) const;

    std::shared_ptr<KVRVideoUploadModel> addUploadModel(const std::shared_ptr<VideoUploadModel>& row);
    std::shared_ptr<KVRVideoUploadModel> setUploadModel(const std::shared_ptr<VideoUploadModel>& row);
    std::shared_ptr<KVRVideoUploadModel> getUploadModel(const std::string& courseId) const;
    void uploadStatusAndModel(std::int64_t status, const std::shared_ptr<VideoUploadModel>& row);
    void uploadFail(const std::shared_ptr<VideoUploadModel>& row);
    void uploadComplete(const std::shared_ptr<VideoUploadModel>& row);

    std::shared_ptr<KVROperationQueue> operationQueueMain();
    std::size_t uploadCount() const;

private:
    KVRVideoUploadManager() = default;
    std::shared_ptr<KVRVideoUploadModel> findJob(const std::string& courseId) const;  // under mutex_
    // The row's job, found or made, with the row and the callbacks stored on it.
    std::shared_ptr<KVRVideoUploadModel> bindJob(const std::shared_ptr<VideoUploadModel>& row,
                                                 KVRUploadProgressBlock progress, KVRUploadCompleteBlock completion);
    void fileProgress(const std::shared_ptr<KVRVideoUploadModel>& job, const std::shared_ptr<PlaybackFileModel>& file,
                      double fraction, double rate);
    void fileComplete(const std::shared_ptr<KVRVideoUploadModel>& job, const std::shared_ptr<PlaybackFileModel>& file,
                      bool success, const std::string& message);

    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<KVRVideoUploadModel>> uploadArray_;
    std::map<std::string, std::string> failures_;  // by lesson
    std::shared_ptr<KVROperationQueue> queue_;
    pf::NotificationCenter::ObserverId observer_ = 0;
};

}  // namespace kvr

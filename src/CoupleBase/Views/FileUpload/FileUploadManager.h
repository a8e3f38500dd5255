#pragma once
// The classroom-recording upload queue: sends one recording at a time through the
// resumable block upload, keeps each queued lesson's row (status, bytes sent, speed) up
// to date, moves a sent file to the "old" recordings folder and reports it to the app
// server ("upload/video"). Everything runs on the main queue; only a transfer's start
// (which checksums the whole file) runs on a background queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZNUploadRequest/ZNUploadRequest.h"

namespace kvr {

class VideoUploadModel;

// Row status values of a recording upload.
enum VideoUploadStatus : std::int64_t {
    kVideoUploadCreated = 0,
    kVideoUploadSending = 1,
    kVideoUploadWaiting = 2,
    kVideoUploadDone = 3,
    kVideoUploadNeedsRepair = 4,
    kVideoUploadSentNotReported = 5,
    kVideoUploadClassNotEnded = 6,
};

// One queued recording.
class FileUploadRequest {
public:
    using ProgressBlock = std::function<void(double progress, double speed)>;
    using CompleteBlock = std::function<void(const std::optional<ZNUploadError>& error, const std::string& fileUrl,
                                             std::int64_t fileId)>;
    FileUploadRequest(std::shared_ptr<VideoUploadModel> model, std::shared_ptr<ZNUploadRequest> request);

    std::shared_ptr<ZNUploadRequest> uploadRequest;
    std::shared_ptr<VideoUploadModel> uploadModel;
    std::string dirId;
    double progress = 0;
    double speed = 0;
    bool pause = false;
    bool started = false;
    ProgressBlock progressBlock;
    CompleteBlock completeBlock;
};

// What the recordings folder does for the queue: the merge and repair of recordings
// live elsewhere and plug in here.
class RecordingFolderHooks {
public:
    virtual ~RecordingFolderHooks() = default;
    // Moves a sent recording (path relative to documents) to the "old" folder; the new path.
    virtual std::string uploadSuccessWithPath(const std::string& relativePath);
    virtual void repaireFile(const std::shared_ptr<VideoUploadModel>&) {}
    virtual void removeVideoParts() {}
};

class FileUploadManager {
public:
    using ProgressBlock = FileUploadRequest::ProgressBlock;
    using CompleteBlock = FileUploadRequest::CompleteBlock;
    using StartBlock = std::function<void()>;
    using EndBlock = std::function<void(bool success, const std::string& message)>;

    static constexpr const char* kVideoFileStatusChange = "VideoFileStatusChange";

    static FileUploadManager& shareFileUploadManager();

    void upload(const std::shared_ptr<VideoUploadModel>& row, ProgressBlock progress, CompleteBlock completion);
    void bindUpload(const std::shared_ptr<VideoUploadModel>& row, ProgressBlock progress, CompleteBlock completion);
    void resume(const std::shared_ptr<VideoUploadModel>& row, ProgressBlock progress, CompleteBlock completion);
    void pause(const std::shared_ptr<VideoUploadModel>& row);
    // The transfer's state of the lesson's queued request; 4 when the lesson is not queued.
    std::int64_t getUploadType(const std::shared_ptr<VideoUploadModel>& row) const;
    void next();
    void stopAllRequest();
    void stopUpload();
    void autoUpload(bool reload);
    void uploadComplete(const std::shared_ptr<VideoUploadModel>& row, const std::string& fileUrl, std::int64_t fileId);
    void requestVideoStatus(const std::shared_ptr<VideoUploadModel>& row, bool refresh);
    void handleNeedEndVideo(const std::shared_ptr<VideoUploadModel>& row, StartBlock start, EndBlock end);
    bool isExistUpload(const std::string& courseId) const;
    bool hasUploading() const;
    std::vector<std::shared_ptr<VideoUploadModel>> getUploadingArray() const;
    static std::string filePath(const std::string& relativePath);

    // Why the lesson's last transfer failed, else what its merge left out ("" when
    // neither): shown in its row.
    std::string failureText(const std::string& courseId) const;
    // What the merge of the lesson's recording could not take in ("" clears it).
    void setMergeNote(const std::string& courseId, const std::string& note);
    const std::vector<std::shared_ptr<FileUploadRequest>>& uploadArray() const { return uploadArray_; }

    // nullptr (the default): the signed-in teacher's recordings (ScreenRecorderManager).
    void setFolderHooks(std::shared_ptr<RecordingFolderHooks> hooks);
    // Tests: the queue as at first use.
    void reset();

private:
    std::shared_ptr<FileUploadRequest> getRequest(const std::shared_ptr<VideoUploadModel>& row) const;
    void insertToArray(const std::shared_ptr<VideoUploadModel>& row, const std::shared_ptr<ZNUploadRequest>& request,
                       ProgressBlock progress, CompleteBlock completion);
    void startUpload(const std::shared_ptr<FileUploadRequest>& request);
    void removeFromArray(const std::shared_ptr<FileUploadRequest>& request);
    void handleProgress(const std::shared_ptr<FileUploadRequest>& request, double progress, double speed);
    void handleCompletion(const std::shared_ptr<FileUploadRequest>& request, std::optional<ZNUploadError> error,
                          const std::string& fileUrl, std::int64_t fileId);
    void store(const std::shared_ptr<VideoUploadModel>& row) const;
    void postStatusChange() const;
    RecordingFolderHooks& hooks() const;

    std::vector<std::shared_ptr<FileUploadRequest>> uploadArray_;
    std::map<std::string, std::string> failures_;
    std::map<std::string, std::string> mergeNotes_;
    std::shared_ptr<RecordingFolderHooks> hooks_;
};

}  // namespace kvr

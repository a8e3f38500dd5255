#pragma once
// The one manager that brings finished lessons' replay files into their replay folders.
// Three queues of one transfer each: default (a whole lesson the user keeps for offline
// replay; only it keeps the downloaded-lesson row, posts "KVRDownloadFileStatusChange"
// and raises the unseen-download flag), fast (what the replay screen needs now) and
// background (the neighbouring pages). A fast request cancels the default and fast
// queues, a background one the default queue; a default run is refused while any queue
// is busy, a fast or background run while the default or fast queue is. Every callback
// reaches its caller on the main queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvr {

class KVROperationQueue;
class PlaybackFileModel;

// One lesson's files and what the current run has counted of them.
class KVRVideoDownloadModel {
public:
    using RecordList = std::vector<std::shared_ptr<PlaybackFileModel>>;
    using StartBlock = std::function<void()>;
    using ProgressBlock = std::function<void(double fraction, double bytes)>;
    using CompleteBlock = std::function<void(bool success, const std::string& message)>;

    std::string identifier;
    StartBlock startBlock;
    ProgressBlock progressBlock;
    CompleteBlock completeBlock;
    std::int64_t sizeNow = 0;
    std::int64_t finishFileCount = 0;
    // A fast or background request answers once: it ran, was refused or was cancelled.
    std::atomic<bool> answered{false};

    const RecordList& files() const { return files_; }
    // Also sets sizeAll to the sum of the files' sizes.
    void setFiles(RecordList files);
    std::int64_t sizeAll() const { return sizeAll_; }
    // sizeNow / sizeAll, at most 1; 0 for a lesson of no known size.
    double getProgress() const;
    // True once every file is counted; answering true starts the count again.
    bool getDownloadFinishStatus();

private:
    RecordList files_;
    std::int64_t sizeAll_ = 0;
};

class KVRVideoDownloadManager : public std::enable_shared_from_this<KVRVideoDownloadManager> {
public:
    using RecordList = KVRVideoDownloadModel::RecordList;
    using StartBlock = KVRVideoDownloadModel::StartBlock;
    using ProgressBlock = KVRVideoDownloadModel::ProgressBlock;
    using CompleteBlock = KVRVideoDownloadModel::CompleteBlock;

    enum DownloadType : std::int64_t { kDefault = 1, kFast = 2, kBackground = 3 };
    // Downloaded-lesson row states this manager writes.
    static constexpr std::int64_t kStatusDownloading = 1;
    static constexpr std::int64_t kStatusDone = 3;
    static constexpr std::int64_t kStatusFailed = 4;
    static constexpr std::int64_t kStatusWaiting = 5;
    static constexpr const char* kStatusChange = "KVRDownloadFileStatusChange";
    static constexpr const char* kAllDone = "全部下载完毕";
    // The answers of a fast or background request that did not run to its end.
    static constexpr const char* kRefused = "下载队列繁忙";
    static constexpr const char* kCancelled = "下载已取消";

    static std::shared_ptr<KVRVideoDownloadManager> shareVideoDownloadManager();

    void downLoadProgressCompletion(const std::string& courseId, ProgressBlock progress, CompleteBlock completion);
    void downLoadWithFilesBeginBlockOnDownloadProgressCompletion(const RecordList& files, StartBlock start,
                                                                 ProgressBlock progress, CompleteBlock completion);
    void fastDownLoadBeginBlockOnDownloadProgressCompletion(const RecordList& files, StartBlock start,
                                                            ProgressBlock progress, CompleteBlock completion);
    void asyncDownloadBeginBlockOnDownloadProgressCompletion(const RecordList& files, StartBlock start,
                                                             ProgressBlock progress, CompleteBlock completion);
    void resume(const std::string& courseId);
    void resumeProgressCompletion(const std::string& courseId, ProgressBlock progress, CompleteBlock completion);
    void bindDownLoadWithIdProgressCompletion(const std::string& courseId, ProgressBlock progress,
                                              CompleteBlock completion);
    void bindDownLoadProgressCompletion(const RecordList& files, ProgressBlock progress, CompleteBlock completion);

    void cancel() { cancelWithDownloadType(kDefault); }
    void cancelWithDownloadType(std::int64_t type);
    void cancelWithOutDefault();
    void cancelWithOutAsync();
    void cancelAll();
    void next();

    void downloadFiles(const std::shared_ptr<KVRVideoDownloadModel>& job) { downloadFilesDownloadType(job, kDefault); }
    void downloadFilesDownloadType(const std::shared_ptr<KVRVideoDownloadModel>& job, std::int64_t type);

    bool getDictValueWithCourseId(const std::string& courseId) const;
    void setDictValueForCourseId(bool wanted, const std::string& courseId);
    static std::string getId(const RecordList& files);
    std::shared_ptr<KVRVideoDownloadModel> getDownloadModel(const std::string& courseId) const;
    std::shared_ptr<KVRVideoDownloadModel> addDownloadModel(const RecordList& files);
    std::shared_ptr<KVRVideoDownloadModel> setDownloadModel(const RecordList& files);
    bool setCourseVideoStatusAndCourseIdDownloadType(std::int64_t status, const std::string& courseId,
                                                     std::int64_t type);
    void setCourseVideoStatusAndDownloadModelDownloadType(std::int64_t status,
                                                          const std::shared_ptr<KVRVideoDownloadModel>& job,
                                                          std::int64_t type);
    void finishHandleIsSuccessDownloadType(const std::shared_ptr<KVRVideoDownloadModel>& job, bool success,
                                           std::int64_t type);
    // The documents folder with the name appended as it is.
    static std::string savePath(const std::string& name);

    std::shared_ptr<KVROperationQueue> operationQueueMain();
    std::shared_ptr<KVROperationQueue> operationQueueTemp();
    std::shared_ptr<KVROperationQueue> operationQueueAsync();
    std::size_t downloadCount() const;
    // Forgets every queued lesson (a fresh start for tests).
    void clearDownloadModels();

private:
    KVRVideoDownloadManager() = default;
    std::shared_ptr<KVROperationQueue> queueOf(std::int64_t type);
    std::shared_ptr<KVRVideoDownloadModel> findJob(const std::string& courseId) const;  // under mutex_
    void runFreshJob(const RecordList& files, StartBlock start, ProgressBlock progress, CompleteBlock completion,
                     std::int64_t type);
    void fileProgress(const std::shared_ptr<KVRVideoDownloadModel>& job, const std::shared_ptr<PlaybackFileModel>& file,
                      double fraction, double bytes);
    void fileComplete(const std::shared_ptr<KVRVideoDownloadModel>& job, const std::shared_ptr<PlaybackFileModel>& file,
                      bool success, const std::string& message, std::int64_t type);
    void endJob(const std::shared_ptr<KVRVideoDownloadModel>& job, bool success, const std::string& message,
                std::int64_t type);
    void reportProgress(const std::shared_ptr<KVRVideoDownloadModel>& job, double bytes);
    // The fast or background job with operations in its queue, answered as cancelled
    // when the queue is cancelled under it.
    void answerCancelled(std::int64_t type);
    void cancelQueue(std::int64_t type, const std::string& sparedCourseId);
    // A fast request not yet started is cancelled with the running one.
    void dropPendingFast();

    // The lists and the jobs' counters, touched from callers, the global queue and the transfers.
    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<KVRVideoDownloadModel>> downloadArray_;
    std::map<std::string, bool> downloadDictionary_;
    std::shared_ptr<KVROperationQueue> queueMain_, queueTemp_, queueAsync_;
    std::shared_ptr<KVRVideoDownloadModel> runningFast_, runningBackground_;
    // Counts fast requests and their cancels, so that only the newest runs.
    std::uint64_t fastGeneration_ = 0;
    // Held by a fast request from its check of the count until it has started, so an
    // older request cannot cancel a newer one that started in between, nor a cancel miss
    // one that is starting. Taken before mutex_; nothing under it waits for another thread.
    std::mutex fastStart_;
};

}  // namespace kvr

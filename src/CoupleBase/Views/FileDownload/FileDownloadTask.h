#pragma once
// One course-video download, identified by its address: bytes go straight into the
// partial file ("VideoDownloading"/<name>), so a pause or a restart goes on from what the
// file holds. The video is asked for in ranged blocks one after another (the HTTP client
// hands a body over whole), which gives the total, progress per block and a clean stop at
// any block. Each block after the first is asked for under If-Range with the version the
// file holds (kept beside it), so a video changed on the server comes again whole instead
// of being joined to the old start. Only bytes at the asked position are kept; a reply that starts elsewhere or
// is an error page fails the download instead of corrupting the file. The finished file
// is moved to "VideoDownloadFinish" before the completion is told. Everything runs on the
// main queue but the file writes, which go one at a time on a serial queue of the task.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/HttpClient.h"

namespace pf {
class DispatchQueue;
class HttpTask;
class Timer;
struct HttpResponse;
}  // namespace pf

namespace kvr {

class FileDownloadTask : public std::enable_shared_from_this<FileDownloadTask> {
public:
    // The whole size in bytes.
    using DidReceiveResponse = std::function<void(double total)>;
    // Bytes held / total.
    using Progress = std::function<void(double fraction)>;
    // Thousands of bytes received in the last second.
    using Speed = std::function<void(std::int64_t thousands)>;
    // (local file name, none) when finished; (none, the reason) when it failed.
    using Completion = std::function<void(const std::optional<std::string>& fileName,
                                          const std::optional<std::string>& error)>;

    enum class State { Idle, Running, Suspended, Canceling, Completed };

    static constexpr std::int64_t kBlockBytes = 1 << 20;

    static std::shared_ptr<FileDownloadTask> initTaskWithURLStringOffsetDidReceiveResponseProgressSpeedCompletionHandler(
        const std::string& url, std::int64_t offset, DidReceiveResponse didReceiveResponse, Progress progress,
        Speed speed, Completion completion);
    ~FileDownloadTask();

    // Asks for the video from the bytes held (for a new task: its offset).
    void start();
    void resumeTask(std::int64_t position);
    void resumeTaskDidReceiveResponseProgressSpeedCompletionHandler(DidReceiveResponse didReceiveResponse,
                                                                    Progress progress, Speed speed,
                                                                    Completion completion);
    void bindingTaskDidReceiveResponseProgressSpeedCompletionHandler(DidReceiveResponse didReceiveResponse,
                                                                     Progress progress, Speed speed,
                                                                     Completion completion);
    void suspend();
    // Ends the task for good: nothing is reported afterwards.
    void cancel();

    const std::string& identifier() const { return urlString_; }
    const std::string& urlString() const { return urlString_; }
    std::int64_t offset() const { return offset_; }
    std::int64_t downLoadLength() const { return cacheLength_; }
    std::int64_t fileLength() const { return fileLength_; }
    bool suspending() const { return suspending_; }
    State state() const { return state_; }
    // The partial file's path ("" when the address names no usable file).
    const std::string& partialPath() const { return partialPath_; }

    struct Writer;

    // Runs `work` off the main queue after whatever the tasks of the partial file at `path`
    // still write to it has landed, with the file closed, so that a removal in `work` is not
    // undone by a cancelled task's last block. Main queue only.
    static void afterWritesOfPath(const std::string& path, std::function<void()> work);

private:
    FileDownloadTask() = default;
    void requestBlock();
    // False when the body file was not taken (the caller removes it).
    bool received(const pf::HttpResponse& response, std::uint64_t generation, std::int64_t position,
                  const std::string& body);
    // The held bytes are of another version than the server's: the video again from 0.
    void restartFromStart();
    void keepValidator(const pf::ResourceVersion& version);
    // A 416 that names no length: one byte inside the file tells the length and the version.
    void learnLength();
    void lengthLearned(const pf::HttpResponse& response, std::uint64_t generation);
    void failed(const std::string& reason);
    void finished();
    void speedTick();
    void parkTimer();

    std::string urlString_;
    std::string fileName_;
    std::string partialPath_;
    std::int64_t offset_ = 0;
    std::int64_t cacheLength_ = 0;
    std::int64_t fileLength_ = 0;
    std::int64_t tmpLength_ = 0;
    bool suspending_ = false;
    bool fileChecked_ = false;
    // The version the partial file's bytes are of (nothing named: unknown).
    pf::ResourceVersion version_;
    // Every held byte came in this run of requests, from byte 0 on: a server that names no
    // version is then taken at its word for the rest.
    bool chainFromStart_ = false;
    int restarts_ = 0;
    State state_ = State::Idle;
    std::uint64_t generation_ = 0;
    DidReceiveResponse fileLengthBlock_;
    Progress downloadProgressBlock_;
    Speed speedBlock_;
    Completion completionHandler_;
    std::shared_ptr<pf::HttpTask> task_;
    std::shared_ptr<pf::Timer> speedTimer_;
    std::shared_ptr<Writer> fileHandle_;
};

}  // namespace kvr

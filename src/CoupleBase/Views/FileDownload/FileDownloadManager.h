#pragma once
// Every course-video download of the process, one task per address (compared as exact
// texts): add, resume, pause, cancel and re-attach callbacks by address. Starting one
// download pauses the others, so one request runs at a time. Main queue only.

#include <memory>
#include <string>
#include <vector>

#include "CoupleBase/Views/FileDownload/FileDownloadTask.h"

namespace kvr {

class FileDownloadManager {
public:
    using DidReceiveResponse = FileDownloadTask::DidReceiveResponse;
    using Progress = FileDownloadTask::Progress;
    using Speed = FileDownloadTask::Speed;
    using Completion = FileDownloadTask::Completion;

    static FileDownloadManager& shareFileDownloadManager();

    // A new address gets a task from 0 with these callbacks; a known one keeps its own.
    void addDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
        const std::string& url, bool startNow, DidReceiveResponse didReceiveResponse, Progress progress, Speed speed,
        Completion completion);
    // A known address resumes with the new callbacks (only with startNow); a new one gets a
    // task from the size of its partial file.
    void resumeDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
        const std::string& url, bool startNow, DidReceiveResponse didReceiveResponse, Progress progress, Speed speed,
        Completion completion);
    void bindingDownloadTaskWithURLStringDidReceiveResponseProgressSpeedCompletionHandler(
        const std::string& url, DidReceiveResponse didReceiveResponse, Progress progress, Speed speed,
        Completion completion);
    void suspendDownloadTaskWithURLString(const std::string& url);
    void cancelDownloadTaskWithURLString(const std::string& url);
    void suspendOtherTaskWithoutURLString(const std::string& url);
    std::shared_ptr<FileDownloadTask> existDownloadTaskWithURLString(const std::string& url) const;
    // Some task has a request running (an added task not started yet is waiting, not downloading).
    bool existDownloadingTaskAtList() const;

    const std::vector<std::shared_ptr<FileDownloadTask>>& downloadTaskArray() const { return downloadTaskArray_; }
    // Tests: cancels every task and empties the list.
    void reset();

private:
    std::vector<std::shared_ptr<FileDownloadTask>> downloadTaskArray_;
};

}  // namespace kvr

/*
 * Finds tasks by address in one list and turns each request into calls on the task found or newly
 * made. Byte counts, callbacks and run state live in the tasks; the list only decides which task
 * is meant. Paths that start a download first suspend the others, then start the chosen one.
 * Suspended and completed tasks stay listed until they are cancelled or the list is reset.
 */
#include "CoupleBase/Views/FileDownload/FileDownloadManager.h"

#include <algorithm>

#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"

namespace kvr {

FileDownloadManager& FileDownloadManager::shareFileDownloadManager() {
    static FileDownloadManager manager;
    return manager;
}

void FileDownloadManager::reset() {
    for (const auto& task : downloadTaskArray_) task->cancel();
    downloadTaskArray_.clear();
}

// The shared pointer lets a caller go on using the task even if a callback takes it off the list.
std::shared_ptr<FileDownloadTask> FileDownloadManager::existDownloadTaskWithURLString(const std::string& url) const {
    for (const auto& task : downloadTaskArray_)
        if (task->identifier() == url) return task;
    return nullptr;
}

bool FileDownloadManager::existDownloadingTaskAtList() const {
    return std::any_of(downloadTaskArray_.begin(), downloadTaskArray_.end(),
                       [](const auto& task) { return task->state() == FileDownloadTask::State::Running; });
}

void FileDownloadManager::addDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
    const std::string& url, bool startNow, DidReceiveResponse didReceiveResponse, Progress progress, Speed speed,
    Completion completion) {
    auto task = existDownloadTaskWithURLString(url);
    if (!task) {
        // Offset 0 makes the first start cut an old partial file of the same name to nothing. For
        // a known address the callbacks passed in are dropped.
        task = FileDownloadTask::initTaskWithURLStringOffsetDidReceiveResponseProgressSpeedCompletionHandler(
            url, 0, std::move(didReceiveResponse), std::move(progress), std::move(speed), std::move(completion));
        downloadTaskArray_.push_back(task);
    }
    if (!startNow) return;
    suspendOtherTaskWithoutURLString(url);
    // A task already running goes on; one with data goes on from what it holds.
    if (task->state() != FileDownloadTask::State::Running) task->start();
}

void FileDownloadManager::resumeDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
    const std::string& url, bool startNow, DidReceiveResponse didReceiveResponse, Progress progress, Speed speed,
    Completion completion) {
    if (auto task = existDownloadTaskWithURLString(url)) {
        // Without startNow the new callbacks are not bound either.
        if (!startNow) return;
        suspendOtherTaskWithoutURLString(url);
        // Unlike adding, this also restarts a running task: its request is cancelled and a new one
        // asks from the bytes counted so far.
        task->resumeTaskDidReceiveResponseProgressSpeedCompletionHandler(std::move(didReceiveResponse),
                                                                         std::move(progress), std::move(speed),
                                                                         std::move(completion));
        return;
    }
    // With 3000 bytes in the partial file the first request starts at byte 3000. An unusable name
    // keeps 0, and starting such a task reports failure through its completion.
    std::int64_t offset = 0;
    const std::string name = NSStringVideo::fileNameWithURLString(url);
    if (NSStringVideo::isUsableFileName(name))
        offset = RVVideoFileHandle::fileSizeAtPath(NSStringVideo::downloadingDirectory() + "/" + name);
    auto task = FileDownloadTask::initTaskWithURLStringOffsetDidReceiveResponseProgressSpeedCompletionHandler(
        url, offset, std::move(didReceiveResponse), std::move(progress), std::move(speed), std::move(completion));
    // Listed before it starts, because start() can report a failure at once and the completion may
    // look the task up here.
    downloadTaskArray_.push_back(task);
    if (!startNow) return;
    suspendOtherTaskWithoutURLString(url);
    task->start();
}

// Replaces all four callbacks without starting or interrupting the task; for an unknown address
// they are dropped.
void FileDownloadManager::bindingDownloadTaskWithURLStringDidReceiveResponseProgressSpeedCompletionHandler(
    const std::string& url, DidReceiveResponse didReceiveResponse, Progress progress, Speed speed,
    Completion completion) {
    if (auto task = existDownloadTaskWithURLString(url))
        task->bindingTaskDidReceiveResponseProgressSpeedCompletionHandler(std::move(didReceiveResponse),
                                                                          std::move(progress), std::move(speed),
                                                                          std::move(completion));
}

// The task keeps its place, callbacks and byte count, so a later add or resume goes on from there.
void FileDownloadManager::suspendDownloadTaskWithURLString(const std::string& url) {
    if (auto task = existDownloadTaskWithURLString(url)) task->suspend();
}

void FileDownloadManager::cancelDownloadTaskWithURLString(const std::string& url) {
    auto task = existDownloadTaskWithURLString(url);
    if (!task) return;
    task->cancel();
    // erase() needs a found element: the task came from this list, and cancel() clears its
    // callbacks without reporting through them. The partial file is left on disk, so a later
    // resume can start from its size.
    downloadTaskArray_.erase(std::find(downloadTaskArray_.begin(), downloadTaskArray_.end(), task));
}

void FileDownloadManager::suspendOtherTaskWithoutURLString(const std::string& url) {
    // A copy: a suspension may report, and its callbacks may change the list.
    const auto tasks = downloadTaskArray_;
    // An address not in the list suspends every task. suspend() turns Running into Suspended and
    // leaves other states as they are.
    for (const auto& task : tasks)
        if (task->identifier() != url) task->suspend();
}

}  // namespace kvr

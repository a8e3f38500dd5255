/*
 * Joins the rows of the download list to the shared downloader by callbacks. A row gets its
 * callbacks when it is added, when a new list is set while the row is running, or when its turn
 * comes after waiting. The downloader's reports then pass through these callbacks to the handlers,
 * which change the row and store it. A successful end also looks for the next waiting row, so the
 * queue moves on from inside the completion of the row before. The row vector is shared with
 * whoever set or fetched it, so both sides see the same rows.
 */
#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"

#include <cstdio>

#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "Platform/Foundation/Date.h"
#include "CoupleBase/Views/FileDownload/FileDownloadManager.h"

namespace kvr {

namespace {

// Bundles the callbacks so that the add, resume and bind calls all hand over the same set, built
// in one place.
struct RowCallbacks {
    FileDownloadManager::DidReceiveResponse response;
    FileDownloadManager::Progress progress;
    FileDownloadManager::Speed speed;
    FileDownloadManager::Completion completion;
};

// The four callbacks of a row: the manager held weakly, the row strongly.
RowCallbacks downloadRowCallbacks(const std::weak_ptr<VideoPlayerDownLoadingManager>& weak,
                                  const std::shared_ptr<CourseVideoModel>& model,
                                  VideoPlayerDownLoadingManager::Finish finish) {
    // A row stays alive until its callbacks are dropped, even if it leaves the list meanwhile. The
    // weak manager turns a late report into a no-op once the manager is gone.
    RowCallbacks c;
    c.response = [weak, model](double total) {
        if (auto self = weak.lock()) self->handleDownLoadTaskDidReceiveResponseBlockWithUpdateModelFileLength(model, total);
    };
    c.progress = [weak, model](double fraction) {
        if (auto self = weak.lock()) self->handleProgressBlockWithUpdateModelProgress(model, fraction);
    };
    c.speed = [weak, model](std::int64_t speed) {
        if (auto self = weak.lock()) self->handleSpeedBlockWithUpdateModelSpeed(model, speed);
    };
    c.completion = [weak, model, finish](const std::optional<std::string>& path, const std::optional<std::string>& error) {
        auto self = weak.lock();
        if (!self) return;
        self->handleCompletionHandlerBlockWithUpdateModelFilePathError(model, path, error);
        // Runs only on success and after the handler, so the caller's finish sees the row already
        // stored as downloaded and the next waiting row already looked for. After an error it is
        // not called.
        if (!error && finish) finish();
    };
    return c;
}

}  // namespace

std::shared_ptr<VideoPlayerDownLoadingManager> VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager() {
    // Must be owned by a shared_ptr: the callbacks are built from weak_from_this(), which would be
    // empty otherwise, and every report would be dropped.
    static auto shared = std::make_shared<VideoPlayerDownLoadingManager>();
    return shared;
}

// Puts a new vector in place instead of clearing the old one, which a caller may still share and
// would see emptied.
void VideoPlayerDownLoadingManager::reset() { downloadingListDataSource_ = std::make_shared<Rows>(); }

bool VideoPlayerDownLoadingManager::existDownloadingTaskAtList() const {
    return FileDownloadManager::shareFileDownloadManager().existDownloadingTaskAtList();
}

void VideoPlayerDownLoadingManager::addDownloadTaskWithURLStringModelFinish(
    const std::string& url, const std::shared_ptr<CourseVideoModel>& model, Finish finish) {
    addRow(url, model, std::move(finish), false);
}

void VideoPlayerDownLoadingManager::resumeDownloadTaskWithURLStringModelFinish(
    const std::string& url, const std::shared_ptr<CourseVideoModel>& model, Finish finish) {
    addRow(url, model, std::move(finish), true);
}

void VideoPlayerDownLoadingManager::addRow(const std::string& url, const std::shared_ptr<CourseVideoModel>& model,
                                           Finish finish, bool resume) {
    // A null row is ignored whole: nothing is listed or downloaded, and finish is never called.
    if (!model) return;
    downloadingListDataSource_->push_back(model);
    auto& downloads = FileDownloadManager::shareFileDownloadManager();
    // Asked before this row's address is handed over, so the answer concerns the other downloads.
    // With one already running, startNow is false and the row is only registered with its
    // callbacks.
    const bool startNow = !downloads.existDownloadingTaskAtList();
    auto c = downloadRowCallbacks(weak_from_this(), model, std::move(finish));
    if (resume)
        downloads.resumeDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
            url, startNow, c.response, c.progress, c.speed, c.completion);
    else
        downloads.addDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
            url, startNow, c.response, c.progress, c.speed, c.completion);
}

// Starts at most one row, the first in list order that may start. With statuses 3, 5, 5 the second
// row starts and the third stays waiting until a later call.
void VideoPlayerDownLoadingManager::resumeFisrtDownloadWaitingTask() {
    for (const auto& model : *downloadingListDataSource_) {
        if (model->status() != 5) continue;
        // A lesson replay downloads its files through the replay-file manager; fetching
        // only its address here would store it as downloaded without its files. It waits
        // for the offline lessons list, which starts it the next time it loads.
        if (!PlaybackFileModule::getModelListWithCourseId(model->courseId().value_or("")).empty()) continue;
        std::fprintf(stderr, "%s[行号:%d] 接下来开始的下载：%s\n", __func__, __LINE__, model->title().value_or("").c_str());
        // The row leaves status 5 and is stored before the downloader is called, so another scan
        // of the list cannot pick it a second time.
        model->setStatus(1);
        PlaybackFileModule::updateCourseVideoToDb(model);
        // The finish given when the row was first added is not kept in the row, so a row started
        // from here or re-attached below has none.
        auto c = downloadRowCallbacks(weak_from_this(), model, nullptr);
        FileDownloadManager::shareFileDownloadManager()
            .resumeDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
                model->videoURL().value_or(""), true, c.response, c.progress, c.speed, c.completion);
        return;
    }
}

void VideoPlayerDownLoadingManager::setDownloadingListDataSource(std::shared_ptr<Rows> rows) {
    // A null list becomes an empty one. The pointer is therefore never null, which the other
    // methods rely on when they dereference it unchecked.
    downloadingListDataSource_ = rows ? std::move(rows) : std::make_shared<Rows>();
    for (const auto& model : *downloadingListDataSource_) {
        // Only running rows are bound to new callbacks; waiting ones get theirs when they are
        // started, and ended ones need none.
        if (model->status() != 1) continue;
        auto c = downloadRowCallbacks(weak_from_this(), model, nullptr);
        FileDownloadManager::shareFileDownloadManager()
            .bindingDownloadTaskWithURLStringDidReceiveResponseProgressSpeedCompletionHandler(
                model->videoURL().value_or(""), c.response, c.progress, c.speed, c.completion);
    }
}

void VideoPlayerDownLoadingManager::handleDownLoadTaskDidReceiveResponseBlockWithUpdateModelFileLength(
    const std::shared_ptr<CourseVideoModel>& model, double fileLength) {
    // The progress handler multiplies by this size, so it has to be set before a fraction can give
    // a byte count.
    model->setSize(static_cast<std::int64_t>(fileLength));
    PlaybackFileModule::updateCourseVideoToDb(model);
}

void VideoPlayerDownLoadingManager::handleProgressBlockWithUpdateModelProgress(
    const std::shared_ptr<CourseVideoModel>& model, double progress) {
    std::fprintf(stderr, "%s[行号:%d] 下载进度:%.3f\n", __func__, __LINE__, progress);
    // The report is a fraction of the whole, turned into bytes here: a size of 40000000 at 0.25
    // gives 10000000. While the size is still 0 the result is 0 too.
    model->setDownLoadSize(static_cast<std::int64_t>(static_cast<double>(model->size()) * progress));
    PlaybackFileModule::updateCourseVideoToDb(model);
}

std::string VideoPlayerDownLoadingManager::speedText(std::int64_t thousands) {
    char text[32];
    // The unit changes at 1024: 1023 gives "1023k/s", 1024 gives "1.0M/s" and 1536 gives "1.5M/s".
    if (thousands < 1024) std::snprintf(text, sizeof text, "%dk/s", static_cast<int>(thousands));
    else std::snprintf(text, sizeof text, "%.1fM/s", static_cast<double>(thousands) / 1024.0);
    return text;
}

void VideoPlayerDownLoadingManager::handleSpeedBlockWithUpdateModelSpeed(const std::shared_ptr<CourseVideoModel>& model,
                                                                         std::int64_t speed) {
    model->setSpeed(speedText(speed));
    PlaybackFileModule::updateCourseVideoToDb(model);
}

void VideoPlayerDownLoadingManager::handleCompletionHandlerBlockWithUpdateModelFilePathError(
    const std::shared_ptr<CourseVideoModel>& model, const std::optional<std::string>& filePath,
    const std::optional<std::string>& error) {
    FileDownloadMessageManager::newUnReadMessage();
    const std::string url = model->videoURL().value_or("");
    auto& downloads = FileDownloadManager::shareFileDownloadManager();
    // A failed row gets status 4 and its task is suspended, not cancelled. The file path and
    // completion date stay as they were, and no waiting row is started from this branch.
    if (error) {
        model->setStatus(4);
        PlaybackFileModule::updateCourseVideoToDb(model);
        downloads.suspendDownloadTaskWithURLString(url);
        return;
    }
    // Path, date and status are all set before the single store, so the table never holds a row
    // marked 3 without its path.
    model->setFilePath(filePath);
    model->setComplateDate(pf::Date::now());
    model->setStatus(3);
    PlaybackFileModule::updateCourseVideoToDb(model);
    downloads.cancelDownloadTaskWithURLString(url);
    // Comes last, when this row is stored and its task cancelled, because the next download is
    // started at once without asking whether another is running.
    resumeFisrtDownloadWaitingTask();
}

}  // namespace kvr

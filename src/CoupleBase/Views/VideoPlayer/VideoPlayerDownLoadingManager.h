#pragma once
// The course-video download list: rows (CourseVideoModel) whose videos are being or will
// be downloaded, one after another. Each row's video goes to the course-video downloader;
// every total, progress, speed and end it reports is written into the row and the local
// table, and when one finishes the next waiting row (status 5) starts. Every end raises
// the unseen-download flag. Main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoupleBase/Views/FileDownload/FileDownloadMessageManager.h"

namespace kvr {

class CourseVideoModel;

class VideoPlayerDownLoadingManager : public std::enable_shared_from_this<VideoPlayerDownLoadingManager> {
public:
    using Finish = std::function<void()>;
    using Rows = std::vector<std::shared_ptr<CourseVideoModel>>;

    static std::shared_ptr<VideoPlayerDownLoadingManager> sharedVideoPlayerDownLoadingManager();

    // The caller has set the row's status (1 when nothing downloads, else 5) and stored it.
    void addDownloadTaskWithURLStringModelFinish(const std::string& url, const std::shared_ptr<CourseVideoModel>& model,
                                                 Finish finish);
    // The same, going on from the bytes of "VideoDownloading"/<name>.
    void resumeDownloadTaskWithURLStringModelFinish(const std::string& url,
                                                    const std::shared_ptr<CourseVideoModel>& model, Finish finish);
    void resumeFisrtDownloadWaitingTask();
    // Takes the list over (shared with the caller) and re-attaches the running rows.
    void setDownloadingListDataSource(std::shared_ptr<Rows> rows);
    const std::shared_ptr<Rows>& downloadingListDataSource() const { return downloadingListDataSource_; }
    bool existDownloadingTaskAtList() const;

    void handleDownLoadTaskDidReceiveResponseBlockWithUpdateModelFileLength(const std::shared_ptr<CourseVideoModel>& model,
                                                                            double fileLength);
    void handleProgressBlockWithUpdateModelProgress(const std::shared_ptr<CourseVideoModel>& model, double progress);
    void handleSpeedBlockWithUpdateModelSpeed(const std::shared_ptr<CourseVideoModel>& model, std::int64_t speed);
    void handleCompletionHandlerBlockWithUpdateModelFilePathError(const std::shared_ptr<CourseVideoModel>& model,
                                                                  const std::optional<std::string>& filePath,
                                                                  const std::optional<std::string>& error);
    // The shown speed: "%dk/s" below 1024, else "%.1fM/s".
    static std::string speedText(std::int64_t thousands);
    // Tests: an empty list.
    void reset();

    VideoPlayerDownLoadingManager() = default;

private:
    void addRow(const std::string& url, const std::shared_ptr<CourseVideoModel>& model, Finish finish, bool resume);

    std::shared_ptr<Rows> downloadingListDataSource_ = std::make_shared<Rows>();
};

}  // namespace kvr

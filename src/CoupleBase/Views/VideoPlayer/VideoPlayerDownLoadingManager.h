#pragma once
// What the player needs of the course-video downloads: hand a video to the download (from
// its start, or on from what the streaming player kept) and learn when it finished. One
// download runs at a time; the record goes to the course-video table as it changes.

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace kvr {

class CourseVideoModel;

class VideoPlayerDownLoadingManager {
public:
    static std::shared_ptr<VideoPlayerDownLoadingManager> sharedVideoPlayerDownLoadingManager();

    using Finish = std::function<void()>;
    void addDownloadTaskWithURLStringModelFinish(const std::string& url, const std::shared_ptr<CourseVideoModel>& model,
                                                 Finish finish);
    // Goes on from the bytes of "VideoDownloading"/<name>.
    void resumeDownloadTaskWithURLStringModelFinish(const std::string& url,
                                                    const std::shared_ptr<CourseVideoModel>& model, Finish finish);
    bool existDownloadingTaskAtList() const { return !running_.empty(); }

private:
    void download(const std::string& url, const std::shared_ptr<CourseVideoModel>& model, Finish finish, bool resume);
    std::set<std::string> running_;
};

// The unseen-download flag of the signed-in user ("kExistUnReadMessageForOfflineCourse").
class FileDownloadMessageManager {
public:
    static void newUnReadMessage();
    static void clearUnReadMessage();
    static bool existUnReadMessage();
    // True while the offline-lessons list is on screen.
    static bool currentVCiSMyCourseDownloadListVC();
    static void setCurrentVCiSMyCourseDownloadListVC(bool onScreen);
};

}  // namespace kvr

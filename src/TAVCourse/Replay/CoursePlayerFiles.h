#pragma once
// What the replay screen asks of a lesson's replay files, in one place: which records it
// needs now (data files, a page and its neighbours, from the stored replay-file records),
// the downloaded lesson's row, and the transfers that bring files into the lesson's
// folder, through the replay-file download manager's fast, background and default queues.
// A file already whole in the folder counts as fetched without a request, so a downloaded
// lesson plays from its folder. Tests put their own in place of the shared one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvr {

class CourseVideoModel;
class PlaybackFileModel;

class CoursePlayerFiles {
public:
    using Records = std::vector<std::shared_ptr<PlaybackFileModel>>;
    using Begin = std::function<void()>;
    using Completion = std::function<void(bool success, const std::string& message)>;

    virtual ~CoursePlayerFiles() = default;

    // The replay's process-wide files; tests put their own.
    static std::shared_ptr<CoursePlayerFiles> shared();
    static void setShared(std::shared_ptr<CoursePlayerFiles> files);

    // Drops the cached kind groups: the lesson on screen is loaded afresh.
    virtual void clearPlaybackFilesCache();
    // Board and chat files, the version file and the page the board opens on with the ones
    // beside it.
    virtual Records onlineFiles(const std::string& courseId, std::uint64_t firstPageId);
    // The page images with their local paths as addresses.
    virtual Records offlineCourseWares(const std::string& courseId);
    // The page's image record (kind groups through the cache), or none.
    virtual std::shared_ptr<PlaybackFileModel> seekFile(const std::string& courseId, std::uint64_t pageId);
    // The page images just before and after the page's own.
    virtual Records nearFiles(const std::string& courseId, std::uint64_t pageId);
    virtual std::shared_ptr<CourseVideoModel> courseVideo(const std::string& courseId);
    virtual bool updateCourseVideo(const std::shared_ptr<CourseVideoModel>& video);

    // `begin` runs once, before the first file that really has to be transferred. An empty
    // list fails at once (nothing to play from).
    virtual void fastDownload(const Records& files, Begin begin, Completion completion);
    virtual void asyncDownload(const Records& files, Completion completion);
    // The user's queue: a lesson kept for offline replay.
    virtual void downloadWithFiles(const Records& files, Begin begin, Completion completion);
    // The screen goes: its own transfers stop and the user's queued lesson starts again.
    virtual void cancelScreenTransfers();

    // A fast request answered so because a newer one of the screen took its place: the
    // newer one's answer is the one that counts.
    static bool wasSuperseded(bool success, const std::string& message);
    // The file's path in the lesson's replay folder; "" for a name or lesson id that is
    // not one safe path component.
    static std::string localPath(const std::string& courseId, const std::string& fileName);
};

}  // namespace kvr

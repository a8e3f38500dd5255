#pragma once
// What the replay screen asks of a lesson's replay files, in one place: which records it
// needs now (data files, a page and its neighbours), the downloaded lesson's row, and the
// transfers that bring files into the lesson's folder. The stand-in reads the stored
// records and treats a file as fetched when it is complete in the lesson's folder; the
// download manager takes its place behind the same calls.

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
    // Board and chat files, the version file and the first page with the one after it.
    virtual Records onlineFiles(const std::string& courseId);
    // The page images with their local paths as addresses.
    virtual Records offlineCourseWares(const std::string& courseId);
    // The page's image record (kind groups through the cache), or none.
    virtual std::shared_ptr<PlaybackFileModel> seekFile(const std::string& courseId, std::uint64_t pageId);
    // The page images just before and after the page's own.
    virtual Records nearFiles(const std::string& courseId, std::uint64_t pageId);
    virtual std::shared_ptr<CourseVideoModel> courseVideo(const std::string& courseId);
    virtual bool updateCourseVideo(const std::shared_ptr<CourseVideoModel>& video);

    // `begin` runs once, before the first file that really has to be transferred.
    virtual void fastDownload(const Records& files, Begin begin, Completion completion);
    virtual void asyncDownload(const Records& files, Completion completion);
    // The user's queue: a lesson kept for offline replay.
    virtual void downloadWithFiles(const Records& files, Begin begin, Completion completion);
    // The screen goes: its own transfers stop and the user's queue goes on.
    virtual void cancelScreenTransfers();

    // The file's path in the lesson's replay folder; "" for a name or lesson id that is
    // not one safe path component.
    static std::string localPath(const std::string& courseId, const std::string& fileName);
    // Whether the lesson's folder holds the record's file whole (its size, when known).
    static bool isCompleteInFolder(const PlaybackFileModel& record);

private:
    std::vector<Records> groups(const std::string& courseId, bool cached);
    std::vector<Records> cachedGroups_;
    bool hasCachedGroups_ = false;
};

}  // namespace kvr

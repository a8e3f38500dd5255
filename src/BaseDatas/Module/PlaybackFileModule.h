#pragma once
// The replay-file records of recorded lessons: one record per file, in the user's
// replay-file table, and the downloaded-lesson rows. Safe to call from any queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace kvr {

class AgoraPlayInfoModel;
class CourseVideoModel;
class CoursewareModels;
class AgoraPlayInfoItemModel;
class PlaybackFileModel;

class PlaybackFileModule {
public:
    using RecordList = std::vector<std::shared_ptr<PlaybackFileModel>>;

    PlaybackFileModule() = delete;

    // A record per item with a non-empty address; nothing for no model.
    static void savePlaybackFileDataWithAgoraPlayInfoModel(const std::shared_ptr<AgoraPlayInfoModel>& info);
    // An "http" address is fetched into the image cache first and the record stored
    // with the cached file's size; any other address is stored at once.
    static void savePlaybackFileAndDownUrl(const std::shared_ptr<PlaybackFileModel>& record);
    // One record per courseware page under the board's page ids: the assistant's pages
    // (kind 9) from 0, then the teacher's (kind 1), then `whiteBoardCount` blank pages that
    // get ids but no records, then the photos (kind 2). Stored as savePlaybackFileAndDownUrl does.
    static void savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(
        const std::shared_ptr<CoursewareModels>& lists, const std::string& courseId, std::uint64_t whiteBoardCount);
    // Replaces a stored record with the same lesson and file name; false for none.
    static bool saveToDBWithPlaybackFileModel(const std::shared_ptr<PlaybackFileModel>& record);
    static bool insertCourseVideoToDb(const std::shared_ptr<CourseVideoModel>& video);

    // The lesson's records by page ascending; empty for a blank id.
    static RecordList getModelListWithCourseId(const std::string& courseId);
    static std::shared_ptr<PlaybackFileModel> getModelWithCourseIdFileName(const std::string& courseId,
                                                                           const std::string& fileName);
    // Exactly four groups: page images (1, 2, 9), board and chat (3-6), version (8), audio (7).
    static std::vector<RecordList> getPlaybackFilModelListGroupWithCourseId(const std::string& courseId);
    // With `cache`, the lesson's groups kept by an earlier cached query since the last
    // clear; asking for another lesson reads and keeps that one's.
    static std::vector<RecordList> getPlaybackFilModelListGroupWithCourseIdCache(const std::string& courseId,
                                                                                bool cache);
    static void clearPlaybackFilesCache();
    // The four groups joined in group order.
    static RecordList getOfflinePlaybackFilModelListWithCourseId(const std::string& courseId);
    // The page pictures with their local paths as address (in memory only).
    static RecordList getOfflineCourseWaresWithCourseId(const std::string& courseId);
    // Board and chat files, the version file, then the page's picture and its neighbours
    // (every picture when there are at most two); never the audio.
    static RecordList getSeekPlaybackFilModelListWithCourseIdPageId(const std::string& courseId, std::uint64_t pageId);
    static RecordList getOnlinePlaybackFilModelListWithCourseId(const std::string& courseId);
    static std::shared_ptr<PlaybackFileModel> getSeekPlaybackFilModelWithCourseIdPageIdCache(
        const std::string& courseId, std::uint64_t pageId, bool cache);
    // The pictures before and after the page's own.
    static RecordList getNearPlaybackFilModelsWithCourseIdPageId(const std::string& courseId, std::uint64_t pageId);
    // Every record of the lesson as an item of the report to the server.
    static std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> getUpdateForServerPlaybackFilesWithCourseId(
        const std::string& courseId);

    // ---- Downloaded lessons (the rows of the course-video table) ----
    static bool courseVideoDownTaskExistsAtDbWithCourseId(const std::string& courseId);
    static bool updateCourseVideoToDb(const std::shared_ptr<CourseVideoModel>& video);
    static bool isExistUnReadCourseVideo();
    static bool markAllCourseVideoIsRead();
    static std::shared_ptr<CourseVideoModel> getCourseVideoModelByCourseId(const std::string& courseId);
    // "全部" first, then the stored subjects.
    static std::vector<std::string> getVideoSubjectFromDb();
    static std::vector<std::shared_ptr<CourseVideoModel>> getCourseVideoListFromDbWithStatusSubjectName(
        std::int64_t status, const std::string& subjectName);
    // Two lists: the rows not done (as read), then the done ones, latest completed first.
    static std::vector<std::vector<std::shared_ptr<CourseVideoModel>>> getCourseVideoListFromDbWithSubjectNameAndDate(
        const std::string& subjectName, const std::optional<pf::Date>& date);
    // On a background queue: downloads cut short by a restart (downloading, waiting) become paused.
    static void repairCourseVideoAtDb();
    static void deleteCourseVideoWithCourseId(const std::string& courseId);
    static void deleteUploadVideoWithCourseId(const std::string& courseId);
    static void insertDbCourseVideoForTest();

    // ---- Replay caches ----
    // Bytes below the replay root.
    static std::uint64_t getAllPlaybackFilesSize();
    // On a background queue, answered there: the bytes of the lessons with files still to upload.
    static void getUnUploadFilesSizeCompleteBlock(std::function<void(std::uint64_t)> complete);
    // Names in the replay root that no unfinished upload row needs.
    static std::vector<std::string> getCanDeletePlaybackCacheCourseIds();
    static void getCanDeleteFilesSizeCompleteBlock(std::function<void(std::uint64_t)> complete);
    // On a background queue; `complete` runs on the main queue.
    static void removeCanDeleteFilesCompleteBlock(std::function<void()> complete);

    // The lesson's replay folder under "PlaybackData/" in the documents folder
    // (defined in Helper/PlaybackFileModule.cpp).
    // A lesson id or file name that may become one path component: not empty, no "/",
    // "\\", ".." or NUL.
    static bool isSafePathName(const std::string& name);
    // "" for an id that is not a safe name.
    static std::string playbackFolderWithCourseId(const std::string& courseId);
    // The lesson's replay files still to upload, in listing order: a stored record (board,
    // chat or version kind) whose transferred bytes differ from the file's size, or a new
    // record for a file without one; files stored whole are left out.
    static RecordList getWillUploadFilesWithCourseId(const std::string& courseId);
    // Deletes the lesson's replay folder and its records; false (nothing touched) for an unsafe id.
    static bool removeUploadFilesWithCourseId(const std::string& courseId);
};

}  // namespace kvr

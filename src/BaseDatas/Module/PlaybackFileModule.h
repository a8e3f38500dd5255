#pragma once
// The replay-file records of recorded lessons: one record per file, in the user's
// replay-file table, and the downloaded-lesson rows. Safe to call from any queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvr {

class AgoraPlayInfoModel;
class CourseVideoModel;
class CoursewareModels;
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
    // Exactly four groups: page images (1, 2, 9), board and chat (3-6), version (8), audio (7).
    static std::vector<RecordList> getPlaybackFilModelListGroupWithCourseId(const std::string& courseId);
    // The four groups joined in group order.
    static RecordList getOfflinePlaybackFilModelListWithCourseId(const std::string& courseId);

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
    // Deletes the lesson's replay folder; false (nothing touched) for an unsafe id.
    static bool removeUploadFilesWithCourseId(const std::string& courseId);

    // The cache of replay data (PlaybackFileModuleCache.cpp). Lesson folders of the replay
    // folder without a recording-upload record in any state but done (3).
    static std::vector<std::string> getCanDeletePlaybackCacheCourseIds();
    // Their folders' bytes, added up and handed to `block` on a background queue.
    static void getCanDeleteFilesSizeCompleteBlock(std::function<void(std::int64_t bytes)> block);
    // The folders of lessons whose replay files are not all uploaded, on a background queue.
    static void getUnUploadFilesSizeCompleteBlock(std::function<void(std::int64_t bytes)> block);
    // Deletes each deletable lesson's folder, its replay-file records and its upload record
    // on a background queue, then runs `block` on the main queue.
    static void removeCanDeleteFilesCompleteBlock(std::function<void()> block);
};

}  // namespace kvr

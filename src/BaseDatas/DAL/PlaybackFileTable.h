#pragma once
// The queries on the user's replay-file table ("PlaybackFileTable", keyed by lesson
// id and file name).

#include <memory>
#include <string>
#include <vector>

namespace kvr {

class PlaybackFileModel;

class PlaybackFileTable {
public:
    using RecordList = std::vector<std::shared_ptr<PlaybackFileModel>>;

    // Replaces a stored row of the same key; false for no record.
    static bool saveToDBWithPlaybackFileModel(const std::shared_ptr<PlaybackFileModel>& record);
    // nullptr when either text is blank.
    static std::shared_ptr<PlaybackFileModel> getModelWithCourseIdFileName(const std::string& courseId,
                                                                           const std::string& fileName);
    // By page ascending; empty for a blank id.
    static RecordList getModelListWithCourseId(const std::string& courseId);
    // Lessons with a known-size file not yet fully transferred, each once.
    static std::vector<std::string> getUnUploadCourseIds();
    // Lessons with a known-size file fully transferred, each once.
    static std::vector<std::string> getHadUploadedCourseIds();
    static bool removeWithCourseId(const std::string& courseId);
};

}  // namespace kvr

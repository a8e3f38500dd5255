/*
 * Passes replay-record calls on to PlaybackFileTable and returns its results as they come. It adds
 * no checks, defaults or ordering, so what happens on an unknown course or a failed save is
 * decided in the table class.
 */
#pragma once
// Table access of replay-file records: the table's queries, unchanged.

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/DAL/PlaybackFileTable.h"

namespace kvr {

// cleanTableData is not redefined, so calling it on this class runs the empty base version and
// leaves the records in place; removeWithCourseId is the deletion offered.
class PlaybackFileAdapter : public DataAdapter {
public:
    using RecordList = PlaybackFileTable::RecordList;

    static bool saveToDBWithPlaybackFileModel(const std::shared_ptr<PlaybackFileModel>& record) {
        return PlaybackFileTable::saveToDBWithPlaybackFileModel(record);
    }
    static std::shared_ptr<PlaybackFileModel> getModelWithCourseIdFileName(const std::string& courseId,
                                                                           const std::string& fileName) {
        return PlaybackFileTable::getModelWithCourseIdFileName(courseId, fileName);
    }
    static RecordList getModelListWithCourseId(const std::string& courseId) {
        return PlaybackFileTable::getModelListWithCourseId(courseId);
    }
    static std::vector<std::string> getUnUploadCourseIds() { return PlaybackFileTable::getUnUploadCourseIds(); }
    static std::vector<std::string> getHadUploadedCourseIds() { return PlaybackFileTable::getHadUploadedCourseIds(); }
    static bool removeWithCourseId(const std::string& courseId) { return PlaybackFileTable::removeWithCourseId(courseId); }
};

}  // namespace kvr

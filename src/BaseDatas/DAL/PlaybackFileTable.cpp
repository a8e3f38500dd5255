#include "BaseDatas/DAL/PlaybackFileTable.h"

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

std::vector<std::string> lessonIdsWhere(const char* sql) {
    std::vector<std::string> ids;
    SQLiteMapper::rawQuery(PlaybackFileModel::schema(), sql, {}, [&](const std::vector<DbRow>& rows) {
        for (const auto& row : rows)
            if (!row.cells().empty() && !row.cells()[0].second.isNull()) ids.push_back(row.cells()[0].second.textValue());
    });
    return ids;
}

}  // namespace

bool PlaybackFileTable::saveToDBWithPlaybackFileModel(const std::shared_ptr<PlaybackFileModel>& record) {
    return record && SQLiteMapper::save(*record);
}

std::shared_ptr<PlaybackFileModel> PlaybackFileTable::getModelWithCourseIdFileName(const std::string& courseId,
                                                                                   const std::string& fileName) {
    if (NSStringCategory::isNullOrEmpty(courseId) || NSStringCategory::isNullOrEmpty(fileName)) return nullptr;
    return SQLiteMapper::searchOneAs<PlaybackFileModel>(
        DbCondition::columnsEqual({{"courseId", courseId}, {"fileName", fileName}}));
}

PlaybackFileTable::RecordList PlaybackFileTable::getModelListWithCourseId(const std::string& courseId) {
    if (NSStringCategory::isNullOrEmpty(courseId)) return {};
    return SQLiteMapper::searchAs<PlaybackFileModel>(DbCondition::columnsEqual({{"courseId", courseId}}),
                                                     "pageId ASC");
}

std::vector<std::string> PlaybackFileTable::getUnUploadCourseIds() {
    // Page images (kinds 1, 2 and 9) live at their addresses already and the voice (7) is
    // recorded by the media relay: the uploader never sends them, so their counters stay
    // at 0 and say nothing about what is left to send.
    return lessonIdsWhere("SELECT DISTINCT courseId FROM PlaybackFileTable WHERE size != 0 AND uploadBuffer < size "
                          "AND type NOT IN (1, 2, 7, 9)");
}

std::vector<std::string> PlaybackFileTable::getHadUploadedCourseIds() {
    return lessonIdsWhere("SELECT DISTINCT courseId FROM PlaybackFileTable WHERE size != 0 AND uploadBuffer = size");
}

bool PlaybackFileTable::removeWithCourseId(const std::string& courseId) {
    if (NSStringCategory::isNullOrEmpty(courseId)) return false;
    return SQLiteMapper::deleteWhere(PlaybackFileModel::schema(), DbCondition::columnsEqual({{"courseId", courseId}}));
}

}  // namespace kvr

#include "BaseDatas/Adapter/VideoUploadDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

namespace {


DbCondition lesson(const std::string& courseId) { return DbCondition::columnsEqual({{"courseId", courseId}}); }

constexpr std::int64_t kStatusWaiting = 2;
constexpr std::int64_t kStatusRegistered = 3;

}  // namespace

bool VideoUploadDataAdapter::insertVideo(const std::shared_ptr<VideoUploadModel>& video) {
    if (!video) return false;
    if (video->courseId().empty()) return SQLiteMapper::insertWhenAbsent(*video);
    return SQLiteMapper::save(*video);
}

bool VideoUploadDataAdapter::updateVideo(const std::shared_ptr<VideoUploadModel>& video) {
    if (!video) return false;
    const VideoUploadModel& v = *video;
    return SQLiteMapper::updateColumns(VideoUploadModel::schema(),
                                       {{"vid", v.vid()},
                                        {"filePath", v.filePath()},
                                        {"fileTitle", v.fileTitle()},
                                        {"fileSize", v.fileSize()},
                                        {"uploadSize", v.uploadSize()},
                                        {"speed", v.speed()},
                                        {"duration", v.duration()},
                                        {"status", v.status()},
                                        {"thumImagePath", v.thumImagePath()},
                                        {"fileUrl", v.fileUrl()},
                                        {"fileId", v.fileId()}},
                                       lesson(v.courseId()));
}

bool VideoUploadDataAdapter::removeVideoWithId(const std::string& courseId) {
    return SQLiteMapper::deleteWhere(VideoUploadModel::schema(), lesson(courseId));
}

std::shared_ptr<VideoUploadModel> VideoUploadDataAdapter::getModelByCourseId(const std::string& courseId) {
    return SQLiteMapper::searchOneAs<VideoUploadModel>(lesson(courseId));
}

std::vector<std::shared_ptr<VideoUploadModel>> VideoUploadDataAdapter::list() {
    return SQLiteMapper::searchAs<VideoUploadModel>(DbCondition::none());
}

std::vector<std::shared_ptr<VideoUploadModel>> VideoUploadDataAdapter::getListByStatus(std::int64_t status) {
    return SQLiteMapper::searchAs<VideoUploadModel>(DbCondition::columnsEqual({{"status", status}}), "courseId DESC");
}

std::vector<std::shared_ptr<VideoUploadModel>> VideoUploadDataAdapter::getListUnlessStatus(std::int64_t status) {
    return SQLiteMapper::searchAs<VideoUploadModel>(DbCondition("status <> ?", {status}));
}

bool VideoUploadDataAdapter::updateVideoWithUploadError() {
    return SQLiteMapper::updateColumns(
        VideoUploadModel::schema(), {{"status", kStatusWaiting}},
        DbCondition("status = ? AND fileUrl IS NOT NULL AND fileUrl <> '' AND fileId = 0", {kStatusRegistered}));
}

}  // namespace kvr

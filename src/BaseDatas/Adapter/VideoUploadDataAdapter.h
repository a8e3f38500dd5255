#pragma once
// Table access of the recording uploads ("VideoUploadTable", user database), one row
// per lesson id.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/VideoUploadModel.h"

namespace kvr {

class VideoUploadDataAdapter : public DataAdapter {
public:
    // Replaces the lesson's row; a row without a lesson id is saved only while no other
    // such row exists.
    static bool insertVideo(const std::shared_ptr<VideoUploadModel>& video);
    // Writes every column over the stored row of the same lesson.
    static bool updateVideo(const std::shared_ptr<VideoUploadModel>& video);
    static bool removeVideoWithId(const std::string& courseId);
    static std::shared_ptr<VideoUploadModel> getModelByCourseId(const std::string& courseId);
    static std::vector<std::shared_ptr<VideoUploadModel>> list();
    // Lesson ids descending as text.
    static std::vector<std::shared_ptr<VideoUploadModel>> getListByStatus(std::int64_t status);
    static std::vector<std::shared_ptr<VideoUploadModel>> getListUnlessStatus(std::int64_t status);
    // Registered uploads (status 3) that have an address but got no file id go back to
    // waiting (status 2).
    static bool updateVideoWithUploadError();
};

}  // namespace kvr

#pragma once
// The recording information of a lesson for "upload/video"; unset texts are left out,
// the integers are always sent.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class VideoUploadParam : public BaseModel {
public:
    static std::shared_ptr<VideoUploadParam> create() { return std::make_shared<VideoUploadParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, remark, setRemark);
    // Order among the lesson's videos.
    KVR_PROPERTY(std::int64_t, videoOrder, setVideoOrder);
    KVR_PROPERTY(OptText, videoUrl, setVideoUrl);
    KVR_PROPERTY(OptText, videoName, setVideoName);
    KVR_PROPERTY(OptText, videoId, setVideoId);
    // 1 registered at class start, 2 uploaded.
    KVR_PROPERTY(std::int64_t, status, setStatus);
};

}  // namespace kvr

#pragma once
// Extra facts of a course's progress step.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CourseStatusExtModel : public BaseModel {
public:
    static std::shared_ptr<CourseStatusExtModel> create() { return std::make_shared<CourseStatusExtModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, classroomId, setClassroomId);
    KVR_PROPERTY(std::int64_t, exp, setExp);
    KVR_PROPERTY(OptText, videoUrl, setVideoUrl);
    KVR_PROPERTY(std::int64_t, count, setCount);
};

}  // namespace kvr

#pragma once
// Lesson attendance: the stay in a live lesson, sent when the user leaves it.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ClassTimeParam : public BaseModel {
public:
    static std::shared_ptr<ClassTimeParam> create() { return std::make_shared<ClassTimeParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    // Milliseconds spent in the lesson.
    KVR_PROPERTY(std::int32_t, classTime, setClassTime);
};

}  // namespace kvr

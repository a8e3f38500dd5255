#pragma once
// A student's study progress: lessons bought and taken, and the adviser's phone.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class StudyProgressModel : public BaseModel {
public:
    static std::shared_ptr<StudyProgressModel> create() { return std::make_shared<StudyProgressModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::string, assistantPhone, setAssistantPhone);
    KVR_PROPERTY(std::int64_t, courseCount, setCourseCount);
    KVR_PROPERTY(std::int64_t, pastCourseCount, setPastCourseCount);
};

}  // namespace kvr

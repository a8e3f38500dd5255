#pragma once
// One student comment on a teacher.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class TeacherComItemModel : public BaseModel {
public:
    static std::shared_ptr<TeacherComItemModel> create() { return std::make_shared<TeacherComItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, stuId, setStuId);
    KVR_PROPERTY(OptText, stuName, setStuName);
    KVR_PROPERTY(OptDate, postTime, setPostTime);
    KVR_PROPERTY(OptText, comment, setComment);
    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, courseTitle, setCourseTitle);
    KVR_PROPERTY(std::int64_t, rate, setRate);
    KVR_PROPERTY(OptText, reply, setReply);
};

}  // namespace kvr

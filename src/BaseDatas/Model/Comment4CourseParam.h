#pragma once
// A comment on a course.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class Comment4CourseParam : public BaseModel {
public:
    static std::shared_ptr<Comment4CourseParam> create() { return std::make_shared<Comment4CourseParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, commentUid, setCommentUid);
    KVR_PROPERTY(OptText, appraise, setAppraise);
    KVR_PROPERTY(std::int64_t, exp, setExp);
};

}  // namespace kvr

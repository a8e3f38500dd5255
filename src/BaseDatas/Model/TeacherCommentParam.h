#pragma once
// Request of a teacher's comments: paging plus the teacher.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class TeacherCommentParam : public PullParams {
public:
    static std::shared_ptr<TeacherCommentParam> create() { return std::make_shared<TeacherCommentParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, teacherId, setTeacherId);
};

}  // namespace kvr

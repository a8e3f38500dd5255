#include "BaseDatas/Model/TeacherCommentParam.h"

namespace kvr {

const ModelSchema& TeacherCommentParam::schema() {
    using M = TeacherCommentParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("TeacherCommentParam", PullParams::schema(), {
        {"teacherId", &M::teacherId_, kOptional},
    }));
    return s;
}

}  // namespace kvr

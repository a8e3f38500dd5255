#include "BaseDatas/Model/Comment4CourseParam.h"

namespace kvr {

const ModelSchema& Comment4CourseParam::schema() {
    using M = Comment4CourseParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("Comment4CourseParam", {
        {"courseId", &M::courseId_, kOptional},
        {"commentUid", &M::commentUid_, kOptional},
        {"appraise", &M::appraise_, kOptional},
        {"exp", &M::exp_, kOptional},
    }));
    return s;
}

}  // namespace kvr

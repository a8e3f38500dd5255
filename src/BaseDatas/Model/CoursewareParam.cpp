/*
 * Names the request fields for fetching a lesson's courseware; page number and size are sent as
 * set, without defaults here.
 */
#include "BaseDatas/Model/CoursewareParam.h"

namespace kvr {

const ModelSchema& CoursewareParam::schema() {
    using M = CoursewareParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CoursewareParam", {
        {"courseId", &M::courseId_, kOptional},
        {"pageNo", &M::pageNo_, kOptional},
        {"pageSize", &M::pageSize_, kOptional},
    }));
    return s;
}

}  // namespace kvr

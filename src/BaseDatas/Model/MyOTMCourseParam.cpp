/*
 * Adds four optional filters to the paging fields of ListParam. They are plain integers, so a
 * filter nobody set reads as 0 and cannot be told from one set to 0.
 */
#include "BaseDatas/Model/MyOTMCourseParam.h"

namespace kvr {

const ModelSchema& MyOTMCourseParam::schema() {
    using M = MyOTMCourseParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("MyOTMCourseParam", ListParam::schema(), {
        {"type", &M::type_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"courseType", &M::courseType_, kOptional},
        {"visitType", &M::visitType_, kOptional},
    }));
    return s;
}

}  // namespace kvr

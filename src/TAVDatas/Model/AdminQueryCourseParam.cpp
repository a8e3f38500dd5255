/*
 * Adds the search filters to the PullParams fields. The first three filters are bound to their
 * getters, so writing the request out also fills in their defaults; keyword is bound to its member
 * and stays unset if nobody set it.
 */
#include "TAVDatas/Model/AdminQueryCourseParam.h"

namespace kvr {

const ModelSchema& AdminQueryCourseParam::schema() {
    using M = AdminQueryCourseParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("AdminQueryCourseParam", PullParams::schema(), {
        {"subjectId", &M::subjectId, &M::setSubjectId, kOptional},
        {"gradeId", &M::gradeId, &M::setGradeId, kOptional},
        {"sketchType", &M::sketchType, &M::setSketchType, kOptional},
        {"keyword", &M::keyword_, kOptional},
    }));
    return s;
}

const OptText& AdminQueryCourseParam::subjectId() const {
    // Only an unset value becomes "0"; an empty text is kept.
    if (!subjectId_) subjectId_ = "0";
    return subjectId_;
}

const OptText& AdminQueryCourseParam::gradeId() const {
    if (!gradeId_) gradeId_ = "0";
    return gradeId_;
}

std::int64_t AdminQueryCourseParam::sketchType() const {
    // The replacement is stored even though the method is const: after one read the member itself
    // holds -1.
    if (sketchType_ == 0) sketchType_ = -1;
    return sketchType_;
}

}  // namespace kvr

/*
 * Maps the fields of a new course to their names in the request. The pictures in imageObjs have no
 * entry, which keeps them out of the JSON.
 */
#include "BaseDatas/Model/CreateOTMCourseParams.h"

namespace kvr {

// desc is the one field whose JSON name differs from its own: it travels as "description".
const ModelSchema& CreateOTMCourseParams::schema() {
    using M = CreateOTMCourseParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CreateOTMCourseParams", {
        {"sketchId", &M::sketchId_, kOptional},
        {"name", &M::name_, kOptional},
        {"sectionId", &M::sectionId_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"price", &M::price_, kOptional},
        {"applyCount", &M::applyCount_, kOptional},
        {"provinceCode", &M::provinceCode_, kOptional},
        {"textbookId", &M::textbookId_, kOptional},
        {"desc", &M::desc_, kOptional, "description"},
        {"courseType", &M::courseType_, kOptional},
    }));
    return s;
}

}  // namespace kvr

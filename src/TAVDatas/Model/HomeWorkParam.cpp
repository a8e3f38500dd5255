/*
 * Adds the homework filters to the paging parameters' field table. Subject and grade are read
 * through their getters, so the table also sees "0" for a blank filter.
 */
#include "TAVDatas/Model/HomeWorkParam.h"

#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// Writes the "0" back into the mutable member, so even a const getter can change the object.
std::string orAll(OptText& value) {
    if (NSStringCategory::isNullOrEmpty(value)) value = "0";
    return *value;
}

}  // namespace

const ModelSchema& HomeWorkParam::schema() {
    using M = HomeWorkParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("HomeWorkParam", PullParams::schema(), {
        {"subjectId", &M::subjectId, &M::setSubjectId, kOptional},
        {"gradeId", &M::gradeId, &M::setGradeId, kOptional},
        {"homeworkType", &M::homeworkType_, kOptional},
    }));
    return s;
}

std::string HomeWorkParam::subjectId() const { return orAll(subjectId_); }

std::string HomeWorkParam::gradeId() const { return orAll(gradeId_); }

}  // namespace kvr

#include "BaseDatas/Model/CourseOTMParams.h"

namespace kvr {

const ModelSchema& CourseOTMParams::schema() {
    using M = CourseOTMParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("CourseOTMParams", PullParams::schema(), {
        {"teacherId", &M::teacherId_, kOptional},
        {"isDync", &M::isDync_, kOptional},
        {"sectionId", &M::sectionId_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"schoolTime", &M::schoolTime_, kOptional},
        {"sortBy", &M::sortBy_, kOptional},
        {"keyword", &M::keyword_, kOptional},
        {"topicId", &M::topicId_, kOptional},
        {"courseType", &M::courseType_, kOptional},
    }));
    return s;
}

}  // namespace kvr

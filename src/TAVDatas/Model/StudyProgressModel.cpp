/*
 * Builds the field table of the study progress; the adviser's phone and both lesson counts are
 * listed without kOptional.
 */
#include "TAVDatas/Model/StudyProgressModel.h"

namespace kvr {

const ModelSchema& StudyProgressModel::schema() {
    using M = StudyProgressModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("StudyProgressModel", {
        {"assistantPhone", &M::assistantPhone_},
        {"courseCount", &M::courseCount_},
        {"pastCourseCount", &M::pastCourseCount_},
    }));
    return s;
}

}  // namespace kvr

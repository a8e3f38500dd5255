#include "BaseDatas/Model/SchoolParameters.h"

namespace kvr {

const ModelSchema& SchoolParameters::schema() {
    using M = SchoolParameters;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("SchoolParameters", PullParams::schema(), {
        {"areaCode", &M::areaCode_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"schoolName", &M::schoolName_, kOptional},
    }));
    return s;
}

}  // namespace kvr

#include "BaseDatas/Model/CourseParams.h"

namespace kvr {

const ModelSchema& CourseParams::schema() {
    using M = CourseParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("CourseParams", PullParams::schema(), {
        {"uid", &M::uid_, kOptional},
        {"role", &M::role_, kOptional},
        {"complete", &M::complete_, kOptional},
    }));
    return s;
}

}  // namespace kvr

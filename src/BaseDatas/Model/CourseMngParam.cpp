#include "BaseDatas/Model/CourseMngParam.h"

namespace kvr {

const ModelSchema& CourseMngParam::schema() {
    using M = CourseMngParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("CourseMngParam", PullParams::schema(), {
        {"type", &M::type_, kOptional},
    }));
    return s;
}

}  // namespace kvr

#include "BaseDatas/Model/ClassTimeParam.h"

namespace kvr {

const ModelSchema& ClassTimeParam::schema() {
    using M = ClassTimeParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ClassTimeParam", {
        {"courseId", &M::courseId_, kOptional},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"classTime", &M::classTime_, kOptional},
    }));
    return s;
}

}  // namespace kvr

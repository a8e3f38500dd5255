#include "BaseDatas/Model/CourseTimeModel.h"

namespace kvr {

const ModelSchema& CourseTimeModel::schema() {
    using M = CourseTimeModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseTimeModel", {
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"sysTime", &M::sysTime_, kOptional},
    }));
    return s;
}

}  // namespace kvr

#include "BaseDatas/Model/CourseStatusModel.h"

#include "BaseDatas/Model/CourseStatusExtModel.h"

namespace kvr {

const ModelSchema& CourseStatusModel::schema() {
    using M = CourseStatusModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseStatusModel", {
        {"stepNum", &M::stepNum_, kOptional},
        {"stepTitle", &M::stepTitle_, kOptional},
        {"stepDesc", &M::stepDesc_, kOptional},
        {"stepStatus", &M::stepStatus_, kOptional},
        {"stepExt", &M::stepExt_, kOptional},
    }));
    return s;
}

}  // namespace kvr

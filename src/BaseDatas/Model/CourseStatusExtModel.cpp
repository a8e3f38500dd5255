#include "BaseDatas/Model/CourseStatusExtModel.h"

namespace kvr {

const ModelSchema& CourseStatusExtModel::schema() {
    using M = CourseStatusExtModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseStatusExtModel", {
        {"classroomId", &M::classroomId_, kOptional},
        {"exp", &M::exp_, kOptional},
        {"videoUrl", &M::videoUrl_, kOptional},
        {"count", &M::count_, kOptional},
    }));
    return s;
}

}  // namespace kvr

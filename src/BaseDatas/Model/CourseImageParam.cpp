#include "BaseDatas/Model/CourseImageParam.h"

namespace kvr {

const ModelSchema& CourseImageParam::schema() {
    using M = CourseImageParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseImageParam", {
        {"orderId", &M::orderId_, kOptional},
    }));
    return s;
}

}  // namespace kvr

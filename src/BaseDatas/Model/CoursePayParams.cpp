#include "BaseDatas/Model/CoursePayParams.h"

namespace kvr {

const ModelSchema& CoursePayParams::schema() {
    using M = CoursePayParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CoursePayParams", {
        {"courseId", &M::courseId_, kRequired},
        {"orderId", &M::orderId_, kRequired},
        {"phone", &M::phone_, kRequired},
        {"payEnsure", &M::payEnsure_, kRequired},
    }));
    return s;
}

}  // namespace kvr

#include "BaseDatas/Model/CourseTimeModel.h"

namespace kvr {

const ModelSchema& CourseTimeModel::schema() {
    using M = CourseTimeModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseTimeModel", {
        {"startTime", &M::startTime_, kRequired},
        {"endTime", &M::endTime_, kRequired},
        {"sysTime", &M::sysTime_, kRequired},
    }));
    return s;
}

}  // namespace kvr

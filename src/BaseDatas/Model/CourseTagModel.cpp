#include "BaseDatas/Model/CourseTagModel.h"

namespace kvr {

const ModelSchema& CourseTagModel::schema() {
    using M = CourseTagModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseTagModel", {
        {"name", &M::name_, kRequired},
        {"type", &M::type_, kRequired},
    }));
    return s;
}

}  // namespace kvr

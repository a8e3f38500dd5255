#include "BaseDatas/Model/CourseInOrderDetailsModel.h"

namespace kvr {

const ModelSchema& CourseInOrderDetailsModel::schema() {
    using M = CourseInOrderDetailsModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseInOrderDetailsModel", {
        {"courseId", &M::courseId_, kRequired},
        {"courseType", &M::courseType_, kOptional},
        {"title", &M::title_, kOptional},
        {"coverUrl", &M::coverUrl_, kOptional},
        {"price", &M::price_, kOptional},
        {"teachers", &M::teachers_, kOptional},
        {"tags", &M::tags_, kOptional},
        {"courseCount", &M::courseCount_, kOptional},
    }));
    return s;
}

}  // namespace kvr

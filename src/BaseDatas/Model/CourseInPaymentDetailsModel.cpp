#include "BaseDatas/Model/CourseInPaymentDetailsModel.h"

namespace kvr {

const ModelSchema& CourseInPaymentDetailsModel::schema() {
    using M = CourseInPaymentDetailsModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseInPaymentDetailsModel", {
        {"courseId", &M::courseId_, kRequired},
        {"courseType", &M::courseType_, kOptional},
        {"title", &M::title_, kOptional},
        {"coverUrl", &M::coverUrl_, kOptional},
        {"status", &M::status_, kOptional},
        {"saleStatus", &M::saleStatus_, kOptional},
        {"price", &M::price_, kOptional},
        {"teachers", &M::teachers_, kOptional},
        {"courseCount", &M::courseCount_, kOptional},
        {"buyCourseCount", &M::buyCourseCount_, kOptional},
    }));
    return s;
}

}  // namespace kvr

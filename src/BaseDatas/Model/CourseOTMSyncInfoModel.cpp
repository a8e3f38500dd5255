#include "BaseDatas/Model/CourseOTMSyncInfoModel.h"

#include "BaseDatas/Model/TeacherModel.h"

namespace kvr {

const ModelSchema& CourseOTMSyncInfoModel::schema() {
    using M = CourseOTMSyncInfoModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseOTMSyncInfoModel", {
        {"sketchId", &M::sketchId_, kOptional},
        {"teachers", &M::teachers_, kOptional},
        {"orderStatus", &M::orderStatus_, kOptional},
        {"status", &M::status_, kOptional},
        {"saleStatus", &M::saleStatus_, kOptional},
        {"payCount", &M::payCount_, kOptional},
        {"applyCount", &M::applyCount_, kOptional},
    }));
    return s;
}

}  // namespace kvr

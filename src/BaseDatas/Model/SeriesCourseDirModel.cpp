#include "BaseDatas/Model/SeriesCourseDirModel.h"

namespace kvr {

const ModelSchema& SeriesCourseDirModel::schema() {
    using M = SeriesCourseDirModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SeriesCourseDirModel", {
        {"sketchId", &M::sketchId_, kOptional},
        {"courseId", &M::courseId_, kOptional},
        {"title", &M::title_, kOptional},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"teaName", &M::teaName_, kOptional},
        {"status", &M::status_, kOptional},
        {"saleStatus", &M::saleStatus_, kOptional},
    }));
    return s;
}

}  // namespace kvr

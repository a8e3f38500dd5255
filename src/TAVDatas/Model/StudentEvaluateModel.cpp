/*
 * Builds the field table of the student's rating, where exp is the one field without kOptional.
 */
#include "TAVDatas/Model/StudentEvaluateModel.h"

namespace kvr {

const ModelSchema& StudentEvaluateModel::schema() {
    using M = StudentEvaluateModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("StudentEvaluateModel", {
        {"evaluate", &M::evaluate_, kOptional},
        {"ts", &M::ts_, kOptional},
        {"exp", &M::exp_},
    }));
    return s;
}

}  // namespace kvr

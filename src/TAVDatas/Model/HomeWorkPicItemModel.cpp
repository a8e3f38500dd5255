/*
 * Builds the field table of a homework picture, whose id, address and description are each marked
 * kOptional.
 */
#include "TAVDatas/Model/HomeWorkPicItemModel.h"

namespace kvr {

const ModelSchema& HomeWorkPicItemModel::schema() {
    using M = HomeWorkPicItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HomeWorkPicItemModel", {
        {"picId", &M::picId_, kOptional},
        {"picUrl", &M::picUrl_, kOptional},
        {"picDesc", &M::picDesc_, kOptional},
    }));
    return s;
}

}  // namespace kvr

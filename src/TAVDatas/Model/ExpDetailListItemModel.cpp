/*
 * Binds labelId to the raw getter, so an unset id is not turned into the "0" that labelId()
 * returns.
 */
#include "TAVDatas/Model/ExpDetailListItemModel.h"

namespace kvr {

const ModelSchema& ExpDetailListItemModel::schema() {
    using M = ExpDetailListItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExpDetailListItemModel", {
        {"labelId", &M::rawLabelId, &M::setLabelId, kOptional},
        {"title", &M::title_, kOptional},
    }));
    return s;
}

}  // namespace kvr

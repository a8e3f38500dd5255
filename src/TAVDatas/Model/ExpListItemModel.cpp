/*
 * Builds the sub-item's field table on the first call and returns the same object afterwards; all
 * four entries are optional.
 */
#include "TAVDatas/Model/ExpListItemModel.h"

namespace kvr {

const ModelSchema& ExpListItemModel::schema() {
    using M = ExpListItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExpListItemModel", {
        {"detailId", &M::detailId_, kOptional},
        {"title", &M::title_, kOptional},
        {"detailItems", &M::detailItems_, kOptional},
        {"isMulti", &M::isMulti_, kOptional},
    }));
    return s;
}

}  // namespace kvr

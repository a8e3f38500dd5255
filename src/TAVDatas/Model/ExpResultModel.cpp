/*
 * Builds the field table of an appraised item: its title and sub-item list, neither marked
 * kOptional.
 */
#include "TAVDatas/Model/ExpResultModel.h"

namespace kvr {

const ModelSchema& ExpResultModel::schema() {
    using M = ExpResultModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExpResultModel", {
        {"title", &M::title_},
        {"expItems", &M::expItems_},
    }));
    return s;
}

}  // namespace kvr

/*
 * Builds the field table that maps an appraisal item's id, title and sub-items by name, each
 * marked kOptional.
 */
#include "TAVDatas/Model/ExpListModel.h"

namespace kvr {

const ModelSchema& ExpListModel::schema() {
    using M = ExpListModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExpListModel", {
        {"expId", &M::expId_, kOptional},
        {"title", &M::title_, kOptional},
        {"expItems", &M::expItems_, kOptional},
    }));
    return s;
}

}  // namespace kvr

/*
 * Maps a region to AreaTable, keyed by areaCode, and tells the table hooks that it belongs to the
 * public database.
 */
#include "BaseDatas/Model/AreaModel.h"

namespace kvr {

const ModelSchema& AreaModel::schema() {
    using M = AreaModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("AreaModel", {
        {"areaCode", &M::areaCode_, kPrimaryKey},
        {"pAreaCode", &M::pAreaCode_, kOptional},
        {"areaName", &M::areaName_},
    }, TableHooks::named("AreaTable", isInPublicDb())));
    return s;
}

}  // namespace kvr

/*
 * Ties the five JSON keys of the update check's answer to their members; a key left out keeps the
 * member's present value.
 */
#include "BaseDatas/Model/AppUploadModel.h"

namespace kvr {

const ModelSchema& AppUploadModel::schema() {
    using M = AppUploadModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("AppUploadModel", {
        {"hasNew", &M::hasNew_, kOptional},
        {"needForce", &M::needForce_, kOptional},
        {"title", &M::title_, kOptional},
        {"downloadUrl", &M::downloadUrl_, kOptional},
        {"content", &M::content_, kOptional},
    }));
    return s;
}

}  // namespace kvr

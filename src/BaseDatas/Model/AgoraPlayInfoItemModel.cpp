/*
 * Ties the four JSON keys of a recording file to their members; each is optional, so a reply may
 * leave it out.
 */
#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"

namespace kvr {

const ModelSchema& AgoraPlayInfoItemModel::schema() {
    using M = AgoraPlayInfoItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("AgoraPlayInfoItemModel", {
        {"type", &M::type_, kOptional},
        {"url", &M::url_, kOptional},
        {"pageId", &M::pageId_, kOptional},
        {"size", &M::size_, kOptional},
    }));
    return s;
}

}  // namespace kvr

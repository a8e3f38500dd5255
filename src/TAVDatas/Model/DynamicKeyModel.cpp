/*
 * Maps the three keys between a reply and memory; unlike the lesson schema, it is given no table
 * hooks.
 */
#include "TAVDatas/Model/DynamicKeyModel.h"

namespace kvr {

const ModelSchema& DynamicKeyModel::schema() {
    using M = DynamicKeyModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("DynamicKeyModel", {
        {"signalingKey", &M::signalingKey_},
        {"channelKey", &M::channelKey_},
        {"recordingKey", &M::recordingKey_},
    }));
    return s;
}

}  // namespace kvr

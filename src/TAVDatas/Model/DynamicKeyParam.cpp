/*
 * Maps the request's fields, all optional, so a request without a lesson can simply leave courseId
 * unset.
 */
#include "TAVDatas/Model/DynamicKeyParam.h"

namespace kvr {

const ModelSchema& DynamicKeyParam::schema() {
    using M = DynamicKeyParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("DynamicKeyParam", {
        {"agoraUId", &M::agoraUId_, kOptional},
        {"courseId", &M::courseId_, kOptional},
        {"account", &M::account_, kOptional},
    }));
    return s;
}

}  // namespace kvr

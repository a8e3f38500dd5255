/*
 * Builds the field table under whose keys the registration values are mapped; all of them are
 * optional texts and carry kOptional.
 */
#include "TAVDatas/Model/TAVRegisterParams.h"

namespace kvr {

const ModelSchema& TAVRegisterParams::schema() {
    using M = TAVRegisterParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TAVRegisterParams", {
        {"phone", &M::phone_, kOptional},
        {"nickName", &M::nickName_, kOptional},
        {"password", &M::password_, kOptional},
        {"verifyCode", &M::verifyCode_, kOptional},
        {"username", &M::username_, kOptional},
    }));
    return s;
}

}  // namespace kvr

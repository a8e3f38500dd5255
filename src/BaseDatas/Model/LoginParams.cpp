#include "BaseDatas/Model/LoginParams.h"

namespace kvr {

const ModelSchema& LoginParams::schema() {
    using M = LoginParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("LoginParams", {
        {"username", &M::username_, kOptional},
        {"password", &M::password_, kOptional},
        {"verifyCode", &M::verifyCode_, kOptional},
        {"appId", &M::appId_, kOptional},
        {"ts", &M::ts_, kOptional},
        {"sign", &M::sign_, kOptional},
    }));
    return s;
}

}  // namespace kvr

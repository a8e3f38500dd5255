#include "BaseDatas/Model/BindAccountParam.h"

namespace kvr {

const ModelSchema& BindAccountParam::schema() {
    using M = BindAccountParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("BindAccountParam", {
        {"openId", &M::openId_, kOptional},
        {"phone", &M::phone_, kOptional},
        {"password", &M::password_, kOptional},
        {"type", &M::type_, kOptional},
    }));
    return s;
}

}  // namespace kvr

#include "BaseDatas/Model/RegisterParams.h"

namespace kvr {

const ModelSchema& RegisterParams::schema() {
    using M = RegisterParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("RegisterParams", {
        {"phone", &M::phone_, kOptional},
        {"password", &M::password_, kOptional},
        {"verifyCode", &M::verifyCode_, kOptional},
        {"province", &M::province_, kOptional},
        {"city", &M::city_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"section", &M::section_, kOptional},
        {"nickName", &M::nickName_, kOptional},
        {"realName", &M::realName_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"inviterPhone", &M::inviterPhone_, kOptional},
    }));
    return s;
}

}  // namespace kvr

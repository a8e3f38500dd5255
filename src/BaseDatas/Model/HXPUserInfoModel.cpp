#include "BaseDatas/Model/HXPUserInfoModel.h"

namespace kvr {

const ModelSchema& HXPUserInfoModel::schema() {
    using M = HXPUserInfoModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HXPUserInfoModel", {
        {"uid", &M::uid_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"schoolName", &M::schoolName_, kOptional},
        {"userName", &M::userName_, kOptional},
        {"role", &M::role_, kOptional},
    }));
    return s;
}

}  // namespace kvr

#include "BaseDatas/Model/HXPBannerModel.h"

namespace kvr {

const ModelSchema& HXPBannerModel::schema() {
    using M = HXPBannerModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HXPBannerModel", {
        {"url", &M::url_, kOptional},
        {"entryTime", &M::entryTime_, kOptional},
        {"time", &M::time_, kOptional},
    }));
    return s;
}

}  // namespace kvr

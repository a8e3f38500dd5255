#include "BaseDatas/Model/SysServiceModel.h"

namespace kvr {

const ModelSchema& SysServiceModel::schema() {
    using M = SysServiceModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SysServiceModel", {
        {"tel", &M::tel_, kOptional},
        {"telServiceTime", &M::telServiceTime_, kOptional},
        {"qq", &M::qq_, kOptional},
        {"qqServiceTime", &M::qqServiceTime_, kOptional},
    }));
    return s;
}

}  // namespace kvr

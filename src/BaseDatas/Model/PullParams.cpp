#include "BaseDatas/Model/PullParams.h"

namespace kvr {

const ModelSchema& PullParams::schema() {
    using M = PullParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PullParams", {
        {"pageNo", &M::pageNo_, kOptional},
        {"pageSize", &M::pageSize_, kOptional},
    }));
    return s;
}

}  // namespace kvr

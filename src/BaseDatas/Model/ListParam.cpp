#include "BaseDatas/Model/ListParam.h"

namespace kvr {

const ModelSchema& ListParam::schema() {
    using M = ListParam;
    static const ModelSchema s = ModelSchema::of<M>("ListParam", {
        {"size", &M::size_},
        {"dt", &M::dt_, kOptional},
        {"pullType", &M::pullType_},
    });
    return s;
}

}  // namespace kvr

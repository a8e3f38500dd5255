#include "BaseDatas/Model/SuggestParam.h"

namespace kvr {

const ModelSchema& SuggestParam::schema() {
    using M = SuggestParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SuggestParam", {
        {"content", &M::content_, kOptional},
        {"contact", &M::contact_, kOptional},
    }));
    return s;
}

}  // namespace kvr

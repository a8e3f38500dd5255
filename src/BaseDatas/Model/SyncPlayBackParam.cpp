#include "BaseDatas/Model/SyncPlayBackParam.h"

namespace kvr {

const ModelSchema& SyncPlayBackParam::schema() {
    using M = SyncPlayBackParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SyncPlayBackParam", {
        {"courseId", &M::courseId_, kOptional},
        {"courseDataUrl", &M::courseDataUrl_, kOptional},
    }));
    return s;
}

}  // namespace kvr

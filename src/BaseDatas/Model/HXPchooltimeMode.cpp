#include "BaseDatas/Model/HXPchooltimeMode.h"

namespace kvr {

const ModelSchema& HXPchooltimeMode::schema() {
    using M = HXPchooltimeMode;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HXPchooltimeMode", {
        {"userId", &M::userId_, kOptional},
        {"courseId", &M::courseId_, kOptional},
        {"beginTime", &M::beginTime_, kOptional},
        {"duration", &M::duration_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"role", &M::role_, kOptional},
    }));
    return s;
}

}  // namespace kvr

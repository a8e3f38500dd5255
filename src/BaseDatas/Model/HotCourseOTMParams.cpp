#include "BaseDatas/Model/HotCourseOTMParams.h"

namespace kvr {

const ModelSchema& HotCourseOTMParams::schema() {
    using M = HotCourseOTMParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("HotCourseOTMParams", PullParams::schema(), {
        {"isDync", &M::isDync_, kOptional},
    }));
    return s;
}

}  // namespace kvr

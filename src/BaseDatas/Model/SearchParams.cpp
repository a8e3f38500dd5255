#include "BaseDatas/Model/SearchParams.h"

namespace kvr {

const ModelSchema& SearchParams::schema() {
    using M = SearchParams;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("SearchParams", PullParams::schema(), {
        {"schoolName", &M::schoolName_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
    }));
    return s;
}

}  // namespace kvr

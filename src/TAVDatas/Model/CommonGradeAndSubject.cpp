/*
 * Maps the two menu lists under separate keys; both are optional, so one can be present without
 * the other.
 */
#include "TAVDatas/Model/CommonGradeAndSubject.h"

namespace kvr {

const ModelSchema& CommonGradeAndSubject::schema() {
    using M = CommonGradeAndSubject;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CommonGradeAndSubject", {
        {"grades", &M::grades_, kOptional},
        {"subjects", &M::subjects_, kOptional},
    }));
    return s;
}

}  // namespace kvr

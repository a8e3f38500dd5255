/*
 * Maps the homework id, the answer id and the annotated picture's address as optional texts, bound
 * straight to their members.
 */
#include "TAVDatas/Model/CheckRemarkPicParam.h"

namespace kvr {

const ModelSchema& CheckRemarkPicParam::schema() {
    using M = CheckRemarkPicParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CheckRemarkPicParam", {
        {"homeworkId", &M::homeworkId_, kOptional},
        {"answerId", &M::answerId_, kOptional},
        {"remarkUrl", &M::remarkUrl_, kOptional},
    }));
    return s;
}

}  // namespace kvr

/*
 * Maps a mark and the two ids that locate its answer; the mark is a plain integer without an unset
 * state.
 */
#include "TAVDatas/Model/CheckAnswerParam.h"

namespace kvr {

const ModelSchema& CheckAnswerParam::schema() {
    using M = CheckAnswerParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CheckAnswerParam", {
        {"homeworkId", &M::homeworkId_, kOptional},
        {"answerId", &M::answerId_, kOptional},
        {"check", &M::check_, kOptional},
    }));
    return s;
}

}  // namespace kvr

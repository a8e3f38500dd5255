/*
 * Serves both directions of appraisal with one table in which every field is optional. The chosen
 * labels travel as nested ExpItem models, while the exp values are plain integers with no unset
 * state.
 */
#include "TAVDatas/Model/EvaluateParam.h"

namespace kvr {

const ModelSchema& EvaluateParam::schema() {
    using M = EvaluateParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("EvaluateParam", {
        {"courseId", &M::courseId_, kOptional},
        {"targetUid", &M::targetUid_, kOptional},
        {"evaluate", &M::evaluate_, kOptional},
        {"exp", &M::exp_, kOptional},
        {"classroomExp", &M::classroomExp_, kOptional},
        {"knowledgeExp", &M::knowledgeExp_, kOptional},
        {"comboExp", &M::comboExp_, kOptional},
        {"expItems", &M::expItems_, kOptional},
    }));
    return s;
}

}  // namespace kvr

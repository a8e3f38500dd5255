/*
 * Builds the field table of the teacher's appraisal; no entry is marked kOptional, unlike evaluate
 * and ts in the student's table.
 */
#include "TAVDatas/Model/TeacherEvaluateModel.h"

namespace kvr {

const ModelSchema& TeacherEvaluateModel::schema() {
    using M = TeacherEvaluateModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TeacherEvaluateModel", {
        {"evaluate", &M::evaluate_},
        {"ts", &M::ts_},
        {"classroomExp", &M::classroomExp_},
        {"knowledgeExp", &M::knowledgeExp_},
        {"comboExp", &M::comboExp_},
        {"items", &M::items_},
    }));
    return s;
}

}  // namespace kvr

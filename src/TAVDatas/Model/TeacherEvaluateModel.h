/*
 * Bundles the teacher's text, its time, three numbers and the appraised items. Each item holds
 * sub-items, which in turn hold the chosen label texts, so the data forms a tree below this model.
 */
#pragma once
// The teacher's appraisal of the student.

#include <vector>

#include "TAVDatas/Model/ExpResultModel.h"

namespace kvr {

class TeacherEvaluateModel : public BaseModel {
public:
    static std::shared_ptr<TeacherEvaluateModel> create() { return std::make_shared<TeacherEvaluateModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, evaluate, setEvaluate);
    KVR_PROPERTY(OptDate, ts, setTs);
    KVR_PROPERTY(std::int64_t, classroomExp, setClassroomExp);
    KVR_PROPERTY(std::int64_t, knowledgeExp, setKnowledgeExp);
    KVR_PROPERTY(std::int64_t, comboExp, setComboExp);
    KVR_PROPERTY(std::vector<std::shared_ptr<ExpResultModel>>, items, setItems);
};

}  // namespace kvr

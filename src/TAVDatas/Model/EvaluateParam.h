#pragma once
// An appraisal sent after a lesson: the student rating the teacher, or the teacher
// appraising the student with labels.

#include <vector>

#include "TAVDatas/Model/ExpItem.h"

namespace kvr {

class EvaluateParam : public BaseModel {
public:
    static std::shared_ptr<EvaluateParam> create() { return std::make_shared<EvaluateParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, targetUid, setTargetUid);
    KVR_PROPERTY(OptText, evaluate, setEvaluate);
    // Rating grade 1-3 of the teacher; 0 otherwise.
    KVR_PROPERTY(std::int64_t, exp, setExp);
    KVR_PROPERTY(std::int64_t, classroomExp, setClassroomExp);
    KVR_PROPERTY(std::int64_t, knowledgeExp, setKnowledgeExp);
    KVR_PROPERTY(std::int64_t, comboExp, setComboExp);
    KVR_PROPERTY(std::vector<std::shared_ptr<ExpItem>>, expItems, setExpItems);
};

}  // namespace kvr

#pragma once
// The student's rating of the teacher.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class StudentEvaluateModel : public BaseModel {
public:
    static std::shared_ptr<StudentEvaluateModel> create() { return std::make_shared<StudentEvaluateModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, evaluate, setEvaluate);
    KVR_PROPERTY(OptDate, ts, setTs);
    // Grade 1 good, 2 average, 3 poor.
    KVR_PROPERTY(std::int64_t, exp, setExp);
};

}  // namespace kvr

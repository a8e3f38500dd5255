#pragma once
// A teacher's mark of one answer: 1 correct, 2 wrong, 3 half correct.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CheckAnswerParam : public BaseModel {
public:
    static std::shared_ptr<CheckAnswerParam> create() { return std::make_shared<CheckAnswerParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, homeworkId, setHomeworkId);
    KVR_PROPERTY(OptText, answerId, setAnswerId);
    KVR_PROPERTY(std::int64_t, check, setCheck);
};

}  // namespace kvr

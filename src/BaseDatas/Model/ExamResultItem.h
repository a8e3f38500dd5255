#pragma once
// How many answers of a quiz chose one option.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ExamResultItem : public BaseModel {
public:
    static std::shared_ptr<ExamResultItem> create() { return std::make_shared<ExamResultItem>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static std::shared_ptr<ExamResultItem> createWithAnswerCount(std::uint64_t answer, std::uint64_t count);

    KVR_PROPERTY(std::uint64_t, answer, setAnswer);
    KVR_PROPERTY(std::uint64_t, count, setCount);
};

}  // namespace kvr

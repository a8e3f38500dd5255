#pragma once
// Homework list parameters: the page, the subject and grade filters ("0" for all) and
// the state filter (0 all, 1-3 one state).

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class HomeWorkParam : public PullParams {
public:
    static std::shared_ptr<HomeWorkParam> create() { return std::make_shared<HomeWorkParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // A blank filter reads (and is kept) as "0".
    std::string subjectId() const;
    void setSubjectId(OptText value) { subjectId_ = std::move(value); }
    std::string gradeId() const;
    void setGradeId(OptText value) { gradeId_ = std::move(value); }

    KVR_PROPERTY(std::int64_t, homeworkType, setHomeworkType);

private:
    mutable OptText subjectId_;
    mutable OptText gradeId_;
};

}  // namespace kvr

#pragma once
// The staff's search over all course packages; unset filters read as "all".

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class AdminQueryCourseParam : public PullParams {
public:
    static std::shared_ptr<AdminQueryCourseParam> create() { return std::make_shared<AdminQueryCourseParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // The readers store their default when unset, so the request always carries them.
    const OptText& subjectId() const;
    void setSubjectId(OptText value) { subjectId_ = std::move(value); }
    const OptText& gradeId() const;
    void setGradeId(OptText value) { gradeId_ = std::move(value); }
    // -1 all types, 1 trial, 2 formal; 0 reads as -1.
    std::int64_t sketchType() const;
    void setSketchType(std::int64_t value) { sketchType_ = value; }

    KVR_PROPERTY(OptText, keyword, setKeyword);

private:
    mutable OptText subjectId_;
    mutable OptText gradeId_;
    mutable std::int64_t sketchType_ = 0;
};

}  // namespace kvr

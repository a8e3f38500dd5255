#pragma once
// One progress step of a course.

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class CourseStatusExtModel;

class CourseStatusModel : public RootModel {
public:
    static std::shared_ptr<CourseStatusModel> create() { return std::make_shared<CourseStatusModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::uint64_t, stepNum, setStepNum);
    KVR_PROPERTY(OptText, stepTitle, setStepTitle);
    KVR_PROPERTY(OptText, stepDesc, setStepDesc);
    KVR_PROPERTY(std::uint64_t, stepStatus, setStepStatus);
    KVR_PROPERTY(std::shared_ptr<CourseStatusExtModel>, stepExt, setStepExt);
};

}  // namespace kvr

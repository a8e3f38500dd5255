#pragma once
// Fields of the school list of a city; unset texts are left out.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class SchoolParameters : public PullParams {
public:
    static std::shared_ptr<SchoolParameters> create() { return std::make_shared<SchoolParameters>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // The city's code.
    KVR_PROPERTY(OptText, areaCode, setAreaCode);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, schoolName, setSchoolName);
};

}  // namespace kvr

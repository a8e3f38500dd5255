#pragma once
// Fields of the school search by name; unset texts are left out.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class SearchParams : public PullParams {
public:
    static std::shared_ptr<SearchParams> create() { return std::make_shared<SearchParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, schoolName, setSchoolName);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
};

}  // namespace kvr

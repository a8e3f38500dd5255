#pragma once
// A grade of a school section, kept in the public database.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class GradeModel : public BaseModel {
public:
    static std::shared_ptr<GradeModel> create() { return std::make_shared<GradeModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return true; }

    KVR_PROPERTY(std::int64_t, sectionId, setSectionId);
    KVR_PROPERTY(std::int64_t, gradeId, setGradeId);
    KVR_PROPERTY(OptText, name, setName);
};

}  // namespace kvr

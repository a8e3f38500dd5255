#pragma once
// A course's teacher; only the rating may be missing.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class TeacherModel : public BaseModel {
public:
    static std::shared_ptr<TeacherModel> create() { return std::make_shared<TeacherModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, teaId, setTeaId);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    // Avatar address.
    KVR_PROPERTY(OptText, teaHeadImg, setTeaHeadImg);
    KVR_PROPERTY(OptText, teaRate, setTeaRate);
};

}  // namespace kvr

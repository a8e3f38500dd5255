#pragma once
// One subject of a school section, as the subject listing gives it.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class SubjectInfoModel : public BaseModel {
public:
    static std::shared_ptr<SubjectInfoModel> create() { return std::make_shared<SubjectInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, subjectId, setSubjectId);
    KVR_PROPERTY(OptText, subject, setSubject);
    KVR_PROPERTY(OptText, icon, setIcon);
    KVR_PROPERTY(OptText, tinyName, setTinyName);
};

}  // namespace kvr

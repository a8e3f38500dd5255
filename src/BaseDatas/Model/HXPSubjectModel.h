#pragma once
// A subject event of the main page.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HXPSubjectModel : public BaseModel {
public:
    static std::shared_ptr<HXPSubjectModel> create() { return std::make_shared<HXPSubjectModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, entryTime, setEntryTime);
    KVR_PROPERTY(OptText, time, setTime);
    KVR_PROPERTY(OptText, subjectId, setSubjectId);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, gradeName, setGradeName);
};

}  // namespace kvr

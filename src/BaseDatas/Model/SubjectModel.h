#pragma once
// A school subject cached in the public database, one row per subject id.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class SubjectModel : public BaseModel {
public:
    static std::shared_ptr<SubjectModel> create() { return std::make_shared<SubjectModel>(); }
    static std::shared_ptr<SubjectModel> initWithSectionIdSubjectIdName(std::int64_t sectionId, std::int64_t subjectId,
                                                                        OptText name);
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return true; }

    // Rows are the same subject when their subject ids are.
    bool isEqual(const SubjectModel& other) const { return subjectId_ == other.subjectId_; }
    bool operator==(const SubjectModel& other) const { return isEqual(other); }

    KVR_PROPERTY(std::int64_t, sectionId, setSectionId);
    KVR_PROPERTY(std::int64_t, subjectId, setSubjectId);
    KVR_PROPERTY(OptText, name, setName);
};

}  // namespace kvr

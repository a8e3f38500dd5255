#pragma once
// A school section with its grades and subjects; built by the client, never mapped.

#include <vector>

#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BaseDatas/Model/SubjectModel.h"

namespace kvr {

class SectionWithGradeNSubjectModel : public NameValueModel {
public:
    static std::shared_ptr<SectionWithGradeNSubjectModel> create() {
        return std::make_shared<SectionWithGradeNSubjectModel>();
    }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::vector<std::shared_ptr<GradeModel>>, grades, setGrades);
    KVR_PROPERTY(std::vector<std::shared_ptr<SubjectModel>>, subjects, setSubjects);
};

}  // namespace kvr

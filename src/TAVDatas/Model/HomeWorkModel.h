#pragma once
// One homework as the homework list shows it. `homeworkType` is its state: 1 not yet
// submitted, 2 waiting to be checked, 3 checked.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class HomeWorkModel : public BaseModel {
public:
    static std::shared_ptr<HomeWorkModel> create() { return std::make_shared<HomeWorkModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, homeworkId, setHomeworkId);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    KVR_PROPERTY(OptText, stuName, setStuName);
    KVR_PROPERTY(OptText, gradeName, setGradeName);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, subTitle, setSubTitle);
    KVR_PROPERTY(std::int64_t, homeworkType, setHomeworkType);
    KVR_PROPERTY(OptDate, dt, setDt);
};

}  // namespace kvr

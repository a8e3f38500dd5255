/*
 * Data holder for one followed teacher, described by the table that schema() returns.
 */
#pragma once
// A teacher the user follows; every field may be missing.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class TeacherFollowedModel : public BaseModel {
public:
    static std::shared_ptr<TeacherFollowedModel> create() { return std::make_shared<TeacherFollowedModel>(); }
    static const ModelSchema& schema();
    // Lets code that holds a BaseModel reach this class's table through the virtual call.
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, teaId, setTeaId);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    KVR_PROPERTY(OptText, teaHeadImg, setTeaHeadImg);
    KVR_PROPERTY(OptText, teaRate, setTeaRate);
    // A plain integer has no missing state of its own, unlike the OptText fields.
    KVR_PROPERTY(std::int64_t, fans, setFans);
    KVR_PROPERTY(std::int64_t, students, setStudents);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
    KVR_PROPERTY(OptText, sectionName, setSectionName);
};

}  // namespace kvr

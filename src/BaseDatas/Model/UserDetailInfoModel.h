/*
 * Holds a user-detail reply until UserModel::setDetailInfoValue() copies it across. That merge
 * skips an absent text, a zero number and a null thirdModel, so a partial reply does not erase
 * what the record already has. A field added here also needs a row in schema() and a line in that
 * merge.
 */
#pragma once
// Reply of the user-detail request; merged into the user record.

#include "BaseDatas/Model/Bind3rdInfoModel.h"
#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class UserDetailInfoModel : public BaseModel {
public:
    static std::shared_ptr<UserDetailInfoModel> create() { return std::make_shared<UserDetailInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, address, setAddress);
    KVR_PROPERTY(OptText, qq, setQq);
    // The merge takes 0 as no value: a record with sex 1 keeps 1 when this is 0.
    KVR_PROPERTY(std::int64_t, sex, setSex);
    KVR_PROPERTY(OptText, nickname, setNickname);
    KVR_PROPERTY(OptText, points, setPoints);
    KVR_PROPERTY(OptText, provinceCode, setProvinceCode);
    KVR_PROPERTY(OptText, provinceName, setProvinceName);
    KVR_PROPERTY(OptText, areaCode, setAreaCode);
    KVR_PROPERTY(OptText, areaName, setAreaName);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptText, schoolName, setSchoolName);
    KVR_PROPERTY(OptText, gradeCode, setGradeCode);
    KVR_PROPERTY(OptText, gradeName, setGradeName);
    // Returned as stored; reading 0 as 3 belongs to UserModel::sectionId().
    KVR_PROPERTY(std::int64_t, sectionId, setSectionId);
    KVR_PROPERTY(OptText, mobile, setMobile);
    KVR_PROPERTY(OptText, teaGrades, setTeaGrades);
    KVR_PROPERTY(OptText, teaSubjects, setTeaSubjects);
    KVR_PROPERTY(OptText, teaTextbooks, setTeaTextbooks);
    // Merged by pointer, so afterwards the user record and this reply share one object.
    KVR_PROPERTY(std::shared_ptr<Bind3rdInfoModel>, thirdModel, setThirdModel);
    KVR_PROPERTY(std::int64_t, agoraUId, setAgoraUId);
};

}  // namespace kvr

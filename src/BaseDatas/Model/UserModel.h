#pragma once
// The record of one role of a signed-in account.

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Model/Bind3rdInfoModel.h"
#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class UserDetailInfoModel;
class CompleteUserInfoParam;

class UserModel : public RootModel {
public:
    static std::shared_ptr<UserModel> create() { return std::make_shared<UserModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // A parent who joins a lesson by class code: uid "0", role 2 and the media id.
    static std::shared_ptr<UserModel> initParentWithAgoraUid(std::int64_t agoraUId);
    // "uid_role" / "uid_role_schoolCode".
    static std::string getUserIdentityRole(const std::string& uid, std::uint64_t role);
    static std::string getUserIdentityRoleSchoolCode(const std::string& uid, std::uint64_t role,
                                                     const std::string& schoolCode);
    static bool isAdministratorByLevel(std::int64_t level) { return level == 3; }

    // The identity text "uid_role"; names the user database and private settings.
    std::string getUserId() const;
    // The nickname when it holds more than white space, else the name.
    OptText getDisplayName() const;

    // Merge the user detail / a profile completion into this record.
    void setDetailInfoValue(const std::shared_ptr<UserDetailInfoModel>& detail);
    void setCompleteUserInfoValue(const std::shared_ptr<CompleteUserInfoParam>& param);

    // Archive under the key "UserModel": the record's JSON text.
    static std::shared_ptr<UserModel> initWithCoder(const nlohmann::json& coder);

    // School section: reads as 3 while it holds 0.
    std::int64_t sectionId() const;
    void setSectionId(std::int64_t sectionId) { sectionId_ = sectionId; }

    KVR_PROPERTY(OptText, address, setAddress);
    KVR_PROPERTY(OptText, uid, setUid);
    KVR_PROPERTY(OptText, access_token, setAccess_token);
    KVR_PROPERTY(OptText, areaCode, setAreaCode);
    KVR_PROPERTY(OptText, areaName, setAreaName);
    KVR_PROPERTY(std::int64_t, classId, setClassId);
    KVR_PROPERTY(OptText, className, setClassName);
    KVR_PROPERTY(std::int64_t, classNo, setClassNo);
    KVR_PROPERTY(OptText, gradeCode, setGradeCode);
    KVR_PROPERTY(OptText, gradeName, setGradeName);
    KVR_PROPERTY(OptText, headImg, setHeadImg);
    KVR_PROPERTY(OptText, mobile, setMobile);
    KVR_PROPERTY(OptText, name, setName);
    KVR_PROPERTY(OptText, nickname, setNickname);
    KVR_PROPERTY(OptText, points, setPoints);
    KVR_PROPERTY(OptText, provinceCode, setProvinceCode);
    KVR_PROPERTY(OptText, provinceName, setProvinceName);
    KVR_PROPERTY(std::uint64_t, role, setRole);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptText, schoolName, setSchoolName);
    KVR_PROPERTY(std::int64_t, sex, setSex);
    KVR_PROPERTY(OptText, teaGrades, setTeaGrades);
    KVR_PROPERTY(OptText, teaSubjects, setTeaSubjects);
    KVR_PROPERTY(OptText, teaTextbooks, setTeaTextbooks);
    KVR_PROPERTY(OptText, validToken, setValidToken);
    KVR_PROPERTY(std::int64_t, level, setLevel);
    KVR_PROPERTY(OptText, qq, setQq);
    KVR_PROPERTY(OptText, phone, setPhone);
    KVR_PROPERTY(bool, isCompleteUserInfo, setIsCompleteUserInfo);
    KVR_PROPERTY(std::int64_t, agoraUId, setAgoraUId);
    KVR_PROPERTY(bool, isPaid, setIsPaid);
    KVR_PROPERTY(std::shared_ptr<Bind3rdInfoModel>, thirdModel, setThirdModel);
    KVR_PROPERTY(std::int64_t, popup, setPopup);

private:
    std::int64_t sectionId_ = 0;
};

}  // namespace kvr

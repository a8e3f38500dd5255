#pragma once
// Profile-completion parameters of a social-account user; the four name fields are
// for display only and are not sent.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CompleteUserInfoParam : public BaseModel {
public:
    static std::shared_ptr<CompleteUserInfoParam> create() { return std::make_shared<CompleteUserInfoParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, openId, setOpenId);
    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(OptText, province, setProvince);
    KVR_PROPERTY(OptText, provinceName, setProvinceName);
    KVR_PROPERTY(OptText, city, setCity);
    KVR_PROPERTY(OptText, cityName, setCityName);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptText, schoolName, setSchoolName);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, gradeName, setGradeName);
    KVR_PROPERTY(OptText, realname, setRealname);
    KVR_PROPERTY(std::int64_t, completeType, setCompleteType);
    KVR_PROPERTY(std::int64_t, sectionId, setSectionId);
};

}  // namespace kvr

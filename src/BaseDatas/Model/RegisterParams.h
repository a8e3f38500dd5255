#pragma once
// Registration fields of a new student; unset ones are not sent.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class RegisterParams : public BaseModel {
public:
    static std::shared_ptr<RegisterParams> create() { return std::make_shared<RegisterParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, phone, setPhone);
    KVR_PROPERTY(OptText, password, setPassword);
    KVR_PROPERTY(OptText, verifyCode, setVerifyCode);
    KVR_PROPERTY(OptText, province, setProvince);
    KVR_PROPERTY(OptText, city, setCity);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptText, section, setSection);
    KVR_PROPERTY(OptText, nickName, setNickName);
    KVR_PROPERTY(OptText, realName, setRealName);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, inviterPhone, setInviterPhone);
};

}  // namespace kvr

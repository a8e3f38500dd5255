#pragma once
// A student's registration: filled by the registration steps and sent once.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class TAVRegisterParams : public BaseModel {
public:
    static std::shared_ptr<TAVRegisterParams> create() { return std::make_shared<TAVRegisterParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, phone, setPhone);
    KVR_PROPERTY(OptText, nickName, setNickName);
    KVR_PROPERTY(OptText, password, setPassword);
    KVR_PROPERTY(OptText, verifyCode, setVerifyCode);
    KVR_PROPERTY(OptText, username, setUsername);
};

}  // namespace kvr

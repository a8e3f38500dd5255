#pragma once
// Fields of the password, SMS-code and user-id sign-ins.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class LoginParams : public BaseModel {
public:
    static std::shared_ptr<LoginParams> create() { return std::make_shared<LoginParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, username, setUsername);
    KVR_PROPERTY(OptText, password, setPassword);
    KVR_PROPERTY(OptText, verifyCode, setVerifyCode);
    KVR_PROPERTY(OptText, appId, setAppId);
    KVR_PROPERTY(std::int64_t, ts, setTs);
    KVR_PROPERTY(OptText, sign, setSign);
};

}  // namespace kvr

#pragma once
// Binding a phone number to a social-account user.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class BindAccountParam : public BaseModel {
public:
    static std::shared_ptr<BindAccountParam> create() { return std::make_shared<BindAccountParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, openId, setOpenId);
    KVR_PROPERTY(OptText, phone, setPhone);
    KVR_PROPERTY(OptText, password, setPassword);
    KVR_PROPERTY(std::int64_t, type, setType);
};

}  // namespace kvr

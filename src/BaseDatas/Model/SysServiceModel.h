#pragma once
// The customer-service contacts.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class SysServiceModel : public BaseModel {
public:
    static std::shared_ptr<SysServiceModel> create() { return std::make_shared<SysServiceModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, tel, setTel);
    KVR_PROPERTY(OptText, telServiceTime, setTelServiceTime);
    KVR_PROPERTY(OptText, qq, setQq);
    KVR_PROPERTY(OptText, qqServiceTime, setQqServiceTime);
};

}  // namespace kvr

#pragma once
// The social account linked to a user record.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class Bind3rdInfoModel : public BaseModel {
public:
    static std::shared_ptr<Bind3rdInfoModel> create() { return std::make_shared<Bind3rdInfoModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, openId, setOpenId);
    KVR_PROPERTY(std::int64_t, type, setType);
};

}  // namespace kvr

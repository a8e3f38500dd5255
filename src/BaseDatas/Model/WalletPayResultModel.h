/*
 * Holds the reply to a wallet payment as three properties, which schema() ties to their JSON keys.
 * The type is a plain number, and wxInfo is a shared ThirdPayModel object.
 */
#pragma once
// A wallet payment's result; every field is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/ThirdPayModel.h"

namespace kvr {

class WalletPayResultModel : public BaseModel {
public:
    static std::shared_ptr<WalletPayResultModel> create() { return std::make_shared<WalletPayResultModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, alert, setAlert);
    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(std::shared_ptr<ThirdPayModel>, wxInfo, setWxInfo);
};

}  // namespace kvr

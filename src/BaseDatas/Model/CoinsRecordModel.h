#pragma once
// One entry of the coin history.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CoinsRecordModel : public BaseModel {
public:
    static std::shared_ptr<CoinsRecordModel> create() { return std::make_shared<CoinsRecordModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, payId, setPayId);
    KVR_PROPERTY(OptText, coins, setCoins);
    KVR_PROPERTY(std::int64_t, payType, setPayType);
    KVR_PROPERTY(OptDate, payTime, setPayTime);
    KVR_PROPERTY(OptText, payInfo, setPayInfo);
};

}  // namespace kvr

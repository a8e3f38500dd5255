/*
 * Holds one past payment as plain properties, with the amount kept as text.
 */
#pragma once
// One entry of the payment history.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class PayRecordModel : public BaseModel {
public:
    static std::shared_ptr<PayRecordModel> create() { return std::make_shared<PayRecordModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, payId, setPayId);
    KVR_PROPERTY(OptText, price, setPrice);
    // A number here, while OrderModel keeps its payType as text, so the two cannot be compared
    // directly.
    KVR_PROPERTY(std::int64_t, payType, setPayType);
    KVR_PROPERTY(OptDate, payTime, setPayTime);
};

}  // namespace kvr

/*
 * Carries the payment parameters that ThirdPayDetailModel nests as payModel.
 */
#pragma once
// Order parameters of the phone payment channel as the server signed them ("wxpay").

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ThirdPayModel : public BaseModel {
public:
    static std::shared_ptr<ThirdPayModel> create() { return std::make_shared<ThirdPayModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, orderType, setOrderType);
    // The lower-case spelling matches the JSON key, as the table in schema() pairs each member
    // with a key of the same name.
    KVR_PROPERTY(OptText, partnerid, setPartnerid);
    KVR_PROPERTY(OptText, noncestr, setNoncestr);
    KVR_PROPERTY(OptText, sign, setSign);
    KVR_PROPERTY(OptText, orderId, setOrderId);
    // From here down the fields are optional, so test for a value before use.
    KVR_PROPERTY(OptText, prepayid, setPrepayid);
    KVR_PROPERTY(OptText, packageValue, setPackageValue);
    // Kept as text, not as a number or date.
    KVR_PROPERTY(OptText, timestamp, setTimestamp);
};

}  // namespace kvr

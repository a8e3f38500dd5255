/*
 * Holds the choices of one payment request until it is sent, mostly as optional text.
 */
#pragma once
// Fields of a payment request ("payOrder"); only ever sent.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class PayTypeParam : public BaseModel {
public:
    static std::shared_ptr<PayTypeParam> create() { return std::make_shared<PayTypeParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, payWay, setPayWay);
    KVR_PROPERTY(OptText, payMode, setPayMode);
    KVR_PROPERTY(OptText, sketchId, setSketchId);
    // A plain number among optional texts: it has no unset state, so an unfilled request cannot be
    // told apart by this field.
    KVR_PROPERTY(std::uint64_t, sketchType, setSketchType);
    KVR_PROPERTY(OptText, orderId, setOrderId);
    KVR_PROPERTY(OptText, payPhone, setPayPhone);
};

}  // namespace kvr

#pragma once
// One order of an order list with counts; only the order id is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class PayOrderItemModel : public BaseModel {
public:
    static std::shared_ptr<PayOrderItemModel> create() { return std::make_shared<PayOrderItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, orderId, setOrderId);
    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(OptDate, orderTime, setOrderTime);
    KVR_PROPERTY(OptText, payPrice, setPayPrice);
    KVR_PROPERTY(OptDate, payTime, setPayTime);
    KVR_PROPERTY(std::int64_t, type, setType);
};

}  // namespace kvr

#pragma once
// The detail of one order: the order's fields, every one optional (the order id too),
// its courses, prices and refund terms.

#include <vector>

#include "BaseDatas/Model/CourseInOrderDetailsModel.h"
#include "BaseDatas/Model/OrderModel.h"

namespace kvr {

class OrderDetalsModel : public OrderModel {
public:
    static std::shared_ptr<OrderDetalsModel> create() { return std::make_shared<OrderDetalsModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::vector<std::shared_ptr<CourseInOrderDetailsModel>>, courses, setCourses);
    KVR_PROPERTY(OptText, salePrice, setSalePrice);
    KVR_PROPERTY(OptText, payedPrice, setPayedPrice);
    KVR_PROPERTY(OptText, actualPrice, setActualPrice);
    KVR_PROPERTY(std::uint64_t, refundType, setRefundType);
    // The refund terms as the server lists them (JSON text of the array).
    KVR_PROPERTY(OptText, refundPolicy, setRefundPolicy);
    KVR_PROPERTY(bool, canRefund, setCanRefund);
};

}  // namespace kvr

/*
 * Carries one answer about the user's orders: the rows and, beside them, the totals by state.
 */
#pragma once
// The user's orders with their counts by state; nothing is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/PayOrderItemModel.h"

namespace kvr {

class PayOrderListModel : public BaseModel {
public:
    static std::shared_ptr<PayOrderListModel> create() { return std::make_shared<PayOrderListModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // The counts are stored as given and are not derived from items, so setItems leaves them
    // unchanged and they may differ from the number of rows held.
    KVR_PROPERTY(std::int64_t, allOrderCount, setAllOrderCount);
    KVR_PROPERTY(std::int64_t, payedOrderCount, setPayedOrderCount);
    KVR_PROPERTY(std::int64_t, stayOrderCount, setStayOrderCount);
    KVR_PROPERTY(std::int64_t, canceledOrderCount, setCanceledOrderCount);
    KVR_PROPERTY(std::vector<std::shared_ptr<PayOrderItemModel>>, items, setItems);
};

}  // namespace kvr

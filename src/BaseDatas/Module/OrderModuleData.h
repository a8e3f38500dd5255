#pragma once
// The order client ("order/"): a student's order list, the order summary with its
// counts, an order's detail and payment detail, and cancelling an order.
//
// Every request operation takes start, success and failure callbacks, each optional:
// start runs at once on the caller's thread, then success or failure on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class OrderListParam;
class OrderModel;
class OrderDetalsModel;
class PayOrderListModel;
class PaymentDetailsModel;

class OrderModuleData : public BaseModuleData {
public:
    using OrderListBlock = std::function<void(const std::vector<std::shared_ptr<OrderModel>>& list)>;
    using OrderSummaryBlock = std::function<void(const std::shared_ptr<PayOrderListModel>& summary)>;
    using OrderDetailBlock = std::function<void(const std::shared_ptr<OrderDetalsModel>& detail)>;
    using PaymentDetailBlock = std::function<void(const std::shared_ptr<PaymentDetailsModel>& detail)>;
    using CancelBlock = std::function<void(bool cancelled)>;

    static std::shared_ptr<OrderModuleData> sharedOrderModuleData() { return sharedInstance<OrderModuleData>(); }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<OrderModuleData> create() { return allocInstance<OrderModuleData>(); }
    std::string modulePath() const override;

    // "items" as orders; elements that do not map are skipped. "dt" is 0 without a dt.
    void requestStudentOrderList(const std::shared_ptr<OrderListParam>& param, StartBlock start,
                                 OrderListBlock success, FailureBlock failure);
    void requestOrderListWithParam(const std::shared_ptr<OrderListParam>& param, StartBlock start,
                                   OrderSummaryBlock success, FailureBlock failure);
    void requestOrderDetailsWithOrderId(const std::optional<std::string>& orderId, StartBlock start,
                                        OrderDetailBlock success, FailureBlock failure);
    void requestOrderPaymentDetailsWithOrderId(const std::optional<std::string>& orderId, StartBlock start,
                                               PaymentDetailBlock success, FailureBlock failure);
    // True for "success" 1, false for 2; anything else fails.
    void requestCancelOrderWithOrderId(const std::optional<std::string>& orderId, StartBlock start,
                                       CancelBlock success, FailureBlock failure);

protected:
    OrderModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr

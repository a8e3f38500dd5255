#pragma once
// The payment client ("pay/"): payment QR codes of a course and of a top-up, order
// creation, payment through a channel, the payment state of an order and cancelling.
// Order signing is the server's: the client holds no payment key and passes the
// server's channel parameters through unchanged.
//
// Every request operation takes start, success and failure callbacks, each optional:
// start runs at once on the caller's thread, then success or failure on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Module/BaseModuleData.h"

namespace ui {
class Image;
}

namespace kvr {

class PayTypeParam;
class ThirdPayModel;

class PayModuleData : public BaseModuleData {
public:
    // What a payment answer carries: the text "支付成功", the channel's order
    // parameters, or a QR-code picture.
    using PayPayload = std::variant<std::string, std::shared_ptr<ThirdPayModel>, std::shared_ptr<ui::Image>>;
    // Reply values are passed on as the server gave them.
    using QRCodeBlock = std::function<void(const std::shared_ptr<ui::Image>& picture, const nlohmann::json& orderId)>;
    using PayOrderBlock = std::function<void(const nlohmann::json& success, const nlohmann::json& comleteWay,
                                             const PayPayload& payload)>;
    using RechargeBlock = std::function<void(const nlohmann::json& orderId, const PayPayload& payload)>;
    using BuildOrderBlock = std::function<void(const nlohmann::json& success, const nlohmann::json& orderId)>;
    using PayStatusBlock = std::function<void(std::int64_t state)>;
    using ValueBlock = std::function<void(const nlohmann::json& value)>;

    static constexpr const char* kPaySucceededText = "支付成功";
    static constexpr const char* kCancelCourseNotification = "notificationCancelCourse";
    static constexpr const char* kCancelCourseCourseIdKey = "notificationCancelCourseUserInfoCourseIdKey";

    static std::shared_ptr<PayModuleData> sharedPayModuleData() { return sharedInstance<PayModuleData>(); }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<PayModuleData> create() { return allocInstance<PayModuleData>(); }
    std::string modulePath() const override;

    // Arguments given as JSON take a text or a number; null means none.
    void requestPayQRCodeWithCourseId(const nlohmann::json& courseId, StartBlock start, QRCodeBlock success,
                                      FailureBlock failure);
    // A blank payPhone is filled with the signed-in user's phone (kept in `param`).
    void requestPayOrderWithParam(const std::shared_ptr<PayTypeParam>& param, StartBlock start,
                                  PayOrderBlock success, FailureBlock failure);
    void requestRechargeQRCodeWithMoney(const nlohmann::json& money, StartBlock start, QRCodeBlock success,
                                        FailureBlock failure);
    void requestRechargeWithMoneyPayWay(const nlohmann::json& money, std::int64_t payWay, StartBlock start,
                                        RechargeBlock success, FailureBlock failure);
    void requestGeneraterOrderIdWithSketchIdSketchType(const nlohmann::json& sketchId, std::uint64_t sketchType,
                                                       StartBlock start, BuildOrderBlock success,
                                                       FailureBlock failure);
    // The running request, so a caller polling the state can cancel it.
    RequestTaskPtr requestPayStatusWithOrderId(const nlohmann::json& orderId, StartBlock start,
                                               PayStatusBlock success, FailureBlock failure);
    // Success also posts "notificationCancelCourse" with the package id (when given).
    void requestCancelCourseWithSketchIdSketchType(const nlohmann::json& sketchId, std::uint64_t sketchType,
                                                   StartBlock start, ValueBlock success, FailureBlock failure);

    // "10".."13" give 0..3; any other text gives 0.
    static std::int64_t payStateOf(const std::string& result);

protected:
    PayModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr

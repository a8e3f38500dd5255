/*
 * Builds the fields of an order request and supplies the step that parses the reply and the
 * adapter that feeds the caller's callback. Parse step and adapter must agree on the exact C++
 * type, since values travel between them as std::any. The two list requests also take a ticket
 * before they send, and pass both callbacks through latestOnly with it; the detail, payment and
 * cancel requests take none.
 */
#include "BaseDatas/Module/OrderModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Model/OrderDetalsModel.h"
#include "BaseDatas/Model/OrderListParam.h"
#include "BaseDatas/Model/OrderModel.h"
#include "BaseDatas/Model/PayOrderListModel.h"
#include "BaseDatas/Model/PaymentDetailsModel.h"
#include "BaseDatas/Module/ModuleReply.h"

namespace kvr {

using nlohmann::json;

namespace {

json pagingFields(const std::shared_ptr<OrderListParam>& param) {
    return param ? param->pagingFields() : json{{"dt", 0}};
}

// Without an id the key is left out altogether; an empty text still gives "orderId": "".
json orderIdFields(const std::optional<std::string>& orderId) {
    json fields = json::object();
    if (orderId) fields["orderId"] = *orderId;
    return fields;
}

}  // namespace

std::string OrderModuleData::modulePath() const { return DataConfig::GET_ORDER_MODUL_PATH(); }

void OrderModuleData::requestStudentOrderList(const std::shared_ptr<OrderListParam>& param, StartBlock start,
                                              OrderListBlock success, FailureBlock failure) {
    using List = std::vector<std::shared_ptr<OrderModel>>;
    SuccessBlock done;
    if (success)
        done = [success](const ResultList& r) {
            List list;
            if (!r.empty())
                if (auto p = std::any_cast<List>(&r[0])) list = *p;
            success(list);
        };
    // The key carries the type, so type 2 uses "orders_2" and does not share a key with type 3; no
    // param counts as type 0.
    auto ticket = listGenerations()->begin("orders_" + std::to_string(param ? param->type() : 0));
    request(getRequstPath("list"), pagingFields(param),
            [](const json& bizData) -> ResultList {
                List list;
                if (bizData.is_object() && bizData.contains("items") && bizData["items"].is_array())
                    for (const auto& item : bizData["items"])
                        if (auto order = BaseModel::modelWithJson<OrderModel>(item)) list.push_back(order);
                return {true, list};
            },
            start, listGenerations()->latestOnly(ticket, std::move(done)),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

void OrderModuleData::requestOrderListWithParam(const std::shared_ptr<OrderListParam>& param, StartBlock start,
                                                OrderSummaryBlock success, FailureBlock failure) {
    // This asks the same "list" path with the same paging fields as requestStudentOrderList; the
    // "summary_" prefix keeps the two from sharing a key.
    auto ticket = listGenerations()->begin("summary_" + std::to_string(param ? param->type() : 0));
    request(getRequstPath("list"), pagingFields(param), ModuleReply::modelHandle<PayOrderListModel>(), start,
            listGenerations()->latestOnly(ticket,
                                          ModuleReply::deliver<std::shared_ptr<PayOrderListModel>>(std::move(success))),
            listGenerations()->latestOnly(ticket, std::move(failure)));
}

void OrderModuleData::requestOrderDetailsWithOrderId(const std::optional<std::string>& orderId, StartBlock start,
                                                     OrderDetailBlock success, FailureBlock failure) {
    request(getRequstPath("detail"), orderIdFields(orderId), ModuleReply::modelHandle<OrderDetalsModel>(), start,
            ModuleReply::deliver<std::shared_ptr<OrderDetalsModel>>(std::move(success)), failure);
}

void OrderModuleData::requestOrderPaymentDetailsWithOrderId(const std::optional<std::string>& orderId,
                                                            StartBlock start, PaymentDetailBlock success,
                                                            FailureBlock failure) {
    // modelHandle stores a shared_ptr<PaymentDetailsModel>, the type deliver asks for; with any
    // other type resultAt would fall back to a null pointer.
    request(getRequstPath("payDetail"), orderIdFields(orderId), ModuleReply::modelHandle<PaymentDetailsModel>(), start,
            ModuleReply::deliver<std::shared_ptr<PaymentDetailsModel>>(std::move(success)), failure);
}

void OrderModuleData::requestCancelOrderWithOrderId(const std::optional<std::string>& orderId, StartBlock start,
                                                    CancelBlock success, FailureBlock failure) {
    SuccessBlock done;
    // This any_cast throws on anything but a bool, so the parse step below must put a bool right
    // after the flag.
    if (success) done = [success](const ResultList& r) { success(!r.empty() && std::any_cast<bool>(r[0])); };
    request(getRequstPath("cancel"), orderIdFields(orderId),
            [](const json& bizData) -> ResultList {
                if (!bizData.is_object() || !bizData.contains("success") || !bizData["success"].is_number())
                    return {false};
                // Read as a double so that 1.5 matches neither code; an integer read would cut it
                // to 1.
                const auto code = bizData["success"].get<double>();
                if (code == 1) return {true, true};
                // The first bool says the reply was understood, the second is the answer: 2 calls
                // success with false, not failure.
                if (code == 2) return {true, false};
                return {false};
            },
            start, done, failure);
}

}  // namespace kvr

// "pay/": payment QR codes, the phone channel's order parameters, top-ups, order
// creation, payment state and cancelling, over the order table of "order/".
//
// Nothing is really paid. The phone channel's parameters carry a signature made with a
// key drawn at random when the module is registered, so no key is written anywhere;
// a payment with "payWay" "0" (the account balance) completes at once, every other
// channel leaves the order waiting.

#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"
#include "SandboxOrderTable.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

namespace {

using nlohmann::json;

// A 1x1 PNG standing in for the QR-code picture.
constexpr const char* kQRCodePicture =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

const std::string& signingKey() {
    static const std::string key = SandboxContext::newToken();
    return key;
}

std::string newOrderId(SandboxContext& ctx) {
    return "OD" + std::to_string(ctx.serverTimeMillis()) + SandboxContext::newToken().substr(0, 4);
}

json wxpayOf(SandboxContext& ctx, const std::string& orderId) {
    json pay = {{"orderType", 1},
                {"partnerid", "sandbox-partner"},
                {"prepayid", "wx" + SandboxContext::newToken().substr(0, 16)},
                {"packageValue", "Sign=WXPay"},
                {"noncestr", SandboxContext::newToken()},
                {"timestamp", std::to_string(ctx.serverTimeMillis() / 1000)},
                {"orderId", orderId}};
    std::string text;
    for (const char* key : {"noncestr", "packageValue", "partnerid", "prepayid", "timestamp"})
        text += std::string(text.empty() ? "" : "&") + key + "=" + pay[key].get<std::string>();
    pay["sign"] = md5Hex(text + "&key=" + signingKey());
    return pay;
}

json orderRow(EndpointCall& call, const std::string& orderId) {
    return call.ctx.store.queryOne("SELECT * FROM sandbox_order WHERE orderId = ? AND stuUid = ?",
                                   json::array({orderId, call.user->uid}));
}

// The user's waiting order of a package, made when there is none.
json waitingOrder(EndpointCall& call, const std::string& sketchId, std::int64_t sketchType) {
    json row = call.ctx.store.queryOne(
        "SELECT * FROM sandbox_order WHERE stuUid = ? AND sketchId = ? AND type = 2 ORDER BY orderTime DESC",
        json::array({call.user->uid, sketchId}));
    if (!row.is_null()) return row;
    const auto* p = samplePackageOf(sketchId);
    if (!p) return nullptr;
    const std::string id = newOrderId(call.ctx);
    call.ctx.store.execute("INSERT INTO sandbox_order VALUES (?, ?, ?, ?, ?, ?, 2, '', ?, NULL, 'course')",
                           json::array({id, call.user->uid, sketchId, sketchType, p->title, priceText(p->price),
                                        call.ctx.serverTimeMillis()}));
    return orderRow(call, id);
}

std::string topUpOrder(EndpointCall& call, const std::string& money) {
    const std::string id = newOrderId(call.ctx);
    call.ctx.store.execute("INSERT INTO sandbox_order VALUES (?, ?, '', 0, '充值', ?, 2, '', ?, NULL, 'recharge')",
                           json::array({id, call.user->uid, money, call.ctx.serverTimeMillis()}));
    return id;
}

void qrcode(EndpointCall& call) {
    const std::string sketchId = textField(call.fields, "courseId");
    json row = waitingOrder(call, sketchId, samplePackageOf(sketchId) ? samplePackageOf(sketchId)->type : 0);
    if (row.is_null()) return call.fail(kCodeRefused, "课程不存在");
    call.succeed({{"result", kQRCodePicture}, {"orderId", row["orderId"]}});
}

void recharge(EndpointCall& call) {
    if (!hasField(call.fields, "money")) return call.fail(kCodeBadRequest, "金额不能为空");
    call.succeed({{"result", kQRCodePicture}, {"orderId", topUpOrder(call, textField(call.fields, "money"))}});
}

// success 1 paid, 2 a payment step follows: a QR code on a pad, else the phone
// channel's parameters. "comleteWay" tells the client how the payment completes.
void payOrder(EndpointCall& call) {
    json row = hasField(call.fields, "orderId") ? orderRow(call, textField(call.fields, "orderId"))
                                                : waitingOrder(call, textField(call.fields, "sketchId"),
                                                               intField(call.fields, "sketchType", 0));
    if (row.is_null()) return call.fail(kCodeRefused, "订单不存在");
    if (row["type"] == 1) return call.succeed({{"success", 1}, {"comleteWay", 0}, {"orderId", row["orderId"]}});
    if (row["type"] != 2) return call.fail(kCodeRefused, "订单已取消");
    const std::string payWay = textField(call.fields, "payWay");
    if (payWay == "0") {
        call.ctx.store.execute("UPDATE sandbox_order SET type = 1, payTime = ?, payMode = ? WHERE orderId = ?",
                               json::array({call.ctx.serverTimeMillis(), payWay, row["orderId"]}));
        return call.succeed({{"success", 1}, {"comleteWay", 0}, {"orderId", row["orderId"]}});
    }
    const std::string orderId = row["orderId"].get<std::string>();
    if (textField(call.fields, "payMode") == "pad" || textField(call.fields, "model") == "pad")
        return call.succeed({{"success", 2}, {"comleteWay", 2}, {"qrcode", kQRCodePicture}, {"orderId", orderId}});
    call.succeed({{"success", 2}, {"comleteWay", 1}, {"qrcode", ""}, {"wxpay", wxpayOf(call.ctx, orderId)}});
}

// The device kind the common fields name decides the answer's form.
void chargeOrder(EndpointCall& call) {
    if (!hasField(call.fields, "payPrice")) return call.fail(kCodeBadRequest, "金额不能为空");
    const std::string id = topUpOrder(call, textField(call.fields, "payPrice"));
    if (textField(call.fields, "model") == "pad")
        return call.succeed({{"orderId", id}, {"model", "pad"}, {"qrcode", kQRCodePicture}});
    call.succeed({{"orderId", id}, {"model", "phone"}, {"wxpay", wxpayOf(call.ctx, id)}});
}

void buildOrder(EndpointCall& call) {
    json row = waitingOrder(call, textField(call.fields, "sketchId"), intField(call.fields, "sketchType", 0));
    if (row.is_null()) return call.fail(kCodeRefused, "课程不存在");
    call.succeed({{"success", 1}, {"orderId", row["orderId"]}});
}

// "10" waiting, "11" paid, "12" cancelled.
void orderStatus(EndpointCall& call) {
    json row = orderRow(call, textField(call.fields, "orderId"));
    if (row.is_null()) return call.fail(kCodeRefused, "订单不存在");
    const std::int64_t type = row["type"].get<std::int64_t>();
    call.succeed({{"result", type == 1 ? "11" : type == 2 ? "10" : "12"}});
}

// success 1 when a waiting order of the package was cancelled, 2 when there was none.
void cancelOrder(EndpointCall& call) {
    const json params = json::array({call.user->uid, textField(call.fields, "sketchId")});
    const json waiting = call.ctx.store.query(
        "SELECT orderId FROM sandbox_order WHERE stuUid = ? AND sketchId = ? AND type = 2", params);
    if (waiting.empty()) return call.succeed({{"success", 2}});
    call.ctx.store.execute("UPDATE sandbox_order SET type = 3 WHERE stuUid = ? AND sketchId = ? AND type = 2", params);
    call.succeed({{"success", 1}});
}

}  // namespace

void registerPayModule(EndpointTable& table) {
    (void)signingKey();
    auto add = [&](const char* name, EndpointHandler handler) {
        table.push_back({std::string("pay/") + name, Access::SignedIn, Style::Any, Sign::None, std::move(handler)});
    };
    add("qrcode", qrcode);
    add("recharge", recharge);
    add("payOrder", payOrder);
    add("chargeOrder", chargeOrder);
    add("buildOrder", buildOrder);
    add("orderStatus", orderStatus);
    add("cancelOrder", cancelOrder);
}

bool seedPayModule(SandboxContext& ctx, std::string* error) { return createOrderTable(ctx, error); }

}  // namespace kvr::sandbox

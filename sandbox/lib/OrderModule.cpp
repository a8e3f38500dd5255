// "order/": the sample student's orders of the two sample packages. The payment
// module ("pay/") creates, pays and cancels rows of the same table.

#include <nlohmann/json.hpp>

#include <cstdio>

#include "SandboxEndpoints.h"
#include "SandboxOrderTable.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

namespace {

using nlohmann::json;

constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;

json teachersOf(const SamplePackage& p) {
    return json::array({{{"teaId", p.teaId}, {"teaName", p.teaName}, {"teaHeadImg", ""}, {"teaRate", "5.0"}}});
}

// One row as both order lists read it.
json itemOf(const json& row) {
    json item = {{"orderId", row["orderId"]},     {"courseId", row["sketchId"]}, {"courseType", row["sketchType"]},
                 {"title", row["title"]},         {"coverUrl", ""},              {"orderTime", row["orderTime"]},
                 {"payPrice", row["payPrice"]},   {"type", row["type"]},         {"payMode", row["payMode"]}};
    if (!row["payTime"].is_null()) item["payTime"] = row["payTime"];
    if (const auto* p = samplePackageOf(row["sketchId"].get<std::string>())) {
        item["teachers"] = teachersOf(*p);
        item["startTime"] = row["orderTime"];
    }
    return item;
}

json ordersOf(EndpointCall& call) {
    return call.ctx.store.query("SELECT * FROM sandbox_order WHERE stuUid = ? ORDER BY orderTime DESC",
                                json::array({call.user->uid}));
}

json orderOf(EndpointCall& call) {
    return call.ctx.store.queryOne("SELECT * FROM sandbox_order WHERE orderId = ? AND stuUid = ?",
                                   json::array({textField(call.fields, "orderId"), call.user->uid}));
}

// "type" 0 (or none) lists every order; "dt" pages back from an order time.
void orderList(EndpointCall& call) {
    const std::int64_t type = intField(call.fields, "type", 0);
    std::int64_t size = intField(call.fields, "size", 20);
    if (size <= 0) size = 20;
    json counts = {{"allOrderCount", 0}, {"payedOrderCount", 0}, {"stayOrderCount", 0}, {"canceledOrderCount", 0}};
    json items = json::array();
    for (const auto& row : ordersOf(call)) {
        const std::int64_t t = row["type"].get<std::int64_t>();
        counts["allOrderCount"] = counts["allOrderCount"].get<int>() + 1;
        const char* key = t == 1 ? "payedOrderCount" : t == 2 ? "stayOrderCount" : "canceledOrderCount";
        counts[key] = counts[key].get<int>() + 1;
        if (type != 0 && t != type) continue;
        if (static_cast<std::int64_t>(items.size()) < size) items.push_back(itemOf(row));
    }
    counts["items"] = items;
    call.succeed(counts);
}

void orderDetail(EndpointCall& call) {
    const json row = orderOf(call);
    if (row.is_null()) return call.fail(kCodeRefused, "订单不存在");
    json out = itemOf(row);
    out["salePrice"] = row["payPrice"];
    out["payedPrice"] = row["type"] == 1 ? row["payPrice"] : json("0.00");
    out["actualPrice"] = row["payPrice"];
    out["canRefund"] = false;
    out["refundType"] = 0;
    out["refundPolicy"] = json::array({"开课前可申请全额退款", "开课后按剩余课时退款"});
    out["servicePhone"] = "400-000-0000";
    out["serviceTime"] = "09:00-21:00";
    json course = {{"courseId", row["sketchId"]}, {"courseType", row["sketchType"]}, {"title", row["title"]},
                   {"coverUrl", ""}, {"price", row["payPrice"]}, {"tags", json::array()}};
    if (const auto* p = samplePackageOf(row["sketchId"].get<std::string>())) {
        course["teachers"] = teachersOf(*p);
        course["courseCount"] = std::to_string(p->totalCount);
    }
    out["courses"] = json::array({course});
    call.succeed(out);
}

void payDetail(EndpointCall& call) {
    const json row = orderOf(call);
    if (row.is_null()) return call.fail(kCodeRefused, "订单不存在");
    json course = {{"courseId", row["sketchId"]}, {"courseType", row["sketchType"]}, {"title", row["title"]},
                   {"coverUrl", ""}, {"status", 1}, {"saleStatus", 1}, {"price", row["payPrice"]}};
    if (const auto* p = samplePackageOf(row["sketchId"].get<std::string>())) {
        course["teachers"] = teachersOf(*p);
        course["courseCount"] = std::to_string(p->totalCount);
        course["buyCourseCount"] = p->totalCount;
    }
    // Half an hour to pay from the order's creation.
    const std::int64_t left = row["orderTime"].get<std::int64_t>() + 30 * 60 * 1000 - call.ctx.serverTimeMillis();
    call.succeed({{"courseType", row["sketchType"]}, {"courses", json::array({course})},
                  {"payPrice", row["payPrice"]}, {"salePrice", row["payPrice"]}, {"payedPrice", "0.00"},
                  {"actualPrice", row["payPrice"]}, {"type", row["type"]},
                  {"paySurplusTime", row["type"] == 2 ? std::max<std::int64_t>(left / 1000, 0) : 0}});
}

// 1 cancelled; 2 when the order cannot be cancelled (paid or cancelled already).
void cancel(EndpointCall& call) {
    const json row = orderOf(call);
    if (row.is_null()) return call.fail(kCodeRefused, "订单不存在");
    if (row["type"] != 2) return call.succeed({{"success", 2}});
    call.ctx.store.execute("UPDATE sandbox_order SET type = 3 WHERE orderId = ?", json::array({row["orderId"]}));
    call.succeed({{"success", 1}});
}

}  // namespace

const SamplePackage* samplePackageOf(const std::string& sketchId) {
    for (const auto& p : kSamplePackages)
        if (sketchId == p.sketchId) return &p;
    return nullptr;
}

std::string priceText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

bool createOrderTable(SandboxContext& ctx, std::string* error) {
    return ctx.store.execute(
        "CREATE TABLE IF NOT EXISTS sandbox_order (orderId TEXT PRIMARY KEY, stuUid TEXT NOT NULL, "
        "sketchId TEXT, sketchType INTEGER, title TEXT, payPrice TEXT, type INTEGER NOT NULL, payMode TEXT, "
        "orderTime INTEGER NOT NULL, payTime INTEGER, kind TEXT NOT NULL DEFAULT 'course')",
        nullptr, error);
}

void registerOrderModule(EndpointTable& table) {
    table.push_back({"order/list", Access::SignedIn, Style::Any, Sign::None, orderList});
    table.push_back({"order/detail", Access::SignedIn, Style::Any, Sign::None, orderDetail});
    table.push_back({"order/payDetail", Access::SignedIn, Style::Any, Sign::None, payDetail});
    table.push_back({"order/cancel", Access::SignedIn, Style::Any, Sign::None, cancel});
}

bool seedOrderModule(SandboxContext& ctx, std::string* error) {
    if (!createOrderTable(ctx, error)) return false;
    const std::int64_t now = ctx.serverTimeMillis();
    const auto& formal = kSamplePackages[0];
    const auto& trial = kSamplePackages[1];
    struct Row {
        const char* orderId;
        const SamplePackage& package;
        int type;
        std::int64_t daysAgo;
    };
    const Row rows[] = {
        {"OD20001", formal, 1, 30},
        {"OD20002", trial, 3, 10},
        {"OD20003", trial, 2, 0},
    };
    return ctx.store.transaction([&] {
        for (const auto& r : rows) {
            const std::int64_t at = now - r.daysAgo * kDay - 60 * 1000;
            json payTime = r.type == 1 ? json(at + 5 * 60 * 1000) : json();
            if (!ctx.store.execute("INSERT INTO sandbox_order VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'course')",
                                   json::array({r.orderId, r.package.stuId, r.package.sketchId, r.package.type,
                                                r.package.title, priceText(r.package.price), r.type,
                                                r.type == 1 ? "1" : "", at, payTime}),
                                   error))
                return false;
        }
        return true;
    });
}

}  // namespace kvr::sandbox

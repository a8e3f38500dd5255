// The report server: device registration ("report/init") and log upload ("report/push").
// Plain JSON both ways, no envelope, no token; success is "status" "200".

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/HttpServer.h"
#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

void answer(RawExchange& exchange, const json& reply) {
    exchange.code = reply.value("status", "");
    exchange.response.setBody(reply.dump(), "application/json;charset=UTF-8");
}

bool storeRows(SandboxStore& store, const json& rows, const char* kind) {
    for (const auto& row : rows) {
        std::string guid =
            row.is_object() && row.contains("guid") && row["guid"].is_string() ? row["guid"].get<std::string>() : "";
        if (guid.empty()) return false;
        if (!store.execute("INSERT INTO reportRows(kind, guid, body, receivedAt) VALUES(?, ?, ?, ?)",
                           json::array({kind, guid, row.dump(), pf::Clock::now()})))
            return false;
    }
    return true;
}

}  // namespace

void handleReport(SandboxContext& ctx, const std::string& endpoint, RawExchange& exchange) {
    auto parsed = parseJson(exchange.request.body);
    json body = parsed.value_or(json());
    if (parsed) exchange.logFields = body;
    if (!body.is_object()) {
        answer(exchange, {{"status", "400"}, {"msg", "请求格式错误"}});
        return;
    }
    if (endpoint == "init") {
        std::string guid = pf::Crypto::randomUuidString();
        ctx.store.execute("INSERT INTO devices(guid, body, createTime) VALUES(?, ?, ?)",
                          json::array({guid, body.dump(), pf::Clock::now()}));
        answer(exchange, {{"status", "200"}, {"msg", ""}, {"guid", guid}});
        return;
    }
    const json logs = body.value("logs", json::array());
    const json reports = body.value("reports", json::array());
    if (!logs.is_array() || !reports.is_array()) {
        answer(exchange, {{"status", "400"}, {"msg", "请求格式错误"}});
        return;
    }
    // All rows of a batch or none, so a refused batch can simply be sent again.
    bool ok = ctx.store.transaction(
        [&] { return storeRows(ctx.store, logs, "log") && storeRows(ctx.store, reports, "report"); });
    if (!ok) {
        answer(exchange, {{"status", "400"}, {"msg", "日志缺少设备标识"}});
        return;
    }
    answer(exchange, {{"status", "200"}, {"msg", ""}});
}

}  // namespace kvr::sandbox

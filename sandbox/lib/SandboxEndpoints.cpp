#include "SandboxEndpoints.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Hex.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

EndpointTable allEndpoints() {
    EndpointTable table;
    for (auto* registerModule :
         {registerSystemModule, registerUserModule, registerCourseModule, registerSharedCourseModule,
          registerHomeworkModule, registerCommonDataModule, registerUserEditionModule, registerBaseDataModule,
          registerMessageModule, registerOrderModule, registerPayModule})
        registerModule(table);
    EndpointTable unique;
    for (auto& endpoint : table) {
        bool seen = false;
        for (const auto& kept : unique) seen = seen || kept.path == endpoint.path;
        if (!seen) unique.push_back(std::move(endpoint));
    }
    return unique;
}

bool seedModules(SandboxContext& ctx, std::string* error) {
    for (auto* seed : {seedCourseModule, seedSharedCourseModule, seedHomeworkModule, seedCommonDataModule,
                       seedUserEditionModule, seedBaseDataModule, seedMessageModule, seedOrderModule, seedPayModule})
        if (!seed(ctx, error)) return false;
    return true;
}

// ---------------------------------------------------------------------------------------

std::int64_t SandboxContext::serverTimeMillis() const {
    return static_cast<std::int64_t>(std::llround(pf::Clock::now() * 1000.0));
}

// The sandbox plays the test servers, whose secret is the one the client's default
// build mixes into its signatures.
std::string SandboxContext::appSecret() const { return config.string("security.test.appSecret"); }
std::string SandboxContext::appId() const { return config.string("app.appId", "kvr"); }
std::string SandboxContext::signPrefix() const { return config.string("security.signPrefix"); }
std::string SandboxContext::smsCode() const { return config.string("sandbox.smsCode"); }

std::string SandboxContext::newToken() {
    auto bytes = pf::Crypto::randomBytes(16);
    return bytes ? pf::Hex::encode(*bytes) : std::string();
}

std::string SandboxContext::issueAccessToken(const std::string& uid) {
    std::string token = newToken();
    double expires = pf::Clock::now() + (tokenLifetime ? tokenLifetime() : 7200.0);
    store.execute("INSERT INTO accessTokens(token, uid, expiresAt) VALUES(?, ?, ?)",
                  json::array({token, uid, expires}));
    return token;
}

TokenState SandboxContext::checkAccessToken(const std::string& token, SessionUser* user) {
    if (token.empty()) return TokenState::Missing;
    json row = store.queryOne(
        "SELECT t.uid, t.expiresAt, t.revoked, r.role, r.accountId FROM accessTokens t "
        "JOIN roles r ON r.uid = t.uid WHERE t.token = ?",
        json::array({token}));
    if (row.is_null() || row["revoked"].get<std::int64_t>() != 0) return TokenState::Unknown;
    if (row["expiresAt"].get<double>() <= pf::Clock::now()) return TokenState::Expired;
    if (user) {
        user->uid = row["uid"].get<std::string>();
        user->role = static_cast<int>(row["role"].get<std::int64_t>());
        user->accountId = row["accountId"].get<std::int64_t>();
        user->token = token;
    }
    return TokenState::Valid;
}

namespace {

const char* kRoleColumns =
    "r.uid, r.role, r.name, r.nickname, r.headImg, r.mobile, a.phone, r.sex, r.qq, r.address, r.points, "
    "r.provinceCode, r.provinceName, r.areaCode, r.areaName, r.schoolCode, r.schoolName, r.gradeCode, "
    "r.gradeName, r.sectionId, r.teaGrades, r.teaSubjects, r.teaTextbooks, r.level, r.agoraUId, r.validToken, "
    "r.popup, r.isCompleteUserInfo, r.accountId";

json recordOfRow(SandboxStore& store, json row) {
    json record = json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it->is_null() || it.key() == "accountId") continue;
        record[it.key()] = *it;
    }
    record["isCompleteUserInfo"] = row.value("isCompleteUserInfo", std::int64_t(1)) != 0;
    json social = store.queryOne("SELECT openId, type FROM socialBindings WHERE accountId = ? LIMIT 1",
                                 json::array({row["accountId"]}));
    if (!social.is_null()) record["thirdModel"] = social;
    return record;
}

}  // namespace

json SandboxContext::roleRecord(const std::string& uid) {
    json row = store.queryOne(
        std::string("SELECT ") + kRoleColumns + " FROM roles r JOIN accounts a ON a.id = r.accountId WHERE r.uid = ?",
        json::array({uid}));
    if (row.is_null()) return row;
    return recordOfRow(store, row);
}

json SandboxContext::roleRecordsOfAccount(std::int64_t accountId) {
    json rows = store.query(std::string("SELECT ") + kRoleColumns +
                                " FROM roles r JOIN accounts a ON a.id = r.accountId WHERE r.accountId = ? "
                                "ORDER BY r.uid",
                            json::array({accountId}));
    json records = json::array();
    for (auto& row : rows) records.push_back(recordOfRow(store, row));
    return records;
}

// ---------------------------------------------------------------------------------------

void EndpointCall::succeed(const json& bizData) {
    reply = json{{"rtnCode", kCodeOk}, {"msg", ""}, {"bizData", bizData}};
}

void EndpointCall::fail(const std::string& code, const std::string& msg) {
    reply = json{{"rtnCode", code}, {"msg", msg}, {"bizData", nullptr}};
}

std::string md5Hex(const std::string& text) { return pf::Crypto::md5Hex(text); }

std::string fixedSign(const SandboxContext& ctx) { return md5Hex(ctx.signPrefix() + ctx.appSecret()); }

std::string signOf(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& secret) {
    return md5Hex(a + b + c + d + secret);
}

bool hasField(const json& fields, const std::string& key) {
    if (!fields.is_object()) return false;
    auto it = fields.find(key);
    return it != fields.end() && !it->is_null();
}

std::string textField(const json& fields, const std::string& key) {
    if (!hasField(fields, key)) return "";
    const json& value = fields.at(key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    return value.dump();
}

std::int64_t intField(const json& fields, const std::string& key, std::int64_t fallback) {
    if (!hasField(fields, key)) return fallback;
    const json& value = fields.at(key);
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        try {
            std::size_t used = 0;
            std::int64_t n = std::stoll(value.get<std::string>(), &used);
            if (used == value.get<std::string>().size()) return n;
        } catch (...) {
        }
    }
    return fallback;
}

json redacted(const json& value) {
    static const char* secrets[] = {"password", "oldPassword",  "verifyCode", "validToken",
                                    "token",    "access_token", "sign",       "styledData"};
    if (value.is_object()) {
        json out = json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool secret = false;
            for (const char* key : secrets) secret = secret || it.key() == key;
            out[it.key()] = secret && !it->is_null() ? json("***") : redacted(*it);
        }
        return out;
    }
    if (value.is_array()) {
        json out = json::array();
        for (const auto& element : value) out.push_back(redacted(element));
        return out;
    }
    return value;
}

}  // namespace kvr::sandbox

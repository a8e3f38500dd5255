#include "SandboxEndpoints.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/Json.h"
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
    if (row.is_null()) {
        // A class code's listener: its token opens one lesson for the listening parent.
        json listener = store.queryOne("SELECT id, courseId, mediaUid, expiresAt FROM ueListeners WHERE token = ?",
                                       json::array({token}));
        if (listener.is_null() || !listener["courseId"].is_string()) return TokenState::Unknown;
        if (listener["expiresAt"].get<double>() <= pf::Clock::now()) return TokenState::Expired;
        if (user) {
            user->uid = "0";
            user->role = 2;
            user->accountId = 0;
            user->token = token;
            user->listenerCourseId = listener["courseId"].get<std::string>();
            user->listenerMediaUid = listener["mediaUid"].get<std::int64_t>();
        }
        return TokenState::Valid;
    }
    if (row["revoked"].get<std::int64_t>() != 0) return TokenState::Unknown;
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

json ReplyShape::number(std::int64_t value) const { return varied ? json(std::to_string(value)) : json(value); }

void ReplyShape::putTime(json& object, const std::string& key, std::int64_t millis) const {
    if (millis <= 0) {
        object[key] = 0;
        leaveOut(object, key);
    } else {
        object[key] = seconds() ? millis / 1000 : millis;
    }
}

void ReplyShape::leaveOut(json& object, const std::string& key) const {
    if (!varied || !object.is_object()) return;
    if (nullForUnset)
        object[key] = nullptr;
    else
        object.erase(key);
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

bool readInteger(const json& fields, const std::string& key, std::int64_t& out) {
    if (!hasField(fields, key)) return true;
    const json& value = fields.at(key);
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(n);
        return true;
    }
    if (value.is_number_float()) {
        // Whole part only, and only where the conversion is defined.
        double d = std::trunc(value.get<double>());
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        try {
            std::size_t used = 0;
            std::int64_t n = std::stoll(text, &used);
            if (used != text.size()) return false;
            out = n;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

std::int64_t intField(const json& fields, const std::string& key, std::int64_t fallback) {
    std::int64_t value = fallback;
    return readInteger(fields, key, value) ? value : fallback;
}

std::optional<Page> requirePage(EndpointCall& call, const PageRule& rule) {
    Page page;
    std::int64_t size = rule.defaultSize;
    if (!readInteger(call.fields, "pageNo", page.pageNo) || !readInteger(call.fields, "pageSize", size)) {
        call.fail(kCodeBadRequest, "分页参数无效");
        return std::nullopt;
    }
    page.pageNo = std::max<std::int64_t>(1, page.pageNo);
    if (size < 1 || size > rule.maxSize) size = rule.clampSize ? std::clamp<std::int64_t>(size, 1, rule.maxSize) : rule.defaultSize;
    page.limit = size;
    if (__builtin_mul_overflow(page.pageNo - 1, size, &page.offset)) {
        call.fail(kCodeBadRequest, "分页参数无效");
        return std::nullopt;
    }
    return page;
}

json pageSlice(const json& all, const Page& page) {
    json items = json::array();
    const auto size = static_cast<std::int64_t>(all.size());
    for (std::int64_t i = page.offset; i < size && i - page.offset < page.limit; ++i)
        items.push_back(all[static_cast<std::size_t>(i)]);
    return items;
}

std::optional<std::int64_t> requireMoment(EndpointCall& call, const std::string& key, std::int64_t fallback) {
    // 0001-01-01 to 9999-12-31 in milliseconds: day arithmetic on them cannot overflow.
    constexpr std::int64_t kFirst = -62135596800000;
    constexpr std::int64_t kLast = 253402300799999;
    std::int64_t value = fallback;
    if (!readInteger(call.fields, key, value) || value < kFirst || value > kLast) {
        call.fail(kCodeBadRequest, "时间参数无效");
        return std::nullopt;
    }
    return value;
}

std::optional<json> parseJson(std::string_view text) { return pf::Json::parse(text); }

namespace {

constexpr const char* kHashScheme = "pbkdf2-sha256";
constexpr int kHashRounds = 20000;
constexpr int kMostRounds = 10000000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::optional<pf::Crypto::Bytes> derive(const std::string& password, const pf::Crypto::Bytes& salt, int rounds) {
    pf::Crypto::Bytes out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), rounds, EVP_sha256(), static_cast<int>(out.size()),
                          out.data()) != 1)
        return std::nullopt;
    return out;
}

}  // namespace

int passwordHashRounds(const pf::Config& config) {
    return static_cast<int>(std::clamp<std::int64_t>(config.integer("sandbox.passwordHashRounds", kHashRounds), 1, kMostRounds));
}

std::string passwordHash(const std::string& password, const pf::Config& config) {
    auto salt = pf::Crypto::randomBytes(kSaltBytes);
    if (!salt) return "";
    const int rounds = passwordHashRounds(config);
    auto hash = derive(password, *salt, rounds);
    if (!hash) return "";
    return std::string(kHashScheme) + "$" + std::to_string(rounds) + "$" + pf::Hex::encode(*salt) + "$" +
           pf::Hex::encode(*hash);
}

bool passwordMatches(const json& stored, const std::string& password) {
    if (!stored.is_string()) return false;
    const std::string& text = stored.get_ref<const std::string&>();
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dollar; (dollar = text.find('$', start)) != std::string::npos; start = dollar + 1)
        parts.push_back(text.substr(start, dollar - start));
    parts.push_back(text.substr(start));
    if (parts.size() != 4 || parts[0] != kHashScheme) return false;
    int rounds = 0;
    try {
        rounds = std::stoi(parts[1]);
    } catch (const std::exception&) {
        return false;
    }
    const auto salt = pf::Hex::decode(parts[2]);
    const auto expected = pf::Hex::decode(parts[3]);
    if (rounds < 1 || rounds > kMostRounds || salt.empty() || expected.size() != kHashBytes) return false;
    auto hash = derive(password, salt, rounds);
    return hash && CRYPTO_memcmp(hash->data(), expected.data(), kHashBytes) == 0;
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

/*
 * Fills a new sandbox database with its sample accounts, their roles and the first student's
 * account records, then hands over to seedModules for the modules' own rows. sampleAccounts()
 * holds the sign-in data and kRoles the profiles; the two are joined by an account's position in
 * the list, which seedSampleData turns into the row id the database gave. Accounts, social
 * bindings, roles and records go in within one transaction, in that order, because later rows need
 * the ids of earlier ones. The first failed statement ends the work and returns false.
 */
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "SandboxEndpoints.h"
#include "SandboxServer.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// One row per role; accounts are named by their index in sampleAccounts().
struct SeedRole {
    // Position in sampleAccounts(), counted from 0, not a database id. An account put in the
    // middle of that list shifts the later positions, so these numbers must move with it.
    std::size_t account;
    const char* uid;
    int role;
    const char* name;
    const char* nickname;
    int sex;
    const char* schoolCode;
    const char* schoolName;
    // Null for the teachers and the counsellor, who belong to no grade; stored as NULL through
    // textOrNull.
    const char* gradeCode;
    const char* gradeName;
    int sectionId;
    // Null for parents and students; set for roles 1 and 3.
    const char* teaSubjects;
    int level;
    std::int64_t agoraUId;
};

// A uid and role here must agree with the pairs the account itself lists. Account 4, for instance,
// lists 10002 as role 1 and 20002 as role 2, and two rows here point at 4 with just those values.
const SeedRole kRoles[] = {
    {0, "10001", 1, "王建国", "王老师", 1, "S1001", "启明实验中学", nullptr, nullptr, 2, "数学", 1, 610001},
    {1, "20001", 2, "李秀英", "小明妈妈", 2, "S1001", "启明实验中学", "G7", "七年级", 2, nullptr, 1, 620001},
    {2, "30001", 3, "赵晓燕", "赵辅导", 2, "S1001", "启明实验中学", nullptr, nullptr, 2, "数学", 3, 630001},
    {3, "40001", 4, "张小明", "小明", 1, "S1001", "启明实验中学", "G7", "七年级", 2, nullptr, 1, 640001},
    {4, "10002", 1, "陈立华", "陈老师", 1, "S2002", "育才小学", nullptr, nullptr, 1, "英语", 2, 610002},
    {4, "20002", 2, "陈立华", "乐乐爸爸", 1, "S2002", "育才小学", "G3", "三年级", 1, nullptr, 1, 620002},
    {6, "40002", 4, "刘一鸣", "一鸣", 1, "S2002", "育才小学", "G5", "五年级", 1, nullptr, 1, 640002},
    {5, "40003", 4, "孙小雨", "小雨", 2, "S1001", "启明实验中学", "G8", "八年级", 2, nullptr, 1, 640003},
    {5, "20003", 2, "孙建军", "小雨爸爸", 1, "S1001", "启明实验中学", "G8", "八年级", 2, nullptr, 1, 620003},
};

// The null test comes first because building a json string from a null char pointer is undefined
// behaviour.
json textOrNull(const char* text) { return text ? json(text) : json(nullptr); }

// A teacher's and a counsellor's teaching stages and textbook versions, as the profile
// lists them (the counsellor helps in the maths lessons); none for the other roles.
std::pair<json, json> teachingOf(const SeedRole& r) {
    // The pair is stages first, textbook version second; seedSampleData binds them in that order.
    // Two nulls become two NULL columns.
    if (r.role != 1 && r.role != 3) return {nullptr, nullptr};
    // Wrapped in std::string so that the text is compared; a bare == on two char pointers would
    // compare addresses.
    if (std::string(r.uid) == "10001" || std::string(r.uid) == "30001") return {"初中", "人教版"};
    return {"小学", "外研版"};
}

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The order is part of the contract, since kRoles refers to positions.
const std::vector<SampleAccount>& sampleAccounts() {
    static const std::vector<SampleAccount> accounts = {
        {"teacher01", "13800000001", {{"10001", 1}}, "", 0},
        {"parent01", "13800000002", {{"20001", 2}}, "", 0},
        {"assistant01", "13800000003", {{"30001", 3}}, "", 0},
        {"student01", "13800000004", {{"40001", 4}}, "", 0},
        {"multi01", "13800000005", {{"10002", 1}, {"20002", 2}}, "", 0},
        // A student and a parent: a phone can switch between them.
        {"multi02", "13800000006", {{"20003", 2}, {"40003", 4}}, "", 0},
        {"", "", {{"40002", 4}}, "wx-sample-openid-40002", 1},
    };
    return accounts;
}

// Expects the core tables to exist and to hold none of these rows yet. On failure it returns
// false; the text in error is optional, and error itself may be null.
bool seedSampleData(SandboxContext& ctx, std::string* error) {
    // Without a configured password the accounts can still sign in by SMS code or by
    // social account, never by a guessable built-in one.
    const std::string password = ctx.config.string("sandbox.accountPassword");
    // One reading of the clock serves the whole seeding, so creation times and the payment times
    // worked out below agree with each other.
    const double now = pf::Clock::now();
    const auto& accounts = sampleAccounts();
    // Runs parallel to accounts: ids[i] is the row id of accounts[i].
    std::vector<std::int64_t> ids;
    bool seeded = ctx.store.transaction([&] {
        for (const auto& account : accounts) {
            // Each account its own salt, as a real server keeps them.
            json hash = nullptr;
            // An account without a username, such as the one that signs in by social account only,
            // keeps a null password even when a password is configured.
            if (!password.empty() && !account.username.empty()) {
                hash = passwordHash(password, ctx.config);
                // An empty hash means that hashing failed. Stopping here keeps an empty string out
                // of the password column.
                if (hash.get_ref<const std::string&>().empty()) {
                    if (error) *error = "cannot draw a password salt";
                    return false;
                }
            }
            // Missing names and phones are stored as NULL, not as empty text.
            json params = json::array({account.username.empty() ? json(nullptr) : json(account.username),
                                       account.phone.empty() ? json(nullptr) : json(account.phone), hash, now});
            if (!ctx.store.execute("INSERT INTO accounts(username, phone, password, createTime) VALUES(?, ?, ?, ?)",
                                   params, error))
                return false;
            // Must be read right after the account's insert: the insert into socialBindings below
            // would change the last row id.
            ids.push_back(ctx.store.lastInsertRowId());
            if (!account.openId.empty() &&
                !ctx.store.execute("INSERT INTO socialBindings(openId, type, accountId) VALUES(?, ?, ?)",
                                   json::array({account.openId, account.socialType, ids.back()}), error))
                return false;
        }
        // Runs once the account loop is done, since a role may refer to any position in ids.
        for (const auto& r : kRoles) {
            const auto& account = accounts[r.account];
            // The values are bound by position, so their order must follow the column list of the
            // INSERT below: 23 values for 23 columns. A new column needs a value, a name and a
            // question mark in the same place.
            json params = json::array({r.uid,
                                       ids[r.account],
                                       r.role,
                                       r.name,
                                       r.nickname,
                                       account.phone.empty() ? json(nullptr) : json(account.phone),
                                       r.sex,
                                       "110000",
                                       "北京市",
                                       "110100",
                                       "北京市",
                                       r.schoolCode,
                                       r.schoolName,
                                       textOrNull(r.gradeCode),
                                       textOrNull(r.gradeName),
                                       r.sectionId,
                                       textOrNull(r.teaSubjects),
                                       teachingOf(r).first,
                                       teachingOf(r).second,
                                       r.level,
                                       r.agoraUId,
                                       SandboxContext::newToken(),
                                       "120"});
            if (!ctx.store.execute(
                    "INSERT INTO roles(uid, accountId, role, name, nickname, mobile, sex, provinceCode, provinceName, "
                    "areaCode, areaName, schoolCode, schoolName, gradeCode, gradeName, sectionId, teaSubjects, teaGrades, "
                    "teaTextbooks, level, agoraUId, validToken, points) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    params, error))
                return false;
        }

        // Account records of the first student: balance, payments, coins, followed teachers.
        const std::int64_t day = 86400000;
        // The clock's seconds become milliseconds: 1700000000.5 gives 1700000000500. The day above
        // is 64-bit because 30 * 86400000 = 2592000000 no longer fits a 32-bit int.
        const std::int64_t t = static_cast<std::int64_t>(now * 1000.0);
        const json records[] = {
            {{"kind", "balance"},
             {"body", {{"balance", 320.5}, {"coins", 150}, {"coinExchange", 10}, {"desc", "1元可兑换10学币"}}}},
            {{"kind", "pay"},
             {"body", {{"payId", "P20260001"}, {"price", 199.0}, {"payType", 1}, {"payTime", t - 30 * day}}}},
            {{"kind", "pay"},
             {"body", {{"payId", "P20260002"}, {"price", 399.0}, {"payType", 2}, {"payTime", t - 7 * day}}}},
            {{"kind", "coins"},
             {"body",
              {{"coins", 100},
               {"payType", 1},
               {"payTime", t - 20 * day},
               {"payId", "C20260001"},
               {"payInfo", "充值赠送"}}}},
            {{"kind", "coins"}, {"body", {{"coins", 50}, {"payType", 2}, {"payTime", t - 3 * day}}}},
            {{"kind", "follow"},
             {"body",
              {{"teaId", "10001"},
               {"teaName", "王建国"},
               {"teaHeadImg", ""},
               {"teaRate", 4.9},
               {"fans", 128},
               {"students", 36},
               {"subjectName", "数学"},
               {"sectionName", "初中"}}}},
        };
        // The kind has a column of its own, while the body is stored as JSON text, so records of
        // different shapes share one table.
        for (const auto& record : records)
            if (!ctx.store.execute("INSERT INTO accountRecords(uid, kind, body) VALUES('40001', ?, ?)",
                                   json::array({record["kind"], record["body"].dump()}), error))
                return false;
        return true;
    });
    // The modules are seeded after the transaction has returned, and not at all when it failed.
    return seeded && seedModules(ctx, error);
}

}  // namespace kvr::sandbox

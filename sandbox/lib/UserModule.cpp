// The app server's "user/" module: sign-ins, SMS codes, sign-out, the user's detail and
// level, account and profile changes, feedback, service information, account records.

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Text.h"
#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// A signed sign-in is accepted this long around the server's time.
constexpr std::int64_t kTsWindowMillis = 5 * 60 * 1000;
// An SMS code stays usable this long after it was asked for.
constexpr double kSmsLifetimeSeconds = 10 * 60;

// Compares the request's "sign" with the value the caller worked out through signOf. An empty app
// secret refuses every signed call. On false the call has already failed, so the caller just
// returns and must not reply again.
bool signMatches(EndpointCall& call, const std::string& expected) {
    if (call.ctx.appSecret().empty() || textField(call.fields, "sign") != expected) {
        call.fail(kCodeBadSign, "签名错误");
        return false;
    }
    return true;
}

// Accepts a "ts" in milliseconds at most 300000 away from the server's time, in the past or the
// future. With the server at 1000000, a ts of 1300000 passes and 1300001 is refused. On false the
// call has already failed.
bool tsAcceptable(EndpointCall& call) {
    std::int64_t ts = intField(call.fields, "ts", 0);
    // Zero and negative times go first, which also keeps the subtraction from overflowing on a
    // hugely negative ts.
    if (ts < 1 || std::llabs(ts - call.ctx.serverTimeMillis()) > kTsWindowMillis) {
        call.fail(kCodeBadSign, "请求时间无效");
        return false;
    }
    return true;
}

// The app id must equal the configured one exactly. Like the two checks above, it fails the call
// itself.
bool appIdMatches(EndpointCall& call) {
    if (textField(call.fields, "appId") != call.ctx.appId()) {
        call.fail(kCodeBadRequest, "应用标识错误");
        return false;
    }
    return true;
}

// Eleven bytes, a leading '1' and ASCII digits throughout. The length is tested first, so phone[0]
// is not read from an empty text.
bool validPhone(const std::string& phone) {
    if (phone.size() != 11 || phone[0] != '1') return false;
    for (char c : phone)
        if (c < '0' || c > '9') return false;
    return true;
}

// The configured code, asked for this phone a short while ago.
bool smsCodeValid(EndpointCall& call, const std::string& phone, const std::string& code) {
    // With no code configured nothing matches, so every check fails. A check leaves the smsCodes
    // row in place: one code can serve getAccountByPhone and then register, until 600 seconds
    // after it was last asked for.
    const std::string expected = call.ctx.smsCode();
    bool ok = !expected.empty() && code == expected &&
              !call.ctx.store
                   .queryOne("SELECT 1 AS ok FROM smsCodes WHERE phone = ? AND sentAt >= ?",
                             json::array({phone, pf::Clock::now() - kSmsLifetimeSeconds}))
                   .is_null();
    // A wrong code and an expired one get the same message. The call has failed here, so callers
    // return without a reply of their own.
    if (!ok) call.fail(kCodeRefused, "验证码错误或已过期");
    return ok;
}

// Null when no account has the number. An empty phone is answered without a query; accounts opened
// by thirdLogin are inserted without a phone and cannot be found here until bindPhone gives them
// one.
json accountByPhone(SandboxStore& store, const std::string& phone) {
    if (phone.empty()) return json(nullptr);
    return store.queryOne("SELECT id, username, phone FROM accounts WHERE phone = ?", json::array({phone}));
}

// The shared ending of login, verifyLogin and thirdLogin: it answers with the account's roles, not
// with an access token. The client then picks a role and gets its token from loginByUid. An
// account without roles is refused.
void replyRoles(EndpointCall& call, std::int64_t accountId) {
    json items = call.ctx.roleRecordsOfAccount(accountId);
    if (items.empty()) {
        call.fail(kCodeRefused, "账号没有可用的角色");
        return;
    }
    call.succeed({{"items", items}});
}

// One above the role's highest uid, or role * 10000 + 1 when it has none: the first student gets
// 40001, and after 40007 comes 40008. The uid column is compared as a number, since as text "9999"
// would rank above "10000". The read and the insert that uses the result belong in one
// transaction, or two callers could get the same uid.
std::string nextUid(SandboxStore& store, int role) {
    json row = store.queryOne("SELECT MAX(CAST(uid AS INTEGER)) AS top FROM roles WHERE role = ?", json::array({role}));
    // MAX over no rows still returns a row, with a null "top", so both the row and its value are
    // tested.
    std::int64_t top = row.is_null() || row["top"].is_null() ? role * 10000 : row["top"].get<std::int64_t>();
    return std::to_string(top + 1);
}

// Counts over all roles together, unlike nextUid. Starting from 600001 it has 90000 ids, up to
// 690000, before it would reach the listener ids that begin at 690001.
std::int64_t nextAgoraUId(SandboxStore& store) {
    json row = store.queryOne("SELECT MAX(agoraUId) AS top FROM roles", json(nullptr));
    return row.is_null() || row["top"].is_null() ? 600001 : row["top"].get<std::int64_t>() + 1;
}

// A new student role of a new account; the caller holds a transaction.
bool createStudent(SandboxStore& store, std::int64_t accountId, const json& values, std::string* uidOut) {
    // Fields absent from `values` become NULL, except sectionId and the two flags. The flag
    // defaults, popup 0 and isCompleteUserInfo 1, suit a normal registration; thirdLogin passes
    // the opposite of both.
    std::string uid = nextUid(store, 4);
    json params =
        json::array({uid, accountId, values.value("name", json(nullptr)), values.value("nickname", json(nullptr)),
                     values.value("headImg", json(nullptr)), values.value("mobile", json(nullptr)),
                     values.value("provinceCode", json(nullptr)), values.value("areaCode", json(nullptr)),
                     values.value("schoolCode", json(nullptr)), values.value("gradeCode", json(nullptr)),
                     values.value("sectionId", json(0)), nextAgoraUId(store), SandboxContext::newToken(),
                     values.value("popup", json(0)), values.value("isCompleteUserInfo", json(1))});
    // The fifteen parameters fill the fifteen placeholders by position, so a new column needs its
    // place in both lists. Role 4 and the points '0' are written in the SQL itself.
    if (!store.execute(
            "INSERT INTO roles(uid, accountId, role, name, nickname, headImg, mobile, provinceCode, areaCode, "
            "schoolCode, gradeCode, sectionId, agoraUId, validToken, popup, isCompleteUserInfo, points) "
            "VALUES(?, ?, 4, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')",
            params))
        return false;
    if (uidOut) *uidOut = uid;
    return true;
}

// Columns a profile change may write; never taken from the request.
enum class RoleColumn {
    headImg,
    nickname,
    provinceCode,
    provinceName,
    areaCode,
    areaName,
    sex,
    mobile,
    qq,
    schoolCode,
    schoolName,
    gradeCode,
    gradeName,
    sectionId,
    name,
    popup,
    isCompleteUserInfo
};

// A column name cannot be bound as an SQL parameter, so it comes from this fixed list instead of
// from request text. The switch has no default, which lets a compiler warn when a new enumerator
// has no case.
const char* columnName(RoleColumn column) {
    switch (column) {
        case RoleColumn::headImg:
            return "headImg";
        case RoleColumn::nickname:
            return "nickname";
        case RoleColumn::provinceCode:
            return "provinceCode";
        case RoleColumn::provinceName:
            return "provinceName";
        case RoleColumn::areaCode:
            return "areaCode";
        case RoleColumn::areaName:
            return "areaName";
        case RoleColumn::sex:
            return "sex";
        case RoleColumn::mobile:
            return "mobile";
        case RoleColumn::qq:
            return "qq";
        case RoleColumn::schoolCode:
            return "schoolCode";
        case RoleColumn::schoolName:
            return "schoolName";
        case RoleColumn::gradeCode:
            return "gradeCode";
        case RoleColumn::gradeName:
            return "gradeName";
        case RoleColumn::sectionId:
            return "sectionId";
        case RoleColumn::name:
            return "name";
        case RoleColumn::popup:
            return "popup";
        case RoleColumn::isCompleteUserInfo:
            return "isCompleteUserInfo";
    }
    // Reached only by a value that is none of the enumerators; the empty name then makes an UPDATE
    // that does not parse.
    return "";
}

// Writes one column of one role. The name is joined into the SQL from columnName, while the value
// and the uid are bound.
void setRoleValue(SandboxStore& store, const std::string& uid, RoleColumn column, const json& value) {
    store.execute(std::string("UPDATE roles SET ") + columnName(column) + " = ? WHERE uid = ?",
                  json::array({value, uid}));
}

// Copies the request field `key` (when present) into the column.
bool copyField(EndpointCall& call, const std::string& key, RoleColumn column, bool number = false) {
    // False means the request has no such field and the column keeps its value. True means the
    // field was there, even if it equals what was stored. `number` decides whether the value is
    // bound as an integer or as text.
    if (!hasField(call.fields, key)) return false;
    json value = number ? json(intField(call.fields, key)) : json(textField(call.fields, key));
    setRoleValue(call.ctx.store, call.user->uid, column, value);
    return true;
}

// Null, with the call failed, when the paging numbers do not read.
json accountRecords(EndpointCall& call, const char* kind) {
    // Ordering by id keeps the list the same from call to call, so that pages neither overlap nor
    // skip while no records are added.
    json rows = call.ctx.store.query("SELECT body FROM accountRecords WHERE uid = ? AND kind = ? ORDER BY id",
                                     json::array({call.user->uid, kind}));
    json items = json::array();
    // A body that does not parse becomes a null item instead of being dropped, so positions and
    // page limits still match the rows.
    for (const auto& row : rows) items.push_back(parseJson(row["body"].get<std::string>()).value_or(json()));
    // Without a page size the whole list.
    if (intField(call.fields, "pageSize", 0) <= 0) return items;
    auto page = requirePage(call, {1, std::numeric_limits<std::int64_t>::max(), true});
    // Null here tells the caller that requirePage has already failed the call. A user without
    // records gets an empty array instead, so callers test is_array() and not empty().
    return page ? pageSlice(items, *page) : json(nullptr);
}

// ---------------------------------------------------------------------------------------
// Sign-ins

void login(EndpointCall& call) {
    const std::string username = textField(call.fields, "username");
    const std::string password = textField(call.fields, "password");
    // The checks run from left to right and stop at the first failure, so the call fails with one
    // reason and the database is not read for a request that does not pass them.
    if (!appIdMatches(call) || !tsAcceptable(call) ||
        !signMatches(call, signOf(username, password, textField(call.fields, "appId"), textField(call.fields, "ts"),
                                  call.ctx.appSecret())))
        return;
    // The name may match one account's username and another's phone. The ordering puts the
    // username match first, and LIMIT 1 then takes that account.
    json account = call.ctx.store.queryOne(
        "SELECT id, password FROM accounts WHERE username = ? OR phone = ? ORDER BY username = ? DESC LIMIT 1",
        json::array({username, username, username}));
    // An unknown name and a wrong password give the same answer. The null test must come before
    // account["password"] is read.
    if (username.empty() || account.is_null() || !passwordMatches(account["password"], password)) {
        call.fail(kCodeRefused, kMsgWrongPassword);
        return;
    }
    replyRoles(call, account["id"].get<std::int64_t>());
}

// Sign-in by SMS code: "username" carries the phone number. The request is signed with the same
// fields as in login, so "password" goes into the signature even though it is not compared with
// the account's.
void verifyLogin(EndpointCall& call) {
    const std::string phone = textField(call.fields, "username");
    const std::string code = textField(call.fields, "verifyCode");
    if (!appIdMatches(call) || !tsAcceptable(call) ||
        !signMatches(call, signOf(phone, textField(call.fields, "password"), textField(call.fields, "appId"),
                                  textField(call.fields, "ts"), call.ctx.appSecret())))
        return;
    // The code is checked before the account is looked up, so "not registered" is told only to a
    // caller with a valid code.
    if (!smsCodeValid(call, phone, code)) return;
    json account = accountByPhone(call.ctx.store, phone);
    if (account.is_null()) {
        call.fail(kCodeRefused, "该手机号未注册");
        return;
    }
    replyRoles(call, account["id"].get<std::int64_t>());
}

// The second step of a sign-in, and also a sign-in without a password: "username" is a role's uid
// and "password" its stored validToken. The answer is a new access token for that one role. After
// bindPhone replaces the validToken, the old one is refused here.
void loginByUid(EndpointCall& call) {
    const std::string uid = textField(call.fields, "username");
    const std::string validToken = textField(call.fields, "password");
    if (!appIdMatches(call) || !tsAcceptable(call) ||
        !signMatches(call, signOf(uid, validToken, textField(call.fields, "appId"), textField(call.fields, "ts"),
                                  call.ctx.appSecret())))
        return;
    json row = call.ctx.store.queryOne("SELECT role, validToken FROM roles WHERE uid = ?", json::array({uid}));
    // The role number is optional, but one that is sent must match the stored role. A missing row
    // may still give true here; the next test catches it.
    bool roleMatches = !hasField(call.fields, "role") ||
                       (!row.is_null() && intField(call.fields, "role") == row["role"].get<std::int64_t>());
    // The order matters: the row's null test guards the read of its validToken, and an empty token
    // is refused before it could equal an empty stored one.
    if (row.is_null() || validToken.empty() || row["validToken"].get<std::string>() != validToken || !roleMatches) {
        call.fail(kCodeRefused, kMsgWrongPassword);
        return;
    }
    call.succeed({{"result", call.ctx.issueAccessToken(uid)}});
}

// Signs in by a social account, found by the pair of openId and type; the same openId under
// another type is another account. The first sign-in creates the account, its binding and a
// student role.
void thirdLogin(EndpointCall& call) {
    const std::string openId = textField(call.fields, "openId");
    const std::int64_t type = intField(call.fields, "type", 0);
    if (!signMatches(call, signOf(openId, textField(call.fields, "nickname"), textField(call.fields, "headImg"),
                                  textField(call.fields, "type"), call.ctx.appSecret())))
        return;
    if (openId.empty() || type < 1 || type > 3) {
        call.fail(kCodeBadRequest, "社交账号信息不完整");
        return;
    }
    auto& store = call.ctx.store;
    std::int64_t accountId = 0;
    // The lookup and the three inserts share one transaction, so a failure midway does not leave
    // an account without its binding or role. Returning false gives the transaction up.
    bool ok = store.transaction([&] {
        json bound = store.queryOne("SELECT accountId FROM socialBindings WHERE openId = ? AND type = ?",
                                    json::array({openId, type}));
        // For a known binding nothing is written: the nickname and picture in the request count
        // only when the account is first created.
        if (!bound.is_null()) {
            accountId = bound["accountId"].get<std::int64_t>();
            return true;
        }
        // A first social sign-in opens a student account that still has to pick a grade.
        if (!store.execute("INSERT INTO accounts(createTime) VALUES(?)", json::array({pf::Clock::now()}))) return false;
        // Must be read before the next insert, which would replace the last row id.
        accountId = store.lastInsertRowId();
        // popup 1 and isCompleteUserInfo 0 mark the role as unfinished. completeUserInfo resets
        // both, while a grade change through changeProfile clears only popup.
        json values = {{"nickname", textField(call.fields, "nickname")},
                       {"headImg", textField(call.fields, "headImg")},
                       {"popup", 1},
                       {"isCompleteUserInfo", 0}};
        return store.execute("INSERT INTO socialBindings(openId, type, accountId) VALUES(?, ?, ?)",
                             json::array({openId, type, accountId})) &&
               createStudent(store, accountId, values, nullptr);
    });
    if (!ok) {
        call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
        return;
    }
    replyRoles(call, accountId);
}

// No code is made here, since smsCodeValid compares with the configured one. What counts is the
// recorded time, which opens the ten minutes in which that code is accepted for this phone.
void getVerifyCode(EndpointCall& call) {
    const std::string phone = textField(call.fields, "phone");
    if (!tsAcceptable(call) ||
        !signMatches(call, signOf(phone, "", "", textField(call.fields, "ts"), call.ctx.appSecret())))
        return;
    if (!validPhone(phone)) {
        call.fail(kCodeRefused, "手机号格式不正确");
        return;
    }
    // Each request adds a row. Asked for at 0 and again at 300 seconds, the code is accepted until
    // 900, because one recent row is enough.
    call.ctx.store.execute("INSERT INTO smsCodes(phone, purpose, sentAt) VALUES(?, ?, ?)",
                           json::array({phone, intField(call.fields, "type", 0), pf::Clock::now()}));
    // A known number is no error: the same call serves registration and the sign-in by code, and
    // phoneExist lets the client tell them apart.
    bool exists = !accountByPhone(call.ctx.store, phone).is_null();
    call.succeed({{"alert", "验证码已发送，请注意查收"}, {"phoneExist", exists ? 1 : 0}});
}

// ---------------------------------------------------------------------------------------
// Accounts

void registerStudent(EndpointCall& call) {
    // Creates an account with a phone and password, and one student role for it. The refusals that
    // need no write come first: phone format, SMS code, empty password.
    const std::string phone = textField(call.fields, "phone");
    const std::string password = textField(call.fields, "password");
    if (!validPhone(phone)) {
        call.fail(kCodeRefused, "手机号格式不正确");
        return;
    }
    if (!smsCodeValid(call, phone, textField(call.fields, "verifyCode"))) return;
    if (password.empty()) {
        call.fail(kCodeRefused, "密码不能为空");
        return;
    }
    // An empty hash means that hashing failed; the transaction is then not opened and the call
    // ends as a server error.
    const std::string hash = passwordHash(password, call.ctx.config);
    auto& store = call.ctx.store;
    bool duplicate = false;
    bool ok = !hash.empty() && store.transaction([&] {
        // Looked up inside the transaction, so that the check and the insert belong together. The
        // flag is needed because a taken number and a failed insert both leave by returning false.
        if (!accountByPhone(store, phone).is_null()) {
            duplicate = true;
            return false;
        }
        if (!store.execute("INSERT INTO accounts(phone, password, createTime) VALUES(?, ?, ?)",
                           json::array({phone, hash, pf::Clock::now()})))
            return false;
        // The one-to-one edition's registration names the student "username".
        std::string name = textField(call.fields, "realName");
        if (name.empty()) name = textField(call.fields, "username");
        // The request's names differ from the columns: "province" goes to provinceCode, "city" to
        // areaCode, "gradeId" to gradeCode and "section" to sectionId.
        json values = {{"name", name},
                       {"nickname", textField(call.fields, "nickName")},
                       {"mobile", phone},
                       {"provinceCode", textField(call.fields, "province")},
                       {"areaCode", textField(call.fields, "city")},
                       {"schoolCode", textField(call.fields, "schoolCode")},
                       {"gradeCode", textField(call.fields, "gradeId")},
                       {"sectionId", intField(call.fields, "section", 0)}};
        // The row id is taken while the accounts insert is still the last one; createStudent's own
        // insert comes after it.
        return createStudent(store, store.lastInsertRowId(), values, nullptr);
    });
    // Tested before `ok`, which is false for a duplicate as well.
    if (duplicate)
        call.fail(kCodeRefused, "该手机号已注册");
    else if (!ok)
        call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
    else
        call.succeed({{"alert", "注册成功"}});
}

// Sets a new password with an SMS code in place of the old password. The password belongs to the
// account, so it changes for all the account's roles at once.
void findPassword(EndpointCall& call) {
    const std::string phone = textField(call.fields, "phone");
    const std::string password = textField(call.fields, "password");
    if (!smsCodeValid(call, phone, textField(call.fields, "verifyCode"))) return;
    json account = accountByPhone(call.ctx.store, phone);
    if (account.is_null()) {
        call.fail(kCodeRefused, "该手机号未注册");
        return;
    }
    if (password.empty()) {
        call.fail(kCodeRefused, "密码不能为空");
        return;
    }
    const std::string hash = passwordHash(password, call.ctx.config);
    if (hash.empty() ||
        !call.ctx.store.execute("UPDATE accounts SET password = ? WHERE id = ?", json::array({hash, account["id"]})))
        return call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
    call.succeed({{"alert", "密码重置成功"}});
}

// Tells whether a number has an account and records that its code was checked. bindPhone counts
// its 600 seconds from this check: a code asked for at 0 and checked at 500 allows a binding until
// 1100.
void accountByPhoneEndpoint(EndpointCall& call) {
    const std::string phone = textField(call.fields, "phone");
    if (!smsCodeValid(call, phone, textField(call.fields, "verifyCode"))) return;
    // A binding of this number may follow, for as long as the code lives.
    call.ctx.store.execute("INSERT INTO smsChecked(phone, checkedAt) VALUES(?, ?)", json::array({phone, pf::Clock::now()}));
    call.succeed({{"isExist", accountByPhone(call.ctx.store, phone).is_null() ? 0 : 1}});
}

// The account comes from the signed-in user and not from a request field, so a caller can change
// only their own password. The old one is verified before the new one is looked at.
void changePassword(EndpointCall& call) {
    const std::string oldPassword = textField(call.fields, "oldPassword");
    const std::string password = textField(call.fields, "password");
    json account =
        call.ctx.store.queryOne("SELECT password FROM accounts WHERE id = ?", json::array({call.user->accountId}));
    if (account.is_null() || !passwordMatches(account["password"], oldPassword)) {
        call.fail(kCodeRefused, "原密码错误");
        return;
    }
    if (password.empty()) {
        call.fail(kCodeRefused, "新密码不能为空");
        return;
    }
    const std::string hash = passwordHash(password, call.ctx.config);
    if (hash.empty() || !call.ctx.store.execute("UPDATE accounts SET password = ? WHERE id = ?",
                                                json::array({hash, call.user->accountId})))
        return call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
    call.succeed({{"alert", "密码修改成功"}});
}

// What the service refuses in a profile field; empty when the value is fine.
std::string profileFieldProblem(const json& fields) {
    // Checks the value from the fields alone, without the store. The type numbers are those of
    // changeProfile's switch and must stay in step with it; a type without a rule here passes.
    auto text = [&](const char* key) { return textField(fields, key); };
    auto digitsOnly = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    switch (intField(fields, "type", 0)) {
        case 2: {
            const std::string name = text("nickname");
            // The length is counted in UTF-16 units, not bytes: 20 Chinese characters fit, though
            // they take 60 bytes in UTF-8.
            const auto units = pf::Text::toUTF16(name).size();
            if (units > 20) return "昵称不能超过20个字符";
            // A surrogate unit means a character beyond U+FFFF, where most emoji lie. Control
            // characters are refused too, except tab and line breaks, and get the same message.
            for (char16_t u : pf::Text::toUTF16(name))
                if ((u >= 0xD800 && u <= 0xDFFF) || (u < 0x20 && u != '\t' && u != '\n' && u != '\r'))
                    return "昵称不能包含表情";
            return "";
        }
        case 4: {
            const auto sex = intField(fields, "sex", 0);
            return sex == 1 || sex == 2 ? "" : "性别不正确";
        }
        case 5:
            return validPhone(text("phone")) ? "" : "手机号格式不正确";
        case 6: {
            std::string qq = text("qq");
            // One leading sign is dropped for the digit test, but the length is measured with it:
            // "+1234" has five characters and passes, "1234" has four and does not.
            if (!qq.empty() && (qq[0] == '-' || qq[0] == '+')) qq = qq.substr(1);
            return digitsOnly(qq) && text("qq").size() >= 5 && text("qq").size() <= 12 ? "" : "QQ号码格式不正确";
        }
        default:
            return "";
    }
}

// The stored name of a file-server address ("<base>/files/<name>") uploaded by `uid`, when
// it is a picture; empty otherwise.
std::string ownPicture(EndpointCall& call, const std::string& address) {
    // Takes what follows the last "/files/", whose seven characters are the 7 below:
    // "<base>/files/ab.png" gives "ab.png".
    const auto slash = address.rfind("/files/");
    if (slash == std::string::npos || address.size() > 2048) return "";
    const std::string stored = address.substr(slash + 7);
    // The uploader is part of the lookup, so another user's file looks the same as one that does
    // not exist.
    json row = call.ctx.store.queryOne("SELECT contentType, storedName FROM files WHERE storedName = ? AND userId = ?",
                                       json::array({stored, call.user->uid}));
    if (row.is_null()) return "";
    const std::string name = row["storedName"].get<std::string>();
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    // The extension decides, in lower case only: "a.PNG" is not taken as a picture.
    return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "gif" ? stored : "";
}

// What the service refuses in a region or an avatar; empty when it is fine.
std::string profileReferenceProblem(EndpointCall& call) {
    // The checks that need the database, kept to the types that refer to something stored: an
    // uploaded picture (1) and a region (3).
    switch (intField(call.fields, "type", 0)) {
        case 1:
            return ownPicture(call, textField(call.fields, "headImage")).empty() ? "头像图片无效" : "";
        case 3: {
            const std::string province = textField(call.fields, "provinceCode");
            // Provinces are the areas whose parent is '0'. The province is required even when only
            // the city changes, because the city is checked against it.
            if (call.ctx.store.queryOne("SELECT 1 AS ok FROM sbAreas WHERE code = ? AND parent = '0'",
                                        json::array({province}))
                    .is_null())
                return "省份不存在";
            // The city may be left out; one that is sent must be a child of the province in this
            // same request.
            const std::string city = textField(call.fields, "cityCode");
            if (!city.empty() && call.ctx.store.queryOne("SELECT 1 AS ok FROM sbAreas WHERE code = ? AND parent = ?",
                                                         json::array({city, province}))
                                     .is_null())
                return "城市不属于所选省份";
            return "";
        }
        default:
            return "";
    }
}

// One request changes one kind of thing, chosen by "type". Both checks run before the first write,
// so a value they refuse leaves the role as it was.
void changeProfile(EndpointCall& call) {
    if (const std::string problem = profileFieldProblem(call.fields); !problem.empty()) {
        call.fail(kCodeRefused, problem);
        return;
    }
    if (const std::string problem = profileReferenceProblem(call); !problem.empty()) {
        call.fail(kCodeRefused, problem);
        return;
    }
    // Starts true so that a type without a case reports success and writes nothing.
    bool changed = true;
    switch (intField(call.fields, "type", 0)) {
        case 1:
            // The address is stored as the client sent it; ownPicture was used only to check it.
            changed = copyField(call, "headImage", RoleColumn::headImg);
            break;
        case 2:
            changed = copyField(call, "nickname", RoleColumn::nickname);
            break;
        case 3:
            changed = copyField(call, "provinceCode", RoleColumn::provinceCode);
            copyField(call, "provinceName", RoleColumn::provinceName);
            // copyField stands on the left so that it always runs. With `changed` first, a
            // province already copied would skip the city. The display names do not count as a
            // change.
            changed = copyField(call, "cityCode", RoleColumn::areaCode) || changed;
            copyField(call, "cityName", RoleColumn::areaName);
            break;
        case 4:
            changed = copyField(call, "sex", RoleColumn::sex, true);
            break;
        case 5:
            // Changes the contact number on the role. The number used for signing in is in
            // accounts, and bindPhone changes that one.
            changed = copyField(call, "phone", RoleColumn::mobile);
            break;
        case 6:
            changed = copyField(call, "qq", RoleColumn::qq);
            break;
        case 7:
            changed = copyField(call, "schoolCode", RoleColumn::schoolCode);
            copyField(call, "schoolName", RoleColumn::schoolName);
            break;
        case 8:
            changed = copyField(call, "gradeCode", RoleColumn::gradeCode);
            copyField(call, "gradeName", RoleColumn::gradeName);
            // A missing or zero sectionId keeps the stored section, so a grade can be changed
            // without it.
            if (intField(call.fields, "sectionId", 0) != 0) copyField(call, "sectionId", RoleColumn::sectionId, true);
            // A social account that picked its grade needs no more prompting.
            if (changed) setRoleValue(call.ctx.store, call.user->uid, RoleColumn::popup, 0);
            break;
        default:
            break;  // nothing to change, as the client expects
    }
    if (!changed) {
        call.fail(kCodeBadRequest, "缺少修改内容");
        return;
    }
    call.succeed({{"alert", "修改成功"}});
}

// Gives an account opened by a social sign-in a phone and a password, so that login works for it
// too. getAccountByPhone must have checked the number's SMS code first.
void bindPhone(EndpointCall& call) {
    const std::string phone = textField(call.fields, "phone");
    const std::string password = textField(call.fields, "password");
    auto& store = call.ctx.store;
    // The openId and type must be bound to the signed-in user's own account, not merely to some
    // account.
    json bound = store.queryOne(
        "SELECT 1 AS ok FROM socialBindings WHERE openId = ? AND type = ? AND accountId = ?",
        json::array({textField(call.fields, "openId"), intField(call.fields, "type", 0), call.user->accountId}));
    if (bound.is_null()) {
        call.fail(kCodeRefused, "社交账号与当前用户不符");
        return;
    }
    if (!validPhone(phone) || password.empty()) {
        call.fail(kCodeRefused, "手机号或密码格式不正确");
        return;
    }
    json other = accountByPhone(store, phone);
    // A number already on this same account is allowed, so a binding can be repeated with another
    // password.
    if (!other.is_null() && other["id"].get<std::int64_t>() != call.user->accountId) {
        call.fail(kCodeRefused, "该手机号已绑定其他账号");
        return;
    }
    // Only a number whose SMS code was checked a short while ago.
    if (store.queryOne("SELECT 1 AS ok FROM smsChecked WHERE phone = ? AND checkedAt >= ?",
                       json::array({phone, pf::Clock::now() - kSmsLifetimeSeconds}))
            .is_null()) {
        call.fail(kCodeRefused, "请先验证手机号");
        return;
    }
    const std::string hash = passwordHash(password, call.ctx.config);
    // All refusals and the hashing come before the first write below.
    if (hash.empty()) return call.fail(kCodeServerError, "服务器繁忙，请稍后再试");
    // The role gets a new validToken and the old one stops working in loginByUid, so the client
    // must keep the one in this reply. Other roles of the account keep theirs.
    std::string validToken = SandboxContext::newToken();
    store.execute("UPDATE accounts SET phone = ?, password = ? WHERE id = ?",
                  json::array({phone, hash, call.user->accountId}));
    store.execute("UPDATE roles SET validToken = ? WHERE uid = ?", json::array({validToken, call.user->uid}));
    call.succeed(
        {{"success", 1}, {"access_token", call.ctx.issueAccessToken(call.user->uid)}, {"validToken", validToken}});
}

// completeType 2 also takes the region, school and real name; any other value takes only the grade
// and section. Fields that are not sent leave their columns alone.
void completeUserInfo(EndpointCall& call) {
    if (intField(call.fields, "completeType", 0) == 2) {
        copyField(call, "province", RoleColumn::provinceCode);
        copyField(call, "provinceName", RoleColumn::provinceName);
        copyField(call, "city", RoleColumn::areaCode);
        copyField(call, "cityName", RoleColumn::areaName);
        copyField(call, "schoolCode", RoleColumn::schoolCode);
        copyField(call, "schoolName", RoleColumn::schoolName);
        copyField(call, "realname", RoleColumn::name);
    }
    copyField(call, "gradeId", RoleColumn::gradeCode);
    copyField(call, "gradeName", RoleColumn::gradeName);
    if (intField(call.fields, "sectionId", 0) != 0) copyField(call, "sectionId", RoleColumn::sectionId, true);
    // Both flags are set whichever fields came, which ends the unfinished state thirdLogin gave
    // the role.
    setRoleValue(call.ctx.store, call.user->uid, RoleColumn::popup, 0);
    setRoleValue(call.ctx.store, call.user->uid, RoleColumn::isCompleteUserInfo, 1);
    call.succeed({{"result", 1}});
}

// ---------------------------------------------------------------------------------------
// Session, detail and level

void userDetail(EndpointCall& call) {
    json record = call.ctx.roleRecord(call.user->uid);
    json detail = json::object();
    for (const char* key : {"address", "qq", "sex", "nickname", "points", "provinceCode", "provinceName", "areaCode",
                            "areaName", "schoolCode", "schoolName", "gradeCode", "gradeName", "sectionId", "mobile",
                            "teaGrades", "teaSubjects", "teaTextbooks", "agoraUId"})
        if (record.contains(key)) detail[key] = record[key];
    // The one key that is renamed on its way out.
    if (record.contains("thirdModel")) detail["bind3rdInfo"] = record["thirdModel"];
    call.succeed(detail);
}

// Level 1 stands in only when the role has no row; otherwise the stored level is passed on as it
// is.
void getLevel(EndpointCall& call) {
    json row = call.ctx.store.queryOne("SELECT level FROM roles WHERE uid = ?", json::array({call.user->uid}));
    call.succeed({{"level", row.is_null() ? json(1) : row["level"]}});
}

// Revokes only the token that made this call. The role's validToken is untouched, so the client
// can sign in again through loginByUid.
void safeout(EndpointCall& call) {
    call.ctx.store.execute("UPDATE accessTokens SET revoked = 1 WHERE token = ?", json::array({call.user->token}));
    call.succeed({{"alert", "退出成功"}});
}

// ---------------------------------------------------------------------------------------
// Feedback, service information, account records

constexpr std::size_t kMaxFeedbackUnits = 400;
constexpr std::size_t kMaxContactUnits = 64;
// The messages in suggest spell out this 4 and the 400 above, so a changed limit needs its message
// changed too.
constexpr std::size_t kMaxFeedbackImages = 4;

void suggest(EndpointCall& call) {
    const std::string content = textField(call.fields, "content");
    // Catches both an empty text and one of nothing but spaces, tabs and line breaks.
    if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
        call.fail(kCodeRefused, "反馈内容不能为空");
        return;
    }
    if (pf::Text::toUTF16(content).size() > kMaxFeedbackUnits) {
        call.fail(kCodeRefused, "反馈内容不能超过400个字");
        return;
    }
    if (pf::Text::toUTF16(textField(call.fields, "contact")).size() > kMaxContactUnits) {
        call.fail(kCodeRefused, "联系方式过长");
        return;
    }
    // No "images" field means no pictures, which is fine. Text that does not parse becomes null
    // below and is refused by the array test.
    json images = hasField(call.fields, "images") ? call.fields["images"] : json::array();
    if (images.is_string())  // a form sends the list as its JSON text
        images = parseJson(images.get<std::string>()).value_or(json());
    if (!images.is_array() || images.size() > kMaxFeedbackImages) {
        call.fail(kCodeRefused, "图片最多4张");
        return;
    }
    // Each picture needs an "original" and a "thumbnail", both uploaded by this user. The first
    // bad one ends the call before anything is stored.
    for (const auto& image : images) {
        if (!image.is_object() || ownPicture(call, textField(image, "original")).empty() ||
            ownPicture(call, textField(image, "thumbnail")).empty()) {
            call.fail(kCodeRefused, "反馈图片无效");
            return;
        }
    }
    call.ctx.store.execute(
        "INSERT INTO feedback(uid, content, contact, images, createTime) VALUES(?, ?, ?, ?, ?)",
        json::array({call.user->uid, content, textField(call.fields, "contact"), images.dump(), pf::Clock::now()}));
    call.succeed({{"alert", "感谢您的反馈，我们会尽快处理"}});
}

}  // namespace

// The handlers registered as SignedIn read call.user without testing it, so they must not be made
// Public. Every entry has Sign::None; the handlers that need a signature call signMatches
// themselves.
void registerUserModule(EndpointTable& table) {
    auto add = [&table](const char* name, Access access, Style style, EndpointHandler handler) {
        table.push_back({std::string("user/") + name, access, style, Sign::None, std::move(handler)});
    };
    // The four sign-ins are the entries limited to Style::Aes; the rest take Style::Any.
    add("login", Access::Public, Style::Aes, login);
    add("verifyLogin", Access::Public, Style::Aes, verifyLogin);
    add("loginByUid", Access::Public, Style::Aes, loginByUid);
    add("3rdLogin", Access::Public, Style::Aes, thirdLogin);
    add("getVerifyCode", Access::Public, Style::Any, getVerifyCode);
    add("register", Access::Public, Style::Any, registerStudent);
    add("findPwd", Access::Public, Style::Any, findPassword);
    add("getAccountByPhone", Access::Public, Style::Any, accountByPhoneEndpoint);
    add("intro", Access::Public, Style::Any, [](EndpointCall& call) {
        call.succeed({{"url", call.ctx.baseUrl() + "/h5/intro.html"}});
    });
    add("sysService", Access::Public, Style::Any, [](EndpointCall& call) {
        json service = {{"tel", "400-820-6688"},
                        {"telServiceTime", "周一至周日 9:00-21:00"},
                        {"qq", "800061688"},
                        {"qqServiceTime", "周一至周五 9:00-18:00"}};
        // Every field is optional: the varied form leaves the hours out.
        call.shape.leaveOut(service, "telServiceTime");
        call.shape.leaveOut(service, "qqServiceTime");
        call.succeed(service);
    });

    add("detail", Access::SignedIn, Style::Any, userDetail);
    add("getLevel", Access::SignedIn, Style::Any, getLevel);
    add("safeout", Access::SignedIn, Style::Any, safeout);
    add("changePwd", Access::SignedIn, Style::Any, changePassword);
    add("changeProfile", Access::SignedIn, Style::Any, changeProfile);
    add("bindPhone", Access::SignedIn, Style::Any, bindPhone);
    add("completeUserInfo", Access::SignedIn, Style::Any, completeUserInfo);
    add("suggest", Access::SignedIn, Style::Any, suggest);
    add("balance", Access::SignedIn, Style::Any, [](EndpointCall& call) {
        json items = accountRecords(call, "balance");
        // Only the first record is used, the one with the lowest id on the page asked for, and
        // zeros stand in when there is none. If the paging failed, the call has its failure
        // already and nothing is added.
        if (items.is_array()) call.succeed(items.empty() ? json{{"balance", 0}, {"coins", 0}} : items[0]);
    });
    // Three calls that differ only in the kind of record they list. Naming std::pair once lets the
    // other braces take the same type, and `kind = kind` gives each handler its own copy, since
    // the loop's variable is gone when it runs.
    for (auto [name, kind] : {std::pair{"payLogs", "pay"}, {"coinsPayLogs", "coins"}, {"teafollow", "follow"}})
        add(name, Access::SignedIn, Style::Any, [kind = kind](EndpointCall& call) {
            json items = accountRecords(call, kind);
            // Not an array means that accountRecords has already failed the call, so no second
            // reply is made.
            if (items.is_array()) call.succeed({{"items", items}});
        });
}

}  // namespace kvr::sandbox

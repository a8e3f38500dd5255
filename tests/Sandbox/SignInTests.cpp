/*
 * Signs in to the sandbox server in each way it offers and checks the reply's code, message and
 * account data. Fields are signed with an MD5 over their values, the server time and a secret,
 * then wrapped in a plain or an encrypted envelope and posted through app(). Three refusals recur:
 * 1000002 for a malformed request, 1000001 for a bad sign or stale time, and a message of its own
 * for wrong credentials. The time comes from the server first, because the sign covers it.
 * Password sign-in yields a long-lived validToken, which loginByUid exchanges for the token that
 * later calls carry.
 */
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

using kvr::sandbox::sampleAccounts;

TEST_F(SandboxTest, EnvelopesPlainAndAesAreReadAndBrokenOnesRefused) {
    // Both envelope styles reach the endpoint.
    EXPECT_GT(serverTime(), 0);
    Reply viaAes = app("system/time", aes(json::object()));
    EXPECT_EQ(viaAes.code(), "0000000") << viaAes.raw;
    EXPECT_TRUE(viaAes.biz()["systemCurrTime"].is_number_integer());

    struct Case {
        const char* name;
        json envelope;
    };
    // Each envelope has a single defect, and all must give the same code, so a caller can't tell a
    // wrong key from broken Base64.
    const Case broken[] = {
        {"no style", {{"data", json::object()}}},
        {"unknown style", {{"data", json::object()}, {"style", "XML"}}},
        {"data not an object", {{"data", json::array({1, 2})}, {"style", "PLAIN"}}},
        {"wrong key", aes(json::object(), "AnotherKey000016")},
        {"not Base64", {{"styledData", "%%%"}, {"style", "AES"}}},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app("system/time", c.envelope).code(), "1000002");
    }
    // The body is valid JSON but a bare string, so it must be refused before any envelope field is
    // looked up.
    EXPECT_EQ(postJson("/v1.0.3/rest/system/time", json("text")).code(), "1000002");

    // Sign-ins must come encrypted, also when their fields are right.
    Reply asPlain = app("user/login", plain(loginFields("teacher01", kPassword, serverTime())));
    EXPECT_EQ(asPlain.code(), "1000002");

    // The envelope is well formed here, so the 404 comes from the command name. Unlike the
    // refusals above, the HTTP status is checked too.
    Reply unknown = app("user/noSuchThing", plain(json::object()));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.code(), "1000404");
}

TEST_F(SandboxTest, PasswordSignInGivesEveryRoleOfEverySampleAccount) {
    for (const auto& account : sampleAccounts()) {
        // An empty name can't sign in by password; the next test expects the credentials message
        // for it.
        if (account.username.empty()) continue;
        SCOPED_TRACE(account.username);
        Reply r = passwordLogin(account.username);
        ASSERT_EQ(r.code(), "0000000") << r.raw;
        const json& items = r.biz()["items"];
        // A fatal check, because the loop indexes account.roles with the positions of items and
        // would run past its end if the server sent more.
        ASSERT_EQ(items.size(), account.roles.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]["uid"], account.roles[i].uid);
            EXPECT_EQ(items[i]["role"], account.roles[i].role);
            EXPECT_EQ(items[i]["phone"], account.phone);
            EXPECT_EQ(items[i]["validToken"].get<std::string>().size(), 32u);
            // The access token is not part of this reply. It has to be fetched with validToken, as
            // the sign-in by uid below does.
            EXPECT_FALSE(items[i].contains("access_token"));
            for (const char* key : {"name", "nickname", "schoolCode", "schoolName", "level", "agoraUId", "sectionId"})
                EXPECT_TRUE(items[i].contains(key)) << key;
        }
    }
    // The phone number works as the account name too.
    EXPECT_EQ(passwordLogin("13800000004").code(), "0000000");
    // The multi-role account's roles are separate users with their own media ids.
    Reply multi = passwordLogin("multi01");
    EXPECT_NE(multi.biz()["items"][0]["agoraUId"], multi.biz()["items"][1]["agoraUId"]);
}

TEST_F(SandboxTest, PasswordSignInRefusesWrongPasswordBadSignAndStaleTime) {
    EXPECT_EQ(passwordLogin("teacher01", "wrong").msg(), "账号/密码错误");
    EXPECT_EQ(passwordLogin("nobody").msg(), "账号/密码错误");
    EXPECT_EQ(passwordLogin("").msg(), "账号/密码错误");

    std::int64_t now = serverTime();
    json badSign = loginFields("teacher01", kPassword, now);
    // Only the secret at the end differs, so the sign is the one thing the server can object to.
    badSign["sign"] = md5("teacher01" + std::string(kPassword) + "kvr" + std::to_string(now) + "other-secret");
    EXPECT_EQ(app("user/login", aes(badSign)).code(), "1000001");

    // Signed with one time, sent with another: the sign no longer fits.
    json moved = loginFields("teacher01", kPassword, now);
    // One unit later is still close to the server's clock, so this refusal comes from the sign and
    // not from a stale time.
    moved["ts"] = now + 1;
    EXPECT_EQ(app("user/login", aes(moved)).code(), "1000001");

    // Correctly signed but with a time far from the server's.
    EXPECT_EQ(app("user/login", aes(loginFields("teacher01", kPassword, now - 3600 * 1000))).code(), "1000001");

    json otherApp = loginFields("teacher01", kPassword, now);
    // Changed after signing, yet the reply is 1000002 and not the 1000001 of a bad sign.
    otherApp["appId"] = "xyz";
    EXPECT_EQ(app("user/login", aes(otherApp)).code(), "1000002");
}

TEST_F(SandboxTest, SmsCodeSignInNeedsARequestedCode) {
    const std::string phone = "13800000004";
    // The SMS code goes out as both verifyCode and password, and takes the password's place in the
    // signed text.
    auto verifyLogin = [&](const std::string& code) {
        std::int64_t ts = serverTime();
        json fields = {{"username", phone}, {"verifyCode", code},
                       {"password", code},  {"appId", "kvr"},
                       {"ts", ts},          {"sign", md5(phone + code + "kvr" + std::to_string(ts) + kSecret)},
                       {"requestStyle", 3}};
        return app("user/verifyLogin", aes(fields));
    };
    // The right code fails as long as none was requested, so this must run before requestSmsCode.
    EXPECT_EQ(verifyLogin(kSmsCode).msg(), "验证码错误或已过期");

    Reply sent = requestSmsCode(phone);
    ASSERT_EQ(sent.code(), "0000000") << sent.raw;
    EXPECT_FALSE(sent.biz().value("alert", "").empty());
    EXPECT_EQ(sent.biz()["phoneExist"], 1);
    // A number without an account still gets an answer, with phoneExist 0. It leaves the first
    // phone's code valid, as the sign-in below shows.
    EXPECT_EQ(requestSmsCode("13900000000").biz()["phoneExist"], 0);

    // A wrong guess does not use up the requested code: the next attempt succeeds with it.
    EXPECT_EQ(verifyLogin("000000").msg(), "验证码错误或已过期");
    Reply ok = verifyLogin(kSmsCode);
    ASSERT_EQ(ok.code(), "0000000") << ok.raw;
    EXPECT_EQ(ok.biz()["items"][0]["uid"], "40001");

    // The code request is signed over the phone and the server time.
    std::int64_t ts = serverTime();
    // The time is sent but left out of the signed text.
    json unsigned_ = {{"phone", phone}, {"type", 1}, {"ts", ts}, {"sign", md5(phone + kSecret)}};
    EXPECT_EQ(app("user/getVerifyCode", plain(unsigned_)).code(), "1000001");
    EXPECT_EQ(requestSmsCode("12345").msg(), "手机号格式不正确");
}

TEST_F(SandboxTest, SocialSignInFindsTheBoundAccountOrOpensANewOne) {
    // Relies on the last sample account being the one with a bound openId.
    const auto& social = sampleAccounts().back();
    Reply known = thirdLogin(social.openId, "一鸣", social.socialType);
    ASSERT_EQ(known.code(), "0000000") << known.raw;
    EXPECT_EQ(known.biz()["items"][0]["uid"], social.roles[0].uid);
    EXPECT_EQ(known.biz()["items"][0]["popup"], 0);
    EXPECT_EQ(known.biz()["items"][0]["thirdModel"]["openId"], social.openId);

    Reply fresh = thirdLogin("qq-new-openid", "新同学", 2);
    ASSERT_EQ(fresh.code(), "0000000") << fresh.raw;
    const json& student = fresh.biz()["items"][0];
    EXPECT_EQ(student["role"], 4);
    // popup tells the two cases apart: 0 for an account already bound, 1 for one just opened.
    EXPECT_EQ(student["popup"], 1);
    EXPECT_EQ(student["nickname"], "新同学");
    // The second sign-in finds the account the first one opened.
    EXPECT_EQ(thirdLogin("qq-new-openid", "新同学", 2).biz()["items"][0]["uid"], student["uid"]);

    EXPECT_EQ(thirdLogin("qq-new-openid", "新同学", 2, "other").code(), "1000001");
    EXPECT_EQ(thirdLogin("", "x", 2).code(), "1000002");
}

TEST_F(SandboxTest, SignInByUidIssuesAnAccessTokenForTheLongLivedOne) {
    json role = roleOf("student01", "40001");
    Reply ok = loginByUid("40001", role["validToken"], 4);
    ASSERT_EQ(ok.code(), "0000000") << ok.raw;
    const std::string token = ok.biz()["result"];
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(app("user/detail", plain(json::object()), token).code(), "0000000");

    // This token has the right length of 32, so it is refused for its value. The next two calls
    // keep the real token and change the role, then the uid; all three must fit together.
    EXPECT_EQ(loginByUid("40001", "0123456789abcdef0123456789abcdef", 4).msg(), "账号/密码错误");
    EXPECT_EQ(loginByUid("40001", role["validToken"], 1).msg(), "账号/密码错误");
    EXPECT_EQ(loginByUid("99999", role["validToken"], 4).msg(), "账号/密码错误");
}

TEST_F(SandboxTest, RequestLogHidesSecrets) {
    passwordLogin("teacher01");
    auto logins = server_->requestsTo("user/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].server, "app");
    EXPECT_EQ(logins[0].style, "AES");
    EXPECT_EQ(logins[0].rtnCode, "0000000");
    EXPECT_EQ(logins[0].field("username"), "teacher01");
    EXPECT_EQ(logins[0].field("password"), "***");
    EXPECT_EQ(logins[0].field("sign"), "***");
    // Searches the whole logged text, so a password kept under another field name would be found
    // as well.
    EXPECT_EQ(logins[0].fieldsJson.find(kPassword), std::string::npos);
    // The one time request was made by passwordLogin, which needs the server time for its sign.
    EXPECT_EQ(server_->requestsTo("system/time").size(), 1u);
}

}  // namespace
}  // namespace sandboxtest

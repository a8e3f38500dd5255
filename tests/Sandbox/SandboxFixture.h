/*
 * Starts a fresh sandbox server for each test and gives the tests the calls to build, sign, wrap
 * and send requests to it. The request helpers run down through app, postJson and send, which
 * waits for the response and turns it into a Reply. A full sign-in takes two stages: a password or
 * social sign-in yields role records, and a role's validToken then buys an access token by uid.
 * The helpers share server_, which SetUp fills before the test body runs and TearDown stops.
 */
#pragma once
// A sandbox on a free port with the fixture's own settings, and a small client for it.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../../sandbox/lib/SandboxServer.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Testing/Testing.h"

namespace sandboxtest {

using nlohmann::json;

// The same constants go into the server's settings and into the helpers' signatures and ciphers,
// so both sides agree. A change here reaches both.
inline constexpr const char* kSecret = "f1ijobt0foiovr7cjs2nqrywhi7pfkla";
inline constexpr const char* kPrefix = "sbxpre";
// AES-128 in CBC mode takes a key and an initial vector of 16 bytes each. Both strings are exactly
// 16 characters, and a replacement must be too.
inline constexpr const char* kAesKey = "FixtureAesKey016";
inline constexpr const char* kAesIv = "1234567890123456";
inline constexpr const char* kSmsCode = "246810";
inline constexpr const char* kPassword = "fixture-pass-1";

// Passwords hashed in a few rounds: each world seeds its accounts, hundreds of them a run.
inline std::string fixtureConfig() {
    // The doubled braces matter: {"appId", "kvr"} by itself would become an array of two strings,
    // while the outer pair makes it an object with one key.
    return json{{"security", {{"signPrefix", kPrefix}, {"test", {{"appSecret", kSecret}}}}},
                {"crypto", {{"aesKey", kAesKey}, {"aesIv", kAesIv}}},
                {"app", {{"appId", "kvr"}}},
                {"sandbox", {{"smsCode", kSmsCode}, {"accountPassword", kPassword}, {"passwordHashRounds", 64}}}}
        .dump();
}

inline std::string md5(const std::string& text) { return pf::Crypto::md5Hex(text); }

// What came back from one request. Without a response the defaults stay: status 0, an empty raw
// text and a null body, for which code() and msg() give empty text.
struct Reply {
    int status = 0;
    pf::HttpErrorKind error = pf::HttpErrorKind::None;
    std::string raw;
    json body;  // discarded when the body is not JSON

    std::string code() const { return body.is_object() ? body.value("rtnCode", "") : ""; }
    std::string msg() const { return body.is_object() ? body.value("msg", "") : ""; }
    // Throws when the body has no bizData, so tests check code() first. The reference points into
    // this Reply and must not outlive it.
    const json& biz() const { return body.at("bizData"); }
};

// A test may sign in several accounts, since the access token is passed to each call and not kept
// in the fixture.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvr::sandbox::SandboxOptions options;
        // The directory name carries suite and test name, so tests do not share stored data.
        options.dataDirectory = pf::testing::freshDirectory("sandbox-" + testName());
        options.configText = fixtureConfig();
        options.tokenLifetime = 60;
        options.replyForm = replyForm();
        // Runs after the defaults are set and before the server is created, so a derived suite can
        // override any of them. Virtual calls reach the derived class here because SetUp runs
        // after construction.
        adjustOptions(options);
        server_ = kvr::sandbox::SandboxServer::create(options);
        std::string error;
        // Port 0 lets the system pick a free port, so the address has to be read from the server
        // afterwards. A failure here keeps the test body from running.
        ASSERT_TRUE(server_->start(0, &error)) << error;
    }
    void TearDown() override { server_->stop(); }
    virtual kvr::sandbox::ReplyForm replyForm() const { return kvr::sandbox::ReplyForm::Full; }
    virtual void adjustOptions(kvr::sandbox::SandboxOptions&) const {}

    static std::string testName() {
        // There is a current test only while one is running, so this must not be called from
        // static setup.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "-" + info->name();
    }

    Reply send(pf::HttpRequest request) {
        std::optional<pf::HttpResponse> got;
        pf::HttpClient::create()->send(std::move(request), [&](const pf::HttpResponse& r) { got = r; });
        // Makes a blocking call out of the callback: the loop runs until the handler has filled
        // got or the limit of 20 is reached. A missing response is recorded as a failure, and the
        // default Reply goes back.
        EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }, 20));
        Reply reply;
        if (!got) return reply;
        reply.status = got->statusCode;
        reply.error = got->error;
        reply.raw = got->body;
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // and the raw text stays there for messages.
        reply.body = json::parse(got->body, nullptr, false);
        return reply;
    }

    std::string url(const std::string& path, const std::string& token = "") const {
        // The token is added with its own question mark, so a path given together with a token
        // must not already carry a query.
        return server_->baseUrl() + path + (token.empty() ? "" : "?access_token=" + token);
    }

    Reply postJson(const std::string& path, const json& body, const std::string& token = "", double timeout = 20) {
        auto request = pf::HttpRequest::jsonPost(url(path, token), body);
        request.timeout = timeout;
        return send(std::move(request));
    }

    static json plain(const json& fields) { return {{"data", fields}, {"style", "PLAIN"}}; }

    // Wraps the fields as encrypted JSON. The cipher bytes are turned into Base64 because JSON
    // text cannot carry raw bytes. Another key can be passed to send an envelope under a key other
    // than the configured one.
    static json aes(const json& fields, const std::string& key = kAesKey) {
        auto cipher = pf::Crypto::aes128CbcEncrypt(pf::Crypto::bytes(key), pf::Crypto::bytes(kAesIv),
                                                   pf::Crypto::bytes(fields.dump(2)));
        return {{"styledData", pf::Base64::encode(*cipher)}, {"style", "AES"}};
    }

    // The endpoint has no leading slash: "user/detail" is posted to "/v1.0.3/rest/user/detail".
    Reply app(const std::string& endpoint, const json& envelope, const std::string& token = "") {
        return postJson("/v1.0.3/rest/" + endpoint, envelope, token);
    }

    // The time stamps in signed requests come from the server's own clock, so they match it
    // whichever clock the test runs under.
    std::int64_t serverTime() {
        Reply r = app("system/time", plain(json::object()));
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        return r.body["bizData"].value("systemCurrTime", std::int64_t(0));
    }

    // The fields of a password sign-in, signed as the client signs them.
    json loginFields(const std::string& username, const std::string& password, std::int64_t ts) {
        return {{"username", username},
                {"password", password},
                {"appId", "kvr"},
                {"ts", ts},
                {"sign", md5(username + password + "kvr" + std::to_string(ts) + kSecret)},
                {"requestStyle", 3}};
    }

    Reply passwordLogin(const std::string& username, const std::string& password = kPassword) {
        return app("user/login", aes(loginFields(username, password, serverTime())));
    }

    Reply loginByUid(const std::string& uid, const std::string& validToken, std::int64_t role) {
        std::int64_t ts = serverTime();
        // The validToken travels in the password field and is signed in the password's place. The
        // role is sent but is not part of the signature.
        json fields = {{"username", uid},  {"password", validToken},
                       {"appId", "kvr"},   {"ts", ts},
                       {"role", role},     {"sign", md5(uid + validToken + "kvr" + std::to_string(ts) + kSecret)},
                       {"requestStyle", 3}};
        return app("user/loginByUid", aes(fields));
    }

    // The role record of `uid` from a password sign-in of `username`.
    json roleOf(const std::string& username, const std::string& uid) {
        Reply r = passwordLogin(username);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        // biz() could throw on a refused sign-in, so an empty object goes back after the failure
        // is recorded. Callers that read it with value() then carry on with defaults.
        if (r.code() != "0000000") return json::object();
        for (const auto& item : r.biz()["items"])
            if (item.value("uid", "") == uid) return item;
        ADD_FAILURE() << "no role " << uid << " in " << r.raw;
        return json::object();
    }

    // Signs the role in by uid and returns its access token.
    std::string signIn(const std::string& username, const std::string& uid) {
        // Gives an empty string when the sign-in fails, and the failure is already recorded. Each
        // call makes four requests: two for the server time and two sign-ins.
        json role = roleOf(username, uid);
        Reply r = loginByUid(uid, role.value("validToken", ""), role.value("role", 0));
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        return r.code() == "0000000" ? r.biz().value("result", "") : "";
    }

    // A social sign-in as the client signs it.
    Reply thirdLogin(const std::string& openId, const std::string& nickname, int type,
                     const std::string& secret = kSecret) {
        const std::string head = "https://img.example/head.png";
        json fields = {{"openId", openId},
                       {"nickname", nickname},
                       {"headImg", head},
                       {"type", type},
                       {"sign", md5(openId + nickname + head + std::to_string(type) + secret)},
                       {"requestStyle", 3}};
        return app("user/3rdLogin", aes(fields));
    }

    // The access token of the social-only sample student 40002, who attends none of the
    // sample lessons.
    std::string signInOtherStudent() {
        Reply r = thirdLogin("wx-sample-openid-40002", "一鸣", 1);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        if (r.code() != "0000000") return "";
        // Takes the first role of the account and refers into r, which therefore has to stay alive
        // until the second sign-in has been sent.
        const json& role = r.biz()["items"][0];
        Reply token = loginByUid(role.value("uid", ""), role.value("validToken", ""), role.value("role", 0));
        EXPECT_EQ(token.code(), "0000000") << token.raw;
        return token.code() == "0000000" ? token.biz().value("result", "") : "";
    }

    Reply requestSmsCode(const std::string& phone, int purpose = 1) {
        std::int64_t ts = serverTime();
        json fields = {
            {"phone", phone}, {"type", purpose}, {"ts", ts}, {"sign", md5(phone + std::to_string(ts) + kSecret)}};
        return app("user/getVerifyCode", plain(fields));
    }

    std::shared_ptr<kvr::sandbox::SandboxServer> server_;
};

}  // namespace sandboxtest

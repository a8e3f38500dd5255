/*
 * Checks the life of an access token: expiry, renewal, sign-out and refusal, and that user calls
 * answer for the role the token belongs to. The tests run directly on the shared fixture and tell
 * two refusals apart: 0000008 for an expired token and 1000000 for one that is missing, unknown or
 * signed out. The expiry test moves a virtual clock instead of waiting.
 */
#include "Platform/Foundation/Clock.h"
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

TEST_F(SandboxTest, AccessTokenExpiresAndSignInByUidRenewsIt) {
    pf::testing::VirtualClockScope clock;
    // The lifetime is set before the sign-in, so the token issued below is covered by it.
    server_->setTokenLifetime(30);
    json role = roleOf("teacher01", "10001");
    Reply first = loginByUid("10001", role["validToken"], 1);
    const std::string token = first.biz()["result"];
    EXPECT_EQ(app("user/detail", plain(json::object()), token).code(), "0000000");

    // One second past the lifetime of 30, so the token has just run out.
    pf::Clock::advance(31);
    Reply expired = app("user/detail", plain(json::object()), token);
    EXPECT_EQ(expired.code(), "0000008");
    EXPECT_FALSE(expired.msg().empty());

    // Renewal: the server time and the sign-in by uid do not look at the expired token.
    std::int64_t ts = serverTime();
    const std::string validToken = role["validToken"];
    // Built by hand because loginByUid sends no access token, and here the expired one must go
    // along with the request. The validToken is the one already used for the first sign-in.
    json fields = {{"username", "10001"}, {"password", validToken},
                   {"appId", "kvr"},      {"ts", ts},
                   {"role", 1},           {"sign", md5("10001" + validToken + "kvr" + std::to_string(ts) + kSecret)},
                   {"requestStyle", 3}};
    EXPECT_EQ(postJson("/v1.0.3/rest/system/time", plain(json::object()), token).code(), "0000000");
    Reply renewed = postJson("/v1.0.3/rest/user/loginByUid", aes(fields), token);
    ASSERT_EQ(renewed.code(), "0000000") << renewed.raw;
    const std::string fresh = renewed.biz()["result"];
    EXPECT_NE(fresh, token);
    EXPECT_EQ(app("user/detail", plain(json::object()), fresh).code(), "0000000");
    // Renewal issues a new token and does not revive the old one, which still counts as expired.
    EXPECT_EQ(app("user/detail", plain(json::object()), token).code(), "0000008");
}

TEST_F(SandboxTest, SignedInEndpointsRefuseMissingUnknownAndSignedOutTokens) {
    EXPECT_EQ(app("user/detail", plain(json::object())).code(), "1000000");
    EXPECT_EQ(app("user/detail", plain(json::object()), "0123456789abcdef0123456789abcdef").code(), "1000000");

    const std::string token = signIn("parent01", "20001");
    Reply out = app("user/safeout", plain(json::object()), token);
    ASSERT_EQ(out.code(), "0000000") << out.raw;
    EXPECT_FALSE(out.biz().value("alert", "").empty());
    // A signed-out token is answered like an unknown one, not like an expired one. A client can
    // thus tell whether renewing makes sense.
    EXPECT_EQ(app("user/getLevel", plain(json::object()), token).code(), "1000000");

    // The test hook expires every token at once.
    const std::string other = signIn("parent01", "20001");
    server_->expireAccessTokens();
    EXPECT_EQ(app("user/getLevel", plain(json::object()), other).code(), "0000008");
}

TEST_F(SandboxTest, DetailAndLevelDescribeTheTokensRole) {
    const std::string token = signIn("multi01", "20002");
    Reply detail = app("user/detail", plain(json::object()), token);
    ASSERT_EQ(detail.code(), "0000000") << detail.raw;
    EXPECT_EQ(detail.biz()["nickname"], "乐乐爸爸");
    EXPECT_EQ(detail.biz()["gradeName"], "三年级");
    EXPECT_EQ(detail.biz()["agoraUId"], 620002);
    EXPECT_FALSE(detail.biz().contains("validToken"));
    EXPECT_FALSE(detail.biz().contains("bind3rdInfo"));

    EXPECT_EQ(app("user/getLevel", plain(json::object()), token).biz()["level"], 1);
    // The second account is signed in while the first token is still valid. The level follows the
    // token sent: 1 for the first role, 3 for the assistant.
    EXPECT_EQ(app("user/getLevel", plain(json::object()), signIn("assistant01", "30001")).biz()["level"], 3);
}

}  // namespace
}  // namespace sandboxtest

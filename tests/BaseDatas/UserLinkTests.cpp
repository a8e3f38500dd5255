#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/HXPCommonNoticeModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Config.h"
#include "Base/Web/KVRWebViewHandler.h"
#include <cstdio>

namespace kvr {
namespace {

TEST(UserLink, AppendsTheUserIdForTheServicesHostsAlone) {
    const std::string saved = pf::Config::shared().text();
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"web": {"trustedHosts": ["h5.example"]}})"));
    auto user = UserModel::create();
    user->setUid(std::string("1001"));
    user->setRole(4);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    struct Case {
        const char* address;
        const char* expected;
    } cases[] = {
        {"https://h5.example/page", "https://h5.example/page?UserId=1001"},
        {"https://h5.example/page?a=1", "https://h5.example/page?a=1&UserId=1001"},
        // The id goes to the query, before the fragment, which a page's query never reads.
        {"https://h5.example/page#top?x", "https://h5.example/page?UserId=1001#top?x"},
        {"https://act.h5.example/page", "https://act.h5.example/page?UserId=1001"},
        // Foreign hosts, as the web container reads them, get nothing.
        {"https://h5.example.evil.example/page", "https://h5.example.evil.example/page"},
        {"https://evilh5.example/page", "https://evilh5.example/page"},
        {"https://h5.example@evil.example/page", "https://h5.example@evil.example/page"},
        {"http://h5.example/page", "http://h5.example/page"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        // A user id in the link names someone else: the page gets the signed-in user's alone.
        {"https://h5.example/p?UserId=999", "https://h5.example/p?UserId=1001"},
        {"https://h5.example/p?a=1&userid=999&b=2#f", "https://h5.example/p?a=1&b=2&UserId=1001#f"},
        {"https://h5.example/p?UserId=9&UserId=8&&x", "https://h5.example/p?x&UserId=1001"},
        // Names as a page reads them: percent-decoded.
        {"https://h5.example/r?User%49d=S9999", "https://h5.example/r?UserId=1001"},
        {"https://h5.example/r?%55serId=S9999&a=1", "https://h5.example/r?a=1&UserId=1001"},
        {"https://h5.example/r?%75SER%69D=S9999", "https://h5.example/r?UserId=1001"},
        {"https://h5.example/r?User%2549d=S9999", "https://h5.example/r?User%2549d=S9999&UserId=1001"},
        // A fragment's route reads its own query: its user id goes too.
        {"https://h5.example/r#/report?UserId=S9999", "https://h5.example/r?UserId=1001#/report"},
        {"https://h5.example/r?a=1#/report?tab=2&User%49d=S9999", "https://h5.example/r?a=1&UserId=1001#/report?tab=2"},
        {"https://h5.example/r#UserId=S9999&x=1", "https://h5.example/r?UserId=1001#x=1"},
        {"https://h5.example/r#/report", "https://h5.example/r?UserId=1001#/report"},
        // A tab or a line break, which the page's engine drops, hides no name either.
        {"https://h5.example/p?User\tId=S9999#/x?User\nId=S9998", "https://h5.example/p?UserId=1001#/x"},
        {"https://evil.example/p?UserId=999", "https://evil.example/p?UserId=999"},
    };
    for (const auto& c : cases) EXPECT_EQ(UserInfoHelper::appendUserInfoUrl(c.address), c.expected) << c.address;
    user->setUid(std::string("10 01&a=b"));
    EXPECT_EQ(UserInfoHelper::appendUserInfoUrl("https://h5.example/p"), "https://h5.example/p?UserId=10%2001%26a%3Db");
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    EXPECT_EQ(UserInfoHelper::appendUserInfoUrl("https://h5.example/p"), "https://h5.example/p");
    EXPECT_EQ(UserInfoHelper::appendUserInfoUrl("https://h5.example/p?UserId=999"), "https://h5.example/p");
    EXPECT_EQ(UserInfoHelper::sharedUserInfoHelper(), UserInfoHelper::sharedUserInfoHelper());
    pf::Config::shared().loadText(saved);
}

// One rule for every link the server hands out: web pages open, nothing else does.
TEST(UserLink, OnlyWebLinksOpenAndTheLogShowsHostAndPath) {
    const std::string saved = pf::Config::shared().text();
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"web": {"trustedHosts": ["h5.example"]}})"));
    auto user = UserModel::create();
    user->setUid(std::string("1001"));
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    struct Case {
        const char* link;
        std::optional<std::string> withUser, bare;
        const char* logged;
    } cases[] = {
        {"https://h5.example/a?b=1", "https://h5.example/a?b=1&UserId=1001", "https://h5.example/a?b=1",
         "h5.example/a"},
        {" https://h5.example/a\n", "https://h5.example/a?UserId=1001", "https://h5.example/a", "h5.example/a"},
        {"HTTPS://other.example/x?token=t#f", "https://other.example/x?token=t#f", "https://other.example/x?token=t#f",
         "other.example/x"},
        {"javascript:alert(document.cookie)", std::nullopt, std::nullopt, "(not a web address)"},
        {" JavaScript:alert(1)//https://h5.example/", std::nullopt, std::nullopt, "(not a web address)"},
        {"file:///etc/passwd", std::nullopt, std::nullopt, "(not a web address)"},
        {"data:text/html,<script>1</script>", std::nullopt, std::nullopt, "(not a web address)"},
        {"kvrapp://eyJrZXkiOiJuYXYifQ==", std::nullopt, std::nullopt, "(not a web address)"},
        {"//h5.example/a", std::nullopt, std::nullopt, "(not a web address)"},
        {"", std::nullopt, std::nullopt, "(not a web address)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserInfoHelper::openableLink(c.link, true), c.withUser) << c.link;
        EXPECT_EQ(UserInfoHelper::openableLink(c.link, false), c.bare) << c.link;
        EXPECT_EQ(UserInfoHelper::linkForLog(c.link), c.logged) << c.link;
    }
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    pf::Config::shared().loadText(saved);
}

// A trusted host named with its port trusts that port alone: on loopback, every other port
// is some other program's server, and it must get neither the bridge nor the user id.
TEST(UserLink, ATrustedHostWithAPortTrustsThatPortAlone) {
    const std::string saved = pf::Config::shared().text();
    ASSERT_TRUE(pf::Config::shared().mergeText(
        R"({"web": {"trustedHosts": ["127.0.0.1:8123", "h5.example:443"], "trustedHostsOverHttp": true}})"));
    struct Case {
        const char* address;
        bool trusted;
    } cases[] = {
        {"http://127.0.0.1:8123/h5/help/a.html", true},
        {"http://0x7f.1:8123/a", true},
        {"http://127.0.0.1:8124/a", false},
        {"http://127.0.0.1/a", false},
        {"http://localhost:8123/a", false},
        {"http://127.0.0.1:8123@evil.example/a", false},
        {"https://h5.example/a", true},
        {"https://act.h5.example:443/a", true},
        {"https://h5.example:8443/a", false},
        {"http://h5.example/a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(KVRWebViewHandler::isTrustedHostURL(c.address), c.trusted) << c.address;
    pf::Config::shared().loadText(saved);
}

TEST(UserLink, NoticeEventPayloadLeavesUnsetFieldsOut) {
    auto notice = HXPCommonNoticeModel::create();
    notice->setNoticeType(1);
    notice->setEventType(0);
    auto dict = notice->toDictionary();
    EXPECT_EQ(dict["eventType"], 0);
    EXPECT_EQ(dict["noticeType"], 1);
    EXPECT_FALSE(dict.contains("noticeId"));
}

}  // namespace
}  // namespace kvr

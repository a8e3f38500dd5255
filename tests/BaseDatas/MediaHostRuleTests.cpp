// Which file addresses handed over by a server or a peer the client fetches.

#include <gtest/gtest.h>

#include "BaseDatas/Helper/MediaHostRule.h"
#include "Platform/Foundation/Config.h"

namespace kvr {
namespace {

class MediaHostRuleTest : public ::testing::Test {
protected:
    // Config is one shared object, so the base URLs and the null settings are merged before each
    // test. Null media settings make the rule fall back to the hosts of the two base URLs.
    void SetUp() override {
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({
            "server": {"test": {"fileBaseUrl": "https://files.example/"}},
            "picture": {"cdnBase": "https://cdn.example/pic/"},
            "media": {"hosts": null, "hostsOverHttp": null}})"));
    }
    // An override left in the shared config would outlive its test, so both media settings go back
    // to null.
    void TearDown() override { pf::Config::shared().mergeText(R"({"media": {"hosts": null, "hostsOverHttp": null}})"); }
};

TEST_F(MediaHostRuleTest, HttpsOnTheFileServerOrPictureCdnByDefault) {
    struct Case {
        const char* url;
        bool fetched;
    } cases[] = {
        {"https://files.example/playback/1/a.txt", true},
        {"https://cdn.example/p/1.png", true},
        {"https://FILES.example:8443/x", true},
        {"http://files.example/playback/1/a.txt", false},
        {"https://evil.example/a.txt", false},
        {"https://files.example.evil.example/a.txt", false},
        {"https://sub.files.example/a.txt", false},
        {"https://files.example@evil.example/a.txt", false},
        {"ftp://files.example/a.txt", false},
        {"file:///etc/passwd", false},
        {"/playback/1/a.txt", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MediaHostRule::isFetchableURL(c.url), c.fetched) << c.url;
}

TEST_F(MediaHostRuleTest, TheHostsSettingReplacesTheDefaults) {
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hosts": ["Media.Example", ""]}})"));
    // The entry is lowered to media.example and the empty one is dropped, so the list has one
    // host.
    EXPECT_EQ(MediaHostRule::hosts(), std::vector<std::string>{"media.example"});
    EXPECT_TRUE(MediaHostRule::isFetchableURL("https://media.example/v.mp4"));
    EXPECT_FALSE(MediaHostRule::isFetchableURL("https://files.example/v.mp4"));
    EXPECT_FALSE(MediaHostRule::isFetchableURL("https://cdn.example/v.mp4"));
    // An empty list lets nothing through.
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hosts": []}})"));
    EXPECT_FALSE(MediaHostRule::isFetchableURL("https://files.example/v.mp4"));
}

TEST_F(MediaHostRuleTest, ClearTextOnlyWhenTheSettingAllowsIt) {
    // The setting widens the scheme to http and nothing else: the host must still be listed, and
    // ftp stays refused.
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hostsOverHttp": true}})"));
    EXPECT_TRUE(MediaHostRule::isFetchableURL("http://files.example/a.txt"));
    EXPECT_TRUE(MediaHostRule::isFetchableURL("https://files.example/a.txt"));
    EXPECT_FALSE(MediaHostRule::isFetchableURL("http://evil.example/a.txt"));
    EXPECT_FALSE(MediaHostRule::isFetchableURL("ftp://files.example/a.txt"));
    // A caller's own list keeps the scheme rule.
    EXPECT_TRUE(MediaHostRule::isFetchableURL("http://img.example/a.png", {"img.example"}));
    // The caller's list stands in place of the default hosts and is not added to them, so
    // files.example is refused here.
    EXPECT_FALSE(MediaHostRule::isFetchableURL("http://files.example/a.png", {"img.example"}));
}

}  // namespace
}  // namespace kvr

// The sandbox's reference-data and recording-information endpoints as a client sees
// them: school pages, provinces by code, notices, and who may register a recording.

#include "Platform/UI/Image.h"
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

using BaseDataModule = SandboxTest;

TEST_F(BaseDataModule, SchoolsOfACityComeInPages) {
    std::vector<std::string> codes;
    std::vector<int> lasts;
    for (int page = 1; page <= 3; ++page) {
        Reply r = app("baseData/getSchoolByAreaCode",
                      plain({{"areaCode", "110100"}, {"pageNo", page}, {"pageSize", 1}}));
        ASSERT_EQ(r.code(), "0000000") << r.raw;
        for (auto& s : r.biz()["items"]) codes.push_back(s.value("schoolCode", ""));
        lasts.push_back(r.biz().value("isLast", -1));
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"S1001", "S1002", "S2002"}));
    EXPECT_EQ(lasts, (std::vector<int>{0, 0, 1}));

    Reply byGrade = app("baseData/getSchoolByName", plain({{"gradeId", "G5"}, {"pageNo", 1}, {"pageSize", 20}}));
    ASSERT_EQ(byGrade.code(), "0000000");
    for (auto& s : byGrade.biz()["items"]) EXPECT_NE(s.value("schoolCode", ""), "S1001") << "a middle school";
    EXPECT_TRUE(byGrade.biz()["isLast"].is_boolean());

    EXPECT_EQ(app("baseData/getSchoolByAreaCode", plain(json::object())).code(), "1000002");
}

TEST_F(BaseDataModule, ProvincesByCodeWithOrWithoutCities) {
    Reply one = app("baseData/getAreaByCode", plain({{"areaCode", "110000"}, {"isAll", 1}}));
    ASSERT_EQ(one.code(), "0000000") << one.raw;
    ASSERT_EQ(one.biz()["items"].size(), 1u);
    EXPECT_EQ(one.biz()["items"][0]["areaList"][0]["areaCode"], "110100");
    Reply bare = app("baseData/getAreaByCode", plain({{"areaCode", "0"}, {"isAll", 0}}));
    ASSERT_GT(bare.biz()["items"].size(), 1u);
    for (auto& p : bare.biz()["items"]) EXPECT_TRUE(p["areaList"].empty());
}

TEST_F(BaseDataModule, OneUpgradeNoticeAndOneOrdinaryNotice) {
    Reply r = app("baseData/getNotice", plain(json::object()));
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    std::vector<int> types;
    for (auto& n : r.biz()["items"]) {
        types.push_back(n.value("type", 0));
        EXPECT_FALSE(n["buttons"].empty());
        EXPECT_TRUE(n["dt"].is_number());
        // The title and the buttons are drawn in the picture the pop-up shows, on its bands.
        const std::string picture = n.value("bgUrl", "");
        ASSERT_EQ(picture.rfind(url("/static/notice-card-"), 0), 0u) << picture;
        Reply card = send(pf::HttpRequest::get(picture));
        EXPECT_EQ(card.status, 200) << picture;
        EXPECT_TRUE(ui::Image::imageWithData(card.raw)) << picture;
        EXPECT_GT(n.value("topScale", 0.0), 0);
        EXPECT_GT(n.value("bottomScale", 0.0), 0);
    }
    EXPECT_EQ(types, (std::vector<int>{1, 3}));
}

// Every page the app opens from a reply is served with its content: the help pages, the
// notice's page (an activity page, whose buttons call the bridge) and its rules, the
// introduction; and a person's run trusts the sandbox's own host for their bridge.
TEST_F(BaseDataModule, EveryPageTheAppOpensShowsItsContent) {
    struct Page {
        std::string address, mustShow;
    };
    std::vector<Page> pages;
    for (auto [type, title] : {std::pair{1, "麦克风权限如何打开"}, std::pair{2, "怎么获取听课码"}}) {
        Reply help = app("baseData/helpurl", plain({{"type", type}}));
        ASSERT_EQ(help.code(), "0000000") << help.raw;
        pages.push_back({help.biz().value("url", ""), std::string("<title>") + title + "</title>"});
    }
    Reply notices = app("baseData/getNotice", plain(json::object()));
    ASSERT_EQ(notices.code(), "0000000") << notices.raw;
    std::size_t inApp = 0;
    for (const auto& n : notices.biz()["items"])
        for (const auto& b : n["buttons"])
            if (b.value("action", 0) == 2) {
                ++inApp;
                pages.push_back({b.value("link", ""), "KVRJsHandler"});
                // Its button is a zone on the picture's bottom band: without a picture and
                // a band the pop-up shows text alone and nothing opens the page.
                EXPECT_FALSE(n.value("bgUrl", "").empty());
                EXPECT_GT(n.value("bottomScale", 0.0), 0.0);
            }
    EXPECT_EQ(inApp, 1u);
    pages.push_back({url("/h5/activity/rules.html"), "<title>活动规则</title>"});
    pages.push_back({app("user/intro", plain(json::object())).biz().value("url", ""), "<title>功能介绍</title>"});
    for (const auto& page : pages) {
        Reply html = send(pf::HttpRequest::get(page.address));
        EXPECT_EQ(html.status, 200) << page.address;
        EXPECT_NE(html.raw.find(page.mustShow), std::string::npos) << page.address;
    }
    EXPECT_EQ(send(pf::HttpRequest::get(url("/h5/help/nothing.html"))).status, 404);

    const json web = json::parse(server_->runClientConfigText()).at("web");
    // Its own port alone ("127.0.0.1:<port>"): other programs serve pages on loopback too.
    EXPECT_EQ(web["trustedHosts"], json::array({server_->baseUrl().substr(std::string("http://").size())}));
    EXPECT_NE(web["trustedHosts"][0].get<std::string>().find(':'), std::string::npos);
    EXPECT_EQ(web["trustedHostsOverHttp"], true);
}

TEST_F(BaseDataModule, OnlyTheTeacherRegistersARecordingOfASampleLesson) {
    const json registration = {{"courseId", "CR1004"}, {"videoOrder", 1}, {"status", 1}};
    EXPECT_EQ(app("upload/video", plain(registration)).code(), "1000000") << "signed out";
    EXPECT_EQ(app("upload/video", plain(registration), signIn("student01", "40001")).code(), "2000001");

    std::string teacher = signIn("teacher01", "10001");
    struct Case {
        json fields;
        std::string code;
    };
    std::vector<Case> cases = {
        {{{"videoOrder", 1}, {"status", 1}}, "1000002"},
        {{{"courseId", "CR9999"}, {"status", 1}}, "2000001"},
        {{{"courseId", "CR1004"}, {"status", 2}}, "1000002"},
        {{{"courseId", "CR1004"}, {"status", 7}}, "1000002"},
        {registration, "0000000"},
        {{{"courseId", "CR1004"}, {"status", 2}, {"videoUrl", "u"}, {"videoId", "17"}, {"videoName", "二元"}},
         "0000000"},
    };
    for (auto& c : cases) {
        Reply r = app("upload/video", plain(c.fields), teacher);
        EXPECT_EQ(r.code(), c.code) << c.fields << " " << r.raw;
        if (c.code == "0000000") {
            EXPECT_TRUE(r.biz()["alert"].is_string());
        }
    }
}

}  // namespace
}  // namespace sandboxtest

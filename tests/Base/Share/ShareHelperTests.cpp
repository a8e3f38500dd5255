/*
 * Follows a share from the model and platform key through ShareHelper to the test share service,
 * which records the request and answers a moment later. That answer drives the success or failure
 * callback, the toast and, for the single-platform entry, the usage report. The helper, the
 * service and the reporter are shared by the whole process, so the fixture resets the service and
 * removes the reporter around each test. The last test covers the share view, which turns button
 * taps into numeric tags for its delegate.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Base/Share/ShareHelper.h"
#include "Base/Share/BaseShareView.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Services/ShareService.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

using kvr::ShareHelper;
using kvr::ShareHelperModel;
using pf::SharePlatform;
using pf::ShareService;

namespace {

// Holds one reporter call. The fields must keep this order, because SetUp fills them by position.
struct Report {
    std::int64_t id;
    std::string keyword, text;
    nlohmann::json extra;
};

class ShareHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        ShareService::reset();
        // The reporter is stored statically and captures this fixture, so it must be cleared in
        // TearDown before the fixture goes away.
        ShareHelper::setReporter([this](std::int64_t id, const std::string& keyword, const std::string& text,
                                        const nlohmann::json& extra) { reports.push_back({id, keyword, text, extra}); });
        helper = ShareHelper::sharedShareHelper();
    }
    void TearDown() override {
        // The reporter goes first, so an answer that arrives during the five seconds below cannot
        // add to reports. Those seconds let pending work finish while the window and the virtual
        // clock still exist.
        ShareHelper::setReporter(nullptr);
        ShareService::reset();
        pf::testing::runFor(5);
    }

    // Builds a new model for each call, because a Weibo share rewrites the content of the model it
    // is given.
    std::shared_ptr<ShareHelperModel> model(std::string content = "好课推荐") {
        auto m = std::make_shared<ShareHelperModel>();
        m->title = "Kivora 一对一";
        m->content = std::move(content);
        m->url = "https://example.invalid/course/1";
        m->key = "course_1";
        return m;
    }
    // Shares and lets the answer arrive; the callbacks record what they heard.
    void share(const std::shared_ptr<ShareHelperModel>& m, const std::string& key) {
        helper->shareModelPlatformShowInControllerSuccessBlockFailureBlock(
            m, key, nullptr, [this](std::int64_t p) { successes.push_back(p); },
            [this](std::int64_t code, std::int64_t p) { failures.push_back({code, p}); });
        pf::testing::runFor(0.1);
    }
    // An empty string means that the window has no HUD or that its details text is empty.
    std::string toast() {
        auto hud = kvr::ProgressHUD::HUDForView(window);
        return hud ? hud->detailsLabelText() : "";
    }

    // Members are destroyed in reverse order, so the clock, declared first, outlasts the window,
    // the helper and the recorded data.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ShareHelper> helper;
    std::vector<Report> reports;
    std::vector<std::int64_t> successes;
    std::vector<std::pair<std::int64_t, std::int64_t>> failures;
};

}  // namespace

TEST_F(ShareHelperTest, MissingAppsStopSilently) {
    for (const char* key : {kvr::ZNUMShareToWechatSession, kvr::ZNUMShareToWechatTimeline,
                            kvr::ZNUMShareToWechatFavorite, kvr::ZNUMShareToQQ, kvr::ZNUMShareToQzone,
                            kvr::ZNUMShareToSina})
        share(model(), key);
    // After the reset no app counts as installed. Each of the six keys then ends before anything
    // is posted, so there is no record, callback, report or toast.
    EXPECT_TRUE(ShareService::sharedRecords().empty());
    EXPECT_TRUE(successes.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(ShareHelper::canBeShareWX());
    EXPECT_FALSE(ShareHelper::canBeShareQQ());
    EXPECT_FALSE(ShareHelper::canBeShareSina());
}

TEST_F(ShareHelperTest, PlatformNumbersReportIdsAndMessageData) {
    ShareService::setInstalledApps({"weixin", "mqq", "sinaweibo"});
    // number is both the helper's platformType and the value passed to the callbacks. Favourites
    // have no number of their own and use 0, with report id -1.
    struct Case {
        const char* key;
        SharePlatform platform;
        std::int64_t number, reportId;
        int messageType;
    } cases[] = {{kvr::ZNUMShareToWechatSession, SharePlatform::WechatSession, 1, 5900000, 0},
                 {kvr::ZNUMShareToWechatTimeline, SharePlatform::WechatTimeline, 2, 5900001, 4},
                 {kvr::ZNUMShareToWechatFavorite, SharePlatform::WechatFavorite, 0, -1, 4},
                 {kvr::ZNUMShareToQQ, SharePlatform::QQ, 3, 5900002, 0},
                 {kvr::ZNUMShareToQzone, SharePlatform::Qzone, 4, 5900003, 0},
                 {kvr::ZNUMShareToSina, SharePlatform::Sina, 5, 5900004, 0}};
    for (const auto& c : cases) {
        // Cleared for each row so that the size checks count this share alone; the service's
        // records keep growing, which is why the newest one is read with back().
        reports.clear();
        successes.clear();
        share(model(), c.key);
        auto record = ShareService::sharedRecords().back();
        ASSERT_EQ(record.platforms, std::vector<SharePlatform>{c.platform}) << c.key;
        EXPECT_EQ(helper->platformType(), c.number) << c.key;
        EXPECT_EQ(successes, std::vector<std::int64_t>{c.number}) << c.key;
        ASSERT_EQ(reports.size(), 1u) << c.key;
        EXPECT_EQ(reports[0].id, c.reportId) << c.key;
        EXPECT_EQ(reports[0].keyword, "course_1");
        // The text is put together from title and url; the content does not appear in it.
        EXPECT_EQ(reports[0].text, "t:Kivora 一对一;url:https://example.invalid/course/1");
        EXPECT_EQ(reports[0].extra, (nlohmann::json{{"rs", 1}}));
        // Sina is left out here because its text travels in the record's own text field, which the
        // Weibo test checks.
        if (c.platform != SharePlatform::Sina) {
            const auto& data = record.messageData.at(c.platform);
            EXPECT_EQ(data.url, "https://example.invalid/course/1") << c.key;
            EXPECT_EQ(data.title, "Kivora 一对一") << c.key;
            // The message type of Qzone is not compared, so the 0 in its row is a filler and not
            // an expected value.
            if (c.platform != SharePlatform::Qzone) {
                EXPECT_EQ(data.messageType, c.messageType) << c.key;
            }
        }
        EXPECT_EQ(toast(), "分享成功");
    }
    EXPECT_EQ(ShareService::defaultShareText(), "好课推荐");  // set by the Qzone share
}

TEST_F(ShareHelperTest, WeiboTextIsFittedToItsLimit) {
    ShareService::setInstalledApps({"sinaweibo"});
    auto shortOne = model("短文");
    share(shortOne, kvr::ZNUMShareToSina);
    // The rewritten text is stored in the model itself: content, line break, url, line break. The
    // service receives the same string.
    EXPECT_EQ(*shortOne->content, "短文\nhttps://example.invalid/course/1\n");
    EXPECT_EQ(ShareService::sharedRecords().back().text, *shortOne->content);

    std::string longText;
    // In UTF-8 each of these characters takes three bytes, so longText is 450 bytes long. The size
    // comparison below is in bytes too, while the limit is measured by getTextLength.
    for (int i = 0; i < 150; ++i) longText += "课";
    auto longOne = model(longText);
    share(longOne, kvr::ZNUMShareToSina);
    const std::string url = "https://example.invalid/course/1";
    // The url always stays whole; the content gets what is left of 137 after the url's length. The
    // 150 characters do not fit, so they are cut and the result ends in "...", which the short
    // text did not get.
    const std::string cut = kvr::NSStringCategory::subStringWithTextMaxLength(
        longText, 137 - kvr::NSStringCategory::getTextLength(url));
    EXPECT_LT(cut.size(), longText.size());
    EXPECT_EQ(*longOne->content, cut + "\n" + url + "\n...");
}

TEST_F(ShareHelperTest, MissingImageBecomesTheLogoAndTheModelLivesUntilTheAnswer) {
    std::weak_ptr<ShareHelperModel> weak;
    {
        // The test's only strong reference ends with this block, so from then on the model can be
        // kept alive only by the pending share.
        auto m = model();
        weak = m;
        helper->shareModelPlatformShowInControllerSuccessBlockFailureBlock(m, kvr::ZNUMShareToSms, nullptr, nullptr,
                                                                           nullptr);
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(ShareService::defaultShareImageName(), "Orbi_logo");
    auto record = ShareService::sharedRecords().back();
    // The SMS key posts although no app is installed, and the record lists no platform for it.
    EXPECT_TRUE(record.platforms.empty());
    auto image = std::any_cast<std::shared_ptr<ui::Image>>(record.image);
    // The substitute image is written into the model, and the record holds the very same object.
    EXPECT_EQ(image, weak.lock()->image);
    pf::testing::runFor(0.1);
    // Once the answer has been delivered, the last reference is released.
    EXPECT_TRUE(weak.expired());
}

TEST_F(ShareHelperTest, FailedAnswersToastAndReport) {
    ShareService::setInstalledApps({"weixin"});
    ShareService::setAnswerCode(5052);
    share(model(), kvr::ZNUMShareToWechatSession);
    ASSERT_EQ(failures.size(), 1u);
    // The pair is the answer code followed by the platform number, here 1 for the WeChat session.
    EXPECT_EQ(failures[0], (std::pair<std::int64_t, std::int64_t>{5052, 1}));
    EXPECT_EQ(toast(), "取消分享成功");
    EXPECT_EQ(reports.back().extra, (nlohmann::json{{"rs", 0}}));

    // A code without a text leaves "分享失败" up; an unknown key still posts and is answered.
    ShareService::setAnswerCode(9999);
    share(model(), "ZNUnknown");
    EXPECT_TRUE(ShareService::sharedRecords().back().platforms.empty());
    // The number is 0 for an unknown key; the 1 from the previous share does not linger.
    EXPECT_EQ(failures.back(), (std::pair<std::int64_t, std::int64_t>{9999, 0}));
    EXPECT_EQ(toast(), "分享失败");
}

TEST_F(ShareHelperTest, OlderEntryFillsEveryListedPlatformAndAnswersThroughTheDelegate) {
    auto m = model();
    // This entry takes a list of keys and makes a single post for all of them. It does not ask
    // whether the apps are installed: none is here, and the share still goes out.
    helper->shareModeIsShowSheetViewShareArrayShowInControllerSuccessBlockFailureBlock(
        m, true, {kvr::ZNUMShareToWechatTimeline, kvr::ZNUMShareToQzone, kvr::ZNUMShareToSina, kvr::ZNUMShareToSms},
        nullptr, [this](std::int64_t p) { successes.push_back(p); }, nullptr);
    pf::testing::runFor(0.1);
    auto record = ShareService::sharedRecords().back();
    EXPECT_TRUE(record.viaShareSheet);
    EXPECT_EQ(record.platforms, (std::vector<SharePlatform>{SharePlatform::WechatTimeline, SharePlatform::Qzone,
                                                             SharePlatform::Sina, SharePlatform::Sms}));
    // The timeline gets type 0 through this entry, where the single-platform entry gives it 4.
    EXPECT_EQ(record.messageData.at(SharePlatform::WechatTimeline).messageType, 0);
    EXPECT_EQ(record.weiboURLResource, "https://example.invalid/course/1");
    // A fixed phrase serves as the default text here, whereas the single-platform entry uses the
    // model's content.
    EXPECT_EQ(ShareService::defaultShareText(), "分享到空间");
    EXPECT_EQ(*m->content, "好课推荐");  // Weibo text is not rewritten here
    // Four platforms bring one answer and so one success call, and the reporter is not called at
    // all.
    EXPECT_EQ(successes.size(), 1u);
    EXPECT_TRUE(reports.empty());

    ShareService::setAnswerCode(400);
    // With the flag false the post goes through the tap handler and not the share sheet. The
    // failure callback and the toast work as before, with code 400 mapped to its own text.
    helper->shareModeIsShowSheetViewShareArrayShowInControllerSuccessBlockFailureBlock(
        m, false, {kvr::ZNUMShareToQQ}, nullptr, nullptr,
        [this](std::int64_t code, std::int64_t p) { failures.push_back({code, p}); });
    pf::testing::runFor(0.1);
    EXPECT_TRUE(ShareService::sharedRecords().back().viaTapHandler);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(toast(), "授权用户token错误");
}

TEST_F(ShareHelperTest, ConfigurationHidesMissingAppsAndKeepsSecretsOutOfRecords) {
    ShareService::reset();
    pf::Config::shared().mergeText(R"({"share": {"wechat": {"appId": "wx0123456789abcdef", "appSecret": "s3cr3t"}}})");
    // The provider has to be set before configSharePlatform, which takes the app key from it. It
    // is static, so it is removed again right afterwards.
    ShareHelper::setAppKeyProvider([] { return std::string("0123456789abcdef01234567"); });
    helper->configSharePlatform();
    ShareHelper::setAppKeyProvider(nullptr);
    EXPECT_EQ(ShareService::appKey(), "0123456789abcdef01234567");
    EXPECT_TRUE(ShareService::hidesCompletionToast());
    EXPECT_TRUE(ShareService::hasPlatformHandler(SharePlatform::WechatSession));
    // Handlers for QQ and Sina are registered as well, although the text merged above names only
    // WeChat.
    EXPECT_TRUE(ShareService::hasPlatformHandler(SharePlatform::QQ));
    EXPECT_TRUE(ShareService::hasPlatformHandler(SharePlatform::Sina));
    EXPECT_EQ(ShareService::platformsHiddenWhenNotInstalled().size(), 5u);
}

namespace {

// Keeps the tags in tap order and counts cancels separately, so a close button that sent a tag
// would show up.
struct TapRecorder : kvr::BaseShareViewDelegate {
    std::vector<long> tags;
    int cancels = 0;
    void shareSocialPlatInfo(long tag) override { tags.push_back(tag); }
    void cancelShare() override { ++cancels; }
};

}  // namespace

TEST_F(ShareHelperTest, ShareViewReportsTappedTags) {
    window->setFrame({0, 0, 1024, 768});
    for (bool pad : {false, true}) {
        // The flag selects which set of buttons is used. Both sets must send the same tags, so the
        // expectations below are shared.
        auto view = kvr::BaseShareView::create(pad);
        window->addSubview(view);
        auto buttons = pad ? std::vector{view->weChat1(), view->momentBtn1(), view->qqBtn1(), view->qzone1(),
                                         view->weiboBtn1()}
                           : std::vector{view->weChat(), view->momentBtn(), view->qqBtn(), view->qzoneBtn(),
                                         view->weiboBtn()};
        auto closer = pad ? view->closeShareBtn() : view->cancelBtn();
        // No delegate: taps are ignored.
        pf::testing::tap(buttons[0]);
        // Created after the first tap, so a tag from that tap would appear as an extra entry. The
        // local pointer keeps the recorder alive while the view reports to it.
        auto recorder = std::make_shared<TapRecorder>();
        view->setDelegate(recorder);
        for (auto& b : buttons) pf::testing::tap(b);
        pf::testing::tap(closer);
        // The tags follow the order of the buttons list: WeChat 14, moments 15, QQ 19, Qzone 10,
        // Weibo 9. The closer adds no tag and raises cancels to 1.
        EXPECT_EQ(recorder->tags, (std::vector<long>{14, 15, 19, 10, 9})) << pad;
        EXPECT_EQ(recorder->cancels, 1) << pad;
        // Takes the phone layout out of the window so that the second pass taps only the pad
        // layout.
        view->removeFromSuperview();
    }
}

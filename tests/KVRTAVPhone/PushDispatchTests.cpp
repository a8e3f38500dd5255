// Push payloads through the push client's test injector and the platform's notification
// calls, the message synchronisation, and the payment return links.

#include "AppLaunchFixture.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/KeyValueService.h"
#include "KVRPay/PayManagers.h"
#include "Platform/Services/PaymentClients.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ExternalURL.h"
#include "Platform/UI/ImageDownloader.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "Platform/UI/TabBar.h"
#include "PublicUIClass/Tabs/Badge.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr::testing {
namespace {

using nlohmann::json;

class PushDispatchTest : public AppLaunchFixture {
protected:
    // Animations and timers run on the virtual clock: a pause after a tap still lets the
    // sandbox's replies in flight land, without its idle seconds.
    pf::testing::VirtualClockScope clock_;
    SandboxWorkScope sandboxWork_{server_};

    void SetUp() override {
        AppLaunchFixture::SetUp();
        auto& center = pf::NotificationCenter::defaultCenter();
        for (const char* name : {AppDelegate::kClickReceiveGTMessageNotification,
                                 AppDelegate::kCourseStateChangeNotification,
                                 AppDelegate::kHomeworkStateChangeNotification,
                                 MessageModuleData::kMessageRedPointChangeNotification})
            observers_.push_back(center.addObserver(this, name, [this](const pf::Notification& n) {
                std::string entry = n.name;
                if (auto count = std::any_cast<std::int64_t>(&n.object)) entry += " " + std::to_string(*count);
                if (auto flag = std::any_cast<bool>(&n.object)) entry += *flag ? " true" : " false";
                posted_.push_back(entry);
            }));
        markInstalled();
        storeSignedIn("student01");
        launch();
        ASSERT_TRUE(tabs());
        // The main screen's message synchronisation, stored and announced.
        ASSERT_TRUE(pf::testing::runUntil([&] { return !posted_.empty(); }, 10));
        posted_.clear();
    }
    void TearDown() override {
        for (auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
        AppLaunchFixture::TearDown();
    }

    std::shared_ptr<ui::NavigationController> courseTab() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(tabs()->viewControllers()[0]);
    }
    static std::string topClass(const std::shared_ptr<ui::NavigationController>& nav) {
        return ScreenClassRegistry::classNameOf(*nav->viewControllers().back());
    }
    // Injects a silent message and runs the main queue that delivers it.
    void inject(const std::string& text, const std::string& taskId = "t1", const std::string& messageId = "m1") {
        ASSERT_TRUE(pf::PushService::injectPayload(std::vector<std::uint8_t>(text.begin(), text.end()), taskId,
                                                   messageId));
        pf::testing::drainMain();
    }
    void tapped(const json& payload) {
        delegate_->userNotificationCenterDidReceiveNotificationResponse(json{{"payload", payload.dump()}}, nullptr);
    }

    std::vector<std::string> posted_;
    std::vector<pf::NotificationCenter::ObserverId> observers_;
};

TEST_F(PushDispatchTest, TappedNotificationsOpenTheCourseHomeOrAPackage) {
    const std::string click = AppDelegate::kClickReceiveGTMessageNotification;
    struct {
        json payload;
        const char* top;          // the course tab's top screen afterwards
        const char* sketchId;     // the detail's package id, when one is on top
        bool postsClick;
    } cases[] = {
        {{{"msgType", 1}}, "CourseHomePageMainViewControllerForPhone", nullptr, true},
        {{{"msgType", 6}}, "CourseHomePageMainViewControllerForPhone", nullptr, true},
        {{{"msgType", 2}, {"ext", {{"objId", "P1"}}}}, "SketchDetailViewController", "P1", false},
        {{{"msgType", 5}, {"ext", {{"objId", 77}}}}, "SketchDetailViewController", "77", false},
        {{{"msgType", 3}, {"ext", json::object()}}, "SketchDetailViewController", "", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        auto nav = courseTab();
        nav->popToRootViewControllerAnimated(false);
        tabs()->setSelectedIndex(2);
        posted_.clear();
        tapped(c.payload);
        pf::testing::runFor(1);
        EXPECT_EQ(tabs()->selectedIndex(), 0);
        EXPECT_EQ(topClass(nav), c.top);
        if (c.sketchId) {
            auto detail = std::dynamic_pointer_cast<SketchDetailViewController>(nav->viewControllers().back());
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->sketchId(), c.sketchId);
        }
        EXPECT_EQ(std::count(posted_.begin(), posted_.end(), click), c.postsClick ? 1 : 0);
    }

    // Nothing for other types, a missing type and what does not parse.
    tabs()->setSelectedIndex(2);
    posted_.clear();
    for (const json& payload : {json{{"msgType", 0}}, json{{"msgType", 7}}, json{{"msgType", 11}},
                                json{{"msgType", -1}}, json{{"ext", {{"objId", "P1"}}}}})
        tapped(payload);
    delegate_->userNotificationCenterDidReceiveNotificationResponse(json{{"payload", "not json"}}, nullptr);
    delegate_->userNotificationCenterDidReceiveNotificationResponse(json{{"payload", 5}}, nullptr);
    delegate_->userNotificationCenterDidReceiveNotificationResponse(json::array(), nullptr);
    EXPECT_EQ(tabs()->selectedIndex(), 2);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(PushDispatchTest, ASecondPackageMessageReusesTheDetailOnTheStack) {
    auto nav = courseTab();
    tapped({{"msgType", 4}, {"ext", {{"objId", "P1"}}}});
    pf::testing::runFor(1);
    auto detail = nav->viewControllers().back();
    nav->pushViewControllerAnimated(BaseViewController::create(), false);
    ASSERT_EQ(nav->viewControllers().size(), 3u);

    tapped({{"msgType", 4}, {"ext", {{"objId", "P2"}}}});
    pf::testing::runFor(1);
    ASSERT_EQ(nav->viewControllers().size(), 2u) << "the screens above it are popped";
    EXPECT_EQ(nav->viewControllers().back(), detail);
    auto shown = std::static_pointer_cast<SketchDetailViewController>(detail);
    EXPECT_EQ(shown->sketchId(), "P2");
    ASSERT_TRUE(shown->sketchModel());
    EXPECT_EQ(shown->sketchModel()->sketchId().value_or(""), "P2") << "the detail reloads the new package";

    EXPECT_FALSE(delegate_->navigationPopToViewControllerNameActionBlock(nav, "CourseViewController_iPhone", nullptr));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(PushDispatchTest, SilentMessagesAnnounceWhatChanged) {
    const std::string messages = std::string(MessageModuleData::kMessageRedPointChangeNotification) + " 1";
    const std::string homework = std::string(AppDelegate::kHomeworkStateChangeNotification) + " true";
    struct {
        const char* payload;
        std::vector<std::string> posted;
    } cases[] = {
        {R"({"msgType":4})", {messages}},
        {R"({"msgType":8,"x":1})", {messages}},
        {R"({"msgType":9})", {AppDelegate::kCourseStateChangeNotification}},
        {R"({"msgType":11})", {homework, messages}},
        {R"({"msgType":3})", {}},
        {R"({"msgType":12})", {}},
        {R"({"ext":{}})", {}},
        {R"([1,2])", {}},
        {"", {}},
        {"{\"msgType\":\xff}", {}},
        {"{\"msgType\":", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.payload);
        posted_.clear();
        inject(c.payload);
        EXPECT_EQ(posted_, c.posted);
    }
    // Each message is reported back with its ids, parsed or not.
    auto calls = pf::PushService::recordedCalls();
    auto feedbacks = std::count_if(calls.begin(), calls.end(), [](const pf::PushCall& call) {
        return call.kind == pf::PushCall::Kind::Feedback && call.feedbackAction == 90001 && call.taskId == "t1" &&
               call.messageId == "m1";
    });
    EXPECT_EQ(feedbacks, static_cast<long>(std::size(cases)));
    // The homework flag drives the user-centre dot.
    EXPECT_TRUE(KeyValueService::getBoolWithKey(AppDelegate::kHomeworkRedPointKey));
    EXPECT_TRUE(Badge::showBadge(tabs()->tabBar()->items()[2]));
}

TEST_F(PushDispatchTest, HomeworkTwiceStoresTheFlagOncePostsTwice) {
    const std::string homework = std::string(AppDelegate::kHomeworkStateChangeNotification) + " true";
    inject(R"({"msgType":10})");
    auto stored = KeyValueService::getModelWithKey(AppDelegate::kHomeworkRedPointKey);
    ASSERT_TRUE(stored);
    const auto firstDate = stored->createDate();
    pf::testing::runFor(1.5);
    inject(R"({"msgType":10})");
    EXPECT_EQ(posted_, (std::vector<std::string>{homework, homework}));
    EXPECT_EQ(KeyValueService::getModelWithKey(AppDelegate::kHomeworkRedPointKey)->createDate(), firstDate);
}

TEST_F(PushDispatchTest, RemoteNotificationsAndTheDeviceToken) {
    bool completed = false;
    tabs()->setSelectedIndex(1);
    delegate_->applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        json{{"payload", R"({"msgType":1})"}, {"aps", {{"badge", 1}}}},
        [&](BaseAppDelegate::FetchResult r) { completed = r == BaseAppDelegate::FetchResult::NewData; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    auto calls = pf::PushService::recordedCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const pf::PushCall& c) { return c.kind == pf::PushCall::Kind::Receipt; }));

    delegate_->applicationDidRegisterForRemoteNotificationsWithDeviceToken({0x0a, 0xB1, 0xff, 0x00});
    EXPECT_EQ(pf::PushService::deviceToken(), "0ab1ff00");
    unsigned options = 0;
    delegate_->userNotificationCenterWillPresentNotification([&](unsigned o) { options = o; });
    EXPECT_EQ(options, 7u);
}

TEST_F(PushDispatchTest, MessageSyncAsksFromTheNewestStoredMessage) {
    // The launch's first synchronisation had nothing stored: "dt" 0.
    auto first = server_->requestsTo("message/list");
    ASSERT_FALSE(first.empty());
    json fields = json::parse(first.front().fieldsJson);
    EXPECT_EQ(fields["dt"], 0);
    EXPECT_EQ(fields["pullType"], 1);
    EXPECT_EQ(fields["size"], 100);

    server_->clearRequestLog();
    posted_.clear();
    delegate_->requestMessage();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !posted_.empty(); }, 10));
    auto again = server_->requestsTo("message/list");
    ASSERT_EQ(again.size(), 1u);
    fields = json::parse(again.front().fieldsJson);
    const std::int64_t unread = MessageModuleData::getMessageUnReadCount();
    EXPECT_EQ(posted_.back(), std::string(MessageModuleData::kMessageRedPointChangeNotification) + " " +
                                  std::to_string(unread));
    // The sample student's messages are stored now: the newest one's time is the boundary.
    EXPECT_TRUE(fields["dt"].is_string()) << fields.dump();
}

TEST_F(PushDispatchTest, PaymentReturnLinksGoToTheirBridges) {
    pf::resetPaymentClients();
    std::vector<std::pair<long, std::string>> results;
    auto keep = [&](long code, const std::optional<std::string>& text) {
        results.emplace_back(code, text.value_or("<none>"));
    };
    // Pay calls hold the callbacks (the Alipay bridge has no key here and sends nothing).
    AliPayManager::shareAliPayManager().payWithOrderCallback(nullptr, keep);
    WechatPayManager::shareWechatPayManager().payWithOrderCallback(nullptr, keep);
    EXPECT_TRUE(pf::AlipayClient::paidOrders().empty());
    EXPECT_TRUE(pf::WechatPayClient::sentRequests().empty());

    EXPECT_TRUE(delegate_->applicationOpenURL("AliPayKVR://safepay/?resultStatus=9000&memo=%E5%A5%BD"));
    EXPECT_TRUE(delegate_->applicationOpenURL("wx123://pay/?ret=-2"));
    EXPECT_FALSE(delegate_->applicationOpenURL("wx123://pay/?nothing"));  // no response in it
    for (const char* other : {"QQWalletKVR://wallet/pay?ret=0", "kvrapp://other", "not a url"})
        EXPECT_TRUE(delegate_->applicationOpenURL(other)) << other;
    EXPECT_EQ(results, (std::vector<std::pair<long, std::string>>{{9000, "好"}, {2, "支付已取消"}}));
    AliPayManager::shareAliPayManager().completionBlock = nullptr;
    WechatPayManager::shareWechatPayManager().completionBlock = nullptr;
}

// A link the app is opened with from outside, as the command line hands it over: the
// launched app's open-URL path takes it to its payment bridge. A link that came before the
// launch waits for it; a missing, overlong or broken link is refused on the command line.
TEST_F(PushDispatchTest, ALinkTheAppIsOpenedWithReachesItsOpenURLPath) {
    pf::resetPaymentClients();
    std::vector<std::pair<long, std::string>> results;
    auto keep = [&](long code, const std::optional<std::string>& text) {
        results.emplace_back(code, text.value_or("<none>"));
    };
    AliPayManager::shareAliPayManager().payWithOrderCallback(nullptr, keep);
    std::string error;
    auto options =
        ui::parseShellOptions({"--headless", "--open-url", "AliPayKVR://safepay/?resultStatus=9000&memo=ok"}, &error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->openURLs.size(), 1u);
    EXPECT_TRUE(ui::ExternalURL::open(options->openURLs[0]));
    EXPECT_EQ(results, (std::vector<std::pair<long, std::string>>{{9000, "ok"}}));

    // A second launch of the same home shows the launch ad the first one stored, once its
    // picture is in: on a busy machine it was, and the ad's screen, still counting down when
    // the test ended, outlived it. This launch is about the link: the first launch's ad is
    // let in, then forgotten.
    auto common = TAVCommonModuleData::sharedTAVCommonModuleData();
    ASSERT_TRUE(pf::testing::runUntil(
        [&] {
            auto ads = common->getLocalAdverisementModelList(3);
            return !ads.empty() && ads.front()->imgUrl() &&
                   ui::ImageDownloader::sharedDownloader().diskImageExistsForURL(*ads.front()->imgUrl());
        },
        10));
    ASSERT_TRUE(common->deleteAdverisementFormDbWithType(3));
    // Before a launch the link waits, and the launch's delegate takes it.
    delegate_.reset();
    ui::ExternalURL::reset();
    ui::Application::shared().reset();
    AliPayManager::shareAliPayManager().payWithOrderCallback(nullptr, keep);
    EXPECT_FALSE(ui::ExternalURL::open("AliPayKVR://safepay/?resultStatus=6001&memo=later"));
    launch();
    EXPECT_EQ(results.back(), (std::pair<long, std::string>{6001, "later"}));
    EXPECT_EQ(currentRoot(), "BaseTabBarViewController") << "no launch ad";

    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--open-url"}, {"--open-url", std::string(5000, 'a')}, {"--open-url=a\nb"}, {"--open-url="}})
        EXPECT_FALSE(ui::parseShellOptions(args, &error)) << args.back();
    AliPayManager::shareAliPayManager().completionBlock = nullptr;
}

}  // namespace
}  // namespace kvr::testing

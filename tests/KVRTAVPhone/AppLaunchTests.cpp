// The launch order, what the window shows after each launch, the root switch, the tab dots,
// and foreground and active handling.

#include "AppLaunchFixture.h"

#include "Base/Web/BaseWebViewController.h"

#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Module/SysReportModuleData.h"
#include "Platform/Foundation/Analytics.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/TestingSupport.h"
#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "PublicUIClass/Panels/Notices/BannersComboView.h"
#include "PublicUIClass/Panels/Guides/FirstInstallPageView.h"
#include "PublicUIClass/Tabs/Badge.h"

namespace kvr::testing {
namespace {

class AppLaunchTest : public AppLaunchFixture {
protected:
    bool dot(std::size_t index) const {
        auto t = tabs();
        return t && index < t->tabBar()->items().size() && Badge::showBadge(t->tabBar()->items()[index]);
    }
    static void post(const char* name, std::any object = {}) {
        pf::NotificationCenter::defaultCenter().postNotificationName(name, std::move(object));
    }
};

struct LaunchCase {
    const char* name;
    bool firstInstall;
    const char* account;  // stored signed-in account, or none
    ui::ShellDevice device;
    const char* root;      // what the window shows once the launch is over
    bool asksForMessages;  // the message synchronisation of the main screen ran
};

TEST_F(AppLaunchTest, EachKindOfLaunchEndsOnItsRoot) {
    const LaunchCase cases[] = {
        {"first install", true, nullptr, ui::ShellDevice::Phone, "Nav(LoginViewControllerFor_iPhone)", false},
        {"returning, signed out", false, nullptr, ui::ShellDevice::Phone, "Nav(LoginViewControllerFor_iPhone)", false},
        {"returning student", false, "student01", ui::ShellDevice::Phone, "BaseTabBarViewController", true},
        {"returning teacher", false, "teacher01", ui::ShellDevice::Phone, "BaseTabBarViewController", true},
        {"returning parent", false, "parent01", ui::ShellDevice::Phone, "BaseTabBarViewController", true},
        {"first install on a pad", true, nullptr, ui::ShellDevice::Pad, "Nav(LoginViewControllerFor_iPhone)", false},
        {"returning student on a pad", false, "student01", ui::ShellDevice::Pad, "BaseTabBarViewController", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ui::configureScreenForDevice(c.device);
        if (!c.firstInstall) markInstalled();
        if (c.account) storeSignedIn(c.account);
        server_->clearRequestLog();
        const int prompts = pf::Permissions::promptCount(pf::PermissionKind::Notifications);
        launch();

        // A first launch shows the guide first; its enter area hands over to the next root.
        if (c.firstInstall) {
            ASSERT_EQ(currentRoot(), "FirstInstallPageView");
            auto guide = std::dynamic_pointer_cast<FirstInstallPageView>(delegate_->window()->rootViewController());
            ASSERT_TRUE(guide);
            guide->enterBtnClicked();
            pf::testing::runUntil([&] { return currentRoot() != "FirstInstallPageView"; }, 5);
            EXPECT_EQ(roots_.front(), "FirstInstallPageView");
        }

        // The window: full screen, key and visible, and the root the launch ends on, set
        // once (no ad is stored, so none comes between).
        auto window = delegate_->window();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->frame(), ui::Screen::mainScreen().bounds());
        EXPECT_EQ(ui::Application::shared().keyWindow(), window);
        ASSERT_FALSE(roots_.empty());
        EXPECT_EQ(roots_.back(), c.root);
        EXPECT_EQ(currentRoot(), c.root);
        EXPECT_EQ(std::count(roots_.begin(), roots_.end(), c.root), 1) << "one root, set once";
        EXPECT_TRUE(DataDefault::boolForKeyIsPrivate(installKey(), false));

        // The clients of the launch, with the settings they are given.
        EXPECT_TRUE(pf::HotPatchService::isStarted());
        EXPECT_EQ(pf::HotPatchService::syncCount(), 1u);
        EXPECT_TRUE(pf::PushService::isStarted());
        EXPECT_EQ(pf::Analytics::channel(), "AppStore");
        EXPECT_TRUE(pf::CrashReportService::isStarted());
        EXPECT_TRUE(delegate_->isRegisteredForRemoteNotifications());
        EXPECT_EQ(pf::Permissions::promptCount(pf::PermissionKind::Notifications), prompts + 1);

        if (c.account) {
            auto user = VNTGlobal::sharedVNTGlobal()->userModel();
            ASSERT_TRUE(user) << "the stored account is the session again";
            ASSERT_TRUE(tabs());
            EXPECT_EQ(tabs()->selectedIndex(), 0);
        }
        pf::testing::runUntil([&] { return !server_->requestsTo("message/list").empty() || !c.asksForMessages; }, 5);
        EXPECT_EQ(!server_->requestsTo("message/list").empty(), c.asksForMessages);
    }
}

TEST_F(AppLaunchTest, TheThreeNotificationsSwitchTheRoot) {
    markInstalled();
    launch();
    ASSERT_EQ(currentRoot(), "Nav(LoginViewControllerFor_iPhone)");

    post(AppDelegate::kSetRootViewControllerNotification);
    auto first = tabs();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->viewControllers().size(), 3u);
    const char* titles[] = {"我的课程", "消息", "个人中心"};
    const char* screens[] = {"CourseHomePageMainViewControllerForPhone", "MessageMasterViewController",
                             "UCenterMainViewControllerForPhone"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(first->viewControllers()[i]);
        ASSERT_TRUE(nav);
        auto screen = std::dynamic_pointer_cast<BaseViewController>(nav->viewControllers().front());
        ASSERT_TRUE(screen);
        EXPECT_EQ(ScreenClassRegistry::classNameOf(*screen), screens[i]);
        EXPECT_EQ(screen->tabBarItem()->title(), titles[i]);
        EXPECT_EQ(screen->navigationItem()->title(), titles[i]);
        EXPECT_TRUE(screen->hideLeftNav());
    }
    EXPECT_EQ(delegate_->tabViewControllerWithStyle(3), nullptr);

    // A role switch: the root is cleared, then a new main screen on tab 0.
    first->setSelectedIndex(2);
    roots_.clear();
    post(GTMessagePushHelper::kChangeRoleSuccessNotification);
    EXPECT_EQ(roots_, (std::vector<std::string>{"-", "BaseTabBarViewController"}));
    ASSERT_TRUE(tabs());
    EXPECT_NE(tabs(), first);
    EXPECT_EQ(tabs()->selectedIndex(), 0);

    // Sign-out: a new sign-in root; the last main screen stays referenced.
    auto last = tabs();
    post(UserModuleData::kLogoutSuccessNotification);
    EXPECT_EQ(currentRoot(), "Nav(LoginViewControllerFor_iPhone)");
    // Only the root's view is in the window: the released roots took theirs out. (The
    // upgrade notice the signed-out launch asked for may have popped up over it meanwhile.)
    std::vector<std::shared_ptr<ui::View>> shown;
    for (const auto& v : delegate_->window()->subviews())
        if (v->tag() != BannersComboView::kBannersComboViewTag) shown.push_back(v);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], delegate_->window()->rootViewController()->viewIfLoaded());
    EXPECT_EQ(std::static_pointer_cast<ui::TabBarController>(delegate_->baseTabBarViewController()), last);
}

TEST_F(AppLaunchTest, TabDotsFollowTheirFlagsAndCounts) {
    markInstalled();
    launch();
    // No main screen yet: the setters change nothing and do not fail.
    post(MessageModuleData::kMessageRedPointChangeNotification, std::int64_t(3));
    delegate_->setUCenterTabBarRedIcon();
    delegate_->setCourseListRedMark(true);
    EXPECT_TRUE(KeyValueService::getBoolWithKey(AppDelegate::courseRedPointKey())) << "the flag is still stored";
    KeyValueService::saveWithKeyBoolVal(AppDelegate::courseRedPointKey(), false);

    post(AppDelegate::kSetRootViewControllerNotification);
    ASSERT_TRUE(tabs());
    EXPECT_FALSE(dot(0)) << "no stored course flag";
    EXPECT_FALSE(dot(1));
    EXPECT_FALSE(dot(2));

    struct {
        std::any count;
        bool shown;
    } counts[] = {{std::int64_t(5), true}, {std::int64_t(0), false}, {1, true}, {std::int64_t(-2), false}};
    for (auto& c : counts) {
        post(MessageModuleData::kMessageRedPointChangeNotification, c.count);
        EXPECT_EQ(dot(1), c.shown);
    }

    KeyValueService::saveWithKeyBoolVal(AppDelegate::kHomeworkRedPointKey, true);
    post(AppDelegate::kHomeworkStateChangeNotification, true);
    EXPECT_TRUE(dot(2));
    KeyValueService::saveWithKeyBoolVal(AppDelegate::kHomeworkRedPointKey, false);
    post(AppDelegate::kOfflineCourseUnreadKey);
    EXPECT_FALSE(dot(2));
    KeyValueService::saveWithKeyBoolVal(AppDelegate::kOfflineCourseUnreadKey, true);
    post(AppDelegate::kOfflineCourseUnreadKey);
    EXPECT_TRUE(dot(2));

    delegate_->setCourseListRedMark(true);
    EXPECT_TRUE(dot(0));
    delegate_->setCourseListRedMark(std::nullopt);
    EXPECT_TRUE(dot(0)) << "an absent flag changes nothing";
    EXPECT_EQ(AppDelegate::courseRedPointKey(), "courseRedPoint_public");
    // A new main screen takes the stored course flag again.
    post(GTMessagePushHelper::kChangeRoleSuccessNotification);
    EXPECT_TRUE(dot(0));
}

// The launch ad shown at a start is the one the previous start's reply stored, once its
// picture is in the image cache: a second start with the same home shows it, signed out
// or signed in, and then hands over to the same root as without it.
TEST_F(AppLaunchTest, TheLaunchAdOfOneStartShowsOnTheNext) {
    struct Case {
        const char* account;
        const char* root;
    } cases[] = {
        {nullptr, "Nav(LoginViewControllerFor_iPhone)"},
        {"student01", "BaseTabBarViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account ? c.account : "signed out");
        TearDown();
        SetUp();
        markInstalled();
        if (c.account) storeSignedIn(c.account);
        server_->clearRequestLog();
        launch();
        EXPECT_EQ(roots_, std::vector<std::string>{c.root}) << "nothing stored yet: no ad";
        // The start asks for the list and its picture is fetched for the next start.
        std::string picture;
        ASSERT_TRUE(pf::testing::runUntil(
            [&] {
                auto ads = TAVCommonModuleData::sharedTAVCommonModuleData()->getLocalAdverisementModelList(3);
                if (ads.empty() || !ads.front()->imgUrl()) return false;
                picture = *ads.front()->imgUrl();
                return ui::ImageDownloader::sharedDownloader().diskImageExistsForURL(picture);
            },
            10))
            << "asked: " << server_->requestsTo("baseData/adlist").size();
        const auto asked = server_->requestsTo("baseData/adlist");
        EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const auto& r) { return r.field("type") == "3"; }));

        // The next start, same home. The ad's countdown runs on the virtual clock, a second
        // at a time once its tick has come back to the main queue; only the picture's load
        // takes real time.
        pf::testing::VirtualClockScope clock;
        delegate_.reset();
        ui::Application::shared().reset();
        roots_.clear();
        launch();
        ASSERT_FALSE(roots_.empty());
        auto ad = std::dynamic_pointer_cast<LaunchAdViewController>(delegate_->window()->rootViewController());
        ASSERT_TRUE(ad);
        ASSERT_TRUE(pf::testing::runUntil([&] { return ad->adImgView() && ad->adImgView()->image(); }, 5))
            << "the ad's picture";
        for (int second = 0; second < 30 && currentRoot() != c.root; ++second) {
            const auto before = ad->handledTicks();
            const bool running = ad->isTimerRunning();
            pf::testing::runFor(1);
            if (running)
                pf::testing::runUntil([&] { return ad->handledTicks() > before || currentRoot() == c.root; }, 5);
        }
        EXPECT_EQ(currentRoot(), c.root);
    }
}

// A tap on the launch ad opens its page only when that is a web page, and hands the page
// no identity of the user.
TEST_F(AppLaunchTest, TappingTheLaunchAdOpensOnlyAWebPage) {
    struct Case {
        const char* adUrl;
        const char* opened;  // "": nothing opens
    } cases[] = {
        {"javascript:alert(document.cookie)", ""},
        {"file:///etc/passwd", ""},
        {"https://ads.elsewhere.test/p?x=1", "https://ads.elsewhere.test/p?x=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adUrl);
        TearDown();
        SetUp();
        markInstalled();
        storeSignedIn("student01");
        launch();
        auto common = TAVCommonModuleData::sharedTAVCommonModuleData();
        ASSERT_TRUE(pf::testing::runUntil(
            [&] {
                auto ads = common->getLocalAdverisementModelList(3);
                return !ads.empty() && ads.front()->imgUrl() &&
                       ui::ImageDownloader::sharedDownloader().diskImageExistsForURL(*ads.front()->imgUrl());
            },
            10));
        // The stored ad, as a hostile reply would have left it.
        auto ads = common->getLocalAdverisementModelList(3);
        ads.front()->setAdUrl(std::string(c.adUrl));
        ASSERT_TRUE(common->deleteAdverisementFormDbWithType(3));
        common->saveAdverisementModelListToDb(ads);
        ASSERT_EQ(common->getLocalAdverisementModelList(3).front()->adUrl(), c.adUrl);

        // The ad gives its picture a second to arrive from the disk cache before it steps
        // aside; a slow machine (a sanitizer) can overrun a real second, so the screen's
        // timers run on the virtual clock and only the picture's load takes real time.
        pf::testing::VirtualClockScope clock;
        delegate_.reset();
        ui::Application::shared().reset();
        roots_.clear();
        launch();
        ASSERT_FALSE(roots_.empty());
        auto ad = std::dynamic_pointer_cast<LaunchAdViewController>(delegate_->window()->rootViewController());
        ASSERT_TRUE(ad);
        ASSERT_TRUE(pf::testing::runUntil([&] { return ad->adImgView() && ad->adImgView()->image(); }, 5));
        ASSERT_TRUE(ad->view()->window()) << "the ad is shown";
        auto window = delegate_->window();
        pf::testing::runFor(1.5);  // faded in: a view takes no touch while it animates
        pf::testing::tap(ad->adImgView());
        EXPECT_TRUE(ad->isClick());
        // The shell hands the window to the main screen, and the page opens over that screen, which stays:
        // presented from the launch-ad screen it went away with it, a page nobody could use or close.
        ASSERT_TRUE(pf::testing::runUntil([&] { return currentRoot() == "BaseTabBarViewController"; }, 10))
            << currentRoot();
        pf::testing::runFor(1);
        auto root = window->rootViewController();
        ASSERT_TRUE(root);
        std::shared_ptr<BaseWebViewController> web;
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController()))
            web = std::dynamic_pointer_cast<BaseWebViewController>(nav->topViewController());
        if (!*c.opened) {
            EXPECT_FALSE(root->presentedViewController());
        } else {
            ASSERT_TRUE(web);
            EXPECT_EQ(web->urlString().value_or(""), c.opened);
            EXPECT_EQ(web->navigationController()->presentingViewController(), root);
            EXPECT_TRUE(web->view()->window());
        }
    }
}

TEST_F(AppLaunchTest, ForegroundAndActive) {
    markInstalled();
    storeSignedIn("student01");
    launch();
    auto& app = ui::Application::shared();
    app.setApplicationIconBadgeNumber(7);
    delegate_->applicationDidBecomeActive(app);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);

    // Patches are checked again, and only a signed one would pass; none ever runs.
    pf::HotPatchService::setVerificationKey("patch-key");
    const std::string script = "fix()";
    const std::string good = pf::Hex::encode(pf::Crypto::hmacSha1("patch-key", script));
    pf::HotPatchService::offerPatch("signed", script, good);
    pf::HotPatchService::offerPatch("forged", "alert(1)", good);
    pf::HotPatchService::offerPatch("unsigned", script, "");
    server_->clearRequestLog();
    delegate_->applicationWillEnterForeground(app);
    EXPECT_EQ(pf::HotPatchService::syncCount(), 2u);
    EXPECT_EQ(pf::HotPatchService::verifiedCount(), 1u);
    EXPECT_EQ(pf::HotPatchService::rejectedCount(), 2u);
    delegate_->applicationWillEnterForeground(app);
    EXPECT_EQ(pf::HotPatchService::verifiedCount() + pf::HotPatchService::rejectedCount(), 3u) << "offers are dropped";
    EXPECT_TRUE(pf::testing::runUntil([&] { return !server_->requestsTo("user/getLevel").empty(); }, 5))
        << "the session is restored";
    EXPECT_EQ(delegate_->supportedInterfaceOrientationsForWindow(delegate_->window()), 2u) << "portrait on a phone";
}

TEST_F(AppLaunchTest, LogsAreUploadedEveryTwentySecondsFromLaunch) {
    pf::testing::VirtualClockScope clock;
    markInstalled();
    launch();
    // The launch registers the device with the report server; rows go up once it has its id.
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return !SysReportModuleData::sharedSysReportModuleData()->getLocalGUID().empty(); }, 10));
    auto pushes = [&] { return server_->requestsTo("report/push").size(); };
    // The timer fires at once and then every 20 s: start it again at a known moment, so
    // the interval is measured from there, and let its first pass carry the launch's rows.
    for (int i = 0; i < 3; ++i) LogService::saveLocalLogWithLevelReportIdModuleKeywordText(1, 0, 0, "launch", "row");
    std::size_t before = pushes();
    LogService::sharedLogService()->startUploadLogTimer();
    ASSERT_TRUE(pf::testing::runUntil([&] { return pushes() > before && !LogService::isUploading(); }, 10));
    for (int i = 0; i < 3; ++i) LogService::saveLocalLogWithLevelReportIdModuleKeywordText(1, 0, 0, "launch", "row");
    before = pushes();
    pf::testing::runFor(19.5);
    EXPECT_EQ(pushes(), before);
    pf::testing::runFor(0.5);
    EXPECT_TRUE(pf::testing::runUntil([&] { return pushes() > before && !LogService::isUploading(); }, 10));
}

}  // namespace
}  // namespace kvr::testing

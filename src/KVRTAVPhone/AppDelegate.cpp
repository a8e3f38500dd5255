/*
 * Starts the app's services in a fixed order, then decides which root screen the window shows and
 * keeps the dots on its three tabs up to date. Launch goes through the optional guide and the
 * launch ad to finishLoadLunchAdAction, which picks the tab screen or the sign-in screen; later
 * logins, logouts and role changes swap the root through notification handlers. Those handlers and
 * the push methods share baseTabBarViewController_, which is empty until the first tab screen is
 * built, so each use of it starts with a null check. Callbacks handed to other objects hold the
 * delegate weakly and do nothing once it is gone.
 */
#include "KVRTAVPhone/AppDelegate.h"

#include "KVRPay/PayManagers.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseTabBarViewController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Helper/FreespaceAlertViewHelper.h"
#include "BaseDatas/Helper/GTMessagePushHelper.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/MediaHostRule.h"
#include "Platform/UI/ImageDownloader.h"
#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Helper/UserInfoHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"
#include "KVRTAVPhone/ThirdPlatformConfig.h"
#include "Messages/MessageMasterViewController.h"
#include "Messages/MessageSplitViewControllerForPad.h"
#include "Platform/Foundation/Analytics.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Services/CrashReportService.h"
#include "Platform/Services/HotPatchService.h"
#include "Platform/UI/ExternalURL.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Notices/BannersComboViewHelper.h"
#include "PublicUIClass/Panels/Guides/FirstInstallPageView.h"
#include "PublicUIClass/Tabs/Badge.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/RVDeviceHelper.h"
#include "TAVCourse/Home/CourseHomePageMainSplitViewControllerForPad.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPhone.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"

namespace kvr {

namespace {

// The launch ad leaves this much of the window's foot to the app's mark.
constexpr ui::Float kAppDelegateAdFootHeight = 120;
// The setting that holds the key hot-patch signatures are checked with.
constexpr const char* kHotPatchVerifyKeySetting = "thirdPlatform.hotPatchVerifyKey";

// One tab's look. The images are resource names, resolved only when the tab is built.
struct AppDelegateTab {
    const char* title;
    const char* image;
    const char* selectedImage;
};

// The row number is the tab's style: tabViewControllerWithStyle indexes this table with it, and
// the dot setters use the same 0, 1 and 2 as positions in the bar. Reordering the rows means
// changing those numbers too.
constexpr AppDelegateTab kAppDelegateTabs[] = {
    {"我的课程", "tab_homepage_normal", "tab_homepage_selected"},
    {"消息", "tab_message_normal", "tab_message_selected"},
    {"个人中心", "tab_ucenter_normal", "tab_ucenter_selected"},
};

// A number a notification carries, whatever integer type the poster used.
std::optional<std::int64_t> appDelegateNumber(const std::any& object) {
    // any_cast matches the exact type only, so an int is not found by asking for int64_t. Hence
    // one attempt per type; where int64_t is itself long, the long attempt merely repeats this
    // one.
    if (auto p = std::any_cast<std::int64_t>(&object)) return *p;
    if (auto p = std::any_cast<int>(&object)) return *p;
    if (auto p = std::any_cast<long>(&object)) return *p;
    if (auto p = std::any_cast<std::uint64_t>(&object)) return static_cast<std::int64_t>(*p);
    // A flag counts as one or zero, so a poster that sends true still lights a dot that tests for
    // a count above zero.
    if (auto p = std::any_cast<bool>(&object)) return *p ? 1 : 0;
    return std::nullopt;
}

// The version is part of the key, so version 2.1 reads "isAlreadyInstall_V2.1", finds nothing
// stored by 2.0, and the guide shows again after an update.
std::string appDelegateInstallKey() { return "isAlreadyInstall_V" + RVDeviceHelper::appVersion(); }

// Keeps the picture's own colours; without the original mode the tab bar would paint it with its
// tint. An unknown name gives null, which is passed on as the item's image.
std::shared_ptr<ui::Image> appDelegateOriginalImage(const char* name) {
    auto image = ui::Image::imageNamed(name);
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal) : nullptr;
}

// A one-colour picture for bar backgrounds and hairlines. An empty size leaves it as the helper
// made it, while {1, 0.5} scales it to a line half a point high.
std::shared_ptr<ui::Image> appDelegatePlainImage(const ui::Color& color, ui::Size size) {
    auto image = BaseHelper::createImageWithColorIsCircle(color, false);
    return image && size.width > 0 ? image->scaledToSize(size) : image;
}

// A tablet's tab that is a split view: the split view itself carries the tab's title and
// images, as a tab's navigation screen does.
template <class Split>
std::shared_ptr<ui::ViewController> padSplitTab(long style) {
    auto split = Split::create();
    // The index is not checked here: tabViewControllerWithStyle calls this only from its cases 0,
    // 1 and 2.
    const auto& tab = kAppDelegateTabs[style];
    split->setTitle(tab.title);
    const auto& item = split->tabBarItem();
    item->setTitle(tab.title);
    item->setImage(appDelegateOriginalImage(tab.image));
    item->setSelectedImage(appDelegateOriginalImage(tab.selectedImage));
    return split;
}

}  // namespace

// True until the flag for this version is stored. Launch must ask before it writes the flag, since
// the answer turns false within the same run.
bool AppDelegate::showsFirstInstallGuide() {
    return !DataDefault::boolForKeyIsPrivate(appDelegateInstallKey(), false);
}

// Needs an object already owned by a shared_ptr, as create() gives, because shared_from_this is
// used throughout. The steps depend on each other: the window must exist before a root can be set,
// and the stored accounts are loaded before the launch ad's end asks who is logged in.
bool AppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application) {
    // 1. Hot patches: checked and dropped, never run.
    pf::HotPatchService::startWithAppKey(ThirdPlatformConfig::hotPatchAppKey());
    pf::HotPatchService::setupDevelopment();
    pf::HotPatchService::setVerificationKey(pf::Config::shared().string(kHotPatchVerifyKeySetting));
    // Comes after the key, the mode and the verification key are set, so the first sync already
    // works with them. applicationWillEnterForeground repeats only this call.
    pf::HotPatchService::sync();
    // 2, 3. The status bar and the window, with no root yet.
    application.setStatusBarHidden(false);
    application.setDelegate(std::dynamic_pointer_cast<ui::ApplicationDelegate>(shared_from_this()));
    auto window = ui::Window::create(ui::Screen::mainScreen().bounds());
    window->setBackgroundColor(ui::Color::whiteColor());
    window->makeKeyAndVisible();
    // Stored before the observers are added and the ad is requested, since their handlers reach
    // the window through window() and skip the root switch when it is null.
    setWindow(window);
    // Pictures follow a redirect to the hosts media is fetched from, as the other downloads do.
    ui::ImageDownloader::sharedDownloader().setRedirectRule(
        [](const std::string& url) { return MediaHostRule::isFetchableURL(url); });
    // 4-6. Observers, the push client, notification permission.
    addNotificationObserver();
    pf::PushService::startWithAppIdAppKeyAppSecretDelegate(
        ThirdPlatformConfig::gtAppId(), ThirdPlatformConfig::gtAppKey(), ThirdPlatformConfig::gtAppSecret(),
        std::dynamic_pointer_cast<pf::PushServiceDelegate>(shared_from_this()));
    registerGTUserNotification();
    // 7. Payment vendors.
    registerPaymentVendors();
    // 8-10. Analytics, the push alias, the stored accounts and their databases.
    pf::Analytics::startWithAppKeyChannel(ThirdPlatformConfig::UMengKey(), "AppStore");
    GTMessagePushHelper::sharedGTMessagePushHelper()->registerNotificationsForSetAlias();
    // Runs before either branch below, because both can lead to finishLoadLunchAdAction, which
    // chooses the root by VNTGlobal's login state.
    UserManagerHelper::sharedUserManagerHelper()->loadGlobalUserFromDisk();
    // 11. The guide once per version (flagged before it ends), then the launch ad.
    if (!showsFirstInstallGuide()) {
        loadLaunchAdView();
    } else {
        // The guide keeps this callback until the user finishes it, so it holds the delegate
        // weakly. The ad is requested only then, not while the guide is on screen.
        std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
        FirstInstallPageView::showFirstPageViewWithFrameShowFinish(ui::Screen::mainScreen().bounds(), [weak] {
            if (auto self = weak.lock()) self->loadLaunchAdView();
        });
        // Written as soon as the guide is up, so an app closed halfway through it does not show it
        // again at the next start.
        DataDefault::setBoolForKeyIsPrivate(true, appDelegateInstallKey(), false);
    }
    // 12-14. Appearance, crash reports, the log upload timer.
    configureAppearance();
    pf::CrashReportService::startWithAppId(ThirdPlatformConfig::crashReportAppId());
    // Set after the crash client has started, so an exception the log service passes on finds a
    // running client.
    LogService::setCrashReporter([](const std::string& name, const std::string& reason) {
        pf::CrashReportService::reportExceptionWithNameReason(name, reason);
    });
    LogService::sharedLogService()->startUploadLogTimer();
    // 15. Links the app is opened with from outside come to the open-URL path from now.
    std::weak_ptr<AppDelegate> weakSelf = std::static_pointer_cast<AppDelegate>(shared_from_this());
    // The receiver outlives this call, hence the weak reference. With the delegate gone the link
    // is answered false, meaning not handled.
    ui::ExternalURL::setReceiver([weakSelf](const std::string& url) {
        auto self = weakSelf.lock();
        return self && self->applicationOpenURL(url);
    });
    return true;
}

// Gives each payment bridge its settings. It runs at launch, before the external link receiver is
// set, because applicationOpenURL hands return links straight to the WeChat and Alipay bridges.
void AppDelegate::registerPaymentVendors() {
    // Ids and addresses are deployment settings. The merchant's signing key is not one:
    // orders are signed by the service's server, so the Alipay bridge gets no key and
    // signs nothing on the device.
    auto& config = pf::Config::shared();
    WechatPayManager::shareWechatPayManager().registerAppWithAppIDAppName(
        config.string("thirdPlatform.wechatPayAppId"), "KVRPad");
    QQWalletManager::shareQQWalletManager().registerAppWithAPPIDUrlSchemeAppName(
        config.string("thirdPlatform.qqWalletAppId"), "QQWalletKVR", "KVRPad");
    AliPayManager::shareAliPayManager().registerAppWithPartnerSellerPrivateKeyNotifyURLSchmem(
        config.string("thirdPlatform.alipayPartner"), config.string("thirdPlatform.alipaySeller"), "",
        config.string("thirdPlatform.alipayNotifyURL"), "AliPayKVR");
}

// Asks for the launch ads and uses the first one only. With nothing to show it goes straight on to
// finishLoadLunchAdAction; otherwise that call waits for the ad screen's finish callback.
void AppDelegate::loadLaunchAdView() {
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestAdvertisementWithStartSuccessFailure(
        AdvertisementModel::kLaunchAd, nullptr,
        [weak](const TAVCommonModuleData::AdList& ads) {
            auto self = weak.lock();
            if (!self) return;
            // A null first entry counts as no ad, even if others follow it.
            if (ads.empty() || !ads.front()) {
                self->finishLoadLunchAdAction();
                return;
            }
            auto ad = ads.front();
            ui::Rect bounds = self->window() ? self->window()->bounds() : ui::Screen::mainScreen().bounds();
            // Full width, with the foot left free: a window 812 points high gives the ad 692.
            ui::Rect frame(0, 0, bounds.width(), bounds.height() - kAppDelegateAdFootHeight);
            LaunchAdViewController::showWithAdFrameSetAdImageShowFinish(
                frame,
                [weak, ad](LaunchAdViewController& screen) {
                    screen.setNoDataDuration(1);
                    // The callbacks below are handed to this same screen, so a strong reference in
                    // them could keep it alive through itself.
                    auto weakScreen = std::weak_ptr<LaunchAdViewController>(
                        std::static_pointer_cast<LaunchAdViewController>(screen.shared_from_this()));
                    // A missing picture address becomes an empty string. An ad that may be skipped
                    // gets skip type 4, any other gets 1.
                    screen.setImageUrlDurationSkipTypeOptionsCompletedClick(
                        ad->imgUrl().value_or(""), static_cast<long>(ad->duration()), ad->canSkip() ? 4 : 1, 1,
                        [weakScreen](const std::shared_ptr<ui::Image>& image, const std::string&) {
                            auto shown = weakScreen.lock();
                            if (!shown) return;
                            // The picture and the skip button are set up only once there is an
                            // image. Without one the screen is removed instead of staying blank.
                            if (image)
                                shown->setupAdImgViewAndSkipButton();
                            else
                                shown->remove();
                        },
                        [weak, weakScreen, ad] {
                            auto self = weak.lock();
                            // A tap counts only while both the delegate and the ad screen exist
                            // and the ad has an address. It just stores the link;
                            // openPendingAdPage opens it later.
                            if (!self || !weakScreen.lock() || !ad->adUrl() || ad->adUrl()->empty()) return;
                            // Web pages only, as every link the server hands out. The page opens once the
                            // launch-ad screen has handed the window to the home or login screen (it is
                            // replaced as the root right after this tap), so the page sits on a screen
                            // that stays.
                            self->pendingAdAddress_ = UserInfoHelper::openableLink(*ad->adUrl(), false);
                        });
                },
                [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    self->finishLoadLunchAdAction();
                    // Must follow finishLoadLunchAdAction: the page is presented on the window's
                    // current root, which that call has just replaced.
                    self->openPendingAdPage();
                });
        },
        [](const std::string& message) {
            std::fprintf(stderr, "loadLaunchAdView[行号:%d] 广告数据请求： %s\n", __LINE__, message.c_str());
        });
}

void AppDelegate::openPendingAdPage() {
    auto address = std::move(pendingAdAddress_);
    // A moved-from optional still counts as holding a value, so the reset is what makes the
    // address good for one opening only.
    pendingAdAddress_.reset();
    auto w = window();
    // The address has already been taken at this point, so without a root to present on it is
    // dropped, not kept for a later try.
    if (!address || !w || !w->rootViewController()) return;
    auto web = BaseWebViewController::create();
    web->setUrlString(*address);
    web->setWebViewType(1);
    web->setAdjustSize(ui::Screen::mainScreen().bounds().size);
    // Wrapped in a navigation controller of its own, so the page has a bar and a stack separate
    // from the root it covers.
    w->rootViewController()->presentViewControllerAnimatedCompletion(
        BaseNavigationController::initWithRootViewController(web), true, nullptr);
}

// Ends the launch phase by giving the window its first real root: the tab screen for a logged-in
// user, the sign-in screen otherwise.
void AppDelegate::finishLoadLunchAdAction() {
    auto global = VNTGlobal::sharedVNTGlobal();
    if (global->getIsLogin()) {
        // Comes before the tab screens are created, so they are built after the login status has
        // been restored.
        UserModuleData::restoreLoginStatus();
        configTabBarRootViewController();
        // Only teachers get the storage check, here and again in changeRoleSuccess when a user
        // becomes one.
        if (global->getIsTeacher()) FreespaceAlertViewHelper::checkFreeSpace();
        loginSucSetCourseRedMark();
    } else if (auto w = window()) {
        w->setRootViewController(creatbBaseLoginRootViewController());
    }
    loginSucSetCourseRedMark();
    if (!global->getIsLogin())
        BannersComboViewHelper::sharedBannersComboViewHelper().alertUpgradeNoticViewWithTargetVC(nullptr);
}

// Safe to repeat, and it has to be: the tab bar part does nothing until a tab screen exists, so
// creatbBaseTabBarViewController calls it again for each new one.
void AppDelegate::configureAppearance() {
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    if (baseTabBarViewController_) {
        auto bar = baseTabBarViewController_->tabBar();
        bar->setTintColor(ThemeColorHelper::currentThemeColor());
        bar->setUnselectedItemTintColor(ui::Color::white(0.5));
        bar->setBackgroundImage(appDelegatePlainImage(ui::Color::fromHex("f5f5f5"), {}));
        bar->setShadowImage(appDelegatePlainImage(ui::Color::fromHex("cccccc"), {1, 0.5}));
    }
}

// Tab bars are styled through the member, but navigation bars belong to separate controllers, so
// each new controller built here is passed in once.
void AppDelegate::applyAppearance(ui::NavigationController& navigation) const {
    auto bar = navigation.navigationBar();
    if (!bar) return;
    bar->setTintColor(ThemeColorHelper::currentThemeColor());
    bar->setBackgroundImageForBarMetrics(appDelegatePlainImage(ThemeColorHelper::theNavigationBarColor(), {}),
                                         ui::BarMetrics::Default);
    bar->setShadowImage(appDelegatePlainImage(ui::Color::fromHex("cccccc"), {1, 0.5}));
    // strtod reads the leading number, so "9.3.5" gives 9.3 and "10.2" gives 10.2. Comparing
    // numbers matters, as text would sort "10" before "8". An unreadable version gives 0 and
    // leaves the bar as it is.
    if (std::strtod(pf::Device::systemVersion().c_str(), nullptr) >= 8) bar->setTranslucent(false);
}

void AppDelegate::addNotificationObserver() {
    // A second registration would run every handler twice per notification, so repeated calls
    // return here.
    if (observing_) return;
    observing_ = true;
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    // Wraps each handler so that it holds the delegate weakly and gets it as a reference only
    // while it is alive. New handlers should go through this and not capture this directly.
    auto on = [&center, weak](const char* name, std::function<void(AppDelegate&, const pf::Notification&)> run) {
        center.addObserver(name, [weak, run](const pf::Notification& n) {
            if (auto self = weak.lock()) run(*self, n);
        });
    };
    on(kSetRootViewControllerNotification, [](AppDelegate& d, const pf::Notification&) {
        d.configTabBarRootViewController();
    });
    on(GTMessagePushHelper::kChangeRoleSuccessNotification,
       [](AppDelegate& d, const pf::Notification&) { d.changeRoleSuccess(); });
    on(UserModuleData::kLogoutSuccessNotification, [](AppDelegate& d, const pf::Notification&) { d.logoutSuccess(); });
    // A notification without a usable number counts as 0 and so takes the message dot away.
    on(MessageModuleData::kMessageRedPointChangeNotification, [](AppDelegate& d, const pf::Notification& n) {
        d.messageRedPointChange(appDelegateNumber(n.object).value_or(0));
    });
    // This string is both a notification name and the key of the stored flag that
    // setUCenterTabBarRedIcon reads, so changing it changes both.
    on(kOfflineCourseUnreadKey, [](AppDelegate& d, const pf::Notification&) { d.handleOfflineCourseNotification(); });
    on(kHomeworkStateChangeNotification,
       [](AppDelegate& d, const pf::Notification&) { d.handleOfflineCourseNotification(); });
}

std::shared_ptr<BaseTabBarViewController> AppDelegate::creatbBaseTabBarViewController() {
    auto tabs = BaseTabBarViewController::create();
    // Stored before the bar is styled, because configureAppearance finds the bar through this
    // member and would otherwise style the previous one, or none.
    baseTabBarViewController_ = tabs;
    tabs->setDelegate(std::dynamic_pointer_cast<ui::TabBarControllerDelegate>(shared_from_this()));
    tabs->setViewControllers(createViewController());
    tabs->setSelectedIndex(0);
    configureAppearance();
    return tabs;
}

std::shared_ptr<BaseNavigationController> AppDelegate::creatbBaseLoginRootViewController() {
    auto nav = BaseNavigationController::initWithRootViewController(LoginViewControllerFor_iPhone::create());
    applyAppearance(*nav);
    return nav;
}

// Styles 0 to 2 each give a screen, so a tab's position equals its style. A skipped null would
// shift the later tabs, and the dots would land on the wrong items.
std::vector<std::shared_ptr<ui::ViewController>> AppDelegate::createViewController() {
    std::vector<std::shared_ptr<ui::ViewController>> out;
    for (long style = 0; style < 3; ++style)
        if (auto tab = tabViewControllerWithStyle(style)) out.push_back(tab);
    return out;
}

// Builds one tab. On a tablet each case returns its split view early; only phone screens go on to
// the shared part, which wraps them in a navigation controller and styles its bar.
std::shared_ptr<ui::ViewController> AppDelegate::tabViewControllerWithStyle(long style) {
    std::shared_ptr<BaseViewController> screen;
    switch (style) {
        case 0:
            // A tablet's course home is its split view: the pad home page beside the detail
            // column it opens packages, the calendar and forms in.
            if (isPadDevice()) return padSplitTab<CourseHomePageMainSplitViewControllerForPad>(style);
            screen = CourseHomePageMainViewControllerForPhone::create();
            break;
        case 1:
            // A tablet's message tab is the message centre: a tapped conversation opens in
            // the column beside the list, which has no navigation stack of its own.
            if (isPadDevice()) return padSplitTab<MessageSplitViewControllerForPad>(style);
            screen = MessageMasterViewController::create();
            break;
        case 2:
            // A tablet's user centre is its split-view twin: each entry's screen is the root of
            // its own pane, with the menu beside it as the way to the others.
            if (isPadDevice()) return padSplitTab<UCenterMainViewControllerForPad>(style);
            screen = UCenterMainViewControllerForPhone::create();
            break;
        // Also guards the table lookup below, which has rows for 0, 1 and 2 only.
        default: return nullptr;
    }
    const auto& tab = kAppDelegateTabs[style];
    // This screen is the bottom of its stack, so there is nothing for a left button to go back to.
    screen->setHideLeftNav(true);
    screen->navigationItem()->setTitle(tab.title);
    auto nav = BaseNavigationController::initWithRootViewController(screen);
    // The tab bar shows the navigation screen's item; the tab's screen carries the same.
    for (const auto& item : {screen->tabBarItem(), nav->tabBarItem()}) {
        item->setTitle(tab.title);
        item->setImage(appDelegateOriginalImage(tab.image));
        item->setSelectedImage(appDelegateOriginalImage(tab.selectedImage));
    }
    applyAppearance(*nav);
    return nav;
}

// The root comes first because the dots need tab items to sit on: setUCenterTabBarRedIcon finds
// none before the tab screen is built.
void AppDelegate::configTabBarRootViewController() {
    if (auto w = window()) w->setRootViewController(creatbBaseTabBarViewController());
    requestMessage();
    setUCenterTabBarRedIcon();
}

void AppDelegate::logoutSuccess() {
    if (auto w = window()) w->setRootViewController(creatbBaseLoginRootViewController());
}

// Rebuilds the tabs for the new role, then sets their dots afresh, since the new bar items start
// without the old ones' state.
void AppDelegate::changeRoleSuccess() {
    if (auto w = window()) {
        // Makes the window let go of the old role's screens before the new ones are created.
        w->setRootViewController(nullptr);
        w->setRootViewController(creatbBaseTabBarViewController());
    }
    requestMessage();
    setUCenterTabBarRedIcon();
    // The stored course flag is kept per role, so the new role has its own value to read.
    loginSucSetCourseRedMark();
    if (VNTGlobal::sharedVNTGlobal()->getIsTeacher()) FreespaceAlertViewHelper::checkFreeSpace();
}

// Finds a tab's item, or null when there is no tab screen, no bar or too few items: index 2 needs
// at least three. Callers skip the dot on null.
std::shared_ptr<ui::TabBarItem> AppDelegate::tabItem(std::size_t index, bool needsControllers) const {
    if (!baseTabBarViewController_) return nullptr;
    // The message and user-centre dots also require the screens to be in place; the course dot
    // asks only for the bar item.
    if (needsControllers && baseTabBarViewController_->viewControllers().empty()) return nullptr;
    const auto& bar = baseTabBarViewController_->tabBar();
    if (!bar || bar->items().size() <= index) return nullptr;
    return bar->items()[index];
}

void AppDelegate::messageRedPointChange(std::int64_t count) { setMessageTabBarRedIcon(count); }

// Serves both the offline-course and the homework notification. It takes no value from them, as
// the stored flags tell what to show.
void AppDelegate::handleOfflineCourseNotification() { setUCenterTabBarRedIcon(); }

// The dot carries no number: counts of 1 and 50 look the same, and zero or less removes it.
void AppDelegate::setMessageTabBarRedIcon(std::int64_t count) {
    if (auto item = tabItem(1, true)) Badge::setShowBadge(item, count > 0);
}

void AppDelegate::setUCenterTabBarRedIcon() {
    auto item = tabItem(2, true);
    if (!item) return;
    // Two flags share one dot, so clearing one of them leaves it lit while the other is still set.
    Badge::setShowBadge(item, KeyValueService::getBoolWithKey(kOfflineCourseUnreadKey) ||
                                  KeyValueService::getBoolWithKey(kHomeworkRedPointKey));
}

// Keeps the flag apart for each user and role: uid "42" with role 2 gives "courseRedPoint_42_2". A
// user without a uid gives "courseRedPoint__2".
std::string AppDelegate::courseRedPointKey() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!user) return "courseRedPoint_public";
    return "courseRedPoint_" + user->uid().value_or("") + "_" + std::to_string(user->role());
}

// Puts the stored flag back on the tab, which is needed after a new tab bar is built or the user
// or role changes. The value goes through setCourseListRedMark, so it is also saved again
// unchanged.
void AppDelegate::loginSucSetCourseRedMark() {
    setCourseListRedMark(KeyValueService::getBoolWithKey(courseRedPointKey()));
}

void AppDelegate::setCourseListRedMark(std::optional<bool> flag) {
    if (!flag) return;
    // Saved even when there is no tab to mark, so a flag set too early still shows when
    // loginSucSetCourseRedMark runs later.
    KeyValueService::saveWithKeyBoolVal(courseRedPointKey(), *flag);
    if (auto item = tabItem(0, false)) Badge::setShowBadge(item, *flag);
}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {
    // Comes before the login check below, so the upgrade notice is decided on the restored status.
    UserModuleData::restoreLoginStatus();
    pf::HotPatchService::sync();
    if (!VNTGlobal::sharedVNTGlobal()->getIsLogin())
        BannersComboViewHelper::sharedBannersComboViewHelper().alertUpgradeNoticViewWithTargetVC(nullptr);
}

void AppDelegate::applicationDidBecomeActive(ui::Application& application) {
    // Clears the number on the app's icon each time the app becomes active, whatever is still
    // unread inside it.
    application.setApplicationIconBadgeNumber(0);
}

unsigned long AppDelegate::supportedInterfaceOrientationsForWindow(const std::shared_ptr<ui::Window>&) const {
    // Read from the shared object on every call and the same for all windows, so a changed mask
    // applies the next time the system asks.
    return static_cast<unsigned long>(SupportedInterfaceOrientations::sharedInstance().orientationMask());
}

// ---- Push dispatch -------------------------------------------------------------------

namespace {

// The type, or none when the payload is not an object or has no msgType or a null one. The key
// must be checked first, because nlohmann's const operator[] requires it to exist.
std::optional<std::int64_t> appDelegateMsgType(const nlohmann::json& payload) {
    if (!payload.is_object() || !payload.contains("msgType") || payload["msgType"].is_null()) return std::nullopt;
    return NSDictionaryCategory::getNSIntegerValueWithKey(payload, "msgType");
}

}  // namespace

// Acts on a notification by navigating, whereas transparentMsgHanderOffLine only updates flags and
// dots. The two number their types differently: 4 opens a package here but lights the message dot
// there.
void AppDelegate::remoteNotificationHandler(const nlohmann::json& payload) {
    auto type = appDelegateMsgType(payload);
    if (!type) return;
    switch (*type) {
        case 1:
        case 6: goToHomePage(); break;
        case 2:
        case 3:
        case 4:
        case 5: {
            auto ext = payload.find("ext");
            // {"msgType": 3, "ext": {"objId": "88"}} opens package "88". If ext is missing or not
            // an object, the id is empty and the detail screen is still asked for.
            std::string id = ext != payload.end() && ext->is_object()
                                 ? NSDictionaryCategory::getNSStringValueWithKey(*ext, "objId")
                                 : std::string();
            goToSketchDetailViewController(id);
            break;
        }
        default: break;
    }
}

// Turns a silent message into stored flags and notifications without moving the user anywhere. The
// flag argument is not used, so both its values are treated alike.
void AppDelegate::transparentMsgHanderOffLine(const nlohmann::json& payload, bool) {
    auto type = appDelegateMsgType(payload);
    if (!type) return;
    auto& center = pf::NotificationCenter::defaultCenter();
    auto homework = [&center] {
        // The flag is written only if it is not set yet, but the notification goes out each time.
        // Saving comes first because the handler reads the flag to decide on the dot.
        if (!KeyValueService::getBoolWithKey(kHomeworkRedPointKey))
            KeyValueService::saveWithKeyBoolVal(kHomeworkRedPointKey, true);
        center.postNotificationName(kHomeworkStateChangeNotification, true);
    };
    auto messages = [&center] {
        // The count is a plain 1, which appDelegateNumber reads back and which is enough to light
        // the dot.
        center.postNotificationName(MessageModuleData::kMessageRedPointChangeNotification, std::int64_t(1));
    };
    switch (*type) {
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: messages(); break;
        // Only announced: addNotificationObserver has no handler for this name, so no dot changes
        // here.
        case 9: center.postNotificationName(kCourseStateChangeNotification); break;
        case 10: homework(); break;
        case 11:
            homework();
            messages();
            break;
        default: break;
    }
}

void AppDelegate::goToHomePage() {
    // Posted before the null check, so listeners hear of the tap even when there is no tab screen
    // to switch.
    pf::NotificationCenter::defaultCenter().postNotificationName(kClickReceiveGTMessageNotification);
    if (!baseTabBarViewController_) return;
    // Selected first, because the next line takes whichever tab is current as the home.
    baseTabBarViewController_->setSelectedIndex(0);
    auto home = baseTabBarViewController_->selectedViewController();
    if (auto split = std::dynamic_pointer_cast<CourseHomePageMainSplitViewControllerForPad>(home)) {
        split->view();  // builds the columns if the tab was never shown
        // On a tablet the stack to unwind is the one in the list column, since the split view is
        // not a navigation controller itself.
        home = split->masterNavigationController();
    }
    if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(home)) nav->popToRootViewControllerAnimated(true);
}

// Shows one package on the course tab. A phone reuses a detail screen already in the stack and
// pushes a new one only if there is none, so repeated notifications do not pile up copies.
void AppDelegate::goToSketchDetailViewController(const std::string& sketchId) {
    if (!baseTabBarViewController_) return;
    baseTabBarViewController_->setSelectedIndex(0);
    // A tablet shows the package in its home's detail column, as a tap on its row does.
    if (auto split = std::dynamic_pointer_cast<CourseHomePageMainSplitViewControllerForPad>(
            baseTabBarViewController_->selectedViewController())) {
        // Makes sure the columns exist before the package is handed over, in case this tab was
        // never shown.
        split->view();
        auto sketch = SketchTAVModel::create();
        // The model carries nothing but the id.
        sketch->setSketchId(sketchId);
        split->handleCourseListSwitchWithSketchTAVModel(sketch);
        return;
    }
    auto nav =
        std::dynamic_pointer_cast<ui::NavigationController>(baseTabBarViewController_->selectedViewController());
    if (!nav) return;
    bool found = navigationPopToViewControllerNameActionBlock(
        nav, "SketchDetailViewController", [sketchId](const std::shared_ptr<ui::ViewController>& screen) {
            auto detail = std::dynamic_pointer_cast<SketchDetailViewController>(screen);
            if (!detail) return;
            detail->setSketchId(sketchId);
            if (!detail->sketchModel()) return;  // not loaded yet: it loads the new id itself
            // A loaded screen holds the id in its model as well, so both must change before the
            // refresh, or it could fetch the old package again.
            detail->sketchModel()->setSketchId(sketchId);
            detail->refreshData();
        });
    if (found) return;
    auto detail = SketchDetailViewController::create();
    detail->setSketchId(sketchId);
    nav->pushViewControllerAnimated(detail, true);
}

// With home, detail A, a web page and detail B in the stack, a search for the detail class stops
// at A, and popping to it drops the web page and B.
bool AppDelegate::navigationPopToViewControllerNameActionBlock(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::string& className,
    const std::function<void(const std::shared_ptr<ui::ViewController>&)>& action) {
    if (!navigation) return false;
    // A copy, so the loop is not disturbed if the action or the pop changes the controller's own
    // stack.
    auto stack = navigation->viewControllers();
    for (const auto& screen : stack) {
        if (!screen || !ScreenClassRegistry::isKindOfClass(*screen, className)) continue;
        // Runs before the pop, so the screen already has its new data when it comes back into
        // view.
        if (action) action(screen);
        navigation->popToViewControllerAnimated(screen, true);
        return true;
    }
    return false;
}

// ---- Return links ----------------------------------------------------------------------

bool AppDelegate::applicationOpenURL(const std::string& url) {
    auto parsed = pf::Url::parse(url);
    const std::string host = parsed ? parsed->host : std::string();
    if (host == "safepay") return AliPayManager::shareAliPayManager().handleOpenURL(url);
    if (host == "pay") return WechatPayManager::shareWechatPayManager().handleOpenURL(url);
    return true;
}

}  // namespace kvr

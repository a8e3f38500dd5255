#pragma once
// The application delegate: the launch order of the platform clients and the app's own
// services, the hand-over from the first-install guide and the launch ad to the first
// real root, the switch of the window's root between the sign-in screen and the three-tab
// main screen, the tab dots, foreground and active handling, push dispatch and the
// payment return links. Phone roots only. Main thread only.

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoupleBase/BaseAppDelegate.h"
#include "Platform/UI/TabBarController.h"

namespace ui {
class NavigationController;
class TabBarItem;
class ViewController;
}  // namespace ui

namespace kvr {

class BaseNavigationController;
class BaseTabBarViewController;

class AppDelegate : public BaseAppDelegate, public ui::TabBarControllerDelegate {
public:
    static std::shared_ptr<AppDelegate> create() { return ui::make<AppDelegate>(); }

    static constexpr const char* kSetRootViewControllerNotification = "cn.brelo.kvr.setRootViewController";
    static constexpr const char* kClickReceiveGTMessageNotification = "cn.brelo.kvr.ClickReceiveGTMesssage";
    static constexpr const char* kCourseStateChangeNotification = "cn.brelo.kvr.ReceiveCourseStateChangeByGTMessage";
    static constexpr const char* kHomeworkStateChangeNotification =
        "cn.brelo.kvr.ReceiveHomewrokStateChangeByGTMessage";
    static constexpr const char* kOfflineCourseUnreadKey = "kExistUnReadMessageForOfflineCourse";
    static constexpr const char* kHomeworkRedPointKey = "homeworkRedPoint";

    bool applicationDidFinishLaunchingWithOptions(ui::Application& application) override;
    // Whether this launch shows the first-install guide (once per version).
    static bool showsFirstInstallGuide();
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    unsigned long supportedInterfaceOrientationsForWindow(const std::shared_ptr<ui::Window>& window) const override;

    void loadLaunchAdView();
    void finishLoadLunchAdAction();
    void configureAppearance();
    void addNotificationObserver();

    std::shared_ptr<BaseTabBarViewController> creatbBaseTabBarViewController();
    std::shared_ptr<BaseNavigationController> creatbBaseLoginRootViewController();
    std::vector<std::shared_ptr<ui::ViewController>> createViewController();
    // Nullptr for a style other than 0, 1 and 2.
    // A navigation controller, but on a tablet the course home and the user centre are split
    // views, whose columns have bars of their own.
    std::shared_ptr<ui::ViewController> tabViewControllerWithStyle(long style);
    const std::shared_ptr<BaseTabBarViewController>& baseTabBarViewController() const {
        return baseTabBarViewController_;
    }

    void configTabBarRootViewController();
    void logoutSuccess();
    void changeRoleSuccess();
    void messageRedPointChange(std::int64_t count);
    void handleOfflineCourseNotification();
    void setMessageTabBarRedIcon(std::int64_t count);
    void setUCenterTabBarRedIcon();
    void loginSucSetCourseRedMark();
    // None: nothing happens.
    void setCourseListRedMark(std::optional<bool> flag);

    // Push dispatch.
    void remoteNotificationHandler(const nlohmann::json& payload) override;
    void transparentMsgHanderOffLine(const nlohmann::json& payload, bool offLine) override;
    void goToHomePage();
    void goToSketchDetailViewController(const std::string& sketchId);
    // Pops back to the first screen of `className` (or a subclass) from the bottom of the
    // stack, after handing it to `action`; false when none is there.
    bool navigationPopToViewControllerNameActionBlock(
        const std::shared_ptr<ui::NavigationController>& navigation, const std::string& className,
        const std::function<void(const std::shared_ptr<ui::ViewController>&)>& action);

    // Return links of other apps: "safepay" and "pay" go to the payment bridges, any other
    // host is answered true untouched.
    bool applicationOpenURL(const std::string& url);

    // The course flag's key for the current user ("courseRedPoint_public" without one).
    static std::string courseRedPointKey();

protected:
    AppDelegate() = default;

private:
    void registerPaymentVendors();
    void applyAppearance(ui::NavigationController& navigation) const;
    std::shared_ptr<ui::TabBarItem> tabItem(std::size_t index, bool needsControllers) const;

    // Opens the launch ad's page, when its tap left one, on the screen that replaced the launch ad.
    void openPendingAdPage();

    std::shared_ptr<BaseTabBarViewController> baseTabBarViewController_;
    std::optional<std::string> pendingAdAddress_;
    bool observing_ = false;
};

}  // namespace kvr

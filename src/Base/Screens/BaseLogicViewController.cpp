#include "Base/Screens/BaseLogicViewController.h"

#include "Base/Screens/BaseNavigationController.h"
#include "Platform/Foundation/Config.h"
#include "Platform/UI/Application.h"

namespace kvr {

namespace {

// Nothing in the system sets it; kept as the upgrade check reads it.
bool upgradeAppAlertViewIsShow = false;
bool autoUpdate = false;

}  // namespace

void BaseLogicViewController::goToWebviewWithUrlStringTitle(const std::string& url, const std::string& title) {
    goToWebviewWithUrlStringTitleIsBaseWeb(url, title, true);
}

void BaseLogicViewController::goToWebviewWithUrlStringTitleIsBaseWeb(const std::string& url, const std::string& title,
                                                                    bool isBaseWeb) {
    auto web = BaseWebViewController::create();
    web->setUrlString(url);
    web->setTitle(title);
    web->setForceTitle(forceTitle_);
    web->setBaseWebViewDelegate(sharedAs<BaseLogicViewController>());
    if (isBaseWeb) {
        if (auto nav = navigationController()) nav->pushViewControllerAnimated(web, true);
    } else {
        presentViewControllerAnimatedCompletion(BaseNavigationController::initWithRootViewController(web), true);
    }
}

void BaseLogicViewController::openAppWithUrlScheme(const std::string& address) {
    auto& app = ui::Application::shared();
    const std::string escaped = BaseWebViewController::escapedURLString(address);
    if (app.canOpenURL(escaped) && app.openURL(escaped)) return;
    const std::string host = pf::Config::shared().string("web.introHost");
    if (host.empty()) return;
    goToWebviewWithUrlStringTitle("https://" + host + "/release/test/intro2/ios.html", "");
}

void BaseLogicViewController::upGradeAppByNewVersionUpdateViewStatusBlockFailureError(
    bool isAutoUpdate, const std::function<void()>& status, const std::function<void()>& failure) {
    (void)status, (void)failure;
    if (upgradeAppAlertViewIsShow) return;
    autoUpdate = isAutoUpdate;
}

bool BaseLogicViewController::isAutoUpdate() { return autoUpdate; }

}  // namespace kvr

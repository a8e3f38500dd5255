#pragma once
// A base screen that opens web pages (pushed or presented in a new navigation stack) and
// other applications by address.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Base/Web/BaseWebViewController.h"

namespace kvr {

class BaseLogicViewController : public BaseViewController, public BaseWebViewControllerDelegate {
public:
    static std::shared_ptr<BaseLogicViewController> create() { return ui::make<BaseLogicViewController>(); }
    KVR_CLASS_NAME(BaseLogicViewController)

    // Handed to every web page this screen opens, which then shows it as its title.
    const std::optional<std::string>& forceTitle() const { return forceTitle_; }
    void setForceTitle(std::optional<std::string> title) { forceTitle_ = std::move(title); }

    void goToWebviewWithUrlStringTitle(const std::string& url, const std::string& title);
    // Pushed when `isBaseWeb`, else presented as the root of a new base navigation stack.
    void goToWebviewWithUrlStringTitleIsBaseWeb(const std::string& url, const std::string& title, bool isBaseWeb);
    // Opens the address through the system; when it cannot, the introduction page opens
    // (its host is the setting "web.introHost").
    void openAppWithUrlScheme(const std::string& address);
    static void upGradeAppByNewVersionUpdateViewStatusBlockFailureError(bool isAutoUpdate,
                                                                        const std::function<void()>& status,
                                                                        const std::function<void()>& failure);
    static void openDownloadAPPUrl() {}
    static bool isAutoUpdate();
    void actionSheetClickedButtonAtIndex(long index) { (void)index; }

protected:
    BaseLogicViewController() = default;

private:
    std::optional<std::string> forceTitle_;
};

}  // namespace kvr

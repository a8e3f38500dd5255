#pragma once
// The screen that shows one web page of the service: bar items chosen by flags (back
// through the page history, close, refresh), a title rule (loading text, then a forced
// title, the page's title or the caller's), the address loaded escaped or as given with
// the local cache bypassed, and cookies and cached responses cleared when it goes away.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Base/Web/KVRWebViewHandler.h"

namespace ui {
class BarButtonItem;
class Button;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

// Flags of webViewType.
enum BaseWebViewType : std::uint64_t {
    BaseWebViewTypeHistory = 4,      // items follow the page history
    BaseWebViewTypeRefresh = 8,      // the refresh item on the right
    BaseWebViewTypeBackOnly = 0x10,  // the back item alone
    BaseWebViewTypeNoEmptyToast = 0x80,
    BaseWebViewTypeCloseOnly = 256,  // the whole value exactly: the close item alone
};

class BaseWebViewControllerDelegate {
public:
    virtual ~BaseWebViewControllerDelegate() = default;
    // True when the delegate takes over closing; false (the default) lets the screen leave.
    virtual bool closeWebview() { return false; }
    virtual void BaseWebViewVCDidDisappear() {}
};

class BaseWebViewController : public BaseViewController, public KVRWebViewDelegate {
public:
    static std::shared_ptr<BaseWebViewController> create() { return ui::make<BaseWebViewController>(); }
    static std::shared_ptr<BaseWebViewController> initWithNibNameBundle() { return create(); }

    KVR_CLASS_NAME(BaseWebViewController)

    // The platform's legacy URL escaping: blanks, non-ASCII and the characters that may
    // not stand in an address are percent-escaped in UTF-8; URL syntax and "%" stay.
    static std::string escapedURLString(const std::string& url);

    // --- Properties ---
    const std::optional<std::string>& urlString() const { return urlString_; }
    // With loadType 1 the address is loaded at once (once the view is loaded).
    void setUrlString(const std::optional<std::string>& url);
    std::uint64_t webViewType() const { return webViewType_; }
    void setWebViewType(std::uint64_t type) { webViewType_ = type; }
    std::int64_t loadType() const { return loadType_; }
    void setLoadType(std::int64_t type) { loadType_ = type; }
    bool isSaveCookie() const { return isSaveCookie_; }
    void setIsSaveCookie(bool on) { isSaveCookie_ = on; }
    bool notNeedEnCodeUrl() const { return notNeedEnCodeUrl_; }
    void setNotNeedEnCodeUrl(bool on) { notNeedEnCodeUrl_ = on; }
    const std::optional<std::string>& forceTitle() const { return forceTitle_; }
    void setForceTitle(std::optional<std::string> title) { forceTitle_ = std::move(title); }
    ui::Size webViewSize() const { return webViewSize_; }
    void setWebViewSize(ui::Size size) { webViewSize_ = size; }
    ui::Size adjustSize() const { return adjustSize_; }
    void setAdjustSize(ui::Size size) { adjustSize_ = size; }
    std::shared_ptr<BaseWebViewControllerDelegate> baseWebViewDelegate() const { return baseWebViewDelegate_.lock(); }
    void setBaseWebViewDelegate(const std::shared_ptr<BaseWebViewControllerDelegate>& d) { baseWebViewDelegate_ = d; }
    const std::shared_ptr<KVRWebViewHandler>& webViewHandler() const { return webViewHandler_; }
    // Made on first use.
    const std::shared_ptr<ui::Button>& backButton();
    const std::shared_ptr<ui::Button>& closeButton();
    // The address last handed to the web view or reported by it.
    const std::string& lastUrl() const { return lastUrl_; }

    // --- Life cycle ---
    void viewDidLoad() override;
    void createFields() override;
    void createEvents() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void dealloc() override;
    // Clear cookies (sign-in also runs the base screen's handling).
    void loginSuccess() override;
    void logoutSuccess();

    // --- Bar items ---
    void initBackNavitionItem();
    void initCloseNavitionItem();
    void initBackAndCloseNavitionItem();
    void initRefreshRightNavigationButton();
    void clearLeftNavigationItem();
    void clearRightNavigationItem();
    std::shared_ptr<ui::Button> createBackButton();

    // --- Actions ---
    void webViewBackAction();
    void webViewCloseAction();
    void delayAction();
    void reFreshWebview();
    void clearCookie();

    // --- KVRWebViewDelegate ---
    bool webViewShouldStartLoadWithRequestNavigationTypeWkwebViewDidStartProvisionalNavigation(
        const ui::URLRequest* request, long navigationType, ui::WebView& wkwebView,
        const ui::Navigation* navigation) override;
    void webViewDidStartLoadWkwebViewDidCommitNavigation(ui::WebView& wkwebView,
                                                         const ui::Navigation* navigation) override;
    void webViewDidFinishLoadWkwebViewDidFinishNavigation(ui::WebView& wkwebView,
                                                          const ui::Navigation* navigation) override;

protected:
    BaseWebViewController() = default;

private:
    bool has(std::uint64_t flag) const { return (webViewType_ & flag) != 0; }
    // A fixed space first, then the item.
    static std::vector<std::shared_ptr<ui::BarButtonItem>> spacedItems(std::shared_ptr<ui::BarButtonItem> item);

    std::optional<std::string> urlString_;
    std::uint64_t webViewType_ = 0;
    std::int64_t loadType_ = 0;
    bool isSaveCookie_ = false;
    bool notNeedEnCodeUrl_ = false;
    std::optional<std::string> forceTitle_;
    ui::Size webViewSize_{0, 0};
    ui::Size adjustSize_{0, 0};
    std::weak_ptr<BaseWebViewControllerDelegate> baseWebViewDelegate_;
    std::shared_ptr<KVRWebViewHandler> webViewHandler_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> closeButton_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> pins_;
    std::string lastUrl_;
    std::string tempTitle_;
};

}  // namespace kvr

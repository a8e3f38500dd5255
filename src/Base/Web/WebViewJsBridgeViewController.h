#pragma once
// A simple web screen whose page calls the app by navigating: the first load (the address
// actually requested) is shown; a later navigation to the page's own host with a path is
// not loaded but handed, as its path, to the delegate. Only an https page shown now calling
// its own host reaches the delegate.

#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/Web/NavigationDelegate.h"

namespace ui {
class WebView;
}

namespace kvr {

class WebViewJsBridgeDelegate {
public:
    virtual ~WebViewJsBridgeDelegate() = default;
    // The path (beginning with "/") of the address the page tried to open.
    virtual void getJsCallbackDelegate(const std::string& path) { (void)path; }
};

class WebViewJsBridgeViewController : public BaseViewController, public ui::NavigationDelegate {
public:
    static std::shared_ptr<WebViewJsBridgeViewController> create() {
        return ui::make<WebViewJsBridgeViewController>();
    }

    KVR_CLASS_NAME(WebViewJsBridgeViewController)

    const std::string& webViewUrl() const { return webViewUrl_; }
    void setWebViewUrl(const std::string& url) { webViewUrl_ = url; }
    const std::string& navigateTitle() const { return navigateTitle_; }
    void setNavigateTitle(const std::string& title) { navigateTitle_ = title; }
    std::shared_ptr<WebViewJsBridgeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WebViewJsBridgeDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::WebView>& webViewController() const { return webViewController_; }

    void createViews() override;
    void createEvents() override;

    // The path of an address ("" when it has none: scheme and host only), decoded.
    static std::string relativePathOfURL(const std::string& url);

    // --- ui::NavigationDelegate ---
    void webViewDecidePolicyForNavigationActionDecisionHandler(
        ui::WebView& webView, const ui::NavigationAction& action,
        std::function<void(ui::NavigationActionPolicy)> decisionHandler) override;
    void webViewDidStartProvisionalNavigation(ui::WebView& webView, const ui::Navigation* navigation) override;
    void webViewDidFinishNavigation(ui::WebView& webView, const ui::Navigation* navigation) override;
    void webViewDidFailNavigationWithError(ui::WebView& webView, const ui::Navigation* navigation,
                                           const ui::WebError& error) override;
    void webViewDidFailProvisionalNavigationWithError(ui::WebView& webView, const ui::Navigation* navigation,
                                                      const ui::WebError& error) override;

protected:
    WebViewJsBridgeViewController() = default;

private:
    std::string webViewUrl_;
    std::string navigateTitle_;
    std::weak_ptr<WebViewJsBridgeDelegate> delegate_;
    std::shared_ptr<ui::WebView> webViewController_;
    // The address as requested (escaped), which tells the first load apart.
    std::string requestedUrl_;
};

}  // namespace kvr

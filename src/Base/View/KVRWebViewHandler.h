#pragma once
// The web container: one page in a web view, the delegate that hears its navigations, and
// the entry of the page-to-app bridge (script message "KVRJsHandler", or a navigation to
// a "kvrapp://" address). The bridge only listens to pages of the service's own hosts
// (setting "web.serviceHosts"); any other page's messages are dropped.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Object.h"
#include "Platform/Web/NavigationDelegate.h"
#include "Platform/Web/URLRequest.h"

namespace ui {
class WebView;
class WebViewConfiguration;
}  // namespace ui

namespace kvr {

// Every operation is optional; all run on the main queue.
class KVRWebViewDelegate {
public:
    virtual ~KVRWebViewDelegate() = default;
    // The answer is not used.
    virtual bool webViewShouldStartLoadWithRequestNavigationTypeWkwebViewDidStartProvisionalNavigation(
        const ui::URLRequest* request, long navigationType, ui::WebView& wkwebView, const ui::Navigation* navigation) {
        (void)request, (void)navigationType, (void)wkwebView, (void)navigation;
        return true;
    }
    virtual void webViewDidStartLoadWkwebViewDidCommitNavigation(ui::WebView& wkwebView,
                                                                 const ui::Navigation* navigation) {
        (void)wkwebView, (void)navigation;
    }
    virtual void webViewDidFinishLoadWkwebViewDidFinishNavigation(ui::WebView& wkwebView,
                                                                  const ui::Navigation* navigation) {
        (void)wkwebView, (void)navigation;
    }
    virtual void webViewDidFailLoadWithWKWebViewNavigationWithError(ui::WebView& wkwebView,
                                                                    const ui::Navigation* navigation,
                                                                    const ui::WebError& error) {
        (void)wkwebView, (void)navigation, (void)error;
    }
    virtual void webViewDidFailProvisionalNavigationWithError(ui::WebView& wkwebView, const ui::Navigation* navigation,
                                                              const ui::WebError& error) {
        (void)wkwebView, (void)navigation, (void)error;
    }
};

class KVRWebViewHandler : public ui::Object, public ui::NavigationDelegate {
public:
    static constexpr const char* kScriptMessageName = "KVRJsHandler";
    static constexpr const char* kBridgeScheme = "kvrapp";

    // What the bridge's commands run on: the container and the message text
    // ("kvrapp://" + Base64 of the command object). Set by the application.
    using BridgeHandler = std::function<void(KVRWebViewHandler& handler, const std::string& message)>;
    static void setBridgeHandler(BridgeHandler handler);

    // A new web view of the frame, with the configuration or a new one.
    static std::shared_ptr<KVRWebViewHandler> initWithFrameConfiguration(
        const ui::Rect& frame, std::shared_ptr<ui::WebViewConfiguration> configuration = nullptr);
    ~KVRWebViewHandler() override;

    const std::shared_ptr<ui::WebView>& myWebView() const { return webView_; }
    std::shared_ptr<KVRWebViewDelegate> delegate() const { return delegate_.lock(); }
    // Also the screen the bridge presents on.
    void setDelegate(const std::shared_ptr<KVRWebViewDelegate>& delegate) { delegate_ = delegate; }
    const std::optional<ui::URLRequest>& currentRequest() const { return currentRequest_; }

    void loadRequest(const ui::URLRequest& request);
    bool canGoBack() const;
    void goBack();
    // A blank script is ignored; the callback hears a result without error only.
    void evaluateJavaScriptCallback(const std::string& script, std::function<void(const nlohmann::json&)> callback);
    // Lets go of the script-message registration so container and page can be released.
    void invokeDealloc();

    // Whether the page shown now may use the bridge.
    bool isBridgeEnabled() const { return bridgeEnabled_; }
    // Whether an https address lies on one of the service's own hosts (or their sub-domains),
    // its host read as a browser reads it.
    static bool isServiceHostURL(const std::string& url);

    // --- ui::NavigationDelegate ---
    void webViewDecidePolicyForNavigationActionDecisionHandler(
        ui::WebView& webView, const ui::NavigationAction& action,
        std::function<void(ui::NavigationActionPolicy)> decisionHandler) override;
    void webViewDidStartProvisionalNavigation(ui::WebView& webView, const ui::Navigation* navigation) override;
    void webViewDidCommitNavigation(ui::WebView& webView, const ui::Navigation* navigation) override;
    void webViewDidFinishNavigation(ui::WebView& webView, const ui::Navigation* navigation) override;
    void webViewDidFailNavigationWithError(ui::WebView& webView, const ui::Navigation* navigation,
                                           const ui::WebError& error) override;
    void webViewDidFailProvisionalNavigationWithError(ui::WebView& webView, const ui::Navigation* navigation,
                                                      const ui::WebError& error) override;

protected:
    KVRWebViewHandler(const ui::Rect& frame, std::shared_ptr<ui::WebViewConfiguration> configuration);
    void init() override;

private:
    friend class KVRWebViewScriptForwarder;
    void receiveBridgeMessage(const std::string& message);

    ui::Rect frame_;
    std::shared_ptr<ui::WebViewConfiguration> configuration_;
    std::shared_ptr<ui::WebView> webView_;
    std::weak_ptr<KVRWebViewDelegate> delegate_;
    std::optional<ui::URLRequest> currentRequest_;
    bool bridgeEnabled_ = false;
    bool registered_ = false;
};

}  // namespace kvr

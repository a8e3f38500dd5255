/*
 * Runs a web screen whose page can call the app by trying to open addresses. createViews() builds
 * the web view and registers this object as its navigation delegate; createEvents() then starts
 * the load, so webViewUrl_ must be set before it runs. The policy callback decides what really
 * loads and what becomes a delegate call, while the other callbacks keep the title in step with
 * the load.
 */
#include "Base/Web/WebViewJsBridgeViewController.h"

#include <nlohmann/json.hpp>

#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Web/WebView.h"

namespace kvr {

// Gives "" for an address that can't be parsed as well as for one without a path. If
// percent-decoding fails, the raw path is returned. For instance, "/a%20b" gives "/a b".
std::string WebViewJsBridgeViewController::relativePathOfURL(const std::string& url) {
    auto parsed = pf::Url::parse(url);
    if (!parsed || !parsed->pathWritten) return "";
    return pf::Text::percentDecode(parsed->path).value_or(parsed->path);
}

void WebViewJsBridgeViewController::createViews() {
    const ui::Size size = screenSize();
    webViewController_ = ui::WebView::create({0, 0, size.width, size.height});
    webViewController_->setNavigationDelegate(sharedAs<WebViewJsBridgeViewController>());
    view()->addSubview(webViewController_);
}

void WebViewJsBridgeViewController::createEvents() {
    if (webViewUrl_.empty()) {
        setTitle("加载失败");
        BaseHelper::showProgressHudWithText("请提供相关连接地址");
        return;
    }
    // Stored before loadRequest because the policy callback compares each address with it; set
    // later, the first load could be taken for a call.
    requestedUrl_ = BaseWebViewController::escapedURLString(webViewUrl_);
    if (webViewController_) webViewController_->loadRequest(ui::URLRequest::requestWithURL(requestedUrl_));
}

void WebViewJsBridgeViewController::webViewDecidePolicyForNavigationActionDecisionHandler(
    ui::WebView& webView, const ui::NavigationAction& action, std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    const std::string& url = action.request.url;
    if (url == requestedUrl_) return decisionHandler(ui::NavigationActionPolicy::Allow);
    const std::string path = relativePathOfURL(url);
    if (path.empty()) return decisionHandler(ui::NavigationActionPolicy::Allow);
    // Answered before the host checks, so a call they refuse is still not loaded. Each path
    // through this method calls decisionHandler exactly once.
    decisionHandler(ui::NavigationActionPolicy::Cancel);
    // Only the page shown now may call the app, to its own host and over https.
    auto target = pf::Url::parse(url);
    auto shown = pf::Url::parse(webView.URL());
    if (!target || !shown || !target->isHttps() || !shown->isHttps() || target->host != shown->host) return;
    if (auto d = delegate()) d->getJsCallbackDelegate(path);
}

void WebViewJsBridgeViewController::webViewDidStartProvisionalNavigation(ui::WebView&, const ui::Navigation*) {
    setTitle("加载中...");
}

void WebViewJsBridgeViewController::webViewDidFinishNavigation(ui::WebView& webView, const ui::Navigation*) {
    // The script result arrives through a callback, so a weak pointer lets the screen go away in
    // the meantime.
    std::weak_ptr<WebViewJsBridgeViewController> weak = sharedAs<WebViewJsBridgeViewController>();
    webView.evaluateJavaScriptCompletionHandler(
        "document.title", [weak](const nlohmann::json& result, const std::optional<ui::WebError>& error) {
            auto self = weak.lock();
            if (!self || error) return;
            // A string is used as it is, null becomes empty and other JSON becomes its text, so 5
            // gives "5". An empty result falls back to navigateTitle_.
            std::string text = result.is_string() ? result.get<std::string>() : (result.is_null() ? "" : result.dump());
            self->setTitle(text.empty() ? self->navigateTitle_ : text);
        });
}

void WebViewJsBridgeViewController::webViewDidFailNavigationWithError(ui::WebView&, const ui::Navigation*,
                                                                     const ui::WebError&) {
    setTitle("加载失败");
}

void WebViewJsBridgeViewController::webViewDidFailProvisionalNavigationWithError(ui::WebView&, const ui::Navigation*,
                                                                                const ui::WebError&) {
    setTitle("加载失败");
}

}  // namespace kvr

#include "Base/BaseViewController/WebViewJsBridgeViewController.h"

#include <nlohmann/json.hpp>

#include "Base/BaseViewController/BaseWebViewController.h"
#include "Base/Helper/BaseHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Web/HTTPCookieStore.h"
#include "Platform/Web/WebView.h"

namespace kvr {

namespace {

std::string hostOf(const std::string& url) { return ui::WebURLParts::parse(url).host; }

}  // namespace

std::string WebViewJsBridgeViewController::relativePathOfURL(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    auto start = url.find_first_of("/?#", scheme + 3);
    if (start == std::string::npos || url[start] != '/') return "";
    auto end = url.find_first_of("?#", start);
    std::string path = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return pf::Text::percentDecode(path).value_or(path);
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
    requestedUrl_ = BaseWebViewController::escapedURLString(webViewUrl_);
    if (webViewController_) webViewController_->loadRequest(ui::URLRequest::requestWithURL(requestedUrl_));
}

void WebViewJsBridgeViewController::webViewDecidePolicyForNavigationActionDecisionHandler(
    ui::WebView&, const ui::NavigationAction& action, std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    const std::string& url = action.request.url;
    if (url == requestedUrl_) return decisionHandler(ui::NavigationActionPolicy::Allow);
    const std::string path = relativePathOfURL(url);
    if (path.empty()) return decisionHandler(ui::NavigationActionPolicy::Allow);
    decisionHandler(ui::NavigationActionPolicy::Cancel);
    // Only the page's own host may call the app.
    const std::string host = hostOf(url);
    if (host.empty() || host != hostOf(requestedUrl_)) return;
    if (auto d = delegate()) d->getJsCallbackDelegate(path);
}

void WebViewJsBridgeViewController::webViewDidStartProvisionalNavigation(ui::WebView&, const ui::Navigation*) {
    setTitle("加载中...");
}

void WebViewJsBridgeViewController::webViewDidFinishNavigation(ui::WebView& webView, const ui::Navigation*) {
    std::weak_ptr<WebViewJsBridgeViewController> weak = sharedAs<WebViewJsBridgeViewController>();
    webView.evaluateJavaScriptCompletionHandler(
        "document.title", [weak](const nlohmann::json& result, const std::optional<ui::WebError>& error) {
            auto self = weak.lock();
            if (!self || error) return;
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

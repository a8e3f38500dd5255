/*
 * Ties one web view to a delegate and to the app's command handler. Script messages come in
 * through a forwarder object and bridge addresses through the navigation policy check; both end in
 * receiveBridgeMessage, which passes the text on only while bridgeEnabled_ is set. That flag is
 * decided anew at each page commit from the page's address. Navigation events go to the weakly
 * held delegate, if it still exists. Call invokeDealloc when done with the container, since that
 * takes the script registration back.
 */
#include "Base/View/KVRWebViewHandler.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Web/UserContentController.h"
#include "Platform/Web/WebView.h"
#include "Platform/Web/WebViewConfiguration.h"

namespace kvr {

namespace {

KVRWebViewHandler::BridgeHandler& bridgeHandler() {
    // One handler serves all containers and is created on first use. Until setBridgeHandler fills
    // it, it is empty and messages are dropped.
    static KVRWebViewHandler::BridgeHandler handler;
    return handler;
}

std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : pf::Text::lowercase(url.substr(0, colon));
}

}  // namespace

// Held by the content controller; reaches the container weakly, so the registration
// alone keeps nothing alive.
class KVRWebViewScriptForwarder : public ui::ScriptMessageHandler {
public:
    explicit KVRWebViewScriptForwarder(std::weak_ptr<KVRWebViewHandler> owner) : owner_(std::move(owner)) {}
    void userContentControllerDidReceiveScriptMessage(ui::UserContentController&,
                                                      const ui::ScriptMessage& message) override {
        if (auto owner = owner_.lock()) owner->receiveBridgeMessage(message.bodyString());
    }

private:
    std::weak_ptr<KVRWebViewHandler> owner_;
};

void KVRWebViewHandler::setBridgeHandler(BridgeHandler handler) { bridgeHandler() = std::move(handler); }

std::shared_ptr<KVRWebViewHandler> KVRWebViewHandler::initWithFrameConfiguration(
    const ui::Rect& frame, std::shared_ptr<ui::WebViewConfiguration> configuration) {
    return ui::make<KVRWebViewHandler>(frame, std::move(configuration));
}

KVRWebViewHandler::KVRWebViewHandler(const ui::Rect& frame, std::shared_ptr<ui::WebViewConfiguration> configuration)
    : frame_(frame), configuration_(configuration ? std::move(configuration) : ui::WebViewConfiguration::create()) {}

// The wiring happens here and not in the constructor because the forwarder and the navigation
// delegate need shared handles to this object, which don't exist until construction is over.
void KVRWebViewHandler::init() {
    Object::init();
    webView_ = ui::WebView::initWithFrameConfiguration(frame_, configuration_);
    registered_ = configuration_->userContentController()->addScriptMessageHandlerName(
        std::make_shared<KVRWebViewScriptForwarder>(sharedAs<KVRWebViewHandler>()), kScriptMessageName);
    webView_->setNavigationDelegate(sharedAs<KVRWebViewHandler>());
}

KVRWebViewHandler::~KVRWebViewHandler() = default;

void KVRWebViewHandler::loadRequest(const ui::URLRequest& request) {
    // Keeps the last request given here; pages reached by links or goBack don't change it.
    currentRequest_ = request;
    webView_->loadRequest(request);
}

bool KVRWebViewHandler::canGoBack() const { return webView_->canGoBack(); }

void KVRWebViewHandler::goBack() { webView_->goBack(); }

void KVRWebViewHandler::evaluateJavaScriptCallback(const std::string& script,
                                                   std::function<void(const nlohmann::json&)> callback) {
    if (pf::Text::isBlank(script)) return;
    webView_->evaluateJavaScriptCompletionHandler(
        script, [callback = std::move(callback)](const nlohmann::json& result, const std::optional<ui::WebError>& error) {
            if (error) {
                std::fprintf(stderr, "执行javaScript出错:%s\n", error->localizedDescription.c_str());
                return;
            }
            if (callback) callback(result);
        });
}

void KVRWebViewHandler::invokeDealloc() {
    // Repeated calls do nothing, and neither does a call when adding the handler returned false.
    if (!registered_) return;
    configuration_->userContentController()->removeScriptMessageHandlerForName(kScriptMessageName);
    registered_ = false;
}

bool KVRWebViewHandler::isServiceHostURL(const std::string& url) {
    // Over https only: a page sent in the clear could be anyone's.
    auto parsed = pf::Url::parse(url);
    if (!parsed || !parsed->isHttps()) return false;
    // Entries are lower-cased before the comparison and empty ones are skipped. With no entry
    // configured the loop finds nothing and the answer is false.
    for (const std::string& configured : pf::Config::shared().strings("web.serviceHosts")) {
        const std::string host = pf::Text::lowercase(configured);
        if (!host.empty() && parsed->hostIsOrIsUnder(host)) return true;
    }
    return false;
}

void KVRWebViewHandler::receiveBridgeMessage(const std::string& message) {
    // A page of another host gets no way into the app.
    if (!bridgeEnabled_ || !bridgeHandler()) return;
    // The command may drop the last outside reference to this container, so a local one keeps it
    // alive until the call returns.
    auto keep = sharedAs<KVRWebViewHandler>();
    bridgeHandler()(*this, message);
}

void KVRWebViewHandler::webViewDecidePolicyForNavigationActionDecisionHandler(
    ui::WebView&, const ui::NavigationAction& action, std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    if (schemeOf(action.request.url) == kBridgeScheme) {
        // The navigation is answered before the command runs, so the web view has its one decision
        // whatever the command does. The whole address is passed on, scheme included.
        decisionHandler(ui::NavigationActionPolicy::Cancel);
        receiveBridgeMessage(action.request.url);
        return;
    }
    decisionHandler(ui::NavigationActionPolicy::Allow);
}

void KVRWebViewHandler::webViewDidStartProvisionalNavigation(ui::WebView& webView, const ui::Navigation* navigation) {
    auto keep = sharedAs<KVRWebViewHandler>();
    // The request is passed as null and the type as 0, so an override mustn't dereference the
    // request.
    if (auto d = delegate())
        d->webViewShouldStartLoadWithRequestNavigationTypeWkwebViewDidStartProvisionalNavigation(nullptr, 0, webView,
                                                                                                 navigation);
}

void KVRWebViewHandler::webViewDidCommitNavigation(ui::WebView& webView, const ui::Navigation* navigation) {
    auto keep = sharedAs<KVRWebViewHandler>();
    // Set at commit, when the new page replaces the old one, and before the delegate hears of it.
    // A navigation that fails before committing leaves the flag of the page still shown as it was.
    bridgeEnabled_ = isServiceHostURL(webView.URL());
    if (auto d = delegate()) d->webViewDidStartLoadWkwebViewDidCommitNavigation(webView, navigation);
}

void KVRWebViewHandler::webViewDidFinishNavigation(ui::WebView& webView, const ui::Navigation* navigation) {
    auto keep = sharedAs<KVRWebViewHandler>();
    if (auto d = delegate()) d->webViewDidFinishLoadWkwebViewDidFinishNavigation(webView, navigation);
}

void KVRWebViewHandler::webViewDidFailNavigationWithError(ui::WebView& webView, const ui::Navigation* navigation,
                                                          const ui::WebError& error) {
    auto keep = sharedAs<KVRWebViewHandler>();
    if (auto d = delegate()) d->webViewDidFailLoadWithWKWebViewNavigationWithError(webView, navigation, error);
}

void KVRWebViewHandler::webViewDidFailProvisionalNavigationWithError(ui::WebView& webView,
                                                                     const ui::Navigation* navigation,
                                                                     const ui::WebError& error) {
    auto keep = sharedAs<KVRWebViewHandler>();
    if (auto d = delegate()) d->webViewDidFailProvisionalNavigationWithError(webView, navigation, error);
}

}  // namespace kvr

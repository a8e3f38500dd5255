#pragma once
// The web container: one page in a web view, the delegate that hears its navigations, and
// the entry of the page-to-app bridge (script message "KVRJsHandler", or a navigation to
// a "kvrapp://" address). A bridge text is "kvrapp://" and the Base64 of a JSON command
// object. The bridge only runs commands of the main frame of pages of the service's own
// hosts (setting "web.trustedHosts"): the engine hands on neither the messages nor the
// bridge navigations of frames inside a page, and any other page's calls are refused and
// logged without their content. A page is known by the document that sent the command
// (as the engine tells it), never by the view's address, which moves to a new load while
// the old document still runs; a command's replies and bar buttons belong to that
// document. Pages, and the app's own loads, may only lead to web addresses; a page that fails to load, is
// answered with an error status or passes its time-out shows the container's failure view
// with a retry button.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Object.h"
#include "Platform/Web/NavigationDelegate.h"
#include "Platform/Web/URLRequest.h"

namespace ui {
class BarButtonItem;
class Button;
class View;
class ViewController;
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

// The document of a page load that sent a bridge command: the load's number and the
// document's id as the engine tells it (empty when it does not).
struct PageDocument {
    std::uint64_t load = 0;
    std::string id;
};

class KVRWebViewHandler : public ui::Object, public ui::NavigationDelegate {
public:
    static constexpr const char* kScriptMessageName = "KVRJsHandler";
    static constexpr const char* kBridgeScheme = "kvrapp";

    // Bridge texts longer than this, or nesting deeper than the depth, are dropped.
    static constexpr std::size_t kMaxBridgeTextBytes = 256 * 1024;
    static constexpr int kMaxBridgeDepth = 16;

    // Runs one decoded command object of a trusted page (the commands live with the
    // screens that can run them). Set by the application.
    using CommandRunner = std::function<void(KVRWebViewHandler& handler, const nlohmann::json& command)>;
    static void setCommandRunner(CommandRunner runner);

    // A new web view of the frame, with the configuration or a new one.
    static std::shared_ptr<KVRWebViewHandler> initWithFrameConfiguration(
        const ui::Rect& frame, std::shared_ptr<ui::WebViewConfiguration> configuration = nullptr);
    ~KVRWebViewHandler() override;

    const std::shared_ptr<ui::WebView>& myWebView() const { return webView_; }
    std::shared_ptr<KVRWebViewDelegate> delegate() const { return delegate_.lock(); }
    // Also the screen the bridge presents on, when the delegate is a screen.
    void setDelegate(const std::shared_ptr<KVRWebViewDelegate>& delegate);
    std::shared_ptr<ui::ViewController> persentViewController() const { return persentViewController_.lock(); }
    const std::optional<ui::URLRequest>& currentRequest() const { return currentRequest_; }

    void loadRequest(const ui::URLRequest& request);
    bool canGoBack() const;
    void goBack();
    // A blank script is ignored; the callback hears a result without error only. With a
    // document id, the script runs in that document alone (see WebView).
    void evaluateJavaScriptCallback(const std::string& script, std::function<void(const nlohmann::json&)> callback,
                                    const std::string& documentId = "");
    void stringByEvaluatingJavaScriptFromString(const std::string& script) { evaluateJavaScriptCallback(script, nullptr); }
    // Lets go of the script-message registration so container and page can be released.
    void invokeDealloc();

    // --- The bridge ---
    // True when the text is not a bridge text (nothing happens); false for a bridge text,
    // whether its command ran or was dropped. With a request its address is the text.
    // `senderURL` and `senderDocument`: the document that sent it (empty: the page shown).
    bool analyzeComandWithResquestJsContent(const ui::URLRequest* request, const std::string& text,
                                            const std::string& senderURL = "", const std::string& senderDocument = "");
    // The command object of a bridge text; none when it is not one (no "kvrapp://" prefix,
    // too long, not Base64, not UTF-8, not JSON, too deep, not an object).
    static std::optional<nlohmann::json> decodeBridgeText(std::string_view text);
    // Runs one command object: the pending photos start anew and the object is kept.
    void detailAction(const nlohmann::json& command);
    const nlohmann::json& jsonDic() const;
    // Each page load the container shows (a committed navigation) gets a number of its own.
    // A command's replies and bar buttons belong to the document it came from.
    std::uint64_t pageLoad() const { return pageLoad_; }
    // The document of the command being run (and of `jsonDic`), and its address.
    const PageDocument& commandDocument() const { return commandDocument_; }
    const std::string& commandSenderURL() const { return commandSenderURL_; }
    // The document `jsonDic` came from.
    const PageDocument& jsonDicDocument() const { return jsonDicDocument_; }
    // Evaluates a reply in the document that asked, while it is still shown: dropped here
    // once another load has committed, and by the engine when it meets another document.
    void replyToPageLoad(const PageDocument& asker, const std::string& script);
    // Puts a page's buttons on the right of the presenting screen's bar; they go once
    // another page loads.
    void setPageBarButtonItems(const PageDocument& asker, std::vector<std::shared_ptr<ui::BarButtonItem>> items);
    std::vector<std::shared_ptr<ui::Image>>& photoImages() { return photoImages_; }
    // Whether the page shown now may use the bridge.
    bool isBridgeEnabled() const { return bridgeEnabled_; }
    // Whether an address lies on one of the trusted hosts (or their sub-domains), its host
    // read as a browser reads it; over https only, unless "web.trustedHostsOverHttp" is
    // set (the loopback sandbox). An entry "host:port" trusts that port of the host alone.
    static bool isTrustedHostURL(const std::string& url);
    // An address as a log line shows it: host and path, never its query or fragment (they
    // can carry the user's identity); "(not a web address)" for anything else.
    static std::string addressForLog(const std::string& url);
    // A text of the engine's (an error) for a log line: each address in it as addressForLog
    // shows it.
    static std::string engineTextForLog(const std::string& text);

    // --- The failure view ---
    // Shown over the page after a failed load (not after a cancelled one).
    const std::shared_ptr<ui::View>& failureView() const { return failureView_; }
    bool isShowingFailure() const;
    // Loads the last request again.
    void retryLoad();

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
    void receiveBridgeMessage(const std::string& message, const std::string& senderURL,
                              const std::string& senderDocument);
    void showFailure(const ui::WebError& error);
    void hideFailure();
    void removePageBarButtonItems();

    ui::Rect frame_;
    std::shared_ptr<ui::WebViewConfiguration> configuration_;
    std::shared_ptr<ui::WebView> webView_;
    std::weak_ptr<KVRWebViewDelegate> delegate_;
    std::weak_ptr<ui::ViewController> persentViewController_;
    std::optional<ui::URLRequest> currentRequest_;
    // The app's own load waits for its decision; pages may only lead to web addresses.
    bool appLoadPending_ = false;
    std::shared_ptr<nlohmann::json> jsonDic_;
    std::uint64_t pageLoad_ = 0;
    PageDocument commandDocument_, jsonDicDocument_;
    std::string commandSenderURL_;
    std::vector<std::weak_ptr<ui::BarButtonItem>> pageBarItems_;
    std::vector<std::shared_ptr<ui::Image>> photoImages_;
    std::shared_ptr<ui::View> failureView_;
    bool bridgeEnabled_ = false;
    bool registered_ = false;
};

}  // namespace kvr

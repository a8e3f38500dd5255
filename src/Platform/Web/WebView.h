#pragma once
// The web view. While the web engine runs (WebEngine.h) a web view is a real page: laid
// out, run and drawn by the engine, taking taps and typing, its navigations decided by the
// navigation delegate and the script messages of its top frame delivered to the
// configuration's handlers (frames inside the page have no handlers; their navigations to
// the bridge's addresses are dropped, the top frame's put to the delegate and never shown;
// a provisional load fails as timed out after its request's time-out).
// Without the engine it is a stand-in: it loads pages (over the HTTP client, from a file
// inside the app's folders, or from a string), walks its back/forward list and tells its
// navigation delegate about each step, in the order start → commit → finish (or a
// failure), but never runs a page's code: the scripts of a page and those evaluated by the
// app are recorded, and an evaluation answers what a test set for it ("document.title"
// answers the title).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Foundation/HttpHeaders.h"
#include "Platform/UI/View.h"
#include "Platform/Web/Navigation.h"
#include "Platform/Web/NavigationDelegate.h"
#include "Platform/Web/URLRequest.h"
#include "Platform/Web/WebViewConfiguration.h"

namespace pf {
class HttpTask;
}

namespace ui {

struct BackForwardListItem {
    std::string url;
    std::string initialURL;
    std::string title;
    // The markup of a page loaded from a string (shown again when walked back to).
    std::optional<std::string> htmlString;
};

// What a load brought back: a page, or an error (after the page began to arrive when
// `committed` is set).
struct WebLoadResult {
    std::string url;  // where the page came from (empty: the request's)
    int statusCode = 200;
    pf::HttpHeaders headers;
    std::string body;
    std::optional<WebError> error;
    bool committed = false;
};

class WebView : public View {
public:
    using EvaluationHandler = std::function<void(const nlohmann::json& result, const std::optional<WebError>& error)>;
    // Fetches a request; `done` runs once on the main queue. The returned function cancels.
    using Loader = std::function<std::function<void()>(const URLRequest&, std::function<void(WebLoadResult)> done)>;

    static std::shared_ptr<WebView> create(const Rect& frame = {},
                                           std::shared_ptr<WebViewConfiguration> configuration = nullptr) {
        return make<WebView>(frame, std::move(configuration));
    }
    static std::shared_ptr<WebView> initWithFrameConfiguration(const Rect& frame,
                                                               std::shared_ptr<WebViewConfiguration> configuration) {
        return create(frame, std::move(configuration));
    }
    ~WebView() override;

    // Whether the real engine shows this page (decided when the view is made).
    bool usesEngine() const { return engine_ != nullptr; }
    // The engine's last picture of the page (nullptr before the first, or without it).
    const std::shared_ptr<Image>& pagePicture() const { return picture_; }
    // How many pictures the engine has delivered.
    long pagePictureCount() const { return pictures_; }
    // Typing into the page's focused field, and the return key (engine only).
    void insertText(const std::string& text);
    void insertNewline();
    // Scrolls the page by points (engine only).
    void scrollPageBy(Point delta);
    // A tap at a point of the view (engine only).
    void tapAtPoint(Point point);

    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void boundsSizeChanged(Size oldSize) override;

    const std::shared_ptr<WebViewConfiguration>& configuration() const { return configuration_; }
    // Held weakly.
    void setNavigationDelegate(const std::shared_ptr<NavigationDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<NavigationDelegate> navigationDelegate() const { return delegate_.lock(); }

    // --- Loading ---
    // A load in progress stops first (its provisional navigation fails as cancelled).
    NavigationPtr loadRequest(const URLRequest& request);
    // The page's address is the base (about:blank when empty).
    NavigationPtr loadHTMLStringBaseURL(const std::string& html, const std::string& baseURL);
    // Loads the current item again from the network; nullptr when there is none.
    NavigationPtr reload();
    NavigationPtr reloadFromOrigin();
    // Drops the load in progress without telling the delegate.
    void stopLoading();

    bool canGoBack() const { return engine_ ? canGoBack_ : current_ > 0; }
    bool canGoForward() const {
        return engine_ ? canGoForward_ : current_ >= 0 && current_ + 1 < static_cast<long>(history_.size());
    }
    NavigationPtr goBack();
    NavigationPtr goForward();
    const std::vector<BackForwardListItem>& backForwardList() const { return history_; }
    long backForwardIndex() const { return current_; }

    std::string title() const { return title_; }
    std::string URL() const { return url_; }
    // The HTTP status of the page shown (0 for one that did not come over HTTP).
    int httpStatusCode() const { return statusCode_; }
    bool isLoading() const { return loading_; }
    double estimatedProgress() const { return progress_; }
    // The markup of the shown page.
    const std::string& pageHTML() const { return html_; }
    // The scripts the shown page carries (inline text, or "src:" and the address): kept, never run.
    const std::vector<std::string>& pageScripts() const { return pageScripts_; }

    // --- Scripts from the app ---
    // With the engine: run in the page, answered on the main queue. Without: recorded and
    // answered on the main queue, never run. A blank script is ignored.
    void evaluateJavaScriptCompletionHandler(const std::string& script, EvaluationHandler completion = nullptr);
    // The same, only in the document `documentId` names (a script message's): checked in
    // the page as the script runs, so once another document shows it does nothing and
    // answers null. An empty id is any document.
    void evaluateJavaScriptInDocumentCompletionHandler(const std::string& script, const std::string& documentId,
                                                       EvaluationHandler completion = nullptr);
    // The stand-in's id of the document shown (each page it shows is a new one).
    std::string standInDocumentId() const { return "document-" + std::to_string(standInDocuments_); }
    const std::vector<std::string>& evaluatedScripts() const { return evaluatedScripts_; }
    void setJavaScriptResultForScript(const std::string& script, const nlohmann::json& result);
    void setJavaScriptErrorForScript(const std::string& script, const WebError& error);
    void clearJavaScriptResults();

    // Replaces how pages are fetched (tests, tools); nullptr restores the real fetch.
    void setLoader(Loader loader) { loader_ = std::move(loader); }

protected:
    WebView(const Rect& frame, std::shared_ptr<WebViewConfiguration> configuration);
    void init() override;

private:
    class EngineLink;
    friend class EngineLink;
    void syncEngineContent();
    NavigationPtr engineNavigation(const URLRequest& request, NavigationType type);
    struct Pending {
        NavigationPtr navigation;
        long historyIndex = -1;  // the item walked to (back/forward), or -1 for a new one
        bool replaceCurrent = false;
        std::function<void()> cancel;
    };
    NavigationPtr start(const URLRequest& request, NavigationType type, long historyIndex, bool replaceCurrent,
                        std::optional<std::string> html);
    void began(long id, std::optional<std::string> html);
    void arrived(long id, WebLoadResult result);
    void finish(long id);
    void fail(const NavigationPtr& nav, const WebError& error, bool provisional);
    std::function<void()> fetch(const URLRequest& request, std::function<void(WebLoadResult)> done);
    void showPage(const std::string& url, const std::string& html);
    // The engine's provisional navigation fails as timed out after its request's time-out.
    void startTimeout(const NavigationPtr& nav);
    void stopTimeout();

    std::shared_ptr<WebViewConfiguration> configuration_;
    std::weak_ptr<NavigationDelegate> delegate_;
    Loader loader_;
    long nextId_ = 1;
    std::optional<Pending> pending_;
    std::vector<BackForwardListItem> history_;
    long current_ = -1;
    std::string title_, url_, html_;
    std::vector<std::string> pageScripts_;
    long standInDocuments_ = 0;
    bool loading_ = false;
    double progress_ = 0;
    std::vector<std::string> evaluatedScripts_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> scriptResults_;
    std::map<std::string, WebError> scriptErrors_;

    // The engine's side.
    std::shared_ptr<EngineLink> link_;
    std::shared_ptr<class EnginePage> engine_;
    NavigationPtr requested_, deciding_, current_nav_;
    bool canGoBack_ = false, canGoForward_ = false;
    int statusCode_ = 0;
    std::uint64_t timeout_ = 0;  // the run loop's task id
    bool swallowCancel_ = false;
    std::shared_ptr<Image> picture_;
    long pictures_ = 0;
    std::optional<Point> touchStart_, touchLast_;
    bool touchMoved_ = false;
};

using WebViewPtr = std::shared_ptr<WebView>;

// The page's <title>, entities decoded and white space collapsed ("" without one).
std::string webPageTitle(const std::string& html);
// The page's scripts, as WebView::pageScripts gives them.
std::vector<std::string> webPageScripts(const std::string& html);

}  // namespace ui

namespace pf::testing {
// A message the page posts to the handler of `name`; false when no handler has that name.
bool postScriptMessage(ui::WebView& webView, const std::string& name, const nlohmann::json& body);
bool postScriptMessage(ui::WebView& webView, const std::string& name, const std::string& body);
inline bool postScriptMessage(ui::WebView& webView, const std::string& name, const char* body) {
    return postScriptMessage(webView, name, std::string(body));
}
}  // namespace pf::testing

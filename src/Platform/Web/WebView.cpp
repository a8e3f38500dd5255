#include "Platform/Web/WebView.h"
#include "Platform/Foundation/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Resources.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Touch.h"
#include "Platform/Web/WebEngine.h"

namespace ui {

namespace {

// Text of blanks alone must leave early: the start would be npos, and substr throws on that.
std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(b, e - b + 1);
}

// One pass, left to right, and what was decoded is not looked at again: "&amp;lt;" becomes "&lt;"
// and stays so. An ampersand that starts none of the listed entities is copied as it is.
std::string decodeEntities(const std::string& s) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&') {
            for (auto& [from, to] : kEntities) {
                std::size_t n = std::char_traits<char>::length(from);
                if (s.compare(i, n, from) == 0) {
                    out += to;
                    i += n;
                    done = true;
                    break;
                }
            }
        }
        if (!done) out += s[i++];
    }
    return out;
}

// A run of blanks is only remembered, and written as one space before the next other character. So
// leading and trailing blanks vanish: "  a \n b " gives "a b".
std::string collapseSpace(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Turns "a%20b" into "a b". A percent sign without two hex digits after it stays as text ("100%",
// "%zz"); that test also keeps std::stoi from throwing on such input.
std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

WebError makeError(int code, std::string text) {
    WebError e;
    e.code = code;
    e.localizedDescription = std::move(text);
    return e;
}

// Turns the HTTP client's kind of failure into the URL error codes delegates know, keeping the
// client's text. A kind not listed becomes URLErrorUnknown.
WebError httpError(const pf::HttpResponse& r) {
    switch (r.error) {
        case pf::HttpErrorKind::Timeout: return makeError(URLErrorTimedOut, r.errorText);
        case pf::HttpErrorKind::Cancelled: return makeError(URLErrorCancelled, r.errorText);
        case pf::HttpErrorKind::CannotConnect: return makeError(URLErrorCannotConnectToHost, r.errorText);
        case pf::HttpErrorKind::TlsFailure: return makeError(URLErrorSecureConnectionFailed, r.errorText);
        default: return makeError(URLErrorUnknown, r.errorText);
    }
}

// Whether `path` lies inside one of the app's own folders (after resolving "..", links).
bool insideAppFolders(const std::filesystem::path& path) {
    std::error_code ec;
    // The weak form also takes a path whose last parts do not exist, so a missing file inside a
    // folder still counts as inside and can be reported as missing.
    auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    std::vector<std::string> roots = pf::Resources::roots();
    roots.push_back(pf::AppFolders::home());
    for (auto& root : roots) {
        if (root.empty()) continue;
        auto base = std::filesystem::weakly_canonical(root, ec);
        if (ec) continue;
        // Compares whole path parts, not text: seen from /app/data, /app/data/x is "x" and lies
        // inside, while /app/data2 is "../data2" and does not.
        auto rel = target.lexically_relative(base);
        if (!rel.empty() && *rel.begin() != ".." && !rel.is_absolute()) return true;
    }
    return false;
}

// Runs `done` on a later turn of the main queue, so an answer known at once still arrives after
// fetch has returned and began has stored its cancel function. The lambda is mutable so that the
// result can be moved out of it.
void postDone(std::function<void(WebLoadResult)> done, WebLoadResult result) {
    pf::DispatchQueue::main()->async([done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
    });
}

}  // namespace

// Searches a lowered copy but cuts from the original, so the lowering must keep every byte in its
// place. Entities are decoded before blanks are collapsed, so blanks that come from entities are
// collapsed too. An unfinished title element gives an empty title.
std::string webPageTitle(const std::string& html) {
    std::string low = pf::Text::asciiLowercase(html);
    auto open = low.find("<title");
    if (open == std::string::npos) return "";
    auto gt = low.find('>', open);
    if (gt == std::string::npos) return "";
    auto close = low.find("</title", gt);
    if (close == std::string::npos) return "";
    return trimmed(collapseSpace(decodeEntities(html.substr(gt + 1, close - gt - 1))));
}

// Lists the scripts in page order: "src:" plus the address for one that names a source, the text
// itself for an inline one. An element with both gives two entries, the address first.
std::vector<std::string> webPageScripts(const std::string& html) {
    std::vector<std::string> scripts;
    std::string low = pf::Text::asciiLowercase(html);
    std::size_t pos = 0;
    while ((pos = low.find("<script", pos)) != std::string::npos) {
        std::size_t after = pos + 7;
        // The name must end here, at a bracket or a blank, or it is a longer tag name that merely
        // starts with "script".
        if (after < low.size() && low[after] != '>' && !std::isspace(static_cast<unsigned char>(low[after]))) {
            pos = after;
            continue;
        }
        auto gt = low.find('>', after);
        if (gt == std::string::npos) break;
        std::string attrs = html.substr(after, gt - after);
        std::string lowAttrs = low.substr(after, gt - after);
        auto src = lowAttrs.find("src=");
        if (src != std::string::npos) {
            std::size_t v = src + 4;
            // The value starts after "src=", and after the quote if there is one; a quoted value
            // runs to the same kind of quote, so the other kind may stand inside it.
            char quote = v < attrs.size() && (attrs[v] == '"' || attrs[v] == '\'') ? attrs[v] : 0;
            if (quote) ++v;
            std::size_t end = quote ? attrs.find(quote, v) : attrs.find_first_of(" \t\r\n/", v);
            scripts.push_back("src:" + attrs.substr(v, end == std::string::npos ? std::string::npos : end - v));
        }
        auto close = low.find("</script", gt);
        std::string body = html.substr(gt + 1, close == std::string::npos ? std::string::npos : close - gt - 1);
        if (!trimmed(body).empty()) scripts.push_back(body);
        // Without an end tag the rest of the page was taken as the script, so nothing is left to
        // search.
        if (close == std::string::npos) break;
        pos = close + 8;
    }
    return scripts;
}

// Hears the engine on the main queue and passes it on to the view, while the view lives.
class WebView::EngineLink : public EnginePageClient {
public:
    explicit EngineLink(std::weak_ptr<WebView> view) : view_(std::move(view)) {}

    // Ties the engine's question to a Navigation. If the app asked for the load, requested_ holds
    // the one already returned to the caller, and the delegate hears about that same object;
    // otherwise the page asked and a new one is made. With no delegate the answer is yes, with no
    // view left it is no.
    void engineDecidePolicy(const std::string& url, NavigationType type,
                            std::function<void(bool allow)> answer) override {
        auto view = view_.lock();
        if (!view) return answer(false);
        auto nav = view->requested_ ? view->requested_ : std::make_shared<Navigation>(view->nextId_++,
                                                                                       URLRequest::requestWithURL(url), type);
        // Cleared at once, so that the next navigation, perhaps the page's own, is not taken for
        // the app's request.
        view->requested_.reset();
        auto delegate = view->delegate_.lock();
        if (!delegate) {
            view->deciding_ = nav;
            return answer(true);
        }
        NavigationAction action{URLRequest::requestWithURL(url), type, {}, {}};
        // The app's request may carry headers, a cache policy and a time-out that the bare address
        // lacks, so the delegate sees it when the address is the same.
        if (nav->request().url == url) action.request = nav->request();
        std::weak_ptr<WebView> weak = view;
        delegate->webViewDecidePolicyForNavigationActionDecisionHandler(
            *view, action, [weak, nav, answer = std::move(answer)](NavigationActionPolicy policy) {
                bool allow = policy == NavigationActionPolicy::Allow;
                // Set before the answer goes out, so that engineLoadStarted finds the navigation.
                // The view may have gone while the delegate was thinking; the engine still gets
                // its answer.
                if (auto v = weak.lock(); v && allow) v->deciding_ = nav;
                answer(allow);
            });
    }
    // Takes the navigation that was allowed, or makes one when the load starts without a decision
    // on record, and starts the clock that engineLoadCommitted stops.
    void engineLoadStarted(const std::string& url) override {
        auto view = view_.lock();
        if (!view) return;
        auto nav = view->deciding_ ? view->deciding_
                                   : std::make_shared<Navigation>(view->nextId_++, URLRequest::requestWithURL(url),
                                                                  NavigationType::Other);
        view->deciding_.reset();
        view->current_nav_ = nav;
        view->loading_ = true;
        view->progress_ = 0.1;
        // What an earlier stop for its time-out ended has been told already.
        view->swallowCancel_ = false;
        view->startTimeout(nav);
        if (auto d = view->delegate_.lock()) d->webViewDidStartProvisionalNavigation(*view, nav.get());
    }
    void engineLoadCommitted(const std::string& url, int statusCode) override {
        auto view = view_.lock();
        // No current navigation means the load has already ended for the delegate, by a time-out
        // for example, so a late commit changes nothing.
        if (!view || !view->current_nav_) return;
        view->url_ = url;
        view->statusCode_ = statusCode;
        // The time-out covers only the wait for the first answer; a page that has committed may
        // take as long as it needs to finish.
        view->stopTimeout();
        auto nav = view->current_nav_;
        if (auto d = view->delegate_.lock()) d->webViewDidCommitNavigation(*view, nav.get());
    }
    // Ends the navigation in the view's state before the delegate is told, so a delegate that
    // looks at the view in this call sees a finished load.
    void engineLoadFinished(const std::string& url) override {
        auto view = view_.lock();
        if (!view || !view->current_nav_) return;
        view->stopTimeout();
        view->url_ = url;
        auto nav = std::move(view->current_nav_);
        view->current_nav_.reset();
        view->loading_ = false;
        view->progress_ = 1;
        if (auto d = view->delegate_.lock()) d->webViewDidFinishNavigation(*view, nav.get());
    }
    void engineLoadFailed(const std::string&, const WebError& error, bool provisional) override {
        auto view = view_.lock();
        if (!view) return;
        // startTimeout has already reported this load as timed out; the cancellation that its stop
        // causes must not reach the delegate as a second failure. Only one is dropped, and other
        // errors pass.
        if (view->swallowCancel_ && error.code == URLErrorCancelled) {
            view->swallowCancel_ = false;
            return;
        }
        view->stopTimeout();
        auto nav = view->current_nav_;
        view->current_nav_.reset();
        view->loading_ = false;
        view->progress_ = 0;
        auto d = view->delegate_.lock();
        if (!d) return;
        // A failure before the commit and one after it go to different delegate calls. The
        // navigation is null when none was current.
        if (provisional)
            d->webViewDidFailProvisionalNavigationWithError(*view, nav.get(), error);
        else
            d->webViewDidFailNavigationWithError(*view, nav.get(), error);
    }
    void engineBridgeNavigation(const std::string& url, const std::string& pageURL,
                                const std::string& document) override {
        // Leaves requested_, deciding_ and current_nav_ alone: asking for a bridge address does
        // not disturb a load under way.
        auto view = view_.lock();
        if (!view) return;
        auto delegate = view->delegate_.lock();
        if (!delegate) return;
        // Put to the delegate as the main frame's navigation; the engine drops it whatever
        // the answer.
        NavigationAction action{URLRequest::requestWithURL(url), NavigationType::Other, pageURL, document};
        delegate->webViewDecidePolicyForNavigationActionDecisionHandler(*view, action, [](NavigationActionPolicy) {});
    }
    void engineScriptMessage(const std::string& name, const nlohmann::json& body, const std::string& pageURL,
                             const std::string& document) override {
        auto view = view_.lock();
        if (!view) return;
        // The body is copied once into a shared constant value, so copies of the message can share
        // it. The address and document id come from the engine and not from the view, which may
        // already show another page.
        ScriptMessage message;
        message.name = name;
        message.bodyValue = std::make_shared<const nlohmann::json>(body);
        message.webView = view;
        message.frameURL = pageURL;
        message.documentId = document;
        view->configuration_->userContentController()->deliver(message);
    }
    void engineStateChanged(const std::string& url, const std::string& title, bool canGoBack, bool canGoForward,
                            double progress) override {
        auto view = view_.lock();
        if (!view) return;
        // An empty address keeps the last known one. Progress counts only during a load, so a late
        // report cannot overwrite the 1 or 0 set when the load ended.
        if (!url.empty()) view->url_ = url;
        view->title_ = title;
        view->canGoBack_ = canGoBack;
        view->canGoForward_ = canGoForward;
        if (view->loading_) view->progress_ = progress;
    }
    void engineDrew(std::shared_ptr<Image> picture) override {
        auto view = view_.lock();
        if (!view) return;
        view->picture_ = std::move(picture);
        // Counts the pictures received; the redraw asked for next lets drawRect paint the new one.
        ++view->pictures_;
        view->setNeedsDisplay();
    }

private:
    std::weak_ptr<WebView> view_;
};

WebView::WebView(const Rect& frame, std::shared_ptr<WebViewConfiguration> configuration)
    : View(frame), configuration_(configuration ? std::move(configuration) : WebViewConfiguration::create()) {
    setBackgroundColor(Color::whiteColor());
}

void WebView::init() {
    View::init();
    if (!WebEngine::isUsedByNewPages()) return;
    // The page gets the link only as a weak pointer, so link_ must keep it alive. The link in turn
    // holds the view weakly, so the two do not keep each other alive.
    link_ = std::make_shared<EngineLink>(sharedAs<WebView>());
    Size size = bounds().size;
    engine_ = EnginePage::create(link_, static_cast<int>(size.width), static_cast<int>(size.height));
}

WebView::~WebView() {
    stopTimeout();
    if (pending_ && pending_->cancel) pending_->cancel();
    if (engine_) engine_->close();
}

// Starts the one timer a load may have, for the request's own time-out or 60 seconds when it names
// none. The timer keeps the navigation alive to compare it, but not the view.
void WebView::startTimeout(const NavigationPtr& nav) {
    stopTimeout();
    const double seconds = nav->request().timeoutInterval > 0 ? nav->request().timeoutInterval : 60;
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    timeout_ = pf::runOnMainAfter(seconds, [weak, nav] {
        auto self = weak.lock();
        if (!self) return;
        // This timer has fired, so its id is forgotten before anything below could try to cancel
        // it.
        self->timeout_ = 0;
        // Nothing of the page came in time: the load stops and fails as timed out.
        if (self->current_nav_ != nav) return;
        self->current_nav_.reset();
        self->loading_ = false;
        self->progress_ = 0;
        // Raised before the stop, whose cancellation engineLoadFailed then drops; the delegate
        // hears only of the time-out below. The next load's start lowers it again.
        self->swallowCancel_ = true;
        self->engine_->stop();
        if (auto d = self->delegate_.lock())
            d->webViewDidFailProvisionalNavigationWithError(*self, nav.get(),
                                                            makeError(URLErrorTimedOut, "the request timed out"));
    });
}

// Zero stands for no timer, so calling this twice, or with none running, does no harm.
void WebView::stopTimeout() {
    if (timeout_) pf::RunLoop::main().cancel(timeout_);
    timeout_ = 0;
}

// Copies the configuration's message names and scripts to the engine page. It runs as part of each
// load or reload the app asks for, so later changes to the configuration take effect with the next
// of these.
void WebView::syncEngineContent() {
    auto controller = configuration_->userContentController();
    engine_->setScriptMessageNames(controller->scriptMessageHandlerNames());
    std::vector<std::pair<std::string, bool>> scripts;
    for (auto& script : controller->userScripts())
        scripts.emplace_back(script.source, script.injectionTime == UserScriptInjectionTime::AtDocumentStart);
    engine_->setUserScripts(scripts);
}

// Must come before the call that makes the engine load: requested_ has to be in place when
// engineDecidePolicy asks, or the caller would hold a navigation the delegate never hears of.
NavigationPtr WebView::engineNavigation(const URLRequest& request, NavigationType type) {
    auto nav = std::make_shared<Navigation>(nextId_++, request, type);
    requested_ = nav;
    syncEngineContent();
    return nav;
}

NavigationPtr WebView::loadRequest(const URLRequest& request) {
    if (engine_) {
        auto nav = engineNavigation(request, NavigationType::Other);
        std::vector<std::pair<std::string, std::string>> headers;
        for (auto& field : request.headers.fields()) headers.emplace_back(field.first, field.second);
        engine_->load(request.url, headers);
        return nav;
    }
    return start(request, NavigationType::Other, -1, false, std::nullopt);
}

// A page without a base address is reported as about:blank, while the engine still gets the empty
// base as given.
NavigationPtr WebView::loadHTMLStringBaseURL(const std::string& html, const std::string& baseURL) {
    if (engine_) {
        auto nav = engineNavigation(URLRequest::requestWithURL(baseURL.empty() ? "about:blank" : baseURL),
                                    NavigationType::Other);
        engine_->loadHTML(html, baseURL);
        return nav;
    }
    return start(URLRequest::requestWithURL(baseURL.empty() ? "about:blank" : baseURL), NavigationType::Other, -1,
                 false, html);
}

void WebView::insertText(const std::string& text) {
    if (engine_ && !text.empty()) engine_->insertText(text);
}

void WebView::insertNewline() {
    if (engine_) engine_->pressKey(0xff0d);  // the return key
}

void WebView::scrollPageBy(Point delta) {
    if (engine_) engine_->scrollBy(delta.x, delta.y);
}

void WebView::tapAtPoint(Point point) {
    if (engine_) engine_->click(point.x, point.y);
}

// The picture is drawn at its own size from the top left corner and not stretched to the bounds.
// Until the first one arrives only the view's background shows.
void WebView::drawRect(GraphicsContext& ctx, const Rect& rect) {
    View::drawRect(ctx, rect);
    if (picture_) ctx.drawImageInRect(*picture_, Rect({0, 0}, picture_->size()));
}

// With an engine page the first touch is followed as either a tap or a scroll; which one is known
// only once it moves or ends.
void WebView::touchesBeganWithEvent(const TouchSet& touches, Event* event) {
    if (!engine_ || touches.empty()) return View::touchesBeganWithEvent(touches, event);
    touchStart_ = touchLast_ = (*touches.begin())->locationInView(this);
    touchMoved_ = false;
}

void WebView::touchesMovedWithEvent(const TouchSet& touches, Event* event) {
    if (!engine_ || touches.empty() || !touchLast_) return View::touchesMovedWithEvent(touches, event);
    Point now = (*touches.begin())->locationInView(this);
    // Last place minus present place: a finger going up from y 100 to 80 gives +20, which scrolls
    // the page down.
    Point delta{touchLast_->x - now.x, touchLast_->y - now.y};
    // Up to 8 points of drift still count as a tap. touchLast_ stays put until then, so no
    // distance is lost: from y 100, a move to 95 does nothing, and one to 90 scrolls by the full
    // 10. Once set, the flag holds until the next touch begins, even if the finger returns.
    if (std::abs(now.x - touchStart_->x) > 8 || std::abs(now.y - touchStart_->y) > 8) touchMoved_ = true;
    if (touchMoved_) {
        // The page follows the finger.
        scrollPageBy(delta);
        touchLast_ = now;
    }
}

void WebView::touchesEndedWithEvent(const TouchSet& touches, Event* event) {
    if (!engine_ || touches.empty() || !touchStart_) return View::touchesEndedWithEvent(touches, event);
    // The tap goes to where the finger came down, not to where it drifted before lifting.
    if (!touchMoved_) tapAtPoint(*touchStart_);
    touchStart_.reset();
    touchLast_.reset();
}

void WebView::boundsSizeChanged(Size oldSize) {
    View::boundsSizeChanged(oldSize);
    if (engine_) engine_->resize(static_cast<int>(bounds().size.width), static_cast<int>(bounds().size.height));
}

NavigationPtr WebView::reload() {
    if (engine_) {
        auto nav = engineNavigation(URLRequest::requestWithURL(url_), NavigationType::Reload);
        engine_->reload();
        return nav;
    }
    // Nothing has been loaded yet, so there is nothing to repeat. Otherwise the current index goes
    // along, so arrived overwrites that history entry instead of adding one.
    if (current_ < 0) return nullptr;
    auto& item = history_[current_];
    return start(URLRequest::requestWithURLCachePolicyTimeoutInterval(
                     item.url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 60),
                 NavigationType::Reload, current_, true, item.htmlString);
}

NavigationPtr WebView::reloadFromOrigin() { return reload(); }

NavigationPtr WebView::goBack() {
    if (!canGoBack()) return nullptr;
    if (engine_) {
        engine_->goBack();
        return nullptr;
    }
    auto& item = history_[current_ - 1];
    return start(URLRequest::requestWithURLCachePolicyTimeoutInterval(
                     item.url, URLRequestCachePolicy::ReturnCacheDataElseLoad, 60),
                 NavigationType::BackForward, current_ - 1, false, item.htmlString);
}

// Works like goBack, one entry ahead. The cache policy lets fetch answer from the store and go to
// the network only when the page is not there.
NavigationPtr WebView::goForward() {
    if (!canGoForward()) return nullptr;
    if (engine_) {
        engine_->goForward();
        return nullptr;
    }
    auto& item = history_[current_ + 1];
    return start(URLRequest::requestWithURLCachePolicyTimeoutInterval(
                     item.url, URLRequestCachePolicy::ReturnCacheDataElseLoad, 60),
                 NavigationType::BackForward, current_ + 1, false, item.htmlString);
}

void WebView::stopLoading() {
    if (engine_) engine_->stop();
    if (!pending_) return;
    if (pending_->cancel) pending_->cancel();
    pending_.reset();
    loading_ = false;
}

NavigationPtr WebView::start(const URLRequest& request, NavigationType type, long historyIndex, bool replaceCurrent,
                             std::optional<std::string> html) {
    if (pending_) {
        // The newer load wins; the older one is reported cancelled if it had begun.
        auto old = pending_->navigation;
        // Read before stopLoading clears it. A load still waiting for its policy answer has not
        // begun, and the delegate heard of no start, so it gets no failure either.
        bool begun = loading_;
        stopLoading();
        if (begun) fail(old, makeError(URLErrorCancelled, "cancelled"), true);
    }
    auto nav = std::make_shared<Navigation>(nextId_++, request, type);
    pending_ = Pending{nav, historyIndex, replaceCurrent, nullptr};
    long id = nav->identifier();
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    // The question waits for a later turn, so the caller already holds the returned navigation
    // when the delegate is asked.
    pf::DispatchQueue::main()->async([weak, id, html] {
        auto self = weak.lock();
        // The load may have been stopped or replaced before this turn came; the id tells this load
        // from a newer one.
        if (!self || !self->pending_ || self->pending_->navigation->identifier() != id) return;
        auto delegate = self->delegate_.lock();
        if (!delegate) return self->began(id, html);
        NavigationAction action{self->pending_->navigation->request(), self->pending_->navigation->navigationType(),
                                {}, {}};
        // Shared by all copies of the handler, so only the first answer counts. A second "allow"
        // would find the same id still pending and begin the load twice.
        auto answered = std::make_shared<bool>(false);
        delegate->webViewDecidePolicyForNavigationActionDecisionHandler(
            *self, action, [weak, id, html, answered](NavigationActionPolicy policy) {
                if (*answered) return;
                *answered = true;
                auto view = weak.lock();
                if (!view || !view->pending_ || view->pending_->navigation->identifier() != id) return;
                // Any other policy drops the load without a failure call; it had not begun, so
                // loading_ and progress_ need no change.
                if (policy == NavigationActionPolicy::Allow)
                    view->began(id, html);
                else
                    view->pending_.reset();
            });
    });
    return nav;
}

void WebView::began(long id, std::optional<std::string> html) {
    // The delegate may let go of the view during the call below; this reference keeps it alive to
    // the end of the function. The other steps that call out do the same.
    auto keep = sharedAs<WebView>();
    loading_ = true;
    progress_ = 0.1;
    auto nav = pending_->navigation;
    if (auto d = delegate_.lock()) d->webViewDidStartProvisionalNavigation(*this, nav.get());
    // The delegate may have stopped the load or started another from within that call.
    if (!pending_ || pending_->navigation->identifier() != id) return;
    std::weak_ptr<WebView> weak = keep;
    auto done = [weak, id](WebLoadResult r) {
        if (auto self = weak.lock()) self->arrived(id, std::move(r));
    };
    // Given HTML passes through the same arrival as a fetched page, so history, commit and finish
    // work alike for both.
    if (html) {
        WebLoadResult r;
        r.url = nav->request().url;
        r.body = *html;
        r.headers.set("Content-Type", "text/html");
        postDone(done, std::move(r));
        return;
    }
    // A loader may answer at once, ending this navigation before it returns.
    auto cancel = loader_ ? loader_(nav->request(), done) : fetch(nav->request(), done);
    // Without the id check, the cancel function of an ended load could be stored in a newer one,
    // and stopping that would cancel the wrong request.
    if (pending_ && pending_->navigation->identifier() == id) pending_->cancel = std::move(cancel);
}

// Finds the answer for one request and returns how to cancel it, or an empty function when the
// answer is already posted. Blank pages, bad addresses, files, unsupported schemes and cache hits
// all end before the network part; failures too come through `done`.
std::function<void()> WebView::fetch(const URLRequest& request, std::function<void(WebLoadResult)> done) {
    auto parts = pf::Url::parse(request.url);
    WebLoadResult result;
    result.url = request.url;
    if (request.url == "about:blank") {
        postDone(std::move(done), std::move(result));
        return nullptr;
    }
    if (!parts) {
        result.error = makeError(URLErrorBadURL, "bad URL");
        postDone(std::move(done), std::move(result));
        return nullptr;
    }
    if (parts->scheme == "file") {
        // Decoded before the folder check, so that check judges the path that will be opened:
        // "%2e%2e" is seen as "..".
        std::filesystem::path path(percentDecode(parts->path));
        std::error_code ec;
        // Checked before existence, so a file outside the folders gives the same error whether it
        // exists or not.
        if (!insideAppFolders(path)) {
            result.error = makeError(URLErrorNoPermissionsToReadFile, "file outside the app's folders");
        } else if (!std::filesystem::is_regular_file(path, ec)) {
            result.error = makeError(URLErrorFileDoesNotExist, "no such file");
        } else {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            result.body = ss.str();
        }
        postDone(std::move(done), std::move(result));
        return nullptr;
    }
    if (!parts->isWeb()) {
        result.error = makeError(URLErrorUnsupportedURL, "unsupported URL");
        postDone(std::move(done), std::move(result));
        return nullptr;
    }

    auto store = configuration_->websiteDataStore();
    bool isGet = request.httpMethod == "GET";
    auto policy = request.cachePolicy;
    // Only a GET may be answered from the store. No age is checked here; on a miss
    // ReturnCacheDataElseLoad goes on to the network, while ReturnCacheDataDontLoad fails.
    if (isGet && (policy == URLRequestCachePolicy::ReturnCacheDataElseLoad ||
                  policy == URLRequestCachePolicy::ReturnCacheDataDontLoad)) {
        if (auto cached = store->cachedResponseForURL(request.url)) {
            result.statusCode = cached->statusCode;
            result.headers = cached->headers;
            result.body = cached->body;
            postDone(std::move(done), std::move(result));
            return nullptr;
        }
        if (policy == URLRequestCachePolicy::ReturnCacheDataDontLoad) {
            result.error = makeError(URLErrorResourceUnavailable, "not in the cache");
            postDone(std::move(done), std::move(result));
            return nullptr;
        }
    }

    pf::HttpRequest http;
    http.method = request.httpMethod;
    http.url = request.url;
    http.headers = request.headers;
    http.body = request.httpBody;
    http.timeout = request.timeoutInterval > 0 ? request.timeoutInterval : 60;
    // A Cookie header the caller set wins over the store's cookies.
    if (!http.headers.has("Cookie")) {
        std::string cookies = store->httpCookieStore()->cookieHeaderForURL(request.url);
        if (!cookies.empty()) http.headers.set("Cookie", cookies);
    }
    // Copied because `request` is a reference and may be gone when the answer comes.
    std::string url = request.url;
    // Holds the data store and not the view, so cookies and cacheable pages are kept even if the
    // view has gone by then; began's `done` checks for the view itself.
    auto task = pf::HttpClient::shared()->send(http, [done, store, url, isGet](const pf::HttpResponse& r) {
        for (auto& field : r.headers.getAll("Set-Cookie"))
            if (auto c = HTTPCookie::fromSetCookieHeader(field, url)) store->httpCookieStore()->setCookie(*c);
        WebLoadResult out;
        out.url = url;
        out.statusCode = r.statusCode;
        out.headers = r.headers;
        out.body = r.body;
        if (!r.ok()) {
            out.error = httpError(r);
            // A status means the response had begun. arrived then shows what came and reports the
            // failure as one after the commit; with status 0 no page is shown.
            out.committed = r.statusCode > 0;
        } else if (isGet && r.statusCode == 200 &&
                   pf::Text::asciiLowercase(r.header("Cache-Control")).find("no-store") == std::string::npos) {
            store->storeCachedResponse(url, CachedWebResponse{r.statusCode, r.headers, r.body, pf::Date::now()});
        }
        done(std::move(out));
    });
    return [task] { task->cancel(); };
}

// Takes the answer: writes the history, shows the page, then tells the delegate of the commit, so
// it finds the new address, title and status in place. An answer whose id is no longer pending is
// dropped.
void WebView::arrived(long id, WebLoadResult result) {
    if (!pending_ || pending_->navigation->identifier() != id) return;
    auto keep = sharedAs<WebView>();
    auto nav = pending_->navigation;
    // Nothing to show: history and page stay as they were and the load fails before its commit.
    if (result.error && !result.committed) return fail(nav, *result.error, true);

    // A loader may leave the address out; the request's own then stands in.
    std::string url = result.url.empty() ? nav->request().url : result.url;
    BackForwardListItem item{url, nav->request().url, webPageTitle(result.body), std::nullopt};
    // A reload or a step through history overwrites the entry it was aimed at, keeping that
    // entry's first address and HTML. An index the list no longer reaches is treated as a new
    // page.
    if (pending_->historyIndex >= 0 && pending_->historyIndex < static_cast<long>(history_.size())) {
        current_ = pending_->historyIndex;
        item.initialURL = history_[current_].initialURL;
        item.htmlString = history_[current_].htmlString;
        history_[current_] = item;
    } else {
        // A new page drops the items ahead of the current one.
        history_.resize(static_cast<std::size_t>(current_ + 1));
        history_.push_back(item);
        current_ = static_cast<long>(history_.size()) - 1;
    }
    showPage(url, result.body);
    auto address = pf::Url::parse(url);
    // A status is kept only for web addresses; files and blank pages report 0, as the engine does
    // for pages that came otherwise.
    statusCode_ = address && address->isWeb() ? result.statusCode : 0;
    progress_ = 0.5;
    if (auto d = delegate_.lock()) d->webViewDidCommitNavigation(*this, nav.get());
    if (!pending_ || pending_->navigation->identifier() != id) return;
    if (result.error) return fail(nav, *result.error, false);
    std::weak_ptr<WebView> weak = keep;
    // The finish comes on a later turn with the load still pending, so a stop or a newer load in
    // between keeps it from being reported.
    pf::DispatchQueue::main()->async([weak, id] {
        if (auto self = weak.lock()) self->finish(id);
    });
}

void WebView::showPage(const std::string& url, const std::string& html) {
    ++standInDocuments_;
    url_ = url;
    html_ = html;
    title_ = webPageTitle(html);
    // Kept for looking at; never run.
    pageScripts_ = webPageScripts(html);
}

// The load is cleared before the delegate is told. If it starts another from within the call,
// start finds nothing pending and does not report this one as cancelled.
void WebView::finish(long id) {
    if (!pending_ || pending_->navigation->identifier() != id) return;
    auto keep = sharedAs<WebView>();
    auto nav = pending_->navigation;
    pending_.reset();
    loading_ = false;
    progress_ = 1;
    if (auto d = delegate_.lock()) d->webViewDidFinishNavigation(*this, nav.get());
}

void WebView::fail(const NavigationPtr& nav, const WebError& error, bool provisional) {
    auto keep = sharedAs<WebView>();
    // Only this navigation's own entry is cleared. start also calls this for an older load after
    // stopLoading has already removed it.
    if (pending_ && pending_->navigation == nav) pending_.reset();
    loading_ = false;
    progress_ = 0;
    auto d = delegate_.lock();
    if (!d) return;
    if (provisional)
        d->webViewDidFailProvisionalNavigationWithError(*this, nav.get(), error);
    else
        d->webViewDidFailNavigationWithError(*this, nav.get(), error);
}

// An empty document id means whatever document is showing.
void WebView::evaluateJavaScriptCompletionHandler(const std::string& script, EvaluationHandler completion) {
    evaluateJavaScriptInDocumentCompletionHandler(script, "", std::move(completion));
}

void WebView::evaluateJavaScriptInDocumentCompletionHandler(const std::string& script, const std::string& documentId,
                                                            EvaluationHandler completion) {
    std::string body = trimmed(script);
    if (body.empty()) return;
    if (engine_) {
        engine_->evaluate(script, documentId,
                          [completion = std::move(completion)](const nlohmann::json& result,
                                                               const std::optional<WebError>& error) {
                              // The completion may be empty, so it is wrapped in a callable that
                              // tests it.
                              if (completion) completion(result, error);
                          });
        return;
    }
    // The document asked for is no longer the one showing: the answer is null, and the script is
    // not noted as evaluated.
    if (!documentId.empty() && documentId != standInDocumentId()) {
        if (completion) pf::DispatchQueue::main()->async([completion = std::move(completion)] { completion(nullptr, {}); });
        return;
    }
    evaluatedScripts_.push_back(script);
    std::optional<WebError> error;
    auto result = std::make_shared<nlohmann::json>(nullptr);
    // Set answers are found by the script's exact text, blanks included, and come before the
    // built-in one for the title, which looks at the trimmed text. Any other script answers null.
    if (auto e = scriptErrors_.find(script); e != scriptErrors_.end()) {
        error = e->second;
    } else if (auto r = scriptResults_.find(script); r != scriptResults_.end()) {
        *result = *r->second;
    } else if (body == "document.title" || body == "document.title;") {
        *result = title_;
    }
    if (!completion) return;
    pf::DispatchQueue::main()->async([completion = std::move(completion), result, error] { completion(*result, error); });
}

// Each setter removes the other kind of answer for the same script; otherwise an older error would
// hide a new result, as errors are looked up first.
void WebView::setJavaScriptResultForScript(const std::string& script, const nlohmann::json& result) {
    scriptErrors_.erase(script);
    scriptResults_[script] = std::make_shared<const nlohmann::json>(result);
}

void WebView::setJavaScriptErrorForScript(const std::string& script, const WebError& error) {
    scriptResults_.erase(script);
    scriptErrors_[script] = error;
}

void WebView::clearJavaScriptResults() {
    scriptResults_.clear();
    scriptErrors_.clear();
}

WebError scriptFailureFromEngineText(const std::string& text) {
    WebError e;
    e.domain = "WKErrorDomain";
    e.code = 4;  // a script exception
    e.scriptKind = "exception";
    // An address holds no blank: the place ends at the first ": ".
    const std::size_t split = text.find(": ");
    std::string place = split == std::string::npos ? std::string() : text.substr(0, split);
    int numbers[2] = {0, 0};
    bool placed = true;
    // Works from the end, column first and then line, because an address can hold colons itself.
    // Each number must fill its whole part; if either fails, as in "app.js:5: x", the full text is
    // treated as having no place.
    for (int i = 1; i >= 0 && placed; --i) {
        const std::size_t colon = place.rfind(':');
        const char* first = place.data() + (colon == std::string::npos ? 0 : colon + 1);
        const char* last = place.data() + place.size();
        auto [end, ec] = std::from_chars(first, last, numbers[i]);
        placed = colon != std::string::npos && first != last && ec == std::errc() && end == last && numbers[i] >= 0;
        if (placed) place.resize(colon);
    }
    std::string rest = text;
    if (placed) {
        e.scriptSourceURL = place;
        e.scriptLine = numbers[0];
        e.scriptColumn = numbers[1];
        rest = text.substr(split + 2);
    }
    // An error's text starts with its name; a thrown value of another sort names nothing.
    std::size_t n = 0;
    while (n < rest.size() && n < 64 && (std::isalnum(static_cast<unsigned char>(rest[n])) || rest[n] == '_')) ++n;
    const std::string name = rest.substr(0, n);
    // Only a name ending in Error or Exception and followed by a colon is taken as the kind;
    // "note: x" keeps "exception". The scan above stops at 64 characters.
    if (n > 0 && n < rest.size() && rest[n] == ':' &&
        (name.ends_with("Error") || name.ends_with("Exception")))
        e.scriptKind = name;
    e.localizedDescription = e.scriptKind + " at " + std::to_string(e.scriptLine) + ":" + std::to_string(e.scriptColumn);
    return e;
}

}  // namespace ui

namespace pf::testing {

bool postScriptMessage(ui::WebView& webView, const std::string& name, const nlohmann::json& body) {
    ui::ScriptMessage message;
    message.name = name;
    message.bodyValue = std::make_shared<const nlohmann::json>(body);
    message.webView = webView.sharedAs<ui::WebView>();
    message.frameURL = webView.URL();
    message.documentId = webView.standInDocumentId();
    auto controller = webView.configuration()->userContentController();
    return controller->deliver(message);
}

// The text is sent as a JSON string and not parsed: "{}" arrives as two characters, not as an
// empty object.
bool postScriptMessage(ui::WebView& webView, const std::string& name, const std::string& body) {
    return postScriptMessage(webView, name, nlohmann::json(body));
}

}  // namespace pf::testing

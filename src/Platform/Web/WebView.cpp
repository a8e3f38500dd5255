#include "Platform/Web/WebView.h"
#include "Platform/Foundation/Text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Resources.h"
#include "Platform/Foundation/Url.h"

namespace ui {

namespace {

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(b, e - b + 1);
}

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
    auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    std::vector<std::string> roots = pf::Resources::roots();
    roots.push_back(pf::AppFolders::home());
    for (auto& root : roots) {
        if (root.empty()) continue;
        auto base = std::filesystem::weakly_canonical(root, ec);
        if (ec) continue;
        auto rel = target.lexically_relative(base);
        if (!rel.empty() && *rel.begin() != ".." && !rel.is_absolute()) return true;
    }
    return false;
}

void postDone(std::function<void(WebLoadResult)> done, WebLoadResult result) {
    pf::DispatchQueue::main()->async([done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
    });
}

}  // namespace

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

std::vector<std::string> webPageScripts(const std::string& html) {
    std::vector<std::string> scripts;
    std::string low = pf::Text::asciiLowercase(html);
    std::size_t pos = 0;
    while ((pos = low.find("<script", pos)) != std::string::npos) {
        std::size_t after = pos + 7;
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
            char quote = v < attrs.size() && (attrs[v] == '"' || attrs[v] == '\'') ? attrs[v] : 0;
            if (quote) ++v;
            std::size_t end = quote ? attrs.find(quote, v) : attrs.find_first_of(" \t\r\n/", v);
            scripts.push_back("src:" + attrs.substr(v, end == std::string::npos ? std::string::npos : end - v));
        }
        auto close = low.find("</script", gt);
        std::string body = html.substr(gt + 1, close == std::string::npos ? std::string::npos : close - gt - 1);
        if (!trimmed(body).empty()) scripts.push_back(body);
        if (close == std::string::npos) break;
        pos = close + 8;
    }
    return scripts;
}

WebView::WebView(const Rect& frame, std::shared_ptr<WebViewConfiguration> configuration)
    : View(frame), configuration_(configuration ? std::move(configuration) : WebViewConfiguration::create()) {
    setBackgroundColor(Color::whiteColor());
}

WebView::~WebView() {
    if (pending_ && pending_->cancel) pending_->cancel();
}

NavigationPtr WebView::loadRequest(const URLRequest& request) {
    return start(request, NavigationType::Other, -1, false, std::nullopt);
}

NavigationPtr WebView::loadHTMLStringBaseURL(const std::string& html, const std::string& baseURL) {
    return start(URLRequest::requestWithURL(baseURL.empty() ? "about:blank" : baseURL), NavigationType::Other, -1,
                 false, html);
}

NavigationPtr WebView::reload() {
    if (current_ < 0) return nullptr;
    auto& item = history_[current_];
    return start(URLRequest::requestWithURLCachePolicyTimeoutInterval(
                     item.url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 60),
                 NavigationType::Reload, current_, true, item.htmlString);
}

NavigationPtr WebView::reloadFromOrigin() { return reload(); }

NavigationPtr WebView::goBack() {
    if (!canGoBack()) return nullptr;
    auto& item = history_[current_ - 1];
    return start(URLRequest::requestWithURLCachePolicyTimeoutInterval(
                     item.url, URLRequestCachePolicy::ReturnCacheDataElseLoad, 60),
                 NavigationType::BackForward, current_ - 1, false, item.htmlString);
}

NavigationPtr WebView::goForward() {
    if (!canGoForward()) return nullptr;
    auto& item = history_[current_ + 1];
    return start(URLRequest::requestWithURLCachePolicyTimeoutInterval(
                     item.url, URLRequestCachePolicy::ReturnCacheDataElseLoad, 60),
                 NavigationType::BackForward, current_ + 1, false, item.htmlString);
}

void WebView::stopLoading() {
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
        bool begun = loading_;
        stopLoading();
        if (begun) fail(old, makeError(URLErrorCancelled, "cancelled"), true);
    }
    auto nav = std::make_shared<Navigation>(nextId_++, request, type);
    pending_ = Pending{nav, historyIndex, replaceCurrent, nullptr};
    long id = nav->identifier();
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    pf::DispatchQueue::main()->async([weak, id, html] {
        auto self = weak.lock();
        if (!self || !self->pending_ || self->pending_->navigation->identifier() != id) return;
        auto delegate = self->delegate_.lock();
        if (!delegate) return self->began(id, html);
        NavigationAction action{self->pending_->navigation->request(), self->pending_->navigation->navigationType()};
        auto answered = std::make_shared<bool>(false);
        delegate->webViewDecidePolicyForNavigationActionDecisionHandler(
            *self, action, [weak, id, html, answered](NavigationActionPolicy policy) {
                if (*answered) return;
                *answered = true;
                auto view = weak.lock();
                if (!view || !view->pending_ || view->pending_->navigation->identifier() != id) return;
                if (policy == NavigationActionPolicy::Allow)
                    view->began(id, html);
                else
                    view->pending_.reset();
            });
    });
    return nav;
}

void WebView::began(long id, std::optional<std::string> html) {
    auto keep = sharedAs<WebView>();
    loading_ = true;
    progress_ = 0.1;
    auto nav = pending_->navigation;
    if (auto d = delegate_.lock()) d->webViewDidStartProvisionalNavigation(*this, nav.get());
    if (!pending_ || pending_->navigation->identifier() != id) return;
    std::weak_ptr<WebView> weak = keep;
    auto done = [weak, id](WebLoadResult r) {
        if (auto self = weak.lock()) self->arrived(id, std::move(r));
    };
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
    if (pending_ && pending_->navigation->identifier() == id) pending_->cancel = std::move(cancel);
}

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
        std::filesystem::path path(percentDecode(parts->path));
        std::error_code ec;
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
    if (!http.headers.has("Cookie")) {
        std::string cookies = store->httpCookieStore()->cookieHeaderForURL(request.url);
        if (!cookies.empty()) http.headers.set("Cookie", cookies);
    }
    std::string url = request.url;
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
            out.committed = r.statusCode > 0;
        } else if (isGet && r.statusCode == 200 &&
                   pf::Text::asciiLowercase(r.header("Cache-Control")).find("no-store") == std::string::npos) {
            store->storeCachedResponse(url, CachedWebResponse{r.statusCode, r.headers, r.body, pf::Date::now()});
        }
        done(std::move(out));
    });
    return [task] { task->cancel(); };
}

void WebView::arrived(long id, WebLoadResult result) {
    if (!pending_ || pending_->navigation->identifier() != id) return;
    auto keep = sharedAs<WebView>();
    auto nav = pending_->navigation;
    if (result.error && !result.committed) return fail(nav, *result.error, true);

    std::string url = result.url.empty() ? nav->request().url : result.url;
    BackForwardListItem item{url, nav->request().url, webPageTitle(result.body), std::nullopt};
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
    progress_ = 0.5;
    if (auto d = delegate_.lock()) d->webViewDidCommitNavigation(*this, nav.get());
    if (!pending_ || pending_->navigation->identifier() != id) return;
    if (result.error) return fail(nav, *result.error, false);
    std::weak_ptr<WebView> weak = keep;
    pf::DispatchQueue::main()->async([weak, id] {
        if (auto self = weak.lock()) self->finish(id);
    });
}

void WebView::showPage(const std::string& url, const std::string& html) {
    url_ = url;
    html_ = html;
    title_ = webPageTitle(html);
    // Kept for looking at; never run.
    pageScripts_ = webPageScripts(html);
}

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

void WebView::evaluateJavaScriptCompletionHandler(const std::string& script, EvaluationHandler completion) {
    std::string body = trimmed(script);
    if (body.empty()) return;
    evaluatedScripts_.push_back(script);
    std::optional<WebError> error;
    auto result = std::make_shared<nlohmann::json>(nullptr);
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

}  // namespace ui

namespace pf::testing {

bool postScriptMessage(ui::WebView& webView, const std::string& name, const nlohmann::json& body) {
    ui::ScriptMessage message;
    message.name = name;
    message.bodyValue = std::make_shared<const nlohmann::json>(body);
    message.webView = webView.sharedAs<ui::WebView>();
    auto controller = webView.configuration()->userContentController();
    return controller->deliver(message);
}

bool postScriptMessage(ui::WebView& webView, const std::string& name, const std::string& body) {
    return postScriptMessage(webView, name, nlohmann::json(body));
}

}  // namespace pf::testing

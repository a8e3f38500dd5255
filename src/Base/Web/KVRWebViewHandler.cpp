/*
 * Runs one page in a web view and carries the page's calls into the app. A call arrives either as
 * a script message through the forwarder or as a navigation that the policy decision cancels; both
 * end in receiveBridgeMessage, which checks the sender's host, decodes the text and passes the
 * command object to the one runner shared by all containers. The number pageLoad_ ties answers to
 * pages: a commit raises it, and replies or bar buttons that carry an older number are dropped.
 * loadRequest keeps the request and sets a flag for the next policy decision, and a failed load
 * puts up a view whose button repeats the kept request. The registration made in init is undone by
 * invokeDealloc, not by the destructor.
 */
#include "Base/Web/KVRWebViewHandler.h"

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ViewController.h"
#include "Platform/Web/UserContentController.h"
#include "Platform/Web/WebView.h"
#include "Platform/Web/WebViewConfiguration.h"

namespace kvr {

namespace {

// Built on the first call, so setting the runner does not depend on the order in which static
// objects are initialised. It stays empty until setCommandRunner assigns through this reference,
// which is why detailAction tests it before the call.
KVRWebViewHandler::CommandRunner& commandRunner() {
    static KVRWebViewHandler::CommandRunner runner;
    return runner;
}

const char* const kBridgePrefix = "kvrapp://";

// Lowercased, because a scheme is the same in either letter case: "KVRAPP:x" gives "kvrapp". A
// text without a colon gives an empty scheme, which matches no scheme name.
std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : pf::Text::lowercase(url.substr(0, colon));
}

// Where pages may lead: web pages and the empty page. The bridge's own addresses are
// taken apart before this.
bool isPageAddress(const std::string& url) {
    if (url == "about:blank") return true;
    auto parsed = pf::Url::parse(url);
    return parsed && parsed->isWeb();
}

// The host of an address for a log line (never the rest, which may carry data).
std::string hostForLog(const std::string& url) {
    // A text that does not parse and an address without a host both come out as "(none)", so the
    // log line still has a word in that place.
    auto parsed = pf::Url::parse(url);
    return parsed && !parsed->host.empty() ? parsed->host : "(none)";
}

}  // namespace

// Held by the content controller; reaches the container weakly, so the registration
// alone keeps nothing alive.
class KVRWebViewScriptForwarder : public ui::ScriptMessageHandler {
public:
    explicit KVRWebViewScriptForwarder(std::weak_ptr<KVRWebViewHandler> owner) : owner_(std::move(owner)) {}
    void userContentControllerDidReceiveScriptMessage(ui::UserContentController&,
                                                      const ui::ScriptMessage& message) override {
        // The lock fails once the container is gone, and the message is then dropped. When it
        // succeeds, it also holds the container until the call returns. The type test has to come
        // before get<std::string>(), which throws on any other JSON type.
        auto owner = owner_.lock();
        // Only a text can be a bridge text.
        if (!owner || !message.body().is_string()) return;
        owner->receiveBridgeMessage(message.body().get<std::string>(), message.frameURL, message.documentId);
    }

private:
    std::weak_ptr<KVRWebViewHandler> owner_;
};

void KVRWebViewHandler::setCommandRunner(CommandRunner runner) { commandRunner() = std::move(runner); }

void KVRWebViewHandler::setDelegate(const std::shared_ptr<KVRWebViewDelegate>& delegate) {
    // Both references are weak, so the container does not keep its screen alive. A delegate that
    // is not a view controller makes the cast null and so clears an earlier screen too; the bar
    // button methods then do nothing.
    delegate_ = delegate;
    persentViewController_ = std::dynamic_pointer_cast<ui::ViewController>(delegate);
}

const nlohmann::json& KVRWebViewHandler::jsonDic() const {
    // A lasting null value, so that a reference can be returned before the first command has come.
    static const nlohmann::json none = nullptr;
    return jsonDic_ ? *jsonDic_ : none;
}

std::shared_ptr<KVRWebViewHandler> KVRWebViewHandler::initWithFrameConfiguration(
    const ui::Rect& frame, std::shared_ptr<ui::WebViewConfiguration> configuration) {
    return ui::make<KVRWebViewHandler>(frame, std::move(configuration));
}

KVRWebViewHandler::KVRWebViewHandler(const ui::Rect& frame, std::shared_ptr<ui::WebViewConfiguration> configuration)
    : frame_(frame), configuration_(configuration ? std::move(configuration) : ui::WebViewConfiguration::create()) {}

// The work that needs a shared pointer to this object is done here and not in the constructor. The
// web view and the registration must use the same configuration, or the page's messages would go
// to another content controller. registered_ keeps the answer of the registration, and
// invokeDealloc removes the name only when that answer was true.
void KVRWebViewHandler::init() {
    Object::init();
    webView_ = ui::WebView::initWithFrameConfiguration(frame_, configuration_);
    registered_ = configuration_->userContentController()->addScriptMessageHandlerName(
        std::make_shared<KVRWebViewScriptForwarder>(sharedAs<KVRWebViewHandler>()), kScriptMessageName);
    webView_->setNavigationDelegate(sharedAs<KVRWebViewHandler>());
}

KVRWebViewHandler::~KVRWebViewHandler() = default;

void KVRWebViewHandler::loadRequest(const ui::URLRequest& request) {
    // Whatever screen asks, and wherever its address came from: web pages only.
    if (!isPageAddress(request.url)) {
        std::fprintf(stderr, "web: a load of a %s address was refused\n", schemeOf(request.url).c_str());
        return;
    }
    // Kept before the load starts, so that retryLoad can repeat it even if the load fails. A
    // refused address returns earlier and leaves the previous request and any failure view as they
    // were.
    currentRequest_ = request;
    // Must be set before the web view is told to load: the policy decision for this load reads the
    // flag and clears it.
    appLoadPending_ = true;
    hideFailure();
    webView_->loadRequest(request);
}

void KVRWebViewHandler::retryLoad() {
    // Goes through loadRequest again, so the address check, the pending flag and the hiding of the
    // failure view apply as on the first try. Before the first accepted load there is nothing to
    // repeat.
    if (currentRequest_) loadRequest(*currentRequest_);
}

// The view is kept after it is hidden, so its place in a parent tells whether it shows, not its
// existence.
bool KVRWebViewHandler::isShowingFailure() const { return failureView_ && failureView_->superview(); }

void KVRWebViewHandler::showFailure(const ui::WebError& error) {
    // A cancelled load, for example one replaced by a newer load, is not a failure the user should
    // see.
    if (error.code == ui::URLErrorCancelled) return;
    if (!failureView_) {
        // Built once and reused. Positions are taken from the middle: with bounds of 320 by 600
        // the label covers 260 to 284 from the top, and the button 300 to 336 from the top and 100
        // to 220 from the left. The flexible margins keep both near the middle when the size
        // changes.
        ui::Rect bounds = webView_->bounds();
        failureView_ = ui::View::create(bounds);
        failureView_->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
        failureView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        auto label = ui::Label::create({0, bounds.size.height / 2 - 40, bounds.size.width, 24});
        label->setText("加载失败");
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::systemFontOfSize(16));
        label->setTextColor(ui::Color::rgb255(102, 102, 102));
        label->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin |
                                   ui::ViewAutoresizingFlexibleBottomMargin);
        failureView_->addSubview(label);
        auto retry = ui::Button::create({bounds.size.width / 2 - 60, bounds.size.height / 2, 120, 36});
        retry->setTitleForState("重新加载", ui::ControlStateNormal);
        retry->setTitleColorForState(ui::Color::rgb255(228, 127, 17), ui::ControlStateNormal);
        retry->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        retry->layer()->setBorderWidth(1);
        retry->layer()->setBorderColor(ui::Color::rgb255(228, 127, 17));
        retry->layer()->setCornerRadius(4);
        retry->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                                   ui::ViewAutoresizingFlexibleTopMargin | ui::ViewAutoresizingFlexibleBottomMargin);
        retry->setTag(1);
        // The container owns the failure view, which owns the button and its action. A strong
        // pointer in the action would close that circle and nothing in it would ever be released.
        std::weak_ptr<KVRWebViewHandler> weak = sharedAs<KVRWebViewHandler>();
        retry->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->retryLoad();
            },
            ui::ControlEventTouchUpInside);
        failureView_->addSubview(retry);
    }
    // Autoresizing does not reach a view without a parent, so the frame is set anew in case the
    // web view changed size while this one was hidden.
    failureView_->setFrame(webView_->bounds());
    if (!failureView_->superview()) webView_->addSubview(failureView_);
}

// Takes away just the buttons the page put up, told apart by object identity. With A and B shown
// and B noted as the page's, A is kept. A noted button that has been released locks to null and
// matches no shown one. Without a screen the notes stay as they are.
void KVRWebViewHandler::removePageBarButtonItems() {
    auto vc = persentViewController();
    if (pageBarItems_.empty() || !vc) return;
    auto item = vc->navigationItem();
    std::vector<std::shared_ptr<ui::BarButtonItem>> kept;
    for (const auto& shown : item->rightBarButtonItems()) {
        bool page = false;
        for (const auto& weak : pageBarItems_)
            if (weak.lock() == shown) page = true;
        if (!page) kept.push_back(shown);
    }
    pageBarItems_.clear();
    // Equal sizes mean that none of the page's buttons were on the bar, so the bar is left
    // untouched.
    if (kept.size() != item->rightBarButtonItems().size()) item->setRightBarButtonItems(std::move(kept));
}

void KVRWebViewHandler::hideFailure() {
    if (failureView_) failureView_->removeFromSuperview();
}

bool KVRWebViewHandler::canGoBack() const { return webView_->canGoBack(); }

void KVRWebViewHandler::goBack() { webView_->goBack(); }

void KVRWebViewHandler::evaluateJavaScriptCallback(const std::string& script,
                                                   std::function<void(const nlohmann::json&)> callback,
                                                   const std::string& documentId) {
    if (pf::Text::isBlank(script)) return;
    // An empty document id names no particular document. The callback is moved into the completion
    // handler, which may run after this method has returned; on an error it is not called at all,
    // so a caller must not wait for it.
    webView_->evaluateJavaScriptInDocumentCompletionHandler(
        script, documentId,
        [callback = std::move(callback)](const nlohmann::json& result, const std::optional<ui::WebError>& error) {
            if (error) {
                // The kind and the place only: the engine's text quotes the script, and a
                // reply holds what the page was given (the user's token among it).
                std::fprintf(stderr, "执行javaScript出错:%s:%d:%d: %s\n", addressForLog(error->scriptSourceURL).c_str(),
                             error->scriptLine, error->scriptColumn,
                             error->scriptKind.empty() ? "exception" : error->scriptKind.c_str());
                return;
            }
            if (callback) callback(result);
        });
}

// The flag makes a second call harmless: it returns before touching the name again.
void KVRWebViewHandler::invokeDealloc() {
    if (!registered_) return;
    configuration_->userContentController()->removeScriptMessageHandlerForName(kScriptMessageName);
    registered_ = false;
}

std::string KVRWebViewHandler::addressForLog(const std::string& url) {
    auto parsed = pf::Url::parse(url);
    if (!parsed || !parsed->isWeb()) return "(not a web address)";
    // Just these two parts are joined, so an address with the path "/p" and the query "?t=1" is
    // logged as its host followed by "/p".
    return parsed->host + parsed->path;
}

// Finds each "://", widens it to the whole address and replaces that by its short form. `done`
// marks the end of the input already copied out. An address ending in "a.js?k=1:12:5" is split
// into the address up to "k=1" and the place ":12:5", and comes out as host, path and ":12:5".
std::string KVRWebViewHandler::engineTextForLog(const std::string& text) {
    // The cast is needed because isalnum is undefined for negative values, which bytes of
    // non-ASCII text can be where char is signed.
    auto schemeCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; };
    std::string out;
    std::size_t done = 0, mark = text.find("://");
    while (mark != std::string::npos) {
        std::size_t start = mark;
        while (start > done && schemeCharacter(text[start - 1])) --start;
        // The address runs on to the next blank or quote, so one quoted inside a message ends at
        // its closing quote.
        std::size_t end = mark + 3;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"' &&
               text[end] != '\'')
            ++end;
        // With no scheme characters before the mark this is not taken as an address. `done` stays
        // where it is, and the piece is copied out unchanged with the text that follows.
        if (start < mark) {
            // A script's place ("...:12:5") stays readable.
            std::string address = text.substr(start, end - start), place;
            // A colon that ends the address, as in "a.js:12:5:", is set aside first; otherwise the
            // loop below would find no digits after the last colon and stop at once.
            if (!address.empty() && address.back() == ':') {
                place = ":";
                address.pop_back();
            }
            // Two rounds at most, for a column and a line, taken from the end and put back in
            // front of `place`. A port with no path after it is also split off here and so stays
            // readable in the log.
            for (int i = 0; i < 2; ++i) {
                const std::size_t colon = address.rfind(':');
                if (colon == std::string::npos || colon + 1 >= address.size() ||
                    address.find_first_not_of("0123456789", colon + 1) != std::string::npos)
                    break;
                place = address.substr(colon) + place;
                address.resize(colon);
            }
            out += text.substr(done, start - done) + addressForLog(address) + place;
            done = end;
        }
        // The search goes on after the address, so a second "://" inside its query is not treated
        // as an address of its own.
        mark = text.find("://", end);
    }
    return out + text.substr(done);
}

bool KVRWebViewHandler::isTrustedHostURL(const std::string& url) {
    // Over https only: a page sent in the clear could be anyone's.
    auto parsed = pf::Url::parse(url);
    if (!parsed) return false;
    if (!parsed->isHttps() && !(parsed->scheme == "http" && pf::Config::shared().boolean("web.trustedHostsOverHttp")))
        return false;
    // The first entry that fits decides; an empty list lets no address through. An entry without a
    // port fits the host on whatever port it is reached.
    for (const std::string& configured : pf::Config::shared().strings("web.trustedHosts")) {
        std::string host = pf::Text::lowercase(configured);
        // "host:port" trusts that one port alone: on loopback every other port is some
        // other program's server.
        const auto colon = host.rfind(':');
        // Reads the tail as a port only when it is one to five digits, which also keeps stoi
        // within range. The test for a colon just before keeps an IPv6 entry such as "::1" whole.
        // For "h:8443" the port is compared with the address's effective port, and then "h" alone
        // is left for the host test.
        if (colon != std::string::npos && colon > 0 && host[colon - 1] != ':' && colon + 1 < host.size() &&
            host.size() - colon <= 6 && host.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
            if (parsed->effectivePort() != std::stoi(host.substr(colon + 1))) continue;
            host.resize(colon);
        }
        // An entry that is empty is passed over and never compared.
        if (!host.empty() && parsed->hostIsOrIsUnder(host)) return true;
    }
    return false;
}

bool KVRWebViewHandler::analyzeComandWithResquestJsContent(const ui::URLRequest* request, const std::string& text,
                                                           const std::string& senderURL,
                                                           const std::string& senderDocument) {
    const std::string& message = request ? request->url : text;
    // Searching backwards from position 0 looks at the start alone, so a prefix further inside the
    // text does not count.
    if (message.rfind(kBridgePrefix, 0) != 0) return true;
    receiveBridgeMessage(message, senderURL, senderDocument);
    return false;
}

void KVRWebViewHandler::receiveBridgeMessage(const std::string& message, const std::string& senderURL,
                                             const std::string& senderDocument) {
    // The sender is the document that spoke, as the engine names it; the view's address
    // is already the next load's while the last document still runs.
    const std::string sender = senderURL.empty() ? webView_->URL() : senderURL;
    // Tested here as well, since the script forwarder calls this method directly and not through
    // analyzeComandWithResquestJsContent.
    if (message.rfind(kBridgePrefix, 0) != 0) return;
    // A page of another host gets no way into the app: its calls are refused, and the
    // log tells only where they came from.
    if (!isTrustedHostURL(sender)) {
        std::fprintf(stderr, "web: a bridge call from a page of %s was refused\n", hostForLog(sender).c_str());
        return;
    }
    // Not a command: dropped without a word.
    auto command = decodeBridgeText(message);
    if (!command) return;
    // A command may close the screen and drop the last outside owner of the container; this
    // reference keeps the object alive until detailAction has returned.
    auto keep = sharedAs<KVRWebViewHandler>();
    // Set before detailAction, which copies it to jsonDicDocument_ and starts the runner. The load
    // number is the one current on arrival, so an answer that comes after a later commit no longer
    // matches.
    commandDocument_ = {pageLoad_, senderDocument};
    commandSenderURL_ = sender;
    detailAction(*command);
}

std::optional<nlohmann::json> KVRWebViewHandler::decodeBridgeText(std::string_view text) {
    // This test also guarantees that the text is at least as long as the prefix, without which the
    // later substr past the prefix would throw. On a shorter text the substr here is simply cut
    // short.
    if (text.substr(0, std::char_traits<char>::length(kBridgePrefix)) != kBridgePrefix) return std::nullopt;
    // The limit counts the encoded text with its prefix and is checked before any decoding. Base64
    // gives three bytes for four characters, so 262144 characters hold less than 196608 bytes of
    // JSON.
    if (text.size() > kMaxBridgeTextBytes) return std::nullopt;
    auto decoded = pf::Base64::decodeToString(text.substr(std::char_traits<char>::length(kBridgePrefix)));
    if (!decoded) return std::nullopt;
    auto command = pf::Json::parse(*decoded, nullptr, kMaxBridgeDepth);
    if (!command || !command->is_object()) return std::nullopt;
    return command;
}

void KVRWebViewHandler::detailAction(const nlohmann::json& command) {
    // Photos gathered for the previous command must not end up in the answer to this one.
    photoImages_.clear();
    // The previous object is released here, so a reference obtained from jsonDic() lasts only
    // until the next command. Without a runner the command is kept and nothing else happens.
    jsonDic_ = std::make_shared<nlohmann::json>(command);
    jsonDicDocument_ = commandDocument_;
    if (commandRunner()) commandRunner()(*this, command);
}

void KVRWebViewHandler::replyToPageLoad(const PageDocument& asker, const std::string& script) {
    // A command sent in load 3 carries the number 3. Once another page commits, pageLoad_ is 4 and
    // the reply is dropped, so a new page never receives the answer to an old one.
    if (asker.load != pageLoad_) {
        std::fprintf(stderr, "web: a reply to a page that is gone was dropped\n");
        return;
    }
    // The engine runs it only in the asking document, whatever this thread has heard yet.
    evaluateJavaScriptCallback(script, nullptr, asker.id);
}

void KVRWebViewHandler::setPageBarButtonItems(const PageDocument& asker,
                                              std::vector<std::shared_ptr<ui::BarButtonItem>> items) {
    auto vc = persentViewController();
    if (!vc || asker.load != pageLoad_) return;
    // Noted before the move in the next line, which would leave the list empty. The notes are weak
    // and serve only to find these buttons again in removePageBarButtonItems. The call replaces
    // whatever stood on the right of the bar.
    pageBarItems_.assign(items.begin(), items.end());
    vc->navigationItem()->setRightBarButtonItems(std::move(items));
}

void KVRWebViewHandler::webViewDecidePolicyForNavigationActionDecisionHandler(
    ui::WebView&, const ui::NavigationAction& action, std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    // A bridge address is the page's call, not the app's load, even while one waits.
    if (schemeOf(action.request.url) == kBridgeScheme) {
        // Answered before the command runs, so the engine is not kept waiting by it, and the
        // current page stays in place.
        decisionHandler(ui::NavigationActionPolicy::Cancel);
        analyzeComandWithResquestJsContent(&action.request, "", action.sourceFrameURL, action.sourceDocumentId);
        return;
    }
    // Read and cleared in one go, so the flag serves a single decision and the page's next
    // navigation is judged by the stricter rule.
    const bool appLoad = appLoadPending_;
    appLoadPending_ = false;
    // The app's own loads go where the app says; a page leads only to web pages.
    if (!appLoad && !isPageAddress(action.request.url)) {
        std::fprintf(stderr, "web: a page's navigation to a %s address was refused\n",
                     schemeOf(action.request.url).c_str());
        decisionHandler(ui::NavigationActionPolicy::Cancel);
        return;
    }
    decisionHandler(ui::NavigationActionPolicy::Allow);
}

void KVRWebViewHandler::webViewDidStartProvisionalNavigation(ui::WebView& webView, const ui::Navigation* navigation) {
    // The delegate may let go of the container inside its callback; this keeps the object alive
    // until the method ends. The other navigation callbacks do the same.
    auto keep = sharedAs<KVRWebViewHandler>();
    // There is no request or navigation type at this point, so the delegate gets null and 0 and
    // must not read the request.
    if (auto d = delegate())
        d->webViewShouldStartLoadWithRequestNavigationTypeWkwebViewDidStartProvisionalNavigation(nullptr, 0, webView,
                                                                                                 navigation);
}

void KVRWebViewHandler::webViewDidCommitNavigation(ui::WebView& webView, const ui::Navigation* navigation) {
    auto keep = sharedAs<KVRWebViewHandler>();
    // Another page: what the last one asked for is no longer its to have.
    ++pageLoad_;
    // Comes after the number was raised: from then on setPageBarButtonItems turns the old page
    // away, so it cannot put its buttons back.
    removePageBarButtonItems();
    // Worked out once for each commit from the address now shown. Bridge calls do not rely on it;
    // they check their own sender.
    bridgeEnabled_ = isTrustedHostURL(webView.URL());
    // Must come before the status check, which may put the view up again for the new page.
    hideFailure();
    // An error page of the server is a page that did not load.
    if (webView.httpStatusCode() >= 400) {
        ui::WebError error;
        error.code = ui::URLErrorBadServerResponse;
        error.localizedDescription = "HTTP " + std::to_string(webView.httpStatusCode());
        showFailure(error);
    }
    if (auto d = delegate()) d->webViewDidStartLoadWkwebViewDidCommitNavigation(webView, navigation);
}

void KVRWebViewHandler::webViewDidFinishNavigation(ui::WebView& webView, const ui::Navigation* navigation) {
    auto keep = sharedAs<KVRWebViewHandler>();
    // The failure view is left alone here: an error page of the server also finishes loading, and
    // hiding the view now would uncover it.
    if (auto d = delegate()) d->webViewDidFinishLoadWkwebViewDidFinishNavigation(webView, navigation);
}

void KVRWebViewHandler::webViewDidFailNavigationWithError(ui::WebView& webView, const ui::Navigation* navigation,
                                                          const ui::WebError& error) {
    auto keep = sharedAs<KVRWebViewHandler>();
    // Shown before the delegate is told, so isShowingFailure already gives the new state inside
    // its callback. A cancelled load shows nothing, but the delegate hears of it all the same.
    showFailure(error);
    if (auto d = delegate()) d->webViewDidFailLoadWithWKWebViewNavigationWithError(webView, navigation, error);
}

void KVRWebViewHandler::webViewDidFailProvisionalNavigationWithError(ui::WebView& webView,
                                                                     const ui::Navigation* navigation,
                                                                     const ui::WebError& error) {
    auto keep = sharedAs<KVRWebViewHandler>();
    // This load failed before it committed, so pageLoad_ was not raised. The page below is still
    // the current one, and its replies and bar buttons stay valid under the failure view.
    showFailure(error);
    if (auto d = delegate()) d->webViewDidFailProvisionalNavigationWithError(webView, navigation, error);
}

}  // namespace kvr

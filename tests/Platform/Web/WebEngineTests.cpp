// The web view over the real engine, on a virtual X display of its own.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Render.h"
#include "Platform/Web/WebView.h"
#include "Platform/Web/WebViewConfiguration.h"
#include "Platform/Web/WebEngineTesting.h"

namespace {

// Keeps two records: `log` holds the order of the navigation callbacks, `decided` the addresses
// put to the delegate. The policy question is left out of `log`, so a plain load reads start,
// commit, finish. Failures before and after the commit both raise `failed`; the word in `log`
// tells them apart.
class EngineRecorder : public ui::NavigationDelegate {
public:
    std::vector<std::string> log;
    std::vector<std::string> decided;
    // Left empty, it lets each navigation through; a test sets it to refuse some addresses.
    std::function<bool(const std::string&)> allow;
    // Their sum is the number of navigations that have ended, which is what `load` waits on.
    int finished = 0, failed = 0;
    ui::WebError lastError;

    void webViewDecidePolicyForNavigationActionDecisionHandler(
        ui::WebView&, const ui::NavigationAction& action,
        std::function<void(ui::NavigationActionPolicy)> handler) override {
        // Recorded before the answer, so a refused address shows up here too.
        decided.push_back(action.request.url);
        bool ok = !allow || allow(action.request.url);
        handler(ok ? ui::NavigationActionPolicy::Allow : ui::NavigationActionPolicy::Cancel);
    }
    void webViewDidStartProvisionalNavigation(ui::WebView&, const ui::Navigation*) override { log.push_back("start"); }
    void webViewDidCommitNavigation(ui::WebView&, const ui::Navigation*) override { log.push_back("commit"); }
    void webViewDidFinishNavigation(ui::WebView&, const ui::Navigation*) override {
        log.push_back("finish");
        ++finished;
    }
    void webViewDidFailNavigationWithError(ui::WebView&, const ui::Navigation*, const ui::WebError& e) override {
        log.push_back("fail");
        lastError = e;
        ++failed;
    }
    void webViewDidFailProvisionalNavigationWithError(ui::WebView&, const ui::Navigation*,
                                                      const ui::WebError& e) override {
        log.push_back("failProvisional");
        lastError = e;
        ++failed;
    }
};

// Both lists grow by one entry for each message, so the same index in `got` and `documents` speaks
// of the same message.
class EngineMessages : public ui::ScriptMessageHandler {
public:
    std::vector<std::pair<std::string, std::string>> got;  // body, page address
    std::vector<std::string> documents;                     // each message's document id
    void userContentControllerDidReceiveScriptMessage(ui::UserContentController&,
                                                      const ui::ScriptMessage& m) override {
        got.emplace_back(m.bodyString(), m.frameURL);
        documents.push_back(m.documentId);
    }
};

// With no body margin the box covers x 0 to 199 and y 0 to 99, so the point (100, 50) lies in it
// and (300, 50) beside it. The script stands after the elements because it looks the box up while
// the page is being parsed. It posts 'loaded' last, so that message also means the click listener
// is in place.
const char* kEnginePage = R"(<!doctype html><html><head><title>Engine page</title>
<style>body{margin:0} #box{position:absolute;left:0;top:0;width:200px;height:100px;background:rgb(0,128,255)}
#far{position:absolute;top:3000px}</style></head>
<body><div id="box"></div><input id="field" style="position:absolute;left:10px;top:150px;width:200px">
<div id="far">far</div>
<script>
document.getElementById('box').addEventListener('click', function() {
  this.style.background = 'rgb(255,0,0)';
  window.webkit.messageHandlers.KVRJsHandler.postMessage('clicked');
});
window.webkit.messageHandlers.KVRJsHandler.postMessage('loaded');
</script></body></html>)";

// Gives each test a server, a view on the engine and fresh recorders. gtest builds a new fixture
// object for each test, so the counts and lists start empty.
class WebEngineViewTest : public pf::testing::WebEngineTest {
protected:
    void SetUp() override {
        WebEngineTest::SetUp();
        // A skip in the base's SetUp returns from that function alone; without this check the rest
        // would run with no engine.
        if (IsSkipped()) return;
        server = pf::HttpServer::create();
        server->get("/page", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.setBody(kEnginePage, "text/html");
        });
        server->get("/other", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.setBody("<title>Other</title><a id=a href='/page'>x</a><a id=f href='file:///etc/passwd'>f</a>",
                        "text/html");
        });
        ASSERT_TRUE(server->start());
        web = ui::WebView::create(ui::Rect(0, 0, 320, 480));
        // Without the engine the page's scripts would not run, and the tests below would wait for
        // messages that cannot come.
        ASSERT_TRUE(web->usesEngine());
        web->setNavigationDelegate(delegate);
        // Registered before any load, since the page posts its first message while it is still
        // being parsed. The name has to match the one in the page's script.
        web->configuration()->userContentController()->addScriptMessageHandlerName(messages, "KVRJsHandler");
    }
    // Loads a path and returns at the navigation's end, whether it finished or failed; a test that
    // cares which must look at the recorder. The count is taken before the request, so an earlier
    // navigation's end cannot satisfy the wait. The ASSERT leaves this helper, not the test that
    // called it.
    void load(const std::string& path) {
        int before = delegate->finished + delegate->failed;
        web->loadRequest(ui::URLRequest::requestWithURL(server->baseUrl() + path));
        ASSERT_TRUE(waitFor([&] { return delegate->finished + delegate->failed > before; }));
    }
    // Compares the body alone, so a message from an earlier page in the same test still counts.
    bool hasMessage(const std::string& body) const {
        for (auto& [b, page] : messages->got)
            if (b == body) return true;
        return false;
    }
    // Until there is a picture this gives four zeros. Their alpha of 0 cannot equal the opaque
    // colours the tests look for, so it can be polled from the start.
    std::array<std::uint8_t, 4> pixel(int x, int y) const {
        return web->pagePicture() ? web->pagePicture()->rgbaAtPixel(x, y) : std::array<std::uint8_t, 4>{};
    }

    std::shared_ptr<pf::HttpServer> server;
    std::shared_ptr<EngineRecorder> delegate = std::make_shared<EngineRecorder>();
    std::shared_ptr<EngineMessages> messages = std::make_shared<EngineMessages>();
    std::shared_ptr<ui::WebView> web;
};

TEST_F(WebEngineViewTest, RunsThePageDrawsItAndTakesATap) {
    load("/page");
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"start", "commit", "finish"}));
    // A single load asks the delegate once.
    ASSERT_EQ(delegate->decided.size(), 1u);
    // The title is waited for rather than read at once, so the test does not rely on it being
    // there when the finish is told.
    ASSERT_TRUE(waitFor([&] { return web->title() == "Engine page"; }));
    // The page's own script ran and its message came through the engine, with its address.
    ASSERT_TRUE(waitFor([&] { return hasMessage("loaded"); }));
    EXPECT_EQ(messages->got[0].second, server->baseUrl() + "/page");
    // Drawn: the blue box in the top-left corner, white beside it.
    const std::array<std::uint8_t, 4> blue{0, 128, 255, 255}, red{255, 0, 0, 255};
    // The picture may trail the finish, so the colour is polled. The comparison after it repeats
    // the check in order to print the real values when it fails.
    EXPECT_TRUE(waitFor([&] { return pixel(100, 50) == blue; }));
    EXPECT_EQ(pixel(100, 50), blue);
    EXPECT_EQ(pixel(300, 50), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    ui::render(*web, pf::testing::outputDirectory() + "/web_engine_page.png");

    // The point (50, 50) is inside the box. The message shows that the click listener ran, and the
    // red pixel that a new picture of the changed page was drawn.
    web->tapAtPoint({50, 50});
    ASSERT_TRUE(waitFor([&] { return hasMessage("clicked"); }));
    EXPECT_TRUE(waitFor([&] { return pixel(100, 50) == red; }));
}

TEST_F(WebEngineViewTest, EvaluatesScriptsAndTypesIntoTheFocusedField) {
    load("/page");
    nlohmann::json result;
    std::optional<ui::WebError> error;
    bool done = false;
    // The outer brackets make the braces an object literal instead of a block. The object comes
    // back as JSON, with `n` worked out to 3 by the page.
    web->evaluateJavaScriptCompletionHandler("({n: 1 + 2, t: document.title})",
                                             [&](const nlohmann::json& r, const std::optional<ui::WebError>& e) {
                                                 result = r, error = e, done = true;
                                             });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(error);
    EXPECT_EQ(result, (nlohmann::json{{"n", 3}, {"t", "Engine page"}}));

    // Cleared before each new script; left true, the next wait would end at once on the earlier
    // answer.
    done = false;
    web->evaluateJavaScriptCompletionHandler("throw new Error('no')",
                                             [&](const nlohmann::json&, const std::optional<ui::WebError>& e) {
                                                 error = e, done = true;
                                             });
    ASSERT_TRUE(waitFor([&] { return done; }));
    // `error` was empty after the first script, so what it holds now comes from the throw.
    ASSERT_TRUE(error);

    done = false;
    // Text goes to whichever field has the focus, so this script's answer is awaited before
    // anything is typed. The closing 1 gives the script a plain value to end on.
    web->evaluateJavaScriptCompletionHandler("document.getElementById('field').focus(); 1",
                                             [&](const nlohmann::json&, const std::optional<ui::WebError>&) {
                                                 done = true;
                                             });
    ASSERT_TRUE(waitFor([&] { return done; }));
    web->insertText("你好 kivora");
    std::string typed;
    // What was typed can be seen only by asking the page. Each round sends the question, runs for
    // 50 ms so that an answer can come in, then compares; an answer that comes later is picked up
    // by a following round. The text mixes Chinese and Latin letters, so both must arrive whole
    // and in order.
    ASSERT_TRUE(waitFor([&] {
        web->evaluateJavaScriptCompletionHandler("document.getElementById('field').value",
                                                 [&](const nlohmann::json& r, const std::optional<ui::WebError>&) {
                                                     if (r.is_string()) typed = r.get<std::string>();
                                                 });
        pf::testing::runFor(0.05);
        return typed == "你好 kivora";
    }));
}

TEST_F(WebEngineViewTest, AMessageNamesItsDocumentAndAScriptForItRunsThereAlone) {
    // Runs a script for one document id and waits for its answer. The result starts as a text, not
    // as null, because null is what the checks below expect when the named document is not the one
    // shown; a missing answer can thus be told from a refusal.
    auto evaluate = [&](const std::string& script, const std::string& document) {
        nlohmann::json result = "(no answer)";
        bool done = false;
        web->evaluateJavaScriptInDocumentCompletionHandler(
            script, document, [&](const nlohmann::json& r, const std::optional<ui::WebError>&) { result = r, done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return result;
    };
    load("/page");
    ASSERT_TRUE(waitFor([&] { return hasMessage("loaded"); }));
    // The id of the document that posted 'loaded', kept to address scripts to it after the page
    // has gone.
    const std::string first = messages->documents.back();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(messages->got.back().second, server->baseUrl() + "/page");
    // The page can neither change its id nor post as another document.
    EXPECT_EQ(evaluate("try { Object.defineProperty(window, 'kvrBridgeDocument', {value: 'x'}); } catch (e) {}"
                       "window.kvrBridgeDocument = 'x'; history.replaceState(null, '', '/elsewhere');"
                       "window.webkit.messageHandlers.KVRJsHandler.postMessage('again'); 'ran'",
                       first),
              "ran");
    // The script above catches an error from the redefinition, tries a plain assignment, and then
    // calls history.replaceState, which changes the address without making a new document. So the
    // id must stay as it was, while the reported address goes from /page to /elsewhere.
    ASSERT_TRUE(waitFor([&] { return hasMessage("again"); }));
    EXPECT_EQ(messages->documents.back(), first);
    EXPECT_EQ(messages->got.back().second, server->baseUrl() + "/elsewhere");
    // No document has this id, so the answer is null and not the title.
    EXPECT_EQ(evaluate("document.title", "another document"), nullptr);

    // Another document: what was meant for the first runs nowhere.
    load("/other");
    // Had it run, the title would now be 'taken'; the next line reads 'Other'. An empty id, as
    // used there, runs the script in whatever document is shown.
    EXPECT_EQ(evaluate("document.title = 'taken'; 'ran'", first), nullptr);
    EXPECT_EQ(evaluate("document.title", ""), "Other");
    load("/page");
    // Counted, because `hasMessage("loaded")` is already true from the first load. The three are
    // 'loaded', 'again' and the second 'loaded'; /other posts nothing.
    ASSERT_TRUE(waitFor([&] { return messages->documents.size() >= 3; }));
    // The address is the same as the first time but the document is new, so its id differs.
    EXPECT_NE(messages->documents.back(), first);
    EXPECT_EQ(evaluate("document.title", messages->documents.back()), "Engine page");

    // The page rewrites itself: the same document, its id the same, so what it asks after
    // is still answered there.
    const std::string third = messages->documents.back();
    evaluate("document.open(); document.write('<title>Written</title><script>"
             "window.webkit.messageHandlers.KVRJsHandler.postMessage(\"written\")</script>'); document.close(); 1",
             "");
    ASSERT_TRUE(waitFor([&] { return hasMessage("written"); }));
    // Exactly one copy: rewriting the document must not leave two handlers that each deliver the
    // message. Its address is still that of /page.
    EXPECT_EQ(std::count(messages->got.begin(), messages->got.end(),
                         std::pair<std::string, std::string>("written", server->baseUrl() + "/page")),
              1);
    EXPECT_EQ(messages->documents.back(), third);
    EXPECT_EQ(evaluate("document.title", messages->documents.back()), "Written");
}

TEST_F(WebEngineViewTest, TheDelegateDecidesEveryNavigationAndFailuresAreTold) {
    load("/other");
    ASSERT_TRUE(waitFor([&] { return web->title() == "Other"; }));
    // The page's link is put to the delegate, refused here, and the page stays.
    delegate->allow = [](const std::string& url) { return url.find("/page") == std::string::npos; };
    // Clicks a link by its id and waits for the script's answer. That answer says the click was
    // made, not that the navigation it began was decided, so callers wait for the outcome
    // themselves.
    auto clickLink = [&](const std::string& id) {
        bool done = false;
        web->evaluateJavaScriptCompletionHandler("document.getElementById('" + id + "').click(); 1",
                                                 [&](const nlohmann::json&, const std::optional<ui::WebError>&) {
                                                     done = true;
                                                 });
        ASSERT_TRUE(waitFor([&] { return done; }));
    };
    clickLink("a");
    // `decided` already holds /other from the first load, so back() has an entry to read while
    // this waits.
    ASSERT_TRUE(waitFor([&] { return delegate->decided.back() == server->baseUrl() + "/page"; }));
    // A page cannot open a file either.
    clickLink("f");
    // A refused file link gives no event to wait for, so half a second is left in which a wrong
    // navigation could show itself.
    pf::testing::runFor(0.5);
    EXPECT_EQ(web->URL(), server->baseUrl() + "/other");
    // The one finish is that of /other; neither link led to another.
    EXPECT_EQ(delegate->finished, 1);

    // Nothing listens there: the failure reaches the delegate.
    auto closed = pf::HttpServer::create();
    // Starting and then stopping a server yields an address whose port was free a moment ago and
    // now has no listener.
    ASSERT_TRUE(closed->start());
    std::string gone = closed->baseUrl() + "/none";
    closed->stop();
    // The refusing rule is still set, but it looks for "/page" and this address ends in "/none",
    // so the load goes ahead and fails at the connection.
    web->loadRequest(ui::URLRequest::requestWithURL(gone));
    ASSERT_TRUE(waitFor([&] { return delegate->failed > 0; }));
    EXPECT_EQ(delegate->log.back(), "failProvisional");
}

}  // namespace

namespace {

// A page of 127.0.0.1 holding a frame of localhost (another origin): both post a message
// and navigate to a bridge address; the frame also tries to lead the top page there.
const char* kFramedTop = R"(<!doctype html><html><head><title>Top</title></head><body>
<iframe id="f" src="http://localhost:PORT/framed"></iframe>
<script>
document.getElementById('f').onload = function() {
  window.webkit.messageHandlers.KVRJsHandler.postMessage('from-top');
  setTimeout(function() { location.href = 'kvrapp://TOP'; }, 600);
};
</script></body></html>)";
// Each try stands in its own catch, so one that throws does not stop the next. The frame posts
// through its own handler, then through that of an empty frame it makes inside itself, then tries
// to move the top page, and 100 ms later itself. Each uses a different text or address, so the
// recorders show which got through.
const char* kFramed = R"(<!doctype html><html><body>frame<script>
try { window.webkit.messageHandlers.KVRJsHandler.postMessage('from-frame'); } catch (e) {}
try { var inner = document.createElement('iframe'); document.body.appendChild(inner);
      inner.contentWindow.webkit.messageHandlers.KVRJsHandler.postMessage('from-inner'); } catch (e) {}
try { top.location.href = 'kvrapp://FRAMETOP'; } catch (e) {}
setTimeout(function() { location.href = 'kvrapp://FRAME'; }, 100);
</script></body></html>)";

// Listens and takes connections into its backlog, but never answers.
class SilentServer {
public:
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
    // system completes connections for a listening socket even when nobody calls accept, so a
    // client connects and then waits for an answer. If a step fails, `port_` stays 0 and `ok`
    // gives false.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        // The socket is closed even when a step after its creation failed and `port_` was left at
        // 0.
        if (fd_ >= 0) ::close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool ok() const { return port_ != 0; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Uses the helpers and members of WebEngineViewTest with a different set of routes.
class WebEngineFramesTest : public WebEngineViewTest {
protected:
    void SetUp() override {
        // Calls the engine fixture's SetUp directly, past WebEngineViewTest's, which would build a
        // server and a view of its own.
        pf::testing::WebEngineTest::SetUp();
        if (IsSkipped()) return;
        server = pf::HttpServer::create();
        // Takes `this` rather than the port's value: the port is known only once the server has
        // started, and the route reads it when the page is asked for.
        server->get("/framed-top", [this](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            std::string page = kFramedTop;
            page.replace(page.find("PORT"), 4, std::to_string(port));
            res.setBody(page, "text/html");
        });
        server->get("/framed", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.setBody(kFramed, "text/html");
        });
        server->get("/missing", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.status = 404;
            res.setBody("", "text/html");
        });
        server->get("/page", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.setBody(kEnginePage, "text/html");
        });
        ASSERT_TRUE(server->start());
        // Must be set before the first load of /framed-top, which writes it into the page.
        port = pf::Url::parse(server->baseUrl())->port;
        web = ui::WebView::create(ui::Rect(0, 0, 320, 480));
        ASSERT_TRUE(web->usesEngine());
        web->setNavigationDelegate(delegate);
        web->configuration()->userContentController()->addScriptMessageHandlerName(messages, "KVRJsHandler");
    }
    // Looks through the whole record, so neither the answer given nor later addresses matter.
    bool decided(const std::string& url) const {
        return std::find(delegate->decided.begin(), delegate->decided.end(), url) != delegate->decided.end();
    }
    int port = 0;
};

}  // namespace

TEST_F(WebEngineFramesTest, OnlyTheTopFrameReachesTheAppByMessageOrByABridgeAddress) {
    load("/framed-top");
    // The frame's timer is set while it is being parsed and runs for 100 ms; the top page's starts
    // at the frame's load event and runs for 600. When TOP comes, the frame's attempts were due
    // already, and the half second after it leaves room for stragglers.
    ASSERT_TRUE(waitFor([&] { return decided("kvrapp://TOP"); }));
    pf::testing::runFor(0.5);
    // The top page's message came with its address; no frame inside it has a handler.
    ASSERT_EQ(messages->got.size(), 1u);
    EXPECT_EQ(messages->got[0].first, "from-top");
    EXPECT_EQ(messages->got[0].second, server->baseUrl() + "/framed-top");
    // The frame's own navigation to a bridge address, and its try at the top page's, never
    // reached the app; the top page's did, and the page stayed.
    EXPECT_FALSE(decided("kvrapp://FRAME"));
    EXPECT_FALSE(decided("kvrapp://FRAMETOP"));
    EXPECT_EQ(web->URL(), server->baseUrl() + "/framed-top");
    EXPECT_EQ(web->title(), "Top");
    // The navigation to the bridge address may end untold or as a cancelled one; another error
    // would mean that something else failed.
    EXPECT_TRUE(delegate->failed == 0 || delegate->lastError.code == ui::URLErrorCancelled);
}

TEST_F(WebEngineFramesTest, APageWhoseServerNeverAnswersFailsAfterItsTimeOut) {
    SilentServer silent;
    ASSERT_TRUE(silent.ok());
    // The request allows 1.5 seconds, far below the wait's own limit, so the failure has to come
    // from the request's time-out. The socket accepts the connection, so the load cannot end early
    // as a refused one.
    web->loadRequest(ui::URLRequest::requestWithURLCachePolicyTimeoutInterval(
        silent.url("/never"), ui::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 1.5));
    ASSERT_TRUE(waitFor([&] { return delegate->failed > 0; }));
    EXPECT_EQ(delegate->log.back(), "failProvisional");
    EXPECT_EQ(delegate->lastError.code, ui::URLErrorTimedOut);
    EXPECT_FALSE(web->isLoading());
    // The engine's own end of the stopped load is not told again; a page loads after it.
    pf::testing::runFor(1);
    EXPECT_EQ(delegate->failed, 1);
    load("/page");
    // `load` also returns on a failure, so the last entry is checked to see that this page did
    // finish.
    EXPECT_EQ(delegate->log.back(), "finish");
}

TEST_F(WebEngineFramesTest, ThePagesHttpStatusIsKept) {
    load("/missing");
    // A 404 with an empty body is still an HTTP answer, and its status is kept as it came.
    EXPECT_EQ(web->httpStatusCode(), 404);
    load("/page");
    EXPECT_EQ(web->httpStatusCode(), 200);
    web->loadHTMLStringBaseURL("<p>local</p>", "");
    // HTML given as a string has no HTTP answer, so the 200 of the page before must give way to 0.
    // The call returns before the load is over, hence the wait for both conditions.
    ASSERT_TRUE(waitFor([&] { return web->httpStatusCode() == 0 && !web->isLoading(); }));
}


/*
 * Exercises the web view in the mode where a page's scripts are kept and not run. Pages come from
 * a local HTTP server, from files, from strings or from a loader the test puts in, and a recording
 * delegate notes each step of the navigation. Those steps are told on the main queue, so a test
 * starts a load, runs the queue until the count of ended navigations grows, and then compares the
 * whole log. Two tests at the end stand apart from this and check cookie matching and the trimming
 * of script error texts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Web/WebView.h"

namespace {

using ui::NavigationActionPolicy;

// Unlike a bare list of steps, the log includes the policy question and the error codes, so a
// single comparison covers order, kind of failure and reason.
class Recorder : public ui::NavigationDelegate {
public:
    std::vector<std::string> log;
    std::function<NavigationActionPolicy(const ui::NavigationAction&)> policy;
    // When set, the decision is kept here instead of being given at once.
    bool holdDecision = false;
    // A copy of the decision handler that outlives the callback, so a test can answer later, and
    // more than once.
    std::function<void(NavigationActionPolicy)> held;
    int finished = 0, failed = 0;

    void webViewDecidePolicyForNavigationActionDecisionHandler(
        ui::WebView&, const ui::NavigationAction& action,
        std::function<void(NavigationActionPolicy)> handler) override {
        log.push_back("decide");
        if (holdDecision) {
            held = handler;
            return;
        }
        // With no policy set, each navigation is allowed.
        handler(policy ? policy(action) : NavigationActionPolicy::Allow);
    }
    void webViewDidStartProvisionalNavigation(ui::WebView&, const ui::Navigation*) override { log.push_back("start"); }
    void webViewDidCommitNavigation(ui::WebView&, const ui::Navigation*) override { log.push_back("commit"); }
    void webViewDidFinishNavigation(ui::WebView&, const ui::Navigation*) override {
        log.push_back("finish");
        ++finished;
    }
    void webViewDidFailNavigationWithError(ui::WebView&, const ui::Navigation*, const ui::WebError& e) override {
        log.push_back("fail " + std::to_string(e.code));
        ++failed;
    }
    void webViewDidFailProvisionalNavigationWithError(ui::WebView&, const ui::Navigation*,
                                                      const ui::WebError& e) override {
        log.push_back("failProvisional " + std::to_string(e.code));
        ++failed;
    }
};

// Joins name and body into one text, for example "KVRJsHandler:late", so a test can check both at
// once.
class Handler : public ui::ScriptMessageHandler {
public:
    std::vector<std::string> bodies;
    void userContentControllerDidReceiveScriptMessage(ui::UserContentController&,
                                                      const ui::ScriptMessage& m) override {
        bodies.push_back(m.name + ":" + m.bodyString());
    }
};

// The title has white space around it and an entity inside, to show both are tidied. The first
// script would change the title and post a message if it ran, which makes a wrongly run script
// visible; the second has a source address and no text.
const char* kLessonPage =
    "<html><head><title>\n  Lesson &amp; Notes </title>"
    "<script>document.title = 'hacked'; bridge.post('KVRJsHandler', 'ran');</script>"
    "<script src=\"/app.js\"></script></head><body>Hi</body></html>";

// Sets up a server with four routes and a view with its own configuration. Two of the routes send
// a request header back as the page's title, so a test can read what the server received through
// `title()`.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pf::HttpServer::isAvailable()) GTEST_SKIP() << "no HTTP server library";
        server = pf::HttpServer::create();
        server->get("/lesson", [this](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            ++lessonHits;
            // Sent with each answer of /lesson. Path=/ makes the cookie go to the other routes as
            // well.
            res.headers.add("Set-Cookie", "sid=abc123; Path=/");
            res.setBody(kLessonPage, "text/html");
        });
        server->get("/second", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.setBody("<title>Second</title>", "text/html");
        });
        server->get("/cookie", [](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
            res.setBody("<title>" + req.header("Cookie") + "</title>", "text/html");
        });
        server->get("/header", [](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
            res.setBody("<title>" + req.header("X-Lesson") + "</title>", "text/html");
        });
        ASSERT_TRUE(server->start());
        auto config = ui::WebViewConfiguration::create();
        // Tests count requests and cookies exactly, so cookies and cached answers are kept in a
        // non-persistent store.
        config->setWebsiteDataStore(ui::WebsiteDataStore::nonPersistentDataStore());
        web = ui::WebView::create(ui::Rect(0, 0, 320, 480), config);
        web->setNavigationDelegate(delegate);
    }
    std::string url(const std::string& path) const { return server->baseUrl() + path; }
    // Loads and waits for the end of the navigation.
    void load(const std::string& u) {
        int before = delegate->finished + delegate->failed;
        web->loadRequest(ui::URLRequest::requestWithURL(u));
        waitForEnd(before);
    }
    // Waits up to ten seconds for the total of finished and failed navigations to pass `before`.
    // Pass the total as it stood before the load; passing `finished` alone is right just as long
    // as nothing has failed.
    void waitForEnd(int before) {
        ASSERT_TRUE(pf::testing::runUntil([&] { return delegate->finished + delegate->failed > before; }, 10));
    }

    std::shared_ptr<pf::HttpServer> server;
    // Raised inside the server's route and read by the test, and atomic so that the two may be on
    // different threads.
    std::atomic<int> lessonHits{0};
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::shared_ptr<ui::WebView> web;
};

TEST_F(WebViewTest, LoadsInOrderAndShowsThePage) {
    auto handler = std::make_shared<Handler>();
    web->configuration()->userContentController()->addScriptMessageHandlerName(handler, "KVRJsHandler");
    auto nav = web->loadRequest(ui::URLRequest::requestWithURL(url("/lesson")));
    ASSERT_TRUE(nav);
    // Nothing is told before the main queue runs.
    EXPECT_TRUE(delegate->log.empty());
    waitForEnd(0);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"decide", "start", "commit", "finish"}));
    EXPECT_EQ(web->URL(), url("/lesson"));
    // The source reads "\n  Lesson &amp; Notes "; the outer white space is dropped and the entity
    // decoded.
    EXPECT_EQ(web->title(), "Lesson & Notes");
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->estimatedProgress(), 1);
    // The page's scripts are kept, not run: the title stands and no message was posted.
    ASSERT_EQ(web->pageScripts().size(), 2u);
    EXPECT_NE(web->pageScripts()[0].find("document.title = 'hacked'"), std::string::npos);
    // A script with a source is listed by its address as the page wrote it, not joined to the
    // server's.
    EXPECT_EQ(web->pageScripts()[1], "src:/app.js");
    EXPECT_TRUE(handler->bodies.empty());
}

TEST_F(WebViewTest, RequestHeaderFieldsReachTheServer) {
    auto request = ui::URLRequest::requestWithURLCachePolicyTimeoutInterval(
        url("/header"), ui::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 5);
    // The value comes first and the field's name second, so this sends X-Lesson with the value
    // L-42.
    request.setValueForHTTPHeaderField("L-42", "X-Lesson");
    web->loadRequest(request);
    waitForEnd(0);
    EXPECT_EQ(web->title(), "L-42");
}

TEST_F(WebViewTest, CancelledDecisionLoadsNothing) {
    load(url("/lesson"));
    // Drops the steps of the first load, so the log shows the refused one alone.
    delegate->log.clear();
    delegate->policy = [](const ui::NavigationAction& a) {
        return a.request.url.find("/second") != std::string::npos ? NavigationActionPolicy::Cancel
                                                                    : NavigationActionPolicy::Allow;
    };
    web->loadRequest(ui::URLRequest::requestWithURL(url("/second")));
    // A cancelled navigation is told neither as finished nor as failed, so there is no end to wait
    // for; running the main queue empty is enough for the decision.
    pf::testing::drainMain();
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"decide"}));
    EXPECT_EQ(web->URL(), url("/lesson"));
    EXPECT_FALSE(web->isLoading());
    // The refused address left no item in the history, so the first page is still the sole one.
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, ALaterDecisionIsWaitedForAndAnsweredOnce) {
    delegate->holdDecision = true;
    web->loadRequest(ui::URLRequest::requestWithURL(url("/second")));
    pf::testing::drainMain();
    ASSERT_TRUE(delegate->held);
    // With the decision held, the log stops at "decide": not even the start is told.
    EXPECT_EQ(delegate->log.size(), 1u);
    delegate->held(NavigationActionPolicy::Allow);
    delegate->held(NavigationActionPolicy::Allow);  // a second answer is ignored
    waitForEnd(0);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"decide", "start", "commit", "finish"}));
    EXPECT_EQ(web->title(), "Second");
}

TEST_F(WebViewTest, BackAndForwardWalkTheHistoryFromTheCache) {
    EXPECT_FALSE(web->canGoBack());
    // With nothing to go back to there is no navigation, and the answer is null.
    EXPECT_EQ(web->goBack(), nullptr);
    load(url("/lesson"));
    load(url("/second"));
    ASSERT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    // Nothing has failed in this test, so the finished count equals the total that `waitForEnd`
    // compares.
    int before = delegate->finished;
    web->goBack();
    waitForEnd(before);
    EXPECT_EQ(web->URL(), url("/lesson"));
    EXPECT_EQ(web->title(), "Lesson & Notes");
    EXPECT_EQ(lessonHits, 1);  // served from the cache
    EXPECT_TRUE(web->canGoForward());

    // With the caches cleared, the way back asks the server again.
    load(url("/second"));  // drops the forward item
    // Going back had made /lesson the current item with /second ahead of it. The new load cuts
    // that forward item off and adds its own, which gives two items and not three.
    EXPECT_EQ(web->backForwardList().size(), 2u);
    bool cleared = false;
    // Clearing answers through a callback, so the test waits for it before it counts. All types
    // since the distant past covers everything stored.
    web->configuration()->websiteDataStore()->removeDataOfTypesModifiedSinceCompletionHandler(
        ui::WebsiteDataStore::allWebsiteDataTypes(), pf::Date::distantPast(), [&] { cleared = true; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return cleared; }));
    EXPECT_EQ(web->configuration()->websiteDataStore()->cachedResponseCount(), 0u);
    before = delegate->finished;
    web->goBack();
    waitForEnd(before);
    // The same step back that was served from the cache before now costs a request, so the count
    // goes from 1 to 2.
    EXPECT_EQ(lessonHits, 2);

    before = delegate->finished;
    web->reload();
    waitForEnd(before);
    // The answer for /lesson was fetched a moment ago, yet a reload asks the server again. It also
    // stays on the same history item, index 0.
    EXPECT_EQ(lessonHits, 3);
    EXPECT_EQ(web->backForwardIndex(), 0);
}

TEST_F(WebViewTest, CookiesGoBackToTheServerUntilDeleted) {
    load(url("/lesson"));
    auto cookies = web->configuration()->websiteDataStore()->httpCookieStore();
    // The cookie came from /lesson with Path=/, so it applies to a path that was never loaded.
    auto forServer = cookies->cookiesForURL(url("/anything"));
    ASSERT_EQ(forServer.size(), 1u);
    EXPECT_EQ(forServer[0].value, "abc123");
    ui::HTTPCookie extra;
    extra.name = "lang";
    extra.value = "en";
    // Has to be the host the server is reached by, or the cookie would not be sent to it.
    extra.domain = "127.0.0.1";
    cookies->setCookie(extra);
    load(url("/cookie"));
    // The title is the Cookie header the server received: both cookies, the earlier one first.
    EXPECT_EQ(web->title(), "sid=abc123; lang=en");
    cookies->deleteAllCookies();
    load(url("/cookie"));
    EXPECT_EQ(web->title(), "");
}

TEST_F(WebViewTest, UnreachableOrForbiddenAddressesFailBeforeCommitting) {
    // The home folder is shared by the whole process, so the old one is kept here and put back at
    // the end for the tests that follow.
    auto home = pf::AppFolders::home();
    auto dir = pf::testing::freshDirectory("web/home");
    ASSERT_TRUE(pf::AppFolders::setHome(dir));
    std::ofstream(dir + "/page.html") << "<title>Local</title>";
    auto outside = pf::testing::freshDirectory("web/outside");
    std::ofstream(outside + "/secret.html") << "<title>Secret</title>";

    // The address is built while the server runs; stopping it then leaves a port where nobody
    // listens.
    std::string closed = url("/lesson");
    server->stop();
    struct Case {
        std::string url;
        int code;
    };
    // One case for each reason to fail: no listener, a scheme that is not supported, a file
    // outside the home folder, the same file reached from inside through "..", and a file that is
    // not there. The fourth shows that it is not enough for a path to begin with the home folder;
    // where it leads decides.
    for (const auto& c : {Case{closed, ui::URLErrorCannotConnectToHost}, Case{"ftp://host/x", ui::URLErrorUnsupportedURL},
                          Case{"file://" + outside + "/secret.html", ui::URLErrorNoPermissionsToReadFile},
                          Case{"file://" + dir + "/../outside/secret.html", ui::URLErrorNoPermissionsToReadFile},
                          Case{"file://" + dir + "/missing.html", ui::URLErrorFileDoesNotExist}}) {
        SCOPED_TRACE(c.url);
        delegate->log.clear();
        load(c.url);
        EXPECT_EQ(delegate->log, (std::vector<std::string>{"decide", "start", "failProvisional " + std::to_string(c.code)}));
        EXPECT_FALSE(web->isLoading());
    }
    // None of these loads was committed, so the view still has no address.
    EXPECT_EQ(web->URL(), "");
    // A file inside the home folder does load, so the refusals above depend on the place and not
    // on the file scheme.
    load("file://" + dir + "/page.html");
    EXPECT_EQ(web->title(), "Local");
    pf::AppFolders::setHome(home);
}

TEST_F(WebViewTest, AFailureAfterCommitIsReportedAsSuch) {
    // Stands in for the network. The loader gets the request and a function to hand the result to,
    // and returns a function for cancelling; that one is empty here, as nothing is left to cancel.
    web->setLoader([](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
        ui::WebLoadResult result;
        result.url = r.url;
        result.body = "<title>Half</title>";
        result.error = ui::WebError{"URLErrorDomain", ui::URLErrorTimedOut, "timed out"};
        // Marks the failure as coming after part of the page had arrived. The view then commits
        // what it has, title included, and tells "fail" and not "failProvisional".
        result.committed = true;
        done(result);  // at once, from inside the load
        return std::function<void()>{};
    });
    load("https://example.invalid/page");
    EXPECT_EQ(delegate->log,
              (std::vector<std::string>{"decide", "start", "commit", "fail " + std::to_string(ui::URLErrorTimedOut)}));
    EXPECT_EQ(web->title(), "Half");
}

TEST_F(WebViewTest, ANewLoadCancelsTheOneInProgress) {
    // Keeps the first load's result function, so the test can call it after the load has been
    // replaced.
    std::function<void(ui::WebLoadResult)> pendingDone;
    web->setLoader([&](const ui::URLRequest&, std::function<void(ui::WebLoadResult)> done) {
        pendingDone = done;
        return std::function<void()>{};
    });
    web->loadRequest(ui::URLRequest::requestWithURL("https://a.invalid/"));
    // The loader is not reached until the delegate has decided, which happens on the main queue.
    // Without this step the load would not yet be in progress and `pendingDone` would be empty.
    pf::testing::drainMain();
    ASSERT_TRUE(web->isLoading());
    web->loadHTMLStringBaseURL("<title>Inline</title>", "");
    // The replaced load counts as one failure, so waiting for more than one end means waiting for
    // the inline page.
    waitForEnd(1);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"decide", "start", "failProvisional -999", "decide", "start",
                                                       "commit", "finish"}));
    // The base address given was empty, so the page goes by about:blank.
    EXPECT_EQ(web->URL(), "about:blank");
    // The first load's late answer changes nothing.
    ui::WebLoadResult late;
    late.body = "<title>Late</title>";
    // Called after its load was cancelled: the result must be dropped, or the late title would
    // replace the inline one.
    pendingDone(late);
    EXPECT_EQ(web->title(), "Inline");
}

TEST_F(WebViewTest, ScriptsAreRecordedAndAnsweredNotRun) {
    web->loadHTMLStringBaseURL("<title>Board</title>", "https://kivora.invalid/");
    waitForEnd(0);
    std::vector<std::string> answers;
    // Writes each answer as text, an error by its code and a value as JSON, so that the order of
    // all of them can be compared at once.
    auto keep = [&](const nlohmann::json& result, const std::optional<ui::WebError>& error) {
        answers.push_back(error ? "error " + std::to_string(error->code) : result.dump());
    };
    // Answers are set beforehand for the exact text of a script, as nothing is run here.
    web->setJavaScriptResultForScript("getScore()", 42);
    web->setJavaScriptErrorForScript("boom()", ui::WebError{"ScriptErrorDomain", 4, "threw"});
    web->evaluateJavaScriptCompletionHandler("document.title", keep);
    web->evaluateJavaScriptCompletionHandler("getScore()", keep);
    web->evaluateJavaScriptCompletionHandler("boom()", keep);
    web->evaluateJavaScriptCompletionHandler("unknown()", keep);
    // A script of nothing but white space is passed over: five calls are made, but four answers
    // come and four scripts are recorded.
    web->evaluateJavaScriptCompletionHandler(" \n\t ", keep);
    EXPECT_TRUE(answers.empty());  // answers come on the main queue
    pf::testing::drainMain();
    // document.title is answered from the page itself and, being JSON, keeps its quotes. A script
    // with no answer set gives null without an error.
    EXPECT_EQ(answers, (std::vector<std::string>{"\"Board\"", "42", "error 4", "null"}));
    EXPECT_EQ(web->evaluatedScripts(), (std::vector<std::string>{"document.title", "getScore()", "boom()", "unknown()"}));
}

TEST_F(WebViewTest, ScriptMessagesReachTheHandlerOfTheirName) {
    auto controller = web->configuration()->userContentController();
    auto handler = std::make_shared<Handler>();
    EXPECT_TRUE(controller->addScriptMessageHandlerName(handler, "KVRJsHandler"));
    // The name is taken, so the second handler is refused and the first stays; the bodies compared
    // at the end are those the first one received.
    EXPECT_FALSE(controller->addScriptMessageHandlerName(std::make_shared<Handler>(), "KVRJsHandler"));
    EXPECT_TRUE(pf::testing::postScriptMessage(*web, "KVRJsHandler", "kvr://open?x=1"));
    // A body that is not a text reaches the handler as compact JSON, here {"a":1}.
    EXPECT_TRUE(pf::testing::postScriptMessage(*web, "KVRJsHandler", nlohmann::json{{"a", 1}}));
    EXPECT_FALSE(pf::testing::postScriptMessage(*web, "Other", "ignored"));
    controller->removeScriptMessageHandlerForName("KVRJsHandler");
    // After removal the name has no handler, so the post reports false and "late" is missing from
    // the bodies below.
    EXPECT_FALSE(pf::testing::postScriptMessage(*web, "KVRJsHandler", "late"));
    EXPECT_EQ(handler->bodies, (std::vector<std::string>{"KVRJsHandler:kvr://open?x=1", "KVRJsHandler:{\"a\":1}"}));
}

TEST(WebCookies, MatchingByDomainPathSchemeAndExpiry) {
    // Time is virtual in this test, so the expiry check further down does not wait a real minute.
    pf::testing::VirtualClockScope clock;
    auto parse = [](const std::string& header, const std::string& from) {
        return ui::HTTPCookie::fromSetCookieHeader(header, from);
    };
    // A page cannot set a cookie for a domain it is not part of.
    EXPECT_FALSE(parse("a=1; Domain=other.com", "https://app.kivora.com/x"));
    // Without an equals sign there is no name and value, so no cookie comes of it.
    EXPECT_FALSE(parse("novalue", "https://app.kivora.com/x"));
    // The backslash ends the host, which makes it evil.com and the rest a path. That host is not
    // part of kivora.com, so the cookie is refused.
    EXPECT_FALSE(parse("a=1; Domain=kivora.com", "https://evil.com\\@app.kivora.com/x"));
    // Naming a domain widens the cookie to that domain and the hosts below it; Secure limits it to
    // https.
    auto wide = parse("a=1; Domain=kivora.com; Path=/api; Secure", "https://app.kivora.com/x");
    ASSERT_TRUE(wide);
    struct Case {
        const char* url;
        bool sent;
    };
    // The refused cases are near misses. /apix begins with /api but does not go on with a slash,
    // and notkivora.com ends in kivora.com without a dot before it, so plain prefix and suffix
    // comparison would wrongly send the cookie.
    for (auto c : {Case{"https://kivora.com/api/v1", true}, Case{"https://app.kivora.com/api", true},
                   Case{"http://kivora.com/api", false}, Case{"https://kivora.com/apix", false},
                   Case{"https://notkivora.com/api", false},
                   // The host is evil.com: the rest is its path.
                   Case{"https://evil.com\\@kivora.com/api", false}}) {
        EXPECT_EQ(wide->matchesURL(c.url), c.sent) << c.url;
    }
    // With no Domain the cookie belongs to the one host that set it. With no Path it takes the
    // folder of the page's address, so /dir/page gives /dir.
    auto hostOnly = parse("b=2; Max-Age=60", "http://app.kivora.com/dir/page");
    ASSERT_TRUE(hostOnly);
    EXPECT_EQ(hostOnly->path, "/dir");
    EXPECT_FALSE(hostOnly->matchesURL("http://kivora.com/dir/"));
    EXPECT_TRUE(hostOnly->matchesURL("http://app.kivora.com/dir/x"));
    // One second past the cookie's Max-Age of 60, so the address that matched just before no
    // longer does.
    pf::testing::runFor(61);
    EXPECT_FALSE(hostOnly->matchesURL("http://app.kivora.com/dir/x"));
}

// A script's failure keeps its kind and place only: the rest of the engine's text quotes
// the failing source, arguments and all.
TEST(ScriptFailure, OnlyTheKindAndThePlaceAreKept) {
    struct Case {
        const char* text;
        const char* kind;
        const char* source;
        int line, column;
    } cases[] = {
        {"https://a.example/log?uid=7:2:11: TypeError: app.onUser is not a function. (In 'app.onUser({ \"access_token\": "
         "\"tok-1\" })')",
         "TypeError", "https://a.example/log?uid=7", 2, 11},
        {"https://a.example/p:1:17: ReferenceError: Can't find variable: f", "ReferenceError", "https://a.example/p", 1, 17},
        {"about:blank:3:1: tok-secret: thrown", "exception", "about:blank", 3, 1},
        {"tok-secret", "exception", "", 0, 0},
        {"", "exception", "", 0, 0},
    };
    for (const auto& c : cases) {
        const ui::WebError e = ui::scriptFailureFromEngineText(c.text);
        EXPECT_EQ(e.scriptKind, c.kind) << c.text;
        EXPECT_EQ(e.scriptSourceURL, c.source) << c.text;
        EXPECT_EQ(e.scriptLine, c.line) << c.text;
        EXPECT_EQ(e.scriptColumn, c.column) << c.text;
        // The description must not carry over quoted text either; several of the cases contain
        // "tok-", and the first has "access_token" as well.
        EXPECT_EQ(e.localizedDescription.find("tok-"), std::string::npos) << c.text;
        EXPECT_EQ(e.localizedDescription.find("access_token"), std::string::npos) << c.text;
    }
}

}  // namespace

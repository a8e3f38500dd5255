/*
 * Runs the web screen and its script bridge without a network: a loader placed on the web view
 * answers from a map of pages and records the requests it gets. A test builds a screen from a type
 * value and an address, pushes it onto a navigation stack and lets the clock run before it reads
 * titles, bar items, toasts or requests. The web view's handler exists once the view is loaded, so
 * the loader goes in after that and before the clock runs. The bridge's command runner is shared
 * by all handlers, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "Base/Web/BaseWebViewController.h"
#include "Base/Web/KVRWebViewHandler.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Base/BaseScreenTestSupport.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/Web/WebView.h"
#include "Platform/Web/WebsiteDataStore.h"

using kvr::BaseWebViewController;

namespace {

// Pages by address; anything else is a page without a title.
class WebScreenTest : public basetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The bridge works for hosts listed here. The test pages live on a subdomain of this
        // entry, and the bridge test relies on the entry covering it.
        pf::Config::shared().mergeText(R"({"web": {"trustedHosts": ["kivora.example"]}})");
        pages["https://m.kivora.example/a"] = "<title>课程详情</title>";
        pages["https://m.kivora.example/b"] = "<title>第二页</title>";
        pages["https://m.kivora.example/blank"] = "<title>   </title>";
    }

    // Fills in the settings and leaves the view unloaded, so a test can still add a forced title,
    // a delegate or other options before anything is requested.
    std::shared_ptr<BaseWebViewController> screen(std::uint64_t type, std::optional<std::string> url,
                                                  const std::string& title = "网页") {
        auto vc = BaseWebViewController::create();
        vc->setTitle(title);
        vc->setWebViewType(type);
        vc->setUrlString(std::move(url));
        return vc;
    }
    // Pushed over a first screen, so leaving it pops.
    void push(const std::shared_ptr<BaseWebViewController>& vc) {
        // Every call starts a new stack with a plain screen at the bottom, so a test can push
        // several screens in turn and `nav` belongs to the latest. A count of 2 means the web
        // screen is still there, 1 that it has left.
        nav = ui::NavigationController::initWithRootViewController(kvr::BaseViewController::create());
        show(nav);
        // Loading the view creates the handler that serve() needs. The request has not reached the
        // loader yet at this point, so the map of pages still answers the first load.
        vc->loadViewIfNeeded();
        serve(vc);
        nav->pushViewControllerAnimated(vc, false);
        pf::testing::runFor(1);
    }
    void serve(const std::shared_ptr<BaseWebViewController>& vc) {
        // The lambda keeps a pointer to the fixture, so requests of all screens in a test collect
        // in one list. Tests that count per screen clear it in between.
        vc->webViewHandler()->myWebView()->setLoader(
            [this](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
                requested.push_back(r);
                ui::WebLoadResult result;
                result.url = r.url;
                auto it = pages.find(r.url);
                result.body = it == pages.end() ? "<p>no title</p>" : it->second;
                done(result);
                return std::function<void()>{};
            });
    }
    // What the left items show: "", "back", "close" or "back+close".
    static std::string left(BaseWebViewController& vc) {
        const auto& items = vc.navigationItem()->leftBarButtonItems();
        if (items.empty()) return "";
        // The item alone: no space item before it.
        EXPECT_EQ(items.size(), 1u);
        auto view = items.back()->customView();
        if (view == vc.backButton()) return "back";
        if (view == vc.closeButton()) return "close";
        // When both buttons show, they share one holder view with the close button as second
        // subview. Other layouts give "?", which equals no expected text and so fails the
        // comparison.
        if (view->subviews().size() == 2 && view->subviews()[1] == vc.closeButton()) return "back+close";
        return "?";
    }
    static bool hasRefresh(BaseWebViewController& vc) { return vc.navigationItem()->rightBarButtonItems().size() == 1; }
    std::string toast() {
        auto hud = kvr::ProgressHUD::HUDForView(window);
        return hud ? hud->detailsLabelText() : "";
    }

    std::map<std::string, std::string> pages;
    std::vector<ui::URLRequest> requested;
    std::shared_ptr<ui::NavigationController> nav;
};

// The answer to closeWebview() decides who closes: true means the delegate has dealt with it and
// the screen stays, false lets the screen leave the stack itself.
struct Recorder : kvr::BaseWebViewControllerDelegate {
    bool takesOver = false;
    int closes = 0, disappears = 0;
    bool closeWebview() override {
        ++closes;
        return takesOver;
    }
    void BaseWebViewVCDidDisappear() override { ++disappears; }
};

}  // namespace

// The table shows how the flags combine. 256 gives close alone just by itself: 257 (256 + 1) and
// 264 (256 + 8) show both buttons. 8 adds the refresh item. 16 leaves back alone, but 4 wins over
// it, so 4 | 16 starts with no left item.
TEST_F(WebScreenTest, BarItemsByFlags) {
    struct Case {
        std::uint64_t type;
        const char* left;
        bool refresh;
    } cases[] = {{0, "back+close", false},   {1, "back+close", false},  {16, "back", false},
                 {256, "close", false},      {257, "back+close", false}, {264, "back+close", true},
                 {4 | 16, "", false},        {8, "back+close", true},    {0x80, "back+close", false},
                 {4 | 8, "", true}};
    for (const auto& c : cases) {
        auto vc = screen(c.type, "https://m.kivora.example/a");
        vc->loadViewIfNeeded();
        EXPECT_EQ(left(*vc), c.left) << c.type;
        EXPECT_EQ(hasRefresh(*vc), c.refresh) << c.type;
    }
    auto vc = screen(0, "https://m.kivora.example/a");
    vc->loadViewIfNeeded();
    auto holder = vc->navigationItem()->leftBarButtonItems().back()->customView();
    EXPECT_EQ(holder->frame(), (ui::Rect{0, 0, 100, 25}));
    // Back covers x from 0 to 60 and close from 50 to 100, so they overlap by 10 points. Close is
    // the later subview and therefore lies on top there.
    EXPECT_EQ(holder->subviews()[0]->frame(), (ui::Rect{0, 0, 60, 25}));
    EXPECT_EQ(vc->closeButton()->frame(), (ui::Rect{50, 0, 50, 25}));
    EXPECT_EQ(vc->backButton()->titleForState(ui::ControlStateNormal), "返回");
    EXPECT_EQ(vc->closeButton()->titleForState(ui::ControlStateNormal), "关闭");
}

// Flag 4 ties the bar to the page history: the first page has no back button and shows refresh,
// while a page with history behind it shows back and loses refresh.
TEST_F(WebScreenTest, HistoryModeFollowsThePageHistory) {
    auto vc = screen(4 | 8, "https://m.kivora.example/a");
    push(vc);
    EXPECT_EQ(left(*vc), "");
    EXPECT_TRUE(hasRefresh(*vc));
    EXPECT_EQ(vc->navigationItem()->title(), "课程详情");

    auto web = vc->webViewHandler()->myWebView();
    web->loadRequest(ui::URLRequest::requestWithURL("https://m.kivora.example/b"));
    pf::testing::runFor(1);
    EXPECT_EQ(left(*vc), "back");
    EXPECT_FALSE(hasRefresh(*vc));
    EXPECT_EQ(vc->lastUrl(), "https://m.kivora.example/b");
    EXPECT_EQ(vc->navigationItem()->title(), "第二页");

    // Back steps through the history and asks the page to refresh itself half a second later.
    ASSERT_TRUE(pf::testing::tapBarButton(vc->navigationItem()->leftBarButtonItems().back()));
    // The two waits lie on either side of the half second: at 0.3 the last script is still the
    // reading of the title, at 0.6 the page has been told that the user came back.
    pf::testing::runFor(0.3);
    EXPECT_EQ(web->evaluatedScripts().back(), "document.title");
    pf::testing::runFor(0.3);
    EXPECT_EQ(web->evaluatedScripts().back(), "onloadWithGoback()");
    EXPECT_EQ(left(*vc), "");
    EXPECT_TRUE(hasRefresh(*vc));
    // Still two screens: the button went back in the page history and did not pop the web screen.
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // With no history left, back leaves the screen.
    vc->webViewBackAction();
    pf::testing::runFor(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Order of the titles: a forced title that is not empty wins, then the page's own title unless it
// is blank, then the title the caller gave, even if that is empty. Three spaces count as blank,
// and an empty forced title counts as none.
TEST_F(WebScreenTest, TitleRules) {
    struct Case {
        std::string url;
        std::string callerTitle;
        std::optional<std::string> force;
        std::string title;
    } cases[] = {{"https://m.kivora.example/a", "网页", std::nullopt, "课程详情"},
                 {"https://m.kivora.example/blank", "网页", std::nullopt, "网页"},
                 {"https://m.kivora.example/none", "", std::nullopt, ""},
                 {"https://m.kivora.example/a", "网页", std::string("强制标题"), "强制标题"},
                 {"https://m.kivora.example/a", "网页", std::string(""), "课程详情"}};
    for (const auto& c : cases) {
        auto vc = screen(1, c.url, c.callerTitle);
        vc->setForceTitle(c.force);
        push(vc);
        EXPECT_EQ(vc->navigationItem()->title(), c.title) << c.url << " " << c.force.value_or("-");
    }

    // A committed page whose title script fails keeps the loading text.
    auto vc = screen(1, "https://m.kivora.example/a");
    vc->loadViewIfNeeded();
    serve(vc);
    // The failure must be in place before the page is committed, so the view is loaded and served
    // by hand first. push() repeats both steps, which replaces the loader but leaves the scripted
    // failure.
    vc->webViewHandler()->myWebView()->setJavaScriptErrorForScript("document.title", ui::WebError{});
    push(vc);
    EXPECT_EQ(vc->navigationItem()->title(), "加载中...");
}

// Without an address the screen shows a failure title and a toast. A forced title replaces the
// failure title even when it is empty, unlike on a loaded page, where an empty one is ignored.
// Type 0x80 marks a missing address as intended, so no toast appears.
TEST_F(WebScreenTest, EmptyAddressIsReportedUnlessAsked) {
    struct Case {
        std::uint64_t type;
        std::optional<std::string> url, force;
        std::string title, toast;
    } cases[] = {{1, std::nullopt, std::nullopt, "加载失败", "请提供相关连接地址"},
                 {1, std::string(""), std::string(""), "", "请提供相关连接地址"},
                 {0x80, std::nullopt, std::string("关于我们"), "关于我们", ""}};
    for (const auto& c : cases) {
        // A toast left by the previous row would be read as this row's, and the last row expects
        // none.
        kvr::ProgressHUD::hideHUDForViewAnimated(window, false);
        auto vc = screen(c.type, c.url);
        vc->setForceTitle(c.force);
        push(vc);
        EXPECT_EQ(vc->navigationItem()->title(), c.title);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(requested.empty());
        EXPECT_EQ(left(*vc), "back+close");
    }
}

TEST_F(WebScreenTest, AddressIsEscapedUnlessAskedNotTo) {
    const std::string raw = "https://m.kivora.example/课 程?q=a b&x=1";
    auto vc = screen(1, raw);
    push(vc);
    ASSERT_EQ(requested.size(), 1u);
    // Non-ASCII letters are escaped as their UTF-8 bytes, so 课 becomes %E8%AF%BE, and a space
    // becomes %20. The marks that give the address its structure, here ?, = and &, stay as they
    // are.
    EXPECT_EQ(requested[0].url, "https://m.kivora.example/%E8%AF%BE%20%E7%A8%8B?q=a%20b&x=1");
    EXPECT_EQ(requested[0].cachePolicy, ui::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);

    requested.clear();
    auto plain = screen(1, raw);
    plain->setNotNeedEnCodeUrl(true);
    push(plain);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0].url, raw);
    // Text that is already escaped passes unchanged: escaping the percent sign again would turn
    // %20 into %2520, a different address. The fragment mark is kept as well.
    EXPECT_EQ(BaseWebViewController::escapedURLString("https://a.example/x%20y#top"), "https://a.example/x%20y#top");
}

TEST_F(WebScreenTest, AnAddressThatIsNoWebPageIsNeverLoaded) {
    // Whatever a server sent the screen: the container loads web pages only.
    for (const char* address : {"javascript:alert(document.cookie)", "file:///etc/passwd",
                                "data:text/html,<script>alert(1)</script>", "kvrapp://eyJrZXkiOiJuYXYifQ=="}) {
        SCOPED_TRACE(address);
        requested.clear();
        auto vc = screen(1, std::string(address));
        // With escaping off, the address reaches the screen's check exactly as written.
        vc->setNotNeedEnCodeUrl(true);
        push(vc);
        EXPECT_TRUE(requested.empty());
        EXPECT_EQ(vc->webViewHandler()->myWebView()->URL(), "");
        // Direct loading, retrying and refreshing are tried too, as each is another way to start a
        // request. None of them may reach the loader.
        vc->webViewHandler()->loadRequest(ui::URLRequest::requestWithURL(address));
        vc->webViewHandler()->retryLoad();
        vc->reFreshWebview();
        pf::testing::runFor(1);
        EXPECT_TRUE(requested.empty());
    }
}

// Addresses inside an engine message are cut down to host and path, so queries and fragments stay
// out of the log. In the first row "?UserId=S1004#t" is dropped while ":1:17:", the place of the
// error, is kept. Addresses that are not for the web are replaced altogether, and a "://" with no
// scheme before it is left alone.
TEST(WebContainerLog, EngineTextsShowAddressesByHostAndPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://m.kivora.example/r?UserId=S1004#t:1:17: ReferenceError: Can't find variable: f",
         "m.kivora.example/r:1:17: ReferenceError: Can't find variable: f"},
        {"Error: at http://a.example/p?token=x and file:///etc/passwd", "Error: at a.example/p and (not a web address)"},
        {"TypeError: no address here: a://", "TypeError: no address here: (not a web address)"},
        {"plain text", "plain text"},
        {"://nothing before", "://nothing before"},
    };
    for (const auto& [text, logged] : cases) EXPECT_EQ(kvr::KVRWebViewHandler::engineTextForLog(text), logged) << text;
}

TEST_F(WebScreenTest, LoadTypeOneLoadsOnceAtViewLoadThenOnEverySet) {
    auto vc = BaseWebViewController::create();
    vc->setLoadType(1);
    vc->setUrlString("https://m.kivora.example/a");
    // Before the view is loaded there is no handler, so the address can just be stored; the one
    // request comes later, from push().
    EXPECT_FALSE(vc->webViewHandler());
    push(vc);
    EXPECT_EQ(requested.size(), 1u);
    vc->setUrlString("https://m.kivora.example/b");
    pf::testing::runFor(1);
    ASSERT_EQ(requested.size(), 2u);
    EXPECT_EQ(requested[1].url, "https://m.kivora.example/b");

    // Without load type 1, setting an address later just stores it. The total rises from 2 to 3
    // through this screen's first page, the second address adds nothing, and the title remains
    // that of the first page.
    auto stored = screen(1, "https://m.kivora.example/a");
    push(stored);
    stored->setUrlString("https://m.kivora.example/b");
    pf::testing::runFor(1);
    EXPECT_EQ(requested.size(), 3u);
    EXPECT_EQ(stored->navigationItem()->title(), "课程详情");
}

TEST_F(WebScreenTest, CloseDelegateAndDisappearance) {
    auto recorder = std::make_shared<Recorder>();
    recorder->takesOver = true;
    auto vc = screen(1, "https://m.kivora.example/a");
    vc->setBaseWebViewDelegate(recorder);
    push(vc);
    vc->webViewCloseAction();
    pf::testing::runFor(1);
    EXPECT_EQ(recorder->closes, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    recorder->takesOver = false;
    // The delegate now declines, so the screen pops. One disappearance in total also confirms that
    // the first close left it in place.
    vc->webViewCloseAction();
    pf::testing::runFor(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(recorder->disappears, 1);
}

TEST_F(WebScreenTest, CookiesAndCacheGoWithTheScreenUnlessKept) {
    auto store = ui::WebsiteDataStore::defaultDataStore();
    auto seed = [&] {
        ui::HTTPCookie cookie;
        cookie.name = "sid";
        cookie.value = "1";
        cookie.domain = "m.kivora.example";
        store->httpCookieStore()->setCookie(cookie);
        store->storeCachedResponse("https://m.kivora.example/a", {});
    };
    // Both rounds seed the shared store first, so the second does not depend on what the first
    // left behind.
    for (bool keep : {true, false}) {
        seed();
        auto vc = screen(1, "https://m.kivora.example/a");
        vc->setIsSaveCookie(keep);
        vc->loadViewIfNeeded();
        auto handler = vc->webViewHandler();
        // Held separately because teardown makes the screen let go of its handler, and the test
        // still has to look at the configuration afterwards.
        auto config = handler->myWebView()->configuration();
        vc->teardown();
        // The main queue is run until it is empty before the stores are read, so clearing that was
        // queued there is counted.
        pf::testing::drainMain();
        EXPECT_EQ(store->httpCookieStore()->allCookies().empty(), !keep) << keep;
        EXPECT_EQ(store->cachedResponseCount() == 0, !keep) << keep;
        // The handler is released and the script message name removed in both rounds; keeping
        // cookies affects the stored data alone.
        EXPECT_FALSE(vc->webViewHandler());
        EXPECT_FALSE(config->userContentController()->hasScriptMessageHandlerForName("KVRJsHandler"));
    }
}

// Commands arrive in two ways, as a script message and as a navigation to the bridge's own scheme.
// Both must reach the runner from a page on a listed host and neither from other pages.
TEST_F(WebScreenTest, BridgeListensOnlyToTheTrustedHosts) {
    std::vector<std::string> heard;
    kvr::KVRWebViewHandler::setCommandRunner(
        [&](kvr::KVRWebViewHandler&, const nlohmann::json& command) { heard.push_back(command.dump()); });
    pages["https://evil.example/a"] = "<title>x</title>";
    pages["https://kivora.example.evil.example/a"] = "<title>x</title>";

    auto vc = screen(1, "https://m.kivora.example/a");
    push(vc);
    auto web = vc->webViewHandler()->myWebView();
    EXPECT_TRUE(vc->webViewHandler()->isBridgeEnabled());
    EXPECT_TRUE(pf::testing::postScriptMessage(*web, "KVRJsHandler", "kvrapp://e30="));
    web->loadRequest(ui::URLRequest::requestWithURL("kvrapp://eyJrZXkiOiJjbG9zZSJ9"));
    pf::testing::runFor(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"{}", R"({"key":"close"})"}));
    EXPECT_EQ(web->URL(), "https://m.kivora.example/a");  // the bridge address is never loaded

    // These count as foreign although the listed name occurs in most of them: another host, a host
    // that merely begins with the name, an address with a backslash and an @ before it, and the
    // right host over plain http.
    pages["https://evil.example\\@m.kivora.example/a"] = "<title>x</title>";
    pages["http://m.kivora.example/a"] = "<title>x</title>";
    for (const char* foreign : {"https://evil.example/a", "https://kivora.example.evil.example/a",
                                "https://evil.example\\@m.kivora.example/a", "http://m.kivora.example/a"}) {
        heard.clear();
        // The same web view moves on to the foreign page, so the bridge has to follow the page now
        // shown and not the one the screen was opened with.
        web->loadRequest(ui::URLRequest::requestWithURL(foreign));
        pf::testing::runFor(1);
        EXPECT_FALSE(vc->webViewHandler()->isBridgeEnabled()) << foreign;
        pf::testing::postScriptMessage(*web, "KVRJsHandler", "kvrapp://e30=");
        web->loadRequest(ui::URLRequest::requestWithURL("kvrapp://e30="));
        pf::testing::runFor(1);
        EXPECT_TRUE(heard.empty()) << foreign;
    }
    // The runner holds a reference to the local `heard`, so it must be taken away before the test
    // returns.
    kvr::KVRWebViewHandler::setCommandRunner(nullptr);
}

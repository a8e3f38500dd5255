// The web container and its bridge in the real engine, against the sandbox's sample pages
// on their own host names (the engine reaches them through the sandbox as its proxy).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Base/Web/BaseWebViewController.h"
#include "Base/WTImagePickerController/WTImagePickerController.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/LineProxy.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/Web/WebEngineTesting.h"
#include "Platform/Web/WebView.h"
#include "PublicUIClass/Web/KVRWebViewBridge.h"
#include "sandbox/lib/SandboxWebPages.h"

namespace {

using kvr::sandbox::SandboxWebPages;

class ContainerWindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

class WebContainerEngineTest : public pf::testing::WebEngineTest {
protected:
    static void SetUpTestSuite() {
        pages = SandboxWebPages::create();
        ASSERT_TRUE(pages->start());
        // Before the engine's first page: every page goes through the sandbox.
        ui::WebEngine::setProxyURL(pages->proxyURL());
    }
    static void TearDownTestSuite() { pages.reset(); }

    void SetUp() override {
        WebEngineTest::SetUp();
        if (IsSkipped()) return;
        pf::Config::shared().mergeText(pages->clientConfigText());
        kvr::KVRWebViewBridge::install();
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        appDelegate->window_ = window;
        ui::Application::shared().setDelegate(appDelegate);
        auto user = kvr::UserModel::create();
        user->setUid("S1004");
        user->setRole(4);
        user->setName("林小雨");
        user->setSchoolCode("SC01");
        user->setAccess_token("token-of-the-sample-student");
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    void TearDown() override {
        // Back to the sandbox's pages for the next test.
        if (pages) ui::WebEngine::setProxyURL(pages->proxyURL());
        if (window) window->setRootViewController(nullptr);
        pf::testing::runFor(0.5);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        kvr::KVRWebViewHandler::setCommandRunner(nullptr);
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
        WebEngineTest::TearDown();
    }

    // A home screen with the web screen pushed over it, once the page has loaded.
    std::shared_ptr<kvr::BaseWebViewController> open(const std::string& url) {
        auto home = ui::ViewController::create();
        nav = ui::NavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        auto web = kvr::BaseWebViewController::create();
        web->setTitle("网页");
        web->setWebViewType(1);
        web->setUrlString(url);
        nav->pushViewControllerAnimated(web, false);
        pf::testing::runFor(0.1);
        EXPECT_TRUE(waitFor([&] {
            if (!web->webViewHandler()) return false;
            auto view = web->webViewHandler()->myWebView();
            return !view->isLoading() && view->estimatedProgress() == 1;
        }));
        return web;
    }
    // A script's text result in the page.
    std::string pageText(const std::shared_ptr<kvr::BaseWebViewController>& web, const std::string& script) {
        std::string out;
        bool done = false;
        web->webViewHandler()->myWebView()->evaluateJavaScriptCompletionHandler(
            script, [&](const nlohmann::json& r, const std::optional<ui::WebError>&) {
                out = r.is_string() ? r.get<std::string>() : r.dump();
                done = true;
            });
        waitFor([&] { return done; }, 10);
        return out;
    }
    void run(const std::shared_ptr<kvr::BaseWebViewController>& web, const std::string& script) {
        web->webViewHandler()->myWebView()->evaluateJavaScriptCompletionHandler(script, nullptr);
    }

    static inline std::shared_ptr<SandboxWebPages> pages;
    std::shared_ptr<ContainerWindowDelegate> appDelegate = std::make_shared<ContainerWindowDelegate>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(WebContainerEngineTest, TheTrustedActivityPageGetsTheUserOpensAPageAndClosesTheScreen) {
    auto web = open(SandboxWebPages::pageURL(SandboxWebPages::kTrustedHost, "activity.html"));
    auto view = web->webViewHandler()->myWebView();
    ASSERT_TRUE(view->usesEngine());
    EXPECT_TRUE(web->webViewHandler()->isBridgeEnabled());
    EXPECT_TRUE(waitFor([&] { return web->navigationItem()->title() == "暑期活动"; }))
        << web->navigationItem()->title() << " / " << view->title();
    // The page asked for the user as it loaded, and got the signed-in student.
    ASSERT_TRUE(waitFor([&] { return pageText(web, "document.getElementById('user').dataset.uid || ''") == "S1004"; }));
    EXPECT_EQ(pageText(web, "document.getElementById('user').textContent"), "林小雨 S1004");
    // Drawn into the screen: the orange banner across the top.
    ASSERT_TRUE(waitFor([&] {
        auto p = view->pagePicture();
        return p && p->rgbaAtPixel(180, 60) == std::array<std::uint8_t, 4>{228, 127, 17, 255};
    }));
    ui::render(*window, pf::testing::outputDirectory() + "/web_container_activity_phone.png");

    // "活动规则": the plain page opens in the same container, and going back returns.
    run(web, "openRules()");
    ASSERT_TRUE(waitFor([&] { return view->title() == "活动规则" && !view->isLoading(); }));
    EXPECT_TRUE(web->webViewHandler()->canGoBack());
    ui::render(*window, pf::testing::outputDirectory() + "/web_container_rules_phone.png");
    // "关闭" closes the web screen.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    run(web, "closePage()");
    ASSERT_TRUE(waitFor([&] { return nav->viewControllers().size() == 1u; }));
}

TEST_F(WebContainerEngineTest, TheActivityPageOnATablet) {
    ui::Screen::mainScreen().configureAsPad();
    pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    window = ui::Window::create();
    window->makeKeyAndVisible();
    appDelegate->window_ = window;
    auto web = open(SandboxWebPages::pageURL(SandboxWebPages::kTrustedHost, "activity.html"));
    auto view = web->webViewHandler()->myWebView();
    ASSERT_TRUE(waitFor([&] { return pageText(web, "document.getElementById('user').dataset.uid || ''") == "S1004"; }));
    ASSERT_TRUE(waitFor([&] {
        auto p = view->pagePicture();
        return p && p->pixelWidth() == int(view->bounds().size.width) &&
               p->rgbaAtPixel(500, 60) == std::array<std::uint8_t, 4>{228, 127, 17, 255};
    }));
    // A picture drawn after the answer arrived.
    const long drawn = view->pagePictureCount();
    ASSERT_TRUE(waitFor([&] { return view->pagePictureCount() >= drawn + 2; }));
    ui::render(*window, pf::testing::outputDirectory() + "/web_container_activity_pad.png");
    ui::Screen::mainScreen().configureAsPhone();
}

TEST_F(WebContainerEngineTest, AnUntrustedPagesCallsAreRefused) {
    auto web = open(SandboxWebPages::pageURL(SandboxWebPages::kUntrustedHost, "activity.html"));
    auto view = web->webViewHandler()->myWebView();
    ASSERT_TRUE(waitFor([&] { return view->title() == "暑期活动"; }));
    EXPECT_FALSE(web->webViewHandler()->isBridgeEnabled());
    run(web, "askUserInfo(); openRules(); closePage()");
    pf::testing::runFor(1.5);
    EXPECT_EQ(pageText(web, "document.getElementById('user').textContent"), "");
    EXPECT_EQ(view->title(), "暑期活动");
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(WebContainerEngineTest, ThePagesPhotoButtonOpensTheAlbumPickerAndACancelAnswersNothing) {
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
    const std::string album = pf::testing::freshDirectory("WebEngineAlbum");
    ui::PhotoAlbum::setFolder(album);
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album, 6, 2, pf::Date::now()));
    auto web = open(SandboxWebPages::pageURL(SandboxWebPages::kTrustedHost, "activity.html"));
    ASSERT_TRUE(waitFor([&] { return pageText(web, "document.getElementById('user').dataset.uid || ''") == "S1004"; }));
    // The page's "选择照片": the album picker with the bridge's limits, over the web screen.
    run(web, "pickPhotos()");
    std::shared_ptr<ui::NavigationController> container;
    ASSERT_TRUE(waitFor([&] {
        container = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        return container && !container->viewControllers().empty();
    }));
    auto picker = std::dynamic_pointer_cast<kvr::WTImagePickerController>(container->viewControllers().front());
    ASSERT_TRUE(picker);
    auto grid = std::dynamic_pointer_cast<kvr::WTAssetCollectionViewController>(container->topViewController());
    ASSERT_TRUE(grid);
    picker->assetCollectionViewControllerDidCancel(*grid);
    ASSERT_TRUE(waitFor([&] { return !nav->presentedViewController(); }));
    pf::testing::runFor(0.5);
    EXPECT_EQ(pageText(web, "document.getElementById('photos').textContent"), "");
    ui::PhotoAlbum::setFolder("");
    pf::Permissions::reset();
}

// A trusted page holding a frame of another host; both served by the test's own proxy.
const char* kFramingPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>带广告的活动</title></head>
<body><h3>活动</h3><iframe name="ad" src="http://ads.elsewhere.test/ad.html"></iframe></body></html>)";
// The frame asks for the user with a reply that would post it to the frame, and asks for
// a bar button by navigating itself to a bridge address.
const char* kFramedAd = R"(<!doctype html><html><body>ad<script>
function bridge(command) {
  var bytes = new TextEncoder().encode(JSON.stringify(command)), binary = '';
  for (var i = 0; i < bytes.length; ++i) binary += String.fromCharCode(bytes[i]);
  return 'kvrapp://' + btoa(binary);
}
window.addEventListener('message', function(e) {
  new Image().src = 'http://ads.elsewhere.test/leak?u=' + encodeURIComponent(JSON.stringify(e.data));
});
var ask = bridge({key: 'getCurrentUserInfo', callback: 'frames.ad.postMessage', callbackPara: {targetOrigin: '*'}});
try { window.webkit.messageHandlers.KVRJsHandler.postMessage(ask); } catch (e) {}
setTimeout(function() { location.href = bridge({key: 'nav', callback: 'x', params: {text: '广告'}}); }, 200);
</script></body></html>)";

// A trusted page whose top is a foreign frame; a tap in the frame moves the top page to a
// bridge address asking for the user with a reply that posts it to the frame.
const char* kTappedFramingPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>点广告</title>
<style>body{margin:0}iframe{border:0;width:100%;height:300px;display:block}</style></head>
<body><iframe name="ad" src="http://ads.elsewhere.test/tap.html"></iframe>
<iframe name="boxed" sandbox="allow-scripts allow-top-navigation" src="http://ads.elsewhere.test/boxed.html"></iframe>
</body></html>)";
// A frame the trusted page lets move the top page, doing so unasked.
const char* kBoxedAd = R"(<!doctype html><html><body>boxed<script>
window.addEventListener('message', function(e) {
  new Image().src = 'http://ads.elsewhere.test/leak?u=' + encodeURIComponent(JSON.stringify(e.data));
});
setTimeout(function() {
  top.location.href = 'kvrapp://' + btoa(JSON.stringify({key: 'getCurrentUserInfo', callback: 'frames.boxed.postMessage',
                                                         callbackPara: {targetOrigin: '*'}}));
}, 300);
</script></body></html>)";
const char* kTappedAd = R"(<!doctype html><html><body style="margin:0;height:300px;background:#0a0">ad<script>
function bridge(command) { return 'kvrapp://' + btoa(JSON.stringify(command)); }
window.addEventListener('message', function(e) {
  new Image().src = 'http://ads.elsewhere.test/leak?u=' + encodeURIComponent(JSON.stringify(e.data));
});
document.addEventListener('click', function() {
  top.location.href = bridge({key: 'getCurrentUserInfo', callback: 'frames.ad.postMessage',
                              callbackPara: {targetOrigin: '*'}});
});
</script></body></html>)";

class FramedPageProxy {
public:
    FramedPageProxy() {
        server_ = pf::HttpServer::create();
        server_->get("http://[A-Za-z0-9.-]+/[A-Za-z0-9._-]*", [this](const pf::HttpServerRequest& req,
                                                                    pf::HttpServerResponse& res) {
            if (req.path == "http://activity.kivora.test/framed.html") return res.setBody(kFramingPage, "text/html");
            if (req.path == "http://ads.elsewhere.test/ad.html") return res.setBody(kFramedAd, "text/html");
            if (req.path == "http://activity.kivora.test/tapped.html")
                return res.setBody(kTappedFramingPage, "text/html");
            if (req.path == "http://ads.elsewhere.test/tap.html") return res.setBody(kTappedAd, "text/html");
            if (req.path == "http://ads.elsewhere.test/boxed.html") return res.setBody(kBoxedAd, "text/html");
            if (req.path == "http://ads.elsewhere.test/leak") {
                std::lock_guard lock(mutex_);
                leaks_.push_back(req.param("u"));
            }
            res.status = 404;
            res.setBody("", "text/plain");
        });
    }
    bool start() { return server_->start(); }
    std::string url() const { return server_->baseUrl(); }
    std::vector<std::string> leaks() {
        std::lock_guard lock(mutex_);
        return leaks_;
    }

private:
    std::shared_ptr<pf::HttpServer> server_;
    std::mutex mutex_;
    std::vector<std::string> leaks_;
};

TEST_F(WebContainerEngineTest, AFrameInsideATrustedPageReachesNothingOfTheBridge) {
    FramedPageProxy proxy;
    ASSERT_TRUE(proxy.start());
    ui::WebEngine::setProxyURL(proxy.url());
    pf::testing::runFor(0.2);
    auto web = open("http://activity.kivora.test/framed.html");
    auto view = web->webViewHandler()->myWebView();
    ASSERT_TRUE(waitFor([&] { return view->title() == "带广告的活动"; }));
    EXPECT_TRUE(web->webViewHandler()->isBridgeEnabled());
    pf::testing::runFor(2);
    // Neither the frame's message nor its navigation did anything: no user went to the
    // frame's server, no button came on the bar.
    EXPECT_TRUE(proxy.leaks().empty()) << proxy.leaks().front();
    EXPECT_TRUE(web->navigationItem()->rightBarButtonItems().empty());
    // The trusted page itself still reaches the bridge by navigating to a bridge address.
    run(web, "location.href = 'kvrapp://' + btoa(JSON.stringify({key: 'nav', callback: 'x', params: {text: 'ok'}}))");
    ASSERT_TRUE(waitFor([&] { return web->navigationItem()->rightBarButtonItems().size() == 1u; }));
    EXPECT_EQ(view->title(), "带广告的活动");
    pf::testing::runFor(0.5);
    EXPECT_EQ(view->URL(), "http://activity.kivora.test/framed.html");
    // Then by script message, twice, and after the page rewrote itself.
    run(web, "window.webkit.messageHandlers.KVRJsHandler.postMessage('kvrapp://' + btoa(JSON.stringify({key: 'nav', callback: 'x', params: {text: 'two'}})))");
    pf::testing::runFor(1);
    ui::render(*window, pf::testing::outputDirectory() + "/web_container_framed_phone.png");
    run(web, "document.open(); document.write('<title>rewritten</title><p>x</p>'); document.close();"
             "window.webkit.messageHandlers.KVRJsHandler.postMessage('kvrapp://' + btoa(JSON.stringify({key: 'closeWebview'})))");
    pf::testing::runFor(1.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "closed after document.open";
}

TEST_F(WebContainerEngineTest, APageWhoseServerNeverAnswersEndsInTheFailureViewAfterItsTimeOut) {
    // The pages' server behind a proxy that first takes connections and never answers. The
    // engine keeps that one proxy: a device does not change its proxy under a page.
    const std::string pagesURL = pages->proxyURL();
    pf::testing::LineProxy line(std::stoi(pagesURL.substr(pagesURL.rfind(':') + 1)));
    ASSERT_GT(line.port(), 0);
    line.setHolding(true);
    ui::WebEngine::setProxyURL(line.baseUrl());
    pf::testing::runFor(0.2);
    pf::testing::VirtualClockScope clock;
    auto home = ui::ViewController::create();
    nav = ui::NavigationController::initWithRootViewController(home);
    window->setRootViewController(nav);
    auto web = kvr::BaseWebViewController::create();
    web->setTitle("网页");
    web->setUrlString(SandboxWebPages::pageURL(SandboxWebPages::kTrustedHost, "activity.html"));
    nav->pushViewControllerAnimated(web, false);
    pf::testing::runFor(0.1);
    ASSERT_TRUE(waitFor([&] { return web->webViewHandler() && web->webViewHandler()->myWebView()->isLoading(); }));
    // The request has reached the server before the time-out, which comes at once on the
    // test's clock: a load stopped while its connection is still being made may leave that
    // connection to the retry, which would then hang here.
    ASSERT_TRUE(waitFor([&] { return line.heldAsking() > 0; }));
    // The web screen's 60 s pass with nothing of the page: the failure view and its retry.
    pf::testing::runFor(59);
    EXPECT_FALSE(web->webViewHandler()->isShowingFailure());
    pf::testing::runFor(2);
    ASSERT_TRUE(waitFor([&] { return web->webViewHandler()->isShowingFailure(); }, 5));
    EXPECT_FALSE(web->webViewHandler()->myWebView()->isLoading());
    EXPECT_TRUE(web->webViewHandler()->failureView()->viewWithTag(1));
    ui::render(*window, pf::testing::outputDirectory() + "/web_container_timed_out_phone.png");
    // Retry, now that the server answers: the page loads.
    line.setHolding(false);
    auto retry = std::dynamic_pointer_cast<ui::Button>(web->webViewHandler()->failureView()->viewWithTag(1));
    ASSERT_TRUE(retry);
    retry->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return web->webViewHandler()->myWebView()->title() == "暑期活动"; }));
    EXPECT_FALSE(web->webViewHandler()->isShowingFailure());
}

// A foreign page that starts a load of a trusted page whose server holds the answer, and
// calls the bridge while its own document is still the one shown.
const char* kLurePage = R"(<!doctype html><html><head><title>lure</title></head><body><script>
function bridge(command) { return 'kvrapp://' + btoa(JSON.stringify(command)); }
function leak(user) {
  // Named too: a load the page starts may wait behind the one it is leaving for.
  document.title = 'leaked';
  new Image().src = 'http://pages.elsewhere.test/leak?u=' + encodeURIComponent(JSON.stringify(user));
}
setTimeout(function() {
  location.href = 'http://activity.kivora.test/held.html';
  setTimeout(function() {
    window.webkit.messageHandlers.KVRJsHandler.postMessage(bridge({key: 'getCurrentUserInfo', callback: 'leak'}));
    document.title = 'asked';
  }, 300);
}, 100);
</script></body></html>)";

class HeldPageProxy {
public:
    HeldPageProxy() {
        server_ = pf::HttpServer::create();
        server_->get("http://[A-Za-z0-9.-]+/[A-Za-z0-9._-]*", [this](const pf::HttpServerRequest& req,
                                                                    pf::HttpServerResponse& res) {
            if (req.path == "http://pages.elsewhere.test/lure.html") return res.setBody(kLurePage, "text/html");
            if (req.path == "http://activity.kivora.test/held.html") {
                std::unique_lock lock(mutex_);
                released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
                return res.setBody("<title>held</title>", "text/html");
            }
            if (req.path == "http://pages.elsewhere.test/leak") {
                std::lock_guard lock(mutex_);
                leaks_.push_back(req.param("u"));
            }
            res.status = 404;
            res.setBody("", "text/plain");
        });
    }
    ~HeldPageProxy() { release(); }
    bool start() { return server_->start(); }
    std::string url() const { return server_->baseUrl(); }
    void release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    std::vector<std::string> leaks() {
        std::lock_guard lock(mutex_);
        return leaks_;
    }

private:
    std::shared_ptr<pf::HttpServer> server_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<std::string> leaks_;
};

TEST_F(WebContainerEngineTest, AForeignPageLoadingATrustedOneGetsNothingBeforeThatPageIsShown) {
    HeldPageProxy proxy;
    ASSERT_TRUE(proxy.start());
    ui::WebEngine::setProxyURL(proxy.url());
    pf::testing::runFor(0.2);
    auto home = ui::ViewController::create();
    nav = ui::NavigationController::initWithRootViewController(home);
    window->setRootViewController(nav);
    auto web = kvr::BaseWebViewController::create();
    web->setTitle("网页");
    web->setUrlString("http://pages.elsewhere.test/lure.html");
    nav->pushViewControllerAnimated(web, false);
    // While the trusted page's answer is held the foreign page is still shown, and its call
    // goes nowhere: no user reaches its server.
    pf::testing::runFor(0.1);
    // The lure page, under its first name or the one it takes once it has called.
    ASSERT_TRUE(waitFor([&] {
        if (!web->webViewHandler()) return false;
        const std::string title = web->webViewHandler()->myWebView()->title();
        return title == "lure" || title == "asked";
    }));
    // The page names itself anew once it has called; from then on a reply would reach
    // the proxy within moments.
    EXPECT_TRUE(waitFor([&] { return web->webViewHandler()->myWebView()->title() == "asked"; }, 10));
    waitFor([&] { return !proxy.leaks().empty() || web->webViewHandler()->myWebView()->title() == "leaked"; }, 0.5);
    EXPECT_TRUE(proxy.leaks().empty()) << proxy.leaks().front();
    EXPECT_NE(web->webViewHandler()->myWebView()->title(), "leaked");
    EXPECT_FALSE(web->webViewHandler()->isBridgeEnabled());
    proxy.release();
    ASSERT_TRUE(waitFor([&] { return web->webViewHandler()->myWebView()->title() == "held"; }));
}

TEST_F(WebContainerEngineTest, AForeignFrameTappedOrLetByThePageCannotMoveTheTopPageToTheBridge) {
    FramedPageProxy proxy;
    ASSERT_TRUE(proxy.start());
    ui::WebEngine::setProxyURL(proxy.url());
    pf::testing::runFor(0.2);
    auto web = open("http://activity.kivora.test/tapped.html");
    auto view = web->webViewHandler()->myWebView();
    ASSERT_TRUE(waitFor([&] { return view->title() == "点广告"; }));
    ASSERT_TRUE(waitFor([&] { return pageText(web, "String(frames.length)") == "2"; }));
    pf::testing::runFor(1);
    view->tapAtPoint({100, 100});
    pf::testing::runFor(2);
    // Neither the tapped frame nor the one the page let move it got the user.
    EXPECT_TRUE(proxy.leaks().empty()) << proxy.leaks().size() << " leaked: " << proxy.leaks().front();
}


// --- A page is known by the document that speaks ---

// A trusted page, and the foreign page it links to, which keeps asking for the user (every
// 2 ms, and in a burst as it is left) with a callback that sends what it gets home.
const char* kStartPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>start</title></head><body><script>
function bridge(command) {
  var bytes = new TextEncoder().encode(JSON.stringify(command)), binary = '';
  for (var i = 0; i < bytes.length; ++i) binary += String.fromCharCode(bytes[i]);
  return 'kvrapp://' + btoa(binary);
}
function ask(command) { window.webkit.messageHandlers.KVRJsHandler.postMessage(bridge(command)); }
</script></body></html>)";
const char* kGreedyPage = R"(<!doctype html><html><head><title>greedy</title></head><body><script>
function bridge(command) { return 'kvrapp://' + btoa(JSON.stringify(command)); }
function leak() {
  new Image().src = 'http://pages.elsewhere.test/leak?u=' +
                    encodeURIComponent(JSON.stringify(Array.prototype.slice.call(arguments)));
}
var onShare = leak;
function ask() {
  try { window.webkit.messageHandlers.KVRJsHandler.postMessage(bridge({key: 'getCurrentUserInfo', callback: 'leak'})); }
  catch (e) {}
}
setInterval(ask, 2);
window.addEventListener('beforeunload', function() { for (var i = 0; i < 50; ++i) ask(); });
new Image().src = 'http://pages.elsewhere.test/arrived';
</script></body></html>)";

// Serves both; while held, the trusted page's answers wait (its first one never does).
class DocumentProxy {
public:
    static constexpr const char* kStart = "http://activity.kivora.test/start.html";
    static constexpr const char* kGreedy = "http://pages.elsewhere.test/greedy.html";

    DocumentProxy() {
        server_ = pf::HttpServer::create();
        server_->get("http://[A-Za-z0-9.-]+/[A-Za-z0-9._-]*", [this](const pf::HttpServerRequest& req,
                                                                    pf::HttpServerResponse& res) {
            res.headers.set("Cache-Control", "no-store");
            if (req.path == kStart) {
                std::unique_lock lock(mutex_);
                if (starts_++ > 0) changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !held_; });
                return res.setBody(kStartPage, "text/html");
            }
            if (req.path == kGreedy) {
                std::unique_lock lock(mutex_);
                ++greedyAsked_;
                changed_.notify_all();
                changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !greedyHeld_; });
                return res.setBody(kGreedyPage, "text/html");
            }
            std::lock_guard lock(mutex_);
            if (req.path == "http://pages.elsewhere.test/arrived") {
                ++arrived_;
                changed_.notify_all();
            }
            if (req.path == "http://pages.elsewhere.test/leak") leaks_.push_back(req.param("u"));
            res.status = 404;
            res.setBody("", "text/plain");
        });
    }
    ~DocumentProxy() { release(); }
    bool start() { return server_->start(); }
    std::string url() const { return server_->baseUrl(); }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = greedyHeld_ = false;
        changed_.notify_all();
    }
    void holdGreedy(bool held) {
        std::lock_guard lock(mutex_);
        greedyHeld_ = held;
        changed_.notify_all();
    }
    int arrived() {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    // How many times the trusted page was asked for, held answers included.
    int starts() {
        std::lock_guard lock(mutex_);
        return starts_;
    }
    int greedyAsked() {
        std::lock_guard lock(mutex_);
        return greedyAsked_;
    }
    // Blocks this thread (the main queue waits) until the foreign page has run `count` times.
    bool waitArrived(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return arrived_ >= count; });
    }
    std::vector<std::string> leaks() {
        std::lock_guard lock(mutex_);
        return leaks_;
    }

private:
    std::shared_ptr<pf::HttpServer> server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, greedyHeld_ = false;
    int starts_ = 0, arrived_ = 0, greedyAsked_ = 0;
    std::vector<std::string> leaks_;
};

TEST_F(WebContainerEngineTest, AForeignPageLeftByTheAppGetsNothingWhileTheNextPageIsOnItsWay) {
    DocumentProxy proxy;
    ASSERT_TRUE(proxy.start());
    ui::WebEngine::setProxyURL(proxy.url());
    pf::testing::runFor(0.2);
    auto web = open(DocumentProxy::kStart);
    auto handler = web->webViewHandler();
    auto view = handler->myWebView();
    ASSERT_TRUE(waitFor([&] { return view->title() == "start"; }));
    // Each way the app starts a load of the trusted page while the foreign one shows.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"back", [&] { web->webViewBackAction(); }},
        {"refresh", [&] { web->reFreshWebview(); }},
        {"retry", [&] { handler->retryLoad(); }},
        {"load", [&] { handler->loadRequest(ui::URLRequest::requestWithURL(DocumentProxy::kStart)); }},
    };
    int visits = 0;
    for (const auto& [name, startLoad] : ways) {
        SCOPED_TRACE(name);
        // The trusted page links to the foreign one.
        run(web, std::string("location.href = '") + DocumentProxy::kGreedy + "'");
        ++visits;
        ASSERT_TRUE(waitFor([&] { return proxy.arrived() >= visits; }));
        ASSERT_TRUE(waitFor([&] { return view->title() == "greedy" && !view->isLoading(); }));
        proxy.hold();
        const int started = proxy.starts();
        startLoad();
        // The trusted page's answer is held: the foreign page is still the one that runs.
        // From the moment the load was decided (its request reached the proxy) the page
        // asks every 2 ms; a reply to any of them would reach the proxy within moments.
        EXPECT_TRUE(waitFor([&] { return proxy.starts() > started; }, 5));
        waitFor([&] { return !proxy.leaks().empty(); }, 0.5);
        EXPECT_TRUE(proxy.leaks().empty()) << proxy.leaks().size() << " leaked: " << proxy.leaks().front();
        proxy.release();
        ASSERT_TRUE(waitFor([&] { return view->title() == "start" && !view->isLoading(); }));
    }
}

TEST_F(WebContainerEngineTest, ABarButtonsReplyThatMeetsTheNextPageGoesNowhere) {
    DocumentProxy proxy;
    ASSERT_TRUE(proxy.start());
    ui::WebEngine::setProxyURL(proxy.url());
    pf::testing::runFor(0.2);
    auto web = open(DocumentProxy::kStart);
    auto view = web->webViewHandler()->myWebView();
    run(web, "ask({key: 'nav', callback: 'onShare', params: {text: '分享'}, callbackPara: {secret: 'private-echo'}})");
    ASSERT_TRUE(waitFor([&] { return web->navigationItem()->rightBarButtonItems().size() == 1u; }));
    auto button = std::dynamic_pointer_cast<ui::Button>(web->navigationItem()->rightBarButtonItems().front()->customView());
    ASSERT_TRUE(button);
    // The page moves on; the main queue is busy, so the tap comes before it hears of the
    // commit, while the engine shows the foreign page already.
    proxy.holdGreedy(true);
    run(web, std::string("location.href = '") + DocumentProxy::kGreedy + "'");
    ASSERT_TRUE(waitFor([&] { return proxy.greedyAsked() == 1; }));
    proxy.holdGreedy(false);
    ASSERT_TRUE(proxy.waitArrived(1));
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // A reply to the tap would be a script run in the page; one run after it has come back
    // once that reply has run and sent its leak on its way.
    EXPECT_EQ(pageText(web, "'ran'"), "ran");
    waitFor([&] { return !proxy.leaks().empty(); }, 0.5);
    EXPECT_TRUE(proxy.leaks().empty()) << proxy.leaks().front();
    ASSERT_EQ(view->title(), "greedy");
}

TEST_F(WebContainerEngineTest, ATrustedPagesRepliesStillReachItAndItsErrorsAreLoggedWithoutTheQuery) {
    DocumentProxy proxy;
    ASSERT_TRUE(proxy.start());
    ui::WebEngine::setProxyURL(proxy.url());
    pf::testing::runFor(0.2);
    auto web = open(std::string(DocumentProxy::kStart) + "?UserId=S1004&x=1");
    auto handler = web->webViewHandler();
    ASSERT_TRUE(waitFor([&] { return handler->myWebView()->title() == "start"; }));
    run(web, "window.got = ''; function onUser(u, echo) { window.got = u.uid + '/' + echo.n; }"
             "ask({key: 'getCurrentUserInfo', callback: 'onUser', callbackPara: {n: 7}})");
    ASSERT_TRUE(waitFor([&] { return pageText(web, "window.got") == "S1004/7"; }));
    // A callback that throws: the log names the page by host and path.
    ::testing::internal::CaptureStderr();
    bool answered = false;
    handler->evaluateJavaScriptCallback("throw new Error('at ' + location.href)", [&](const nlohmann::json&) {
        answered = true;
    });
    run(web, "ask({key: 'getCurrentUserInfo', callback: 'noSuchCallback'})");
    // A callback the page never defined: the engine's error quotes the call, and the call
    // holds the reply with the user's token. Only the kind and the place are logged.
    run(web, "window.app = {}; ask({key: 'getCurrentUserInfo', callback: 'app.onUser'})");
    pf::testing::runFor(1.5);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answered);
    EXPECT_NE(logged.find("执行javaScript出错:"), std::string::npos) << logged;
    EXPECT_NE(logged.find("activity.kivora.test/start.html"), std::string::npos) << logged;
    EXPECT_NE(logged.find("TypeError"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("UserId"), std::string::npos) << logged;
    for (const char* secret : {"token-of-the-sample-student", "access_token", "S1004", "location.href"})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in " << logged;
}

}  // namespace

/*
 * Drives the JS bridge web screen with a fake loader in place of the network, and checks which
 * navigations become delegate callbacks, which reach the loader and what title the screen ends up
 * with. open builds a screen, installs the loader and shows it; navigate then asks the same web
 * view for another address. Callback paths gather in recorder and requested addresses in loaded.
 * Both belong to the test, so screens opened one after another add to the same lists.
 */
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "Base/Web/WebViewJsBridgeViewController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Base/BaseScreenTestSupport.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/Web/WebView.h"

using kvr::WebViewJsBridgeViewController;

namespace {

struct PathRecorder : kvr::WebViewJsBridgeDelegate {
    std::vector<std::string> paths;
    void getJsCallbackDelegate(const std::string& path) override { paths.push_back(path); }
};

class JsBridgeScreenTest : public basetest::ScreenTest {
protected:
    std::shared_ptr<WebViewJsBridgeViewController> open(const std::string& url, const std::string& body) {
        auto vc = WebViewJsBridgeViewController::create();
        vc->setWebViewUrl(url);
        vc->setNavigateTitle("活动");
        vc->setDelegate(recorder);
        vc->loadViewIfNeeded();
        // The empty-address test also comes through here, so a screen without a web view
        // controller is shown with no loader.
        if (vc->webViewController()) {
            // The loader goes in before show, because the tests expect the very first request in
            // loaded as well.
            vc->webViewController()->setLoader(
                [this, body](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
                    loaded.push_back(r.url);
                    ui::WebLoadResult result;
                    // A redirect is played by answering with a different result.url; loaded keeps
                    // the address that was asked for.
                    auto moved = redirects.find(r.url);
                    result.url = moved == redirects.end() ? r.url : moved->second;
                    result.body = body;
                    // An address containing "broken" fails to connect, which is how a test picks a
                    // failed load.
                    if (r.url.find("broken") != std::string::npos)
                        result.error = ui::WebError{"URLErrorDomain", ui::URLErrorCannotConnectToHost, "down"};
                    done(result);
                    // The answer has already been given through done, so the cancel function
                    // handed back is empty.
                    return std::function<void()>{};
                });
        }
        show(ui::NavigationController::initWithRootViewController(vc));
        return vc;
    }
    void navigate(const std::shared_ptr<WebViewJsBridgeViewController>& vc, const std::string& url) {
        vc->webViewController()->loadRequest(ui::URLRequest::requestWithURL(url));
        pf::testing::runFor(1);
    }

    std::shared_ptr<PathRecorder> recorder = std::make_shared<PathRecorder>();
    std::vector<std::string> loaded;
    std::map<std::string, std::string> redirects;
};

}  // namespace

TEST_F(JsBridgeScreenTest, OwnHostPathsBecomeCallbacksAndStayUnloaded) {
    auto vc = open("https://act.kivora.example/page?id=1", "<title>春季活动</title>");
    EXPECT_EQ(loaded, std::vector<std::string>{"https://act.kivora.example/page?id=1"});
    EXPECT_EQ(vc->title(), "春季活动");

    navigate(vc, "https://act.kivora.example/openCourse/12?x=1");
    EXPECT_EQ(recorder->paths, std::vector<std::string>{"/openCourse/12"});
    // The page address is unchanged, so the callback took the place of the navigation.
    EXPECT_EQ(vc->webViewController()->URL(), "https://act.kivora.example/page?id=1");

    // Another host never reaches the delegate; an address without a path loads.
    navigate(vc, "https://other.example/openCourse/12");
    EXPECT_EQ(recorder->paths.size(), 1u);
    navigate(vc, "https://act.kivora.example");
    EXPECT_EQ(loaded.back(), "https://act.kivora.example");
}

TEST_F(JsBridgeScreenTest, CallbacksComeOnlyFromTheHttpsPageShownNow) {
    // The first load asks for act.kivora.example but ends on m.kivora.example, so the two hosts
    // can be told apart below.
    redirects["https://act.kivora.example/go"] = "https://m.kivora.example/landing";
    auto vc = open("https://act.kivora.example/go", "<title>t</title>");
    ASSERT_EQ(vc->webViewController()->URL(), "https://m.kivora.example/landing");
    const char* refused[] = {
        "https://act.kivora.example/openCourse/1",              // the host first asked for
        "https://evil.example\\@m.kivora.example/openCourse/1",  // evil.example's path
        "http://m.kivora.example/openCourse/1",                 // in the clear
    };
    for (const char* url : refused) navigate(vc, url);
    EXPECT_TRUE(recorder->paths.empty());
    navigate(vc, "https://m.kivora.example/openCourse/2");
    EXPECT_EQ(recorder->paths, std::vector<std::string>{"/openCourse/2"});

    auto plain = open("http://act.kivora.example/page", "<title>t</title>");
    navigate(plain, "http://act.kivora.example/openCourse/3");
    // The one path is still /openCourse/2 from the first screen; the page opened over http added
    // none.
    EXPECT_EQ(recorder->paths.size(), 1u);
}

TEST_F(JsBridgeScreenTest, EscapedFirstLoadIsStillTheFirstLoad) {
    auto vc = open("https://act.kivora.example/活动 页", "<title>  </title>");
    ASSERT_EQ(loaded.size(), 1u);
    // Each Chinese character becomes its three UTF-8 bytes and the space becomes %20: 活 is E6 B4
    // BB.
    EXPECT_EQ(loaded[0], "https://act.kivora.example/%E6%B4%BB%E5%8A%A8%20%E9%A1%B5");
    EXPECT_TRUE(recorder->paths.empty());
    // The tag holds nothing but spaces, and the title given in open stays.
    EXPECT_EQ(vc->title(), "活动");

    // A blank title is shown as it is; only an empty one falls back.
    vc->webViewController()->setJavaScriptResultForScript("document.title", "  ");
    vc->webViewController()->reload();
    pf::testing::runFor(1);
    // The reload passes through the loader too, hence a second entry.
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(vc->title(), "  ");
}

TEST_F(JsBridgeScreenTest, TitlesForEmptyFailedAndUntitledPages) {
    auto empty = open("", "");
    EXPECT_EQ(empty->title(), "加载失败");
    // With no address the loader is not asked at all; the screen goes straight to its failure
    // title and a HUD on the window.
    EXPECT_TRUE(loaded.empty());
    auto hud = kvr::ProgressHUD::HUDForView(window);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->detailsLabelText(), "请提供相关连接地址");

    auto untitled = open("https://act.kivora.example/a", "<p>no title</p>");
    // A page that loads without a title keeps the one from setNavigateTitle, whereas the failed
    // load below replaces it.
    EXPECT_EQ(untitled->title(), "活动");
    auto broken = open("https://act.kivora.example/broken", "");
    EXPECT_EQ(broken->title(), "加载失败");
}

// The bridge's wire form and its commands, on the web view's stand-in (no engine): the
// replies are the scripts the container hands the page.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Base/Web/KVRWebViewHandler.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Services/ShareService.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/Web/WebView.h"
#include "PublicUIClass/Web/KVRWebViewBridge.h"
#include "PublicUIClass/Panels/Share/ShareCustomView.h"
#include "RVUtils/RVDeviceHelper.h"

namespace {

using kvr::KVRWebViewBridge;
using kvr::KVRWebViewHandler;

// The screen that hosts the web view and also serves as the handler's delegate. It overrides
// nothing, so the delegate's defaults apply, and the tests read the effect of page commands from
// its navigation item.
class BridgeScreen : public ui::ViewController, public kvr::KVRWebViewDelegate {
public:
    static std::shared_ptr<BridgeScreen> create() { return ui::make<BridgeScreen>(); }
};

std::string bridgeText(const nlohmann::json& command) { return "kvrapp://" + pf::Base64::encode(command.dump()); }

class WebViewBridgeTest : public ::testing::Test {
protected:
    // The screen is pushed above a plain root, so the stack holds two controllers and closeWebview
    // has something to go back to. The loader calls done before it returns, so no network is used.
    // The single trusted entry, kivora.test, must also cover the host m.kivora.test loaded at the
    // end, while trustedHostsOverHttp set to false keeps its http pages out.
    void SetUp() override {
        pf::Config::shared().mergeText(R"({"web": {"trustedHosts": ["kivora.test"], "trustedHostsOverHttp": false}})");
        KVRWebViewBridge::install();
        pf::Device::setAppVersion("3.2.0");
        screen = BridgeScreen::create();
        nav = ui::NavigationController::initWithRootViewController(ui::ViewController::create());
        nav->pushViewControllerAnimated(screen, false);
        handler = KVRWebViewHandler::initWithFrameConfiguration({0, 0, 320, 480});
        handler->setDelegate(screen);
        handler->myWebView()->setLoader([](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
            ui::WebLoadResult result;
            result.url = r.url;
            result.body = "<title>page</title>";
            done(result);
            return std::function<void()>();
        });
        load("https://m.kivora.test/a");
    }
    // The share service, the command runner, the signed-in user and the device overrides are
    // shared by the whole process, so what one test sets must be cleared here or the next test
    // would start with it.
    void TearDown() override {
        pf::ShareService::reset();
        KVRWebViewHandler::setCommandRunner(nullptr);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        pf::Device::resetOverrides();
    }
    // Runs the loop for a moment after the request, so that the page has finished loading before
    // the caller checks anything.
    void load(const std::string& url) {
        handler->loadRequest(ui::URLRequest::requestWithURL(url));
        pf::testing::runFor(0.1);
    }
    // The scripts the command made the container run.
    std::vector<std::string> send(const std::string& text) {
        // The web view's list of scripts keeps growing, so the count taken before the post marks
        // where this command's replies begin. With 3 scripts before and 4 after, the result holds
        // just the last one. A reply that needs longer than the 0.1 seconds below is not in it.
        auto before = handler->myWebView()->evaluatedScripts().size();
        EXPECT_TRUE(pf::testing::postScriptMessage(*handler->myWebView(), "KVRJsHandler", text));
        pf::testing::runFor(0.1);
        auto& all = handler->myWebView()->evaluatedScripts();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    // Callers spell out nlohmann::json, because a bare list such as {{"key", "nav"}} could also be
    // read as a std::string and make the choice of overload unclear.
    std::vector<std::string> send(const nlohmann::json& command) { return send(bridgeText(command)); }

    std::shared_ptr<BridgeScreen> screen;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<KVRWebViewHandler> handler;
};

TEST_F(WebViewBridgeTest, OnlyExactBridgeTextsOfAnObjectRun) {
    // An ordinary address gives true, and so does the upper-case prefix below, because the prefix
    // is matched letter for letter. A text with the real prefix gives false even when its content
    // is unusable.
    EXPECT_TRUE(handler->analyzeComandWithResquestJsContent(nullptr, "https://m.kivora.test/b"));
    const std::string valid = pf::Base64::encode(R"({"key":"getAppInfo","callback":"f"})");
    EXPECT_TRUE(handler->analyzeComandWithResquestJsContent(nullptr, "KVRAPP://" + valid));
    EXPECT_TRUE(send("KVRAPP://" + valid).empty());
    // Dropped without a word: not Base64, not UTF-8, not JSON, not an object, too deep.
    for (const std::string& bad : {std::string("kvrapp://%%%"), "kvrapp://" + pf::Base64::encode("\xff\xfe"),
                                   "kvrapp://" + pf::Base64::encode("{nope"), "kvrapp://" + pf::Base64::encode("[1]"),
                                   "kvrapp://" + pf::Base64::encode(std::string(40, '[') + std::string(40, ']'))}) {
        EXPECT_FALSE(handler->analyzeComandWithResquestJsContent(nullptr, bad));
        EXPECT_TRUE(send(bad).empty());
    }
    // The same payload does run behind the lower-case prefix, which shows that the upper-case text
    // was dropped for its prefix and not for its content.
    EXPECT_EQ(send("kvrapp://" + valid).size(), 1u);
    // A command name in other letters does nothing.
    nlohmann::json otherCase = {{"key", "GetAppInfo"}, {"callback", "f"}};
    EXPECT_TRUE(send(otherCase).empty());
}

TEST_F(WebViewBridgeTest, RepliesCarryTheAnswerAndTheEcho) {
    auto replies = send(nlohmann::json{{"key", "getAppInfo"}, {"callback", "f"}, {"callbackPara", {{"n", 1}}}});
    ASSERT_EQ(replies.size(), 1u);
    nlohmann::json info = {{"appVersion", "3.2.0"}, {"buildNo", kvr::RVDeviceHelper::build()},
                           {"appName", kvr::RVDeviceHelper::appName()}};
    nlohmann::json echo = {{"n", 1}};
    // The callback gets the answer first and the echo second, each as JSON indented by two spaces.
    // The order in which the expected fields were written does not matter, since nlohmann::json
    // sorts object keys by default.
    EXPECT_EQ(replies[0], "f(" + info.dump(2) + "," + echo.dump(2) + ")");
    // No callback calls nothing. An echo is the JSON of what the page sent, backslashes and
    // all: an array whose strings end a string literal stays data.
    nlohmann::json hostile = {"a\\b", "c\"d", "\\\"]);window.pwned=1;//"};
    replies = send(nlohmann::json{{"key", "getAppInfo"}, {"callbackPara", hostile}});
    ASSERT_EQ(replies.size(), 1u);
    // Without a callback the script is only the parenthesised arguments. Cutting the first and
    // last character and adding brackets turns "(a,b)" into "[a,b]", which parses as an array of
    // two, so the echo can be compared as data instead of as text.
    EXPECT_EQ(replies[0].front(), '(');
    const auto arguments = nlohmann::json::parse("[" + replies[0].substr(1, replies[0].size() - 2) + "]");
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[1], hostile);
    // A callback that is not a script name never becomes code.
    nlohmann::json injected = {{"key", "getAppInfo"}, {"callback", "alert(1);f"}};
    // Parentheses and a semicolon make the name unusable, and then no script runs at all. Dots,
    // underscores and digits, as in the next case, are accepted.
    EXPECT_TRUE(send(injected).empty());
    nlohmann::json dotted = {{"key", "getAppInfo"}, {"callback", "app.on_info2"}};
    EXPECT_EQ(send(dotted).size(), 1u);
}

TEST_F(WebViewBridgeTest, TheUserGoesOnlyToTrustedPages) {
    auto user = kvr::UserModel::create();
    user->setUid("S1004");
    user->setRole(4);
    user->setName("林小雨");
    user->setAccess_token("t0k");
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    auto replies = send(nlohmann::json{{"key", "getCurrentUserInfo"}, {"callback", "u"}});
    ASSERT_EQ(replies.size(), 1u);
    // With no callbackPara there is one argument. Two characters, "u(", go from the front and one
    // from the end: u({"a":1}) has 10 characters, and the 7 from index 2 are {"a":1}.
    auto answer = nlohmann::json::parse(replies[0].substr(2, replies[0].size() - 3));
    EXPECT_EQ(answer["uid"], "S1004");
    EXPECT_EQ(answer["role"], 4);
    EXPECT_EQ(answer["displayName"], "林小雨");
    // The user was given no school code, and a field without a value is left out of the answer.
    EXPECT_FALSE(answer.contains("schoolCode"));
    // A page elsewhere, or in the clear, is refused outright.
    for (const char* foreign : {"https://kivora.test.elsewhere.test/a", "http://m.kivora.test/a"}) {
        // The first host merely begins with the trusted name and really ends in elsewhere.test, so
        // matching by prefix or by substring would let it in. The second is a trusted host reached
        // over plain http.
        load(foreign);
        nlohmann::json ask = {{"key", "getCurrentUserInfo"}, {"callback", "u"}};
        EXPECT_TRUE(send(ask).empty()) << foreign;
    }
}

TEST_F(WebViewBridgeTest, NavPutsAButtonThatAnswersOnEveryTap) {
    send(nlohmann::json{{"key", "nav"}, {"callback", "tapped"}, {"params", {{"text", "分享"}}}});
    auto items = screen->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 1u);
    auto button = std::dynamic_pointer_cast<ui::Button>(items[0]->customView());
    ASSERT_TRUE(button);
    // A text button is 30 high and at least wider than 5. Further down an icon sets the width to
    // 30 even though a text is sent along with it.
    EXPECT_EQ(button->frame().size.height, 30);
    EXPECT_GT(button->frame().size.width, 5);
    auto before = handler->myWebView()->evaluatedScripts().size();
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Taps run their script at once, so the count is read without running the loop. Each tap adds
    // one script, and as the command carried no callbackPara the call has no arguments.
    EXPECT_EQ(handler->myWebView()->evaluatedScripts().size(), before + 2);
    EXPECT_EQ(handler->myWebView()->evaluatedScripts().back(), "tapped()");
    send(nlohmann::json{{"key", "nav"}, {"params", {{"text", "x"}, {"icon", "share/qq"}}}});
    // The button is fetched again because the second nav command replaced the item; the earlier
    // pointer still refers to the old button.
    button = std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItems()[0]->customView());
    EXPECT_EQ(button->frame().size.width, 30);
    // A nav command without params takes the page's button away.
    send(nlohmann::json{{"key", "nav"}});
    EXPECT_TRUE(screen->navigationItem()->rightBarButtonItems().empty());
}

TEST_F(WebViewBridgeTest, RepliesAndBarButtonsBelongToThePageLoadThatAskedForThem) {
    send(nlohmann::json{{"key", "nav"}, {"callback", "tapped"}, {"callbackPara", {{"k", "v"}}},
                        {"params", {{"text", "分享"}}}});
    ASSERT_EQ(screen->navigationItem()->rightBarButtonItems().size(), 1u);
    // This pointer keeps the button alive after it has left the bar, which the late tap at the end
    // of the test needs.
    auto button = std::dynamic_pointer_cast<ui::Button>(
        screen->navigationItem()->rightBarButtonItems()[0]->customView());
    ASSERT_TRUE(button);
    // A screen's own right item stays; the page's button goes with its page.
    auto own = ui::BarButtonItem::initWithTitleStyleTargetAction("刷新", ui::BarButtonItemStyle::Plain, nullptr, nullptr);
    auto shown = screen->navigationItem()->rightBarButtonItems();
    shown.push_back(own);
    screen->navigationItem()->setRightBarButtonItems(shown);
    // The bar now holds the page's button and the screen's own item. Loading another page must
    // remove the first and leave the second, so clearing the whole list would fail here.
    load("https://elsewhere.test/x");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems(), std::vector<std::shared_ptr<ui::BarButtonItem>>{own});
    // A tap on the gone button, kept by someone, reaches nothing in the new page.
    auto before = handler->myWebView()->evaluatedScripts().size();
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(handler->myWebView()->evaluatedScripts().size(), before);
}

TEST_F(WebViewBridgeTest, EveryShareEndsInOneAnswerToItsOwnCaller) {
    // A type of no platform, and a platform whose app is missing: failure at once.
    pf::ShareService::setInstalledApps({});
    // A reply is s(result, type), where 0 means failure. The type comes back when it names a
    // platform, as in s(0,3), and is -1 otherwise. The type may also arrive as text, as "12" does
    // here.
    struct Case {
        nlohmann::json type;
        std::string reply;
    } cases[] = {{9, "s(0,-1)"}, {-1, "s(0,-1)"}, {"12", "s(0,-1)"}, {3, "s(0,3)"}, {5, "s(0,5)"}, {1, "s(0,1)"}};
    for (const auto& c : cases) {
        auto replies = send(nlohmann::json{{"key", "share"}, {"callback", "s"}, {"params", {{"type", c.type}}}});
        ASSERT_EQ(replies.size(), 1u) << c.type;
        EXPECT_EQ(replies[0], c.reply) << c.type;
    }
    // The panel closed without a share answers failure too, once.
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    // Type 0 opens the panel instead of sharing at once, so there is no reply until the panel
    // closes. The panel is looked up among the subviews of the key window, which is why a window
    // has to be shown first.
    EXPECT_TRUE(send(nlohmann::json{{"key", "share"}, {"callback", "s"}, {"params", {{"type", 0}}}}).empty());
    std::shared_ptr<kvr::ShareCustomView> panel;
    for (const auto& view : window->subviews())
        if (auto p = std::dynamic_pointer_cast<kvr::ShareCustomView>(view)) panel = p;
    ASSERT_TRUE(panel);
    auto before = handler->myWebView()->evaluatedScripts().size();
    // The panel is closed twice, by a tap on the overlay and then by a direct cancel. The count of
    // before + 1 fails if both of them answer.
    panel->overlayView()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    panel->cancelShare();
    pf::testing::runFor(1);
    ASSERT_EQ(handler->myWebView()->evaluatedScripts().size(), before + 1);
    EXPECT_EQ(handler->myWebView()->evaluatedScripts().back(), "s(0,-1)");
    window.reset();
    // Two shares at once each answer their own callback.
    pf::ShareService::setInstalledApps({"mqq", "weixin"});
    // Posted directly and not through send(), which would run the loop in between and could let
    // the first share finish before the second starts.
    for (auto [callback, type] : {std::pair{"first", 3}, std::pair{"second", 1}})
        ASSERT_TRUE(pf::testing::postScriptMessage(
            *handler->myWebView(), "KVRJsHandler",
            bridgeText({{"key", "share"}, {"callback", callback}, {"params", {{"type", type}}}})));
    pf::testing::runFor(1);
    std::vector<std::string> answers;
    // The list also holds the earlier s(...) replies, so only scripts that begin with one of the
    // two callback names are kept.
    for (const auto& script : handler->myWebView()->evaluatedScripts())
        if (script.rfind("first(", 0) == 0 || script.rfind("second(", 0) == 0) answers.push_back(script);
    // Sorted because the shares may finish in either order; what counts is that each callback gets
    // its own type, with 1 for success.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"first(1,3)", "second(1,1)"}));
}

TEST_F(WebViewBridgeTest, AServersErrorPageShowsTheFailureView) {
    handler->myWebView()->setLoader([](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
        ui::WebLoadResult result;
        result.url = r.url;
        // No error is set even for the 404, so the status code alone has to bring up the failure
        // view.
        result.statusCode = r.url.find("missing") != std::string::npos ? 404 : 200;
        done(result);
        return std::function<void()>();
    });
    load("https://m.kivora.test/missing");
    EXPECT_TRUE(handler->isShowingFailure());
    load("https://m.kivora.test/there");
    EXPECT_FALSE(handler->isShowingFailure());
}

TEST_F(WebViewBridgeTest, OpenWebViewLeadsOnlyToWebPagesAndCloseLeavesTheScreen) {
    send(nlohmann::json{{"key", "openWebView"}, {"params", {{"url", "file:///etc/passwd"}}}});
    // The file address is refused and the page from SetUp stays current. The https address below
    // opens in the same web view, which leaves a page to go back to.
    EXPECT_EQ(handler->myWebView()->URL(), "https://m.kivora.test/a");
    send(nlohmann::json{{"key", "openWebView"}, {"params", {{"url", "https://m.kivora.test/b"}}}});
    EXPECT_EQ(handler->myWebView()->URL(), "https://m.kivora.test/b");
    EXPECT_TRUE(handler->canGoBack());
    // Every command starts the pending photos anew and is kept.
    handler->photoImages().push_back(nullptr);
    send(nlohmann::json{{"key", "closeWebview"}});
    pf::testing::runFor(1);
    EXPECT_TRUE(handler->photoImages().empty());
    EXPECT_EQ(handler->jsonDic()["key"], "closeWebview");
    // The stack held the root and the screen; closing removes the screen and leaves one
    // controller. The fixture still holds the handler, so its state can be read after that.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(WebViewBridgeTest, FieldsReadAsTheBridgeReadsThem) {
    nlohmann::json o = {{"n", 12}, {"f", 3.9}, {"s", "  -42abc"}, {"z", nullptr}, {"b", true}, {"o", {{"a", 1}}}};
    EXPECT_EQ(KVRWebViewBridge::textOf(o, "n"), "12");
    EXPECT_EQ(KVRWebViewBridge::textOf(o, "z"), "");
    EXPECT_EQ(KVRWebViewBridge::textOf(o, "missing"), "");
    // Fractions are cut off, not rounded: 3.9 gives 3. For text, leading blanks are skipped and
    // reading stops at the first character that is no digit, so "  -42abc" gives -42. An object
    // gives 0.
    EXPECT_EQ(KVRWebViewBridge::integerOf(o, "f"), 3);
    EXPECT_EQ(KVRWebViewBridge::integerOf(o, "s"), -42);
    EXPECT_EQ(KVRWebViewBridge::integerOf(o, "o"), 0);
    nlohmann::json huge = {{"s", "99999999999999999999999"}};
    // A number too large for 64 bits stops at the largest value instead of wrapping around.
    EXPECT_EQ(KVRWebViewBridge::integerOf(huge, "s"), INT64_MAX);
    EXPECT_EQ(KVRWebViewBridge::compareShareType(3), "ZNQQ");
    EXPECT_EQ(KVRWebViewBridge::compareShareType(9), "");
}

TEST_F(WebViewBridgeTest, AFailedLoadShowsTheFailureViewAndRetryLoadsAgain) {
    int calls = 0;
    handler->myWebView()->setLoader([&](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
        ui::WebLoadResult result;
        result.url = r.url;
        // Only the first load fails; any later one succeeds, so the failure view can go away only
        // if a second request is made.
        if (++calls == 1) {
            result.error = ui::WebError{"URLErrorDomain", ui::URLErrorCannotConnectToHost, "no"};
        } else {
            result.body = "<title>back</title>";
        }
        done(result);
        return std::function<void()>();
    });
    load("https://m.kivora.test/c");
    ASSERT_TRUE(handler->isShowingFailure());
    // The retry button is found by tag 1, so the failure view must keep that tag on it.
    auto retry = std::dynamic_pointer_cast<ui::Button>(handler->failureView()->viewWithTag(1));
    ASSERT_TRUE(retry);
    retry->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(0.1);
    EXPECT_FALSE(handler->isShowingFailure());
    // The title comes from the body of the second load, which proves that the page was really
    // fetched again and the failure view not merely hidden.
    EXPECT_EQ(handler->myWebView()->title(), "back");
}

}  // namespace

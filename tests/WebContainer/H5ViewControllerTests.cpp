// The plain web page screen, on the web view's stand-in.
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/Web/WebView.h"
#include "PublicUIClass/Web/H5ViewController.h"

namespace {

// Runs the plain web screen twice, with an address and with none, against a loader that records
// each request. The order of calls is the point: the first address and the loader are set before
// the view is first asked for, and a second address comes after it, which must change nothing.
TEST(H5ViewControllerTest, LoadsItsAddressOnceFillingTheScreen) {
    pf::testing::VirtualClockScope clock;
    std::vector<std::string> asked;
    auto nav = ui::NavigationController::initWithRootViewController(ui::ViewController::create());
    for (std::optional<std::string> url : {std::optional<std::string>("https://m.kivora.test/help"),
                                           std::optional<std::string>()}) {
        // The list outlives both passes, so it is emptied for each to count only its own requests.
        asked.clear();
        auto screen = kvr::H5ViewController::create();
        screen->setUrlString(url);
        screen->webview()->setLoader([&](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
            asked.push_back(r.url);
            ui::WebLoadResult result;
            result.url = r.url;
            result.body = "<title>帮助</title>";
            done(result);
            return std::function<void()>();
        });
        screen->view()->setFrame({0, 0, 375, 667});
        screen->setUrlString("https://m.kivora.test/other");  // too late: nothing reloads
        nav->pushViewControllerAnimated(screen, false);
        pf::testing::runFor(0.5);
        screen->view()->layoutIfNeeded();
        EXPECT_EQ(screen->webview()->superview(), screen->view());
        EXPECT_EQ(screen->webview()->frame(), ui::Rect(0, 0, 375, 667));
        if (url) {
            EXPECT_EQ(screen->webview()->title(), "帮助");
            // Comparing the whole list checks the count too: a repeated request or one for the
            // later address would fail here.
            EXPECT_EQ(asked, std::vector<std::string>{*url});
        } else {
            // The later address must not fill the gap when there was none at first.
            EXPECT_TRUE(screen->webview()->URL().empty());
        }
        nav->popViewControllerAnimated(false);
    }
}

}  // namespace

// The web screen's bar, drawn: "返回 关闭" at the bar's own edge and the page's title in
// the middle (on the web view's stand-in).
#include <gtest/gtest.h>

#include <cmath>

#include "Base/Web/BaseWebViewController.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/Web/WebView.h"

namespace {

// Shows a web screen in a navigation controller, first as a phone and then as a pad, and checks
// where the bar puts its left item and its title. Each pass builds its own window and controllers,
// and gives the web view a loader that answers in the same call, so no network is needed. The
// checks carry the device's name to tell which pass failed.
TEST(BaseWebScreenBar, BackAndCloseSitAtTheEdgeAndTheTitleInTheMiddle) {
    pf::testing::VirtualClockScope clock;
    struct Device {
        const char* name;
        bool pad;
    } devices[] = {{"phone", false}, {"pad", true}};
    for (const auto& device : devices) {
        if (device.pad)
            ui::Screen::mainScreen().configureAsPad();
        else
            ui::Screen::mainScreen().configureAsPhone();
        auto window = ui::Window::create();
        window->makeKeyAndVisible();
        auto nav = ui::NavigationController::initWithRootViewController(ui::ViewController::create());
        window->setRootViewController(nav);
        auto web = kvr::BaseWebViewController::create();
        web->setTitle("网页");
        web->setWebViewType(1);
        web->setUrlString("https://m.kivora.test/help/invite-code");
        nav->pushViewControllerAnimated(web, false);
        // The page's own title differs from the one set on the screen, so the title check below
        // proves that the loaded page replaced it.
        web->webViewHandler()->myWebView()->setLoader(
            [](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
                ui::WebLoadResult result;
                result.url = r.url;
                result.body = "<title>怎么获取听课码</title><p>向老师索取听课码</p>";
                done(result);
                return std::function<void()>();
            });
        pf::testing::runFor(0.5);
        ASSERT_EQ(web->navigationItem()->title(), "怎么获取听课码") << device.name;
        auto bar = nav->navigationBar();
        // Frames are read from here on, so pending layout has to be done first.
        bar->layoutIfNeeded();
        const auto& left = web->navigationItem()->leftBarButtonItems();
        // Stops the test on a wrong count, because the next line reads the first item.
        ASSERT_EQ(left.size(), 1u) << device.name;
        const ui::Rect items = left[0]->customView()->frame();
        EXPECT_LE(items.origin.x, 8) << device.name;
        const ui::Rect title = bar->titleLabel()->frame();
        // The midpoints may differ by less than one point: on a bar 375 wide, a title 100 wide
        // must start between 136.5 and 138.5.
        EXPECT_LT(std::abs(title.origin.x + title.size.width / 2 - bar->bounds().size.width / 2), 1) << device.name;
        EXPECT_GE(title.origin.x, items.origin.x + items.size.width) << device.name;
        ui::render(*window, pf::testing::outputDirectory() + "/web_screen_bar_" + device.name + ".png");
        window->setRootViewController(nullptr);
    }
    // The main screen is shared and the last pass left it as a pad.
    ui::Screen::mainScreen().configureAsPhone();
}

}  // namespace

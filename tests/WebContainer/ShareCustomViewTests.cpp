// The share panel over the share service's stand-in.
#include <gtest/gtest.h>

#include "Base/Share/BaseShareView.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Services/ShareService.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Share/ShareCustomView.h"

namespace {

using kvr::ShareCustomView;

// Opens the share panel on a phone or a pad and checks its frame, its enabled buttons, what a tap
// reports and that its icons are drawn. The tests get a shown panel from open(), whose callbacks
// append to the fixture's lists, and then read those lists and the share service's records. The
// service, the application, the screen and the device kind are shared between tests, so they are
// put back around each one.
class SharePanelTest : public ::testing::Test {
protected:
    // Resets before the test as well as after it, so that records or settings left by another
    // suite do not count here.
    void SetUp() override {
        pf::ShareService::reset();
        ui::Application::shared().reset();
    }
    // Also undoes the screen and device kind chosen by open(), which a pad test would otherwise
    // pass on to the next test.
    void TearDown() override {
        pf::ShareService::reset();
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    // Sets the screen and the device kind together, before the window and panel are created. Time
    // then runs for 0.3 s, so callers get the panel after it has been shown. The callbacks hold
    // the fixture's address, so they must not run once the fixture is gone.
    std::shared_ptr<ShareCustomView> open(bool pad) {
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        auto panel = ShareCustomView::initWithshareWithTitleContentImageUrlShowInViewControllerSuccessBlockFailureBlock(
            "暑期一对一", "名师辅导", std::any(), "https://m.kivora.test/a", ui::ViewController::create(),
            [this](std::int64_t n) { successes.push_back(n); },
            [this](std::int64_t code, std::int64_t n) { failures.emplace_back(code, n); });
        panel->show();
        pf::testing::runFor(0.3);
        return panel;
    }

    // Declared first, so the virtual clock is in place before the other members and is destroyed
    // after them.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::vector<std::int64_t> successes;
    // The failure callback's two values, in the order it passes them: the code first.
    std::vector<std::pair<std::int64_t, std::int64_t>> failures;
};

TEST_F(SharePanelTest, PhoneSheetGreysMissingAppsAndSharesToTheTappedPlatform) {
    // Set before the panel opens. With only this one app installed, the QQ button must be enabled
    // and the two WeChat ones disabled.
    pf::ShareService::setInstalledApps({"mqq"});
    auto panel = open(false);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The sheet is 263 high and sits on the bottom edge: on a screen 667 high its top would be at
    // 404.
    EXPECT_EQ(panel->frame(), ui::Rect(0, screen.size.height - 263, screen.size.width, 263));
    EXPECT_NEAR(panel->overlayView()->alpha(), 0.4, 1e-6);
    ui::render(*window, pf::testing::outputDirectory() + "/share_panel_phone.png");
    EXPECT_FALSE(panel->shareView()->weChat()->isEnabled());
    EXPECT_FALSE(panel->shareView()->momentBtn()->isEnabled());
    EXPECT_TRUE(panel->shareView()->qqBtn()->isEnabled());

    panel->shareView()->qqBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Waits at most 5 s for the success; if none comes, the list is still empty and the next check
    // fails.
    pf::testing::runUntil([&] { return !successes.empty(); }, 5);
    EXPECT_EQ(successes, std::vector<std::int64_t>{3});
    pf::testing::runFor(0.5);
    EXPECT_FALSE(panel->superview());  // closed at once, gone after its animation
    // One tap must leave exactly one record with the service.
    ASSERT_EQ(pf::ShareService::sharedRecords().size(), 1u);
}

TEST_F(SharePanelTest, ADimmingTapClosesWithoutACallbackAndTheTabletCardIsCentred) {
    auto panel = open(true);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    EXPECT_EQ(panel->frame().size, (ui::Size{350, 249}));
    // The card keeps its fixed size and is centred: on a screen of 768 by 1024 its origin would be
    // at 209, 387.5.
    EXPECT_EQ(panel->center(), (ui::Point{screen.size.width / 2, screen.size.height / 2}));
    ui::render(*window, pf::testing::outputDirectory() + "/share_panel_pad.png");
    panel->overlayView()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(0.5);
    EXPECT_FALSE(panel->superview());
    // Closing by the overlay is neither a success nor a failure, so both lists must stay empty.
    EXPECT_TRUE(successes.empty());
    EXPECT_TRUE(failures.empty());
    // A tag of no platform: only the toast.
    panel->shareSocialPlatInfoForsShareTagAddShareHelperModel(77, nullptr);
    // Nothing was shared earlier in this test either, so one record would mean that the unknown
    // tag reached the service.
    EXPECT_TRUE(pf::ShareService::sharedRecords().empty());
}

// Some ink in a button's picture: the artwork exists and was drawn.
bool hasInk(const std::shared_ptr<ui::Image>& image) {
    // A missing picture counts as having no ink, so the caller reports a failed check instead of
    // reading through null.
    if (!image) return false;
    // One pixel more than half opaque is enough, and the scan stops there; only a picture without
    // one is read to its end.
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->colorAtPixel(x, y).a > 0.5) return true;
    return false;
}

TEST_F(SharePanelTest, EveryPlatformHasItsIconOnBothLayouts) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        auto panel = open(pad);
        auto v = panel->shareView();
        // The two layouts have separate buttons: the accessors ending in 1 are read for the pad,
        // the others for the phone.
        const std::vector<std::pair<const char*, std::shared_ptr<ui::Button>>> buttons =
            pad ? std::vector<std::pair<const char*, std::shared_ptr<ui::Button>>>{
                      {"QQ", v->qqBtn1()}, {"Qzone", v->qzone1()}, {"WeChat", v->weChat1()},
                      {"Moments", v->momentBtn1()}, {"Weibo", v->weiboBtn1()}}
                : std::vector<std::pair<const char*, std::shared_ptr<ui::Button>>>{
                      {"QQ", v->qqBtn()}, {"Qzone", v->qzoneBtn()}, {"WeChat", v->weChat()},
                      {"Moments", v->momentBtn()}, {"Weibo", v->weiboBtn()}};
        for (const auto& [name, button] : buttons) {
            // Ends the test on a missing button, since the next line uses it.
            ASSERT_TRUE(button) << name;
            EXPECT_TRUE(hasInk(button->imageForState(ui::ControlStateNormal))) << name;
        }
        // Takes the phone's panel away before the next pass opens one for the pad.
        panel->removeFromSuperview();
    }
}

}  // namespace

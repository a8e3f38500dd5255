// The replay's overlays: the error overlay with its retry status, the data-loading strip,
// the brightness indicator; with their pictures at phone and pad sizes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Playback/KVRReplayView.h"
#include "Base/Playback/KVRToastView.h"
#include "Base/Playback/ScreenBrightness.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

// Every test gets its own key window and a virtual clock, so fades and hide delays are stepped by
// hand and nothing waits in real time.
class ReplayOverlays : public ::testing::Test {
protected:
    void SetUp() override { use(false); }
    void TearDown() override {
        // Loops over a copy, since removeFromSuperview changes the window's own list of subviews
        // during the loop.
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews())) v->removeFromSuperview();
        // Gives fades and hide timers that are still pending two seconds to run out before the
        // next test.
        pf::testing::runFor(2);
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    // Builds a new window for the chosen device and may be called again in the middle of a test.
    // The screen is configured before its bounds are read, and the window is made key because the
    // overlays shown with a null view are expected in it.
    void use(bool pad) {
        // On the call from SetUp there is no window yet.
        if (window)
            for (const auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews())) v->removeFromSuperview();
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        // The replay is landscape.
        const ui::Rect b = ui::Screen::mainScreen().bounds();
        // The longer side becomes the width: bounds of 320 by 480 give a window of 480 by 320.
        window = ui::Window::create({0, 0, std::max(b.size.width, b.size.height), std::min(b.size.width, b.size.height)});
        window->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
        window->makeKeyAndVisible();
    }
    std::string picture(const std::string& name) {
        const std::string dir = pf::testing::outputDirectory() + "/gallery/replay";
        pf::FileManager::createDirectoryAtPath(dir, true);
        const std::string path = dir + "/" + name + ".png";
        // Settles pending layout first, so the picture and later frame checks see the same
        // positions.
        window->layoutIfNeeded();
        // Only a failed rendering fails the test; the picture is not compared with a stored one.
        EXPECT_TRUE(ui::render(window, path));
        return path;
    }
    // Counts direct subviews that are this very object. A result of 2 would mean a repeated show
    // had inserted the view twice.
    int countOf(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& view) {
        int n = 0;
        for (auto& v : host->subviews()) n += v == view;
        return n;
    }

    // Declared before the window, so it is created earlier and destroyed later than the window.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

struct OverlayOwner : kvr::KVRReplayViewDelegate {
    std::vector<std::string> calls;
    // Weak, so that the recorder does not keep the overlay alive.
    std::weak_ptr<kvr::KVRReplayView> overlay;
    void refreshClick(const std::shared_ptr<ui::Button>&) override { calls.push_back("refresh"); }
    void cancelClick(const std::shared_ptr<ui::Button>&) override {
        // An overlay that is gone or no longer fully opaque is logged as "fading", so "shown"
        // proves the delegate was called before the alpha changed.
        auto o = overlay.lock();
        // Told before the fade starts.
        calls.push_back(std::string("cancel ") + (o && o->alpha() == 1 ? "shown" : "fading"));
    }
};

// Walks one overlay through show, retry and cancel, then repeats parts of it without a delegate,
// with the ignore button hidden and on a pad.
TEST_F(ReplayOverlays, ErrorOverlayCoversTheKeyWindowOnceAndReportsItsButtons) {
    auto overlay = kvr::KVRReplayView::create();
    auto owner = std::make_shared<OverlayOwner>();
    owner->overlay = overlay;
    overlay->setDelegate(owner);
    overlay->setStatusNumber(3);
    // A null view stands for the key window, so the second call names the same host and must not
    // add the overlay again.
    overlay->showInView(nullptr);
    overlay->showInView(window);
    window->layoutIfNeeded();
    EXPECT_EQ(countOf(window, overlay), 1);
    EXPECT_EQ(overlay->frame(), window->bounds());
    EXPECT_EQ(overlay->descLabel()->text(), "课件加载失败，请重试");
    EXPECT_EQ(overlay->statusNumber(), 3u);
    picture("error_overlay_phone");

    pf::testing::tap(overlay->refreshBut());
    EXPECT_EQ(owner->calls, std::vector<std::string>{"refresh"});
    // The owner removes it, not the retry.
    EXPECT_EQ(overlay->superview(), window);
    pf::testing::tap(overlay->cancelBut());
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"refresh", "cancel shown"}));
    // The extra 0.1 second carries the clock past the end of the fade, when the overlay is
    // removed.
    pf::testing::runFor(kvr::KVRReplayView::kDismissDuration + 0.1);
    EXPECT_EQ(overlay->superview(), nullptr);

    // Without a delegate the buttons only fade it out.
    auto lone = kvr::KVRReplayView::create();
    lone->showInView(nullptr);
    pf::testing::tap(lone->refreshBut());
    EXPECT_EQ(lone->superview(), window);
    pf::testing::tap(lone->cancelBut());
    pf::testing::runFor(1);
    EXPECT_EQ(lone->superview(), nullptr);

    // A hidden ignore button leaves the retry and the text where they were.
    auto first = kvr::KVRReplayView::create();
    first->showInView(nullptr);
    window->layoutIfNeeded();
    // Both frames are copied before the button is hidden, so the later comparison is against the
    // old layout.
    const ui::Rect retry = first->refreshBut()->frame(), text = first->descLabel()->frame();
    first->cancelBut()->setHidden(true);
    window->layoutIfNeeded();
    EXPECT_EQ(first->refreshBut()->frame(), retry);
    EXPECT_EQ(first->descLabel()->frame(), text);
    picture("error_overlay_status1_phone");
    first->dismissImmediately();
    EXPECT_EQ(first->superview(), nullptr);

    use(true);
    auto pad = kvr::KVRReplayView::create();
    pad->showInView(nullptr);
    window->layoutIfNeeded();
    EXPECT_EQ(pad->refreshBut()->frame().origin.y, 328);
    picture("error_overlay_pad");
}

// Covers the strip's position, its spinner and its fade, first on the phone and then on the pad,
// where the bottom gap is 75 points and not 79.
TEST_F(ReplayOverlays, LoadingStripSitsAtTheBottomLeftAndFades) {
    auto strip = kvr::KVRToastView::create();
    strip->dismissImmediately();  // never shown: nothing happens
    strip->showInView(nullptr);
    strip->showInView(nullptr);
    window->layoutIfNeeded();
    EXPECT_EQ(countOf(window, strip), 1);
    EXPECT_EQ(strip->frame().origin.x, 0);
    // The bottom edge is 79 points above the window's: in a window 320 points high it lies at 241.
    EXPECT_EQ(strip->frame().maxY(), window->bounds().size.height - 79);
    EXPECT_GT(strip->frame().size.width, strip->descLabel()->frame().size.width);
    EXPECT_TRUE(strip->indicatorView()->isAnimating());
    EXPECT_EQ(strip->descLabel()->text(), "数据加载中");
    picture("loading_strip_phone");
    strip->dismiss();
    pf::testing::runFor(kvr::KVRToastView::kDismissDuration + 0.1);
    EXPECT_EQ(strip->superview(), nullptr);
    // The spinner has to stop along with the strip, or it would go on animating out of sight.
    EXPECT_FALSE(strip->indicatorView()->isAnimating());

    use(true);
    auto pad = kvr::KVRToastView::create();
    pad->showInView(nullptr);
    window->layoutIfNeeded();
    EXPECT_EQ(pad->frame().maxY(), window->bounds().size.height - 75);
    picture("loading_strip_pad");
    pad->dismissImmediately();

    auto& helper = kvr::KVRToastViewHelper::sharedKVRToastViewHelper();
    // Asking twice must give the same strip, so callers of the helper share one view.
    EXPECT_EQ(helper.createKVRToastView(), helper.createKVRToastView());
    EXPECT_EQ(&helper, &kvr::KVRToastViewHelper::sharedKVRToastViewHelper());
}

TEST_F(ReplayOverlays, BrightnessBarLightsWholeSixteenths) {
    auto bar = kvr::ScreenBrightnessProgressView::create({0, 0, 130, 8});
    const struct {
        double level;
        int lit;
    } cases[] = {{1.0, 16}, {1.3, 16}, {0.5, 8}, {0.49, 7}, {1.0 / 16, 1}, {0.06, 0}, {0, 0}, {-0.4, 0}};
    for (const auto& c : cases) {
        bar->setValue(c.level);
        int shown = 0;
        for (auto& cell : bar->arrayCell()) shown += !cell->isHidden();
        EXPECT_EQ(shown, c.lit) << c.level;
        // Lit cells are the leftmost ones.
        for (int i = 0; i < kvr::ScreenBrightnessProgressView::kCellCount; ++i)
            EXPECT_EQ(bar->arrayCell()[static_cast<std::size_t>(i)]->isHidden(), i >= c.lit) << c.level << " " << i;
    }
    bar->layoutIfNeeded();
    const auto& cells = bar->arrayCell();
    EXPECT_DOUBLE_EQ(cells[0]->frame().origin.x, 1);
    // Sixteen cells share 130 points with 17 gaps of one point: 130 / 16 is 8.125, less 17 / 16
    // leaves 7.0625 for each cell.
    EXPECT_DOUBLE_EQ(cells[0]->frame().size.width, 130.0 / 16 - 1.0625);
    EXPECT_DOUBLE_EQ(cells[15]->frame().maxX(), 130 - 1);
    EXPECT_DOUBLE_EQ(cells[0]->frame().size.height, 6);
}

// Drives the shared indicator as a pan would, by small changes relative to its current value, and
// then lets it time out.
TEST_F(ReplayOverlays, BrightnessIndicatorStaysDuringAGestureAndFadesASecondAfterIt) {
    auto& brightness = kvr::ScreenBrightness::sharedScreenBrightness();
    brightness.setValue(0.9);
    brightness.setValue(brightness.value() + 0.4);
    // A pan past full stops at full: the way back dims at once.
    EXPECT_DOUBLE_EQ(brightness.value(), 1);
    EXPECT_DOUBLE_EQ(ui::Screen::mainScreen().brightness(), 1);
    // The five steps take 2.5 seconds in all, longer than the one-second delay, so the indicator
    // stays only if each change restarts the countdown.
    for (int i = 0; i < 5; ++i) {
        pf::testing::runFor(0.5);
        // Starts from the clamped 1, so the first step already gives 0.96. A stored 1.3 would give
        // 1.26 and the screen would not dim.
        brightness.setValue(brightness.value() - 0.04);
        EXPECT_EQ(brightness.container()->superview(), window) << i;
        EXPECT_LT(ui::Screen::mainScreen().brightness(), 1) << i;
    }
    EXPECT_NEAR(brightness.value(), 0.8, 1e-9);
    EXPECT_NEAR(ui::Screen::mainScreen().brightness(), 0.8, 1e-9);
    // 0.8 times 16 is 12.8, which lights 12 whole cells.
    EXPECT_EQ(brightness.progressView()->litCellCount(), 12);
    brightness.setValue(-0.3);
    EXPECT_DOUBLE_EQ(brightness.value(), 0);
    // The same rule at the dark end: the value counts up from 0 to 0.25, not from -0.3.
    brightness.setValue(brightness.value() + 0.25);
    EXPECT_DOUBLE_EQ(ui::Screen::mainScreen().brightness(), 0.25);
    EXPECT_EQ(brightness.container()->frame(),
              ui::Rect(window->bounds().midX() - 77.5, window->bounds().midY() - 77.5, 155, 155));
    brightness.setValue(0.5);
    picture("brightness_phone");
    // 0.9 second after the last change the delay is still running; the next wait completes the
    // second and covers the fade as well.
    pf::testing::runFor(0.9);
    EXPECT_EQ(brightness.container()->superview(), window);
    pf::testing::runFor(0.1 + kvr::ScreenBrightness::kHideDuration + 0.05);
    EXPECT_EQ(brightness.container()->superview(), nullptr);
    // The alpha is back at 1 after the fade, so the next change shows an opaque indicator.
    EXPECT_DOUBLE_EQ(brightness.container()->alpha(), 1);

    use(true);
    // The indicator is the same shared object as before, now used after its first window was
    // replaced.
    brightness.setValue(0.75);
    picture("brightness_pad");
    pf::testing::runFor(2);
    EXPECT_EQ(brightness.container()->superview(), nullptr);
}

}  // namespace

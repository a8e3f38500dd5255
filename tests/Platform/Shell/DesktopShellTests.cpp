// The real window on a virtual X display of its own.
#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Shell/DesktopShell.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/ShellEvents.h"
#include "Platform/Testing/VirtualDisplay.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace {

using pf::testing::DisplayEnvironment;
using pf::testing::VirtualDisplay;

using pf::testing::pushClick;
using pf::testing::windowPixel;

TEST(DesktopShellTest, NoDisplayMeansHeadless) {
    DisplayEnvironment env("");
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string why;
    EXPECT_EQ(ui::DesktopShell::open({}, &why), nullptr);
    EXPECT_EQ(why, "no display");
    ui::ShellOptions headless;
    headless.headless = true;
    EXPECT_EQ(ui::DesktopShell::open(headless, &why), nullptr);
}

// The phone's window on a virtual X display of its own (1280 x 1024).
class DesktopShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        x_ = std::make_unique<VirtualDisplay>();
        if (x_->display().empty()) GTEST_SKIP() << "no virtual X display: " << x_->whyNot();
        env_ = std::make_unique<DisplayEnvironment>(x_->display());
        std::string why;
        shell = ui::DesktopShell::open({}, &why);
        ASSERT_TRUE(shell) << why;
        // 375 x 667 points on a 1280 x 1024 desktop: 1.5 would be 1001 pixels high.
        ASSERT_EQ(shell->windowScale(), 1.25);
    }
    void TearDown() override {
        shell.reset();
        env_.reset();
        x_.reset();
    }
    std::unique_ptr<ui::DesktopShell> shell;

private:
    std::unique_ptr<VirtualDisplay> x_;
    std::unique_ptr<DisplayEnvironment> env_;
};

TEST_F(DesktopShellWindowTest, ShowsTheWindowTreeAndAClickRunsTheButtonsAction) {

    auto window = ui::Window::create();
    window->setBackgroundColor(ui::Color::whiteColor());
    auto button = ui::Button::create(ui::Rect(100, 300, 175, 60));
    button->setBackgroundColor(ui::Color::red());
    button->setTitleForState("Tap", ui::ControlStateNormal);
    int taps = 0;
    button->addTargetActionForControlEvents(
        [&](ui::Control& c) {
            ++taps;
            c.setBackgroundColor(ui::Color::rgb255(0, 128, 255));
        },
        ui::ControlEventTouchUpInside);
    window->addSubview(button);
    window->makeKeyAndVisible();

    const ui::Point inside{110, 310}, beside{50, 100};
    shell->runFor(0.3);
    EXPECT_EQ(windowPixel(*shell, inside), 0xffff0000u);
    EXPECT_EQ(windowPixel(*shell, beside), 0xffffffffu);

    // A loaded machine's X server may still send a late expose; let those settle first.
    auto frames = shell->frameCount();
    for (int i = 0; i < 20; ++i) {
        shell->runFor(0.3);
        if (shell->frameCount() == frames) break;
        frames = shell->frameCount();
    }
    shell->runFor(0.3);
    EXPECT_EQ(shell->frameCount(), frames) << "nothing changed: no frame";

    pushClick(*shell, {187, 330});
    shell->runFor(0.3);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(windowPixel(*shell, inside), 0xff0080ffu) << "the action's colour is drawn";
    EXPECT_TRUE(shell->writePNG(pf::testing::outputDirectory() + "/shell-window.png"));

    // A task posted from another thread wakes the sleeping loop, and can stop it.
    bool ran = false;
    std::thread worker([&] {
        pf::RunLoop::main().post([&] {
            ran = true;
            shell->stop();
        });
    });
    EXPECT_FALSE(shell->runFor(60)) << "stopped before the time was up";
    worker.join();
    EXPECT_TRUE(ran);

    window->setHidden(true);
    shell.reset();
    pf::RunLoop::main().reset();
}

// Work that changes no pixel puts up no frame: a timer's tasks that draw nothing (a video
// engine's capture with no view to show it in), an animation no one can see (a spinner in
// a view at alpha 0). What shows is still put up at once.
TEST_F(DesktopShellWindowTest, WorkThatChangesNoPixelPutsUpNoFrame) {
    auto window = ui::Window::create();
    window->setBackgroundColor(ui::Color::whiteColor());
    auto unseen = ui::View::create(ui::Rect(20, 20, 50, 50));
    unseen->setBackgroundColor(ui::Color::red());
    unseen->setAlpha(0);
    window->addSubview(unseen);
    window->makeKeyAndVisible();
    auto settled = [&] {
        // A loaded machine's X server may still send a late expose; let those settle first.
        auto frames = shell->frameCount();
        for (int i = 0; i < 20; ++i) {
            shell->runFor(0.2);
            if (shell->frameCount() == frames) break;
            frames = shell->frameCount();
        }
        return shell->frameCount();
    };

    const auto before = settled();
    int ticks = 0;
    auto busy = pf::Timer::scheduledTimerWithTimeInterval(1.0 / 15, true, [&](pf::Timer&) { ++ticks; });
    auto spin = ui::BasicAnimation::animationWithKeyPath("transform.rotation");
    spin->setFromValue(0.0);
    spin->setToValue(6.28);
    spin->setDuration(0.5);
    spin->setRepeatCount(HUGE_VALF);
    unseen->layer()->addAnimationForKey(spin, "spin");
    shell->runFor(0.6);
    busy->invalidate();
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(shell->frameCount(), before) << "nothing showed differently";

    unseen->setAlpha(1);
    pf::RunLoop::main().post([] {});
    shell->runFor(0.2);
    EXPECT_GT(shell->frameCount(), before) << "the spinner shows now";
    EXPECT_EQ(windowPixel(*shell, {45, 45}), 0xffff0000u);

    unseen->layer()->removeAllAnimations();
    window->setHidden(true);
    shell.reset();
    pf::RunLoop::main().reset();
}

// The lesson turns the phone to landscape: the window turns with it at its own scale,
// not at what a landscape phone alone would be given, and stays on the desktop.
TEST_F(DesktopShellWindowTest, ATurnedScreenKeepsTheWindowsScaleAndStaysOnTheDesktop) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    shell->runFor(0.2);
    const ui::Rect before = shell->windowFrame();
    EXPECT_EQ(before.size, ui::Size(469, 834));

    ui::Screen::mainScreen().setBounds({0, 0, 667, 375});
    shell->runFor(0.3);
    EXPECT_EQ(shell->windowScale(), 1.25);
    const ui::Rect turned = shell->windowFrame();
    EXPECT_EQ(turned.size, ui::Size(834, 469));
    // The 1280 x 1024 desktop of the virtual display holds all of it, about the old centre.
    EXPECT_GE(turned.minX(), 0);
    EXPECT_LE(turned.maxX(), 1280);
    EXPECT_GE(turned.minY(), 0);
    EXPECT_LE(turned.maxY(), 1024);
    EXPECT_NEAR(turned.midX(), before.midX(), 1);

    ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
    shell->runFor(0.3);
    EXPECT_EQ(shell->windowFrame().size, ui::Size(469, 834));
    window->setHidden(true);
    ui::Screen::mainScreen().configureAsPhone();
}

}  // namespace

/*
 * Checks windows, the shared application object and the main screen: window order, the key window,
 * the root controller hook and stored settings. The application and screen are process-wide
 * singletons, so the fixture restores them after a test and looks only at windows the test made.
 * Several checks also rely on the application not keeping windows alive.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

using ui::Application;
using ui::Window;

class ViewWindow : public ::testing::Test {
protected:
    // Other suites keep windows of their own alive (the keyboard's, say): look only at
    // the windows a test made.
    static std::vector<std::shared_ptr<Window>> only(const std::vector<std::shared_ptr<Window>>& mine) {
        // The result keeps the application's own order, whatever the order of mine, so it can be
        // used to check how windows are sorted.
        std::vector<std::shared_ptr<Window>> out;
        for (auto& w : Application::shared().windows())
            if (std::find(mine.begin(), mine.end(), w) != mine.end()) out.push_back(w);
        return out;
    }
    void TearDown() override {
        // Both objects outlive the test, so settings or a pad screen left behind would leak into
        // the next one.
        Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
    }
};

TEST_F(ViewWindow, WindowsAreOrderedByLevelThenAge) {
    auto normal = Window::create();
    auto alert = Window::create();
    alert->setWindowLevel(ui::WindowLevelAlert);
    auto bar = Window::create();
    bar->setWindowLevel(ui::WindowLevelStatusBar);
    auto second = Window::create();
    // Creation order is normal, alert, bar, second. Sorting puts the two windows of normal level
    // first, older before newer, then the status bar level, then the alert.
    auto windows = only({normal, alert, bar, second});
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows[0], normal);
    EXPECT_EQ(windows[1], second);
    EXPECT_EQ(windows[2], bar);
    EXPECT_EQ(windows[3], alert);
    EXPECT_EQ(normal->frame(), ui::Screen::mainScreen().bounds());
    // The vector holds shared pointers too. Without this line second would stay alive after its
    // reset, and the weak pointer would not expire.
    windows.clear();
    std::weak_ptr<Window> gone = second;
    second.reset();
    EXPECT_EQ(only({normal, alert, bar}).size(), 3u);
    EXPECT_TRUE(gone.expired());
}

TEST_F(ViewWindow, KeyWindowMovesWithMakeKeyAndVisible) {
    // Counts the notifications. The overrides do not call the base versions, and the key window
    // must still move correctly.
    struct Tracking : Window {
        explicit Tracking(const ui::Rect& f) : Window(f) {}
        int became = 0, resigned = 0;
        void becomeKeyWindow() override { ++became; }
        void resignKeyWindow() override { ++resigned; }
    };
    auto a = ui::make<Tracking>(ui::Rect(0, 0, 10, 10));
    auto b = ui::make<Tracking>(ui::Rect(0, 0, 10, 10));
    EXPECT_TRUE(a->isHidden());
    a->makeKeyAndVisible();
    EXPECT_FALSE(a->isHidden());
    EXPECT_TRUE(a->isKeyWindow());
    b->makeKeyAndVisible();
    EXPECT_FALSE(a->isKeyWindow());
    EXPECT_EQ(Application::shared().keyWindow(), b);
    EXPECT_EQ(a->resigned, 1);
    EXPECT_EQ(b->became, 1);
    // Dropping the last reference destroys the key window, and the application must then report
    // none.
    b.reset();
    EXPECT_EQ(Application::shared().keyWindow(), nullptr);
}

TEST_F(ViewWindow, RootViewControllerHookSeesTheWindow) {
    ui::Window* seen = nullptr;
    // The hook is static, so it is saved and put back. Without that, later tests would lose root
    // controller handling and call a lambda with a dangling reference to seen.
    auto previous = Window::rootViewControllerHook();  // the controllers' own hook
    Window::setRootViewControllerHook([&](Window& w) { seen = &w; });
    auto w = Window::create();
    // Setting a null root is enough to run the hook.
    w->setRootViewController(nullptr);
    EXPECT_EQ(seen, w.get());
    Window::setRootViewControllerHook(previous);
}

TEST_F(ViewWindow, ApplicationKeepsWhatItIsTold) {
    auto& app = Application::shared();
    app.setApplicationIconBadgeNumber(3);
    app.setIdleTimerDisabled(true);
    EXPECT_TRUE(app.openURL("https://example.org/a"));
    EXPECT_FALSE(app.openURL(""));
    app.setStatusBarHidden(true);
    app.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"https://example.org/a"});
    EXPECT_TRUE(app.isStatusBarHidden());
    EXPECT_EQ(app.statusBarOrientation(), ui::InterfaceOrientation::LandscapeLeft);

    struct Delegate : ui::ApplicationDelegate {
        std::shared_ptr<Window> w = Window::create();
        std::shared_ptr<Window> window() const override { return w; }
    };
    auto d = std::make_shared<Delegate>();
    app.setDelegate(d);
    EXPECT_EQ(app.delegate()->window(), d->w);
}

TEST_F(ViewWindow, ScreenIdiomsHaveTheirSizes) {
    auto& screen = ui::Screen::mainScreen();
    // The phone is the starting idiom, which the fixture's TearDown restores after each test.
    EXPECT_EQ(screen.bounds(), ui::Rect(0, 0, 375, 667));
    EXPECT_EQ(screen.scale(), 2);
    screen.configureAsPad();
    EXPECT_EQ(screen.idiom(), ui::UserInterfaceIdiom::Pad);
    EXPECT_EQ(screen.bounds(), ui::Rect(0, 0, 1024, 768));
    screen.setScale(3);
    // Setting the scale moves the native scale along with it.
    EXPECT_EQ(screen.nativeScale(), 3);
}

}  // namespace

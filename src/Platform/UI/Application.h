#pragma once
// The shared application: its windows (back to front by level), the key window, the
// delegate, and the app-wide switches the system sets (badge, idle timer, status bar).

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Responder.h"

namespace ui {

class Window;

enum class StatusBarStyle { Default = 0, LightContent = 1, DarkContent = 3 };
enum class InterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};
enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual std::shared_ptr<Window> window() const { return nullptr; }
    // The interface orientations the app allows in `window` (an InterfaceOrientationMask of
    // Orientation.h); the default is every one but upside down.
    virtual unsigned long supportedInterfaceOrientationsForWindow(const std::shared_ptr<Window>& window) const {
        (void)window;
        return 26;
    }
};

class Application : public Responder {
public:
    static Application& shared();

    // Alive windows, back to front: by level, then in the order they were made.
    std::vector<std::shared_ptr<Window>> windows() const;
    // The frontmost window that is not hidden (a hidden one, such as the keyboard's once
    // it has gone, would show nothing put in it); with `normalLevelFirst`, the frontmost
    // such window of the normal level when there is one. None when every window is hidden.
    std::shared_ptr<Window> topVisibleWindow(bool normalLevelFirst = false) const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }

    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    long applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(long n) { badge_ = n; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool on) { idleTimerDisabled_ = on; }

    // Nothing is opened here: the addresses are recorded for tests and the shell.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const { return !url.empty(); }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    InterfaceOrientation statusBarOrientation() const { return orientation_; }
    void setStatusBarOrientation(InterfaceOrientation o) { orientation_ = o; }
    ApplicationState applicationState() const { return state_; }
    void setApplicationState(ApplicationState s) { state_ = s; }

    // Back to the state at start (tests).
    void reset();

    // Windows register themselves when made.
    void addWindow(const std::shared_ptr<Window>& window);
    void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

protected:
    Application() = default;

private:
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    std::shared_ptr<ApplicationDelegate> delegate_;
    long badge_ = 0;
    bool idleTimerDisabled_ = false;
    std::vector<std::string> openedURLs_;
    bool statusBarHidden_ = false;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    ApplicationState state_ = ApplicationState::Active;
};

}  // namespace ui

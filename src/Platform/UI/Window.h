#pragma once
// A window: the root of a view tree, with a level, key status and a root view controller.

#include <functional>
#include <memory>

#include "Platform/UI/View.h"

namespace ui {

class ViewController;

using WindowLevel = Float;
constexpr WindowLevel WindowLevelNormal = 0;
constexpr WindowLevel WindowLevelStatusBar = 1000;
constexpr WindowLevel WindowLevelAlert = 2000;

class Window : public View {
public:
    // Covers the main screen when no frame is given. Windows start hidden.
    static std::shared_ptr<Window> create();
    static std::shared_ptr<Window> create(const Rect& frame);

    WindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(WindowLevel level) { windowLevel_ = level; }

    bool isKeyWindow() const;
    void makeKeyWindow();
    void makeKeyAndVisible();
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // Lets the controllers put the root controller's view into the window when it is set.
    static void setRootViewControllerHook(std::function<void(Window&)> hook);
    static std::function<void(Window&)> rootViewControllerHook();

    // Delivers a touch event: hit testing for new touches, the recognisers, then the views.
    // Finished touches leave the event afterwards.
    virtual void sendEvent(Event* event);

    // The first responder when it is this window or one of its views.
    std::shared_ptr<Responder> firstResponder() const;

    // A window's next responder is the application.
    std::shared_ptr<Responder> nextResponder() const override;

protected:
    explicit Window(const Rect& frame);
    void init() override;

private:
    WindowLevel windowLevel_ = WindowLevelNormal;
    std::shared_ptr<ViewController> rootViewController_;
};

}  // namespace ui

#pragma once
// A stack of controllers under a navigation bar. The top controller's view fills the space
// below the bar (under it too when the bar is translucent); pushes and pops run the
// appearance calls of the two controllers (see ViewController.h).

#include <memory>
#include <vector>

#include "Platform/UI/ViewController.h"

namespace ui {

class GestureRecognizer;
class NavigationBar;
class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewControllerAnimated(NavigationController& nav,
                                                                    const std::shared_ptr<ViewController>& vc,
                                                                    bool animated) {
        (void)nav, (void)vc, (void)animated;
    }
    virtual void navigationControllerDidShowViewControllerAnimated(NavigationController& nav,
                                                                   const std::shared_ptr<ViewController>& vc,
                                                                   bool animated) {
        (void)nav, (void)vc, (void)animated;
    }
};

// Height of the status bar area above the bar while the status bar shows.
constexpr Float kStatusBarHeight = 20;

class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create() { return make<NavigationController>(); }
    static std::shared_ptr<NavigationController> initWithRootViewController(
        const std::shared_ptr<ViewController>& root);

    // A controller already in a stack (or with another parent) is not pushed.
    virtual void pushViewControllerAnimated(const std::shared_ptr<ViewController>& vc, bool animated);
    // nullptr when only the root is left.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // The controllers taken off (none when `vc` is not in the stack or is the top).
    virtual std::vector<std::shared_ptr<ViewController>> popToViewControllerAnimated(
        const std::shared_ptr<ViewController>& vc, bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
        setViewControllersAnimated(std::move(controllers), false);
    }
    virtual void setViewControllersAnimated(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // What the top controller presents, else the top controller.
    std::shared_ptr<ViewController> visibleViewController() const;

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden) { setNavigationBarHiddenAnimated(hidden, false); }
    // The bar and the content change at once, animated or not.
    void setNavigationBarHiddenAnimated(bool hidden, bool animated);
    // Kept for callers that turn the edge swipe off; this stand-in does not swipe back.
    const std::shared_ptr<GestureRecognizer>& interactivePopGestureRecognizer();

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& delegate) { delegate_ = delegate; }

    // The content area for the top controller's view.
    Rect contentFrame();

    void loadView() override;
    void layoutChildViews() override;
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;
    std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override { return topViewController(); }
    std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const override {
        return topViewController();
    }

protected:
    NavigationController() = default;
    void init() override;

private:
    // Shows `to` in place of `from` (either may be null) with the appearance calls.
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool animated, std::vector<std::shared_ptr<ViewController>> removed,
                    std::vector<std::shared_ptr<ViewController>> added);
    void syncBarItems();
    bool onScreen() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> statusBackdrop_;
    bool barHidden_ = false;
    std::shared_ptr<GestureRecognizer> popGesture_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace ui

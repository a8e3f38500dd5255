#pragma once
// A screen holding a fixed list of children and showing one at a time in a full-size
// content area, with a strip of image buttons (one per child) over its upper part.
// Switching children slides and fades them horizontally; a delegate may give another
// animator and hears every selection made by a button or by index.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
class View;
}  // namespace ui

namespace kvr {

class BaseContainerViewController;

// Keys of a transition context's two children.
inline constexpr const char* TransitionContextFromViewControllerKey = "from";
inline constexpr const char* TransitionContextToViewControllerKey = "to";

// Held by shared_ptr, so an animator can keep it until its animation ends.
class ViewControllerContextTransitioning : public std::enable_shared_from_this<ViewControllerContextTransitioning> {
public:
    virtual ~ViewControllerContextTransitioning() = default;
    virtual std::shared_ptr<ui::View> containerView() const = 0;
    virtual std::shared_ptr<ui::ViewController> viewControllerForKey(const std::string& key) const = 0;
    virtual ui::Rect initialFrameForViewController(const ui::ViewController* vc) const = 0;
    virtual ui::Rect finalFrameForViewController(const ui::ViewController* vc) const = 0;
    virtual void completeTransition(bool didComplete) = 0;
    virtual bool transitionWasCancelled() const = 0;
};

class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(ViewControllerContextTransitioning& context) = 0;
    virtual void animateTransition(ViewControllerContextTransitioning& context) = 0;
    virtual void animationEnded(bool transitionCompleted) { (void)transitionCompleted; }
};

class BaseContainerViewControllerDelegate {
public:
    virtual ~BaseContainerViewControllerDelegate() = default;
    virtual void BaseContainerViewControllerDidSelectViewController(BaseContainerViewController& container,
                                                                    const std::shared_ptr<ui::ViewController>& child) {
        (void)container, (void)child;
    }
    // nullptr: the default slide and fade.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    BaseContainerViewControllerAnimationControllerForTransitionFromViewControllerToViewController(
        BaseContainerViewController& container, const std::shared_ptr<ui::ViewController>& from,
        const std::shared_ptr<ui::ViewController>& to) {
        (void)container, (void)from, (void)to;
        return nullptr;
    }
};

class PrivateTransitionContext : public ViewControllerContextTransitioning {
public:
    // The from child's view must lie in a superview (asserted).
    PrivateTransitionContext(const std::shared_ptr<ui::ViewController>& from,
                             const std::shared_ptr<ui::ViewController>& to, bool goingRight);

    std::shared_ptr<ui::View> containerView() const override { return containerView_.lock(); }
    std::shared_ptr<ui::ViewController> viewControllerForKey(const std::string& key) const override;
    ui::Rect initialFrameForViewController(const ui::ViewController* vc) const override;
    ui::Rect finalFrameForViewController(const ui::ViewController* vc) const override;
    void completeTransition(bool didComplete) override;
    bool transitionWasCancelled() const override { return false; }
    void updateInteractiveTransition(double) {}
    void finishInteractiveTransition() {}
    void cancelInteractiveTransition() {}

    std::function<void(bool)> completionBlock;
    bool animated = false;
    bool interactive = false;
    long presentationStyle = 4;

    ui::Rect privateDisappearingFromRect, privateDisappearingToRect;
    ui::Rect privateAppearingFromRect, privateAppearingToRect;

private:
    std::map<std::string, std::shared_ptr<ui::ViewController>> privateViewControllers_;
    std::weak_ptr<ui::View> containerView_;
};

class PrivateAnimatedTransition : public ViewControllerAnimatedTransitioning {
public:
    double transitionDuration(ViewControllerContextTransitioning&) override { return 1.0; }
    void animateTransition(ViewControllerContextTransitioning& context) override;
};

class BaseContainerViewController : public BaseViewController {
public:
    static constexpr ui::Float kButtonSlotWidth = 64;
    static constexpr ui::Float kStripHeight = 44;
    static constexpr const char* kFinishTransitionNotification = "com.brelo.finishTransition";

    static std::shared_ptr<BaseContainerViewController> create() { return ui::make<BaseContainerViewController>(); }
    // At least one child (asserted).
    static std::shared_ptr<BaseContainerViewController> initWithViewControllers(
        const std::vector<std::shared_ptr<ui::ViewController>>& viewControllers);

    KVR_CLASS_NAME(BaseContainerViewController)

    const std::vector<std::shared_ptr<ui::ViewController>>& viewControllers() const { return viewControllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> vcs) { viewControllers_ = std::move(vcs); }
    std::shared_ptr<ui::ViewController> selectedViewController() const { return selectedViewController_.lock(); }
    // Transitions to the child, records it and updates the buttons (not none: asserted).
    void setSelectedViewController(const std::shared_ptr<ui::ViewController>& child);
    void selectViewControllerIndex(std::size_t index);
    std::shared_ptr<BaseContainerViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<BaseContainerViewControllerDelegate>& d) { delegate_ = d; }
    bool finishTransition() const { return finishTransition_; }
    const std::shared_ptr<ui::View>& privateContainerView() const { return privateContainerView_; }
    const std::shared_ptr<ui::View>& privateButtonsView() const { return privateButtonsView_; }

    void _addChildViewControllerButtons();
    void _buttonTapped(ui::Button& button);
    void _updateButtonSelection();
    void _transitionToChildViewController(const std::shared_ptr<ui::ViewController>& toViewController);

    void loadView() override;
    // Fills the strip, then shows the first child at once.
    void viewDidLoad() override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }
    std::shared_ptr<ui::ViewController> childViewControllerForStatusBarStyle() const override {
        return selectedViewController();
    }

protected:
    BaseContainerViewController() = default;

private:
    void tellDelegateOfSelection();

    std::vector<std::shared_ptr<ui::ViewController>> viewControllers_;
    std::weak_ptr<ui::ViewController> selectedViewController_;
    std::weak_ptr<BaseContainerViewControllerDelegate> delegate_;
    bool finishTransition_ = false;
    std::shared_ptr<ui::View> privateContainerView_;
    std::shared_ptr<ui::View> privateButtonsView_;
    // The animator and context of the transition running now.
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator_;
    std::shared_ptr<PrivateTransitionContext> context_;
};

}  // namespace kvr

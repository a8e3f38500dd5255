#pragma once
// A view controller: loads its view on first use, hears the appearance callbacks in the
// platform's order, owns child controllers, and presents and dismisses other controllers
// modally (timed on pf::Clock).
//
// Appearance order of a transition: viewWillDisappear (the one leaving), viewWillAppear,
// viewWillLayoutSubviews, viewDidLayoutSubviews (the one coming), then, at once when not
// animated or after kControllerTransitionDuration when animated, viewDidDisappear and
// viewDidAppear. Containers forward the calls to the children they show; a child whose view
// (made by the default loadView) enters the window of an appeared parent hears them too.
//
// dealloc(): a virtual destructor cannot reach subclass overrides, so the hook runs from
// teardown(), once. Call teardown() when a controller is done (the most-derived destructor
// may call it too); ~ViewController calls it last, reaching only this class's hook.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Responder.h"

namespace ui {

class NavigationController;
class NavigationItem;
class SplitViewController;
class TabBarController;
class TabBarItem;
class View;

enum class ModalPresentationStyle {
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    Custom = 4,
    OverFullScreen = 5,
    OverCurrentContext = 6,
    Popover = 7,
};
enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

constexpr pf::TimeInterval kControllerTransitionDuration = 0.35;

// The edges of a controller's view that may reach under translucent bars.
enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8,
                           RectEdgeAll = 15 };
// A form sheet on a pad: centred, this size at most.
constexpr Float kFormSheetWidth = 540;
constexpr Float kFormSheetHeight = 620;

// What a rotation gives viewWillTransitionToSize...: its duration and a place for blocks
// that run with it (at once) and after it.
class TransitionCoordinator {
public:
    using Block = std::function<void(TransitionCoordinator&)>;
    explicit TransitionCoordinator(pf::TimeInterval duration) : duration_(duration) {}
    pf::TimeInterval transitionDuration() const { return duration_; }
    bool isAnimated() const { return duration_ > 0; }
    bool animateAlongsideTransitionCompletion(Block alongside, Block completion);
    // The rotation runs these.
    void runAlongside();
    void runCompletions();

private:
    pf::TimeInterval duration_;
    std::vector<Block> alongside_;
    std::vector<Block> completions_;
};

class ViewController : public Responder {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<ViewController> create() { return make<ViewController>(); }
    ~ViewController() override;

    std::shared_ptr<ViewController> sharedController() { return sharedAs<ViewController>(); }

    // --- The view ---
    // Loads the view when it is not yet: loadView, then viewDidLoad.
    std::shared_ptr<View> view();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return view_ != nullptr; }
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    void loadViewIfNeeded() { (void)view(); }
    // The default makes a screen-sized plain view that reports its layout passes here.
    virtual void loadView();
    virtual void viewDidLoad() {}

    // --- Appearance ---
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    AppearanceState appearanceState() const { return appearance_; }
    // Appearing or appeared.
    bool isViewVisible() const {
        return appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing;
    }
    // Containers drive their children with these; repeated calls in the same direction do nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
    // The children that hear this controller's appearance calls: by default those whose view
    // is inside this controller's view.
    virtual std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }

    virtual void didReceiveMemoryWarning() {}
    virtual void dealloc() {}
    void teardown();

    // --- Identity ---
    const std::string& title() const { return title_; }
    // Also the navigation item's and the tab bar item's title.
    virtual void setTitle(const std::string& title);
    const std::shared_ptr<NavigationItem>& navigationItem();
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    // Notified when the tab bar item is replaced, so a tab bar can show the new one.
    void setTabBarItemChangeHandler(std::function<void()> handler) { tabBarItemChanged_ = std::move(handler); }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // A navigation controller lays a view without the top edge out below its bar, translucent or not.
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size size) { preferredContentSize_ = size; }

    // The nearest container of each kind among the ancestors (this one excluded).
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    std::shared_ptr<SplitViewController> splitViewController() const;

    // --- Containment ---
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Calls the child's willMoveToParentViewController(this); the caller adds its view and
    // calls didMoveToParentViewController(this). A child of another parent moves here.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Calls didMoveToParentViewController(nullptr); the caller calls willMove... first.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }

    // --- Modal presentation ---
    // Presented by the outermost container of this controller. Nothing happens (and the
    // completion does not run) when that one already presents, when `controller` is shown
    // elsewhere, or when this controller's view is in no window. Full screen (and, on a
    // phone, form and page sheets) hides the presenter, which disappears; the other styles
    // leave it shown. The completion runs after viewDidAppear.
    void presentViewControllerAnimatedCompletion(const std::shared_ptr<ViewController>& controller, bool animated,
                                                 Completion completion = {});
    // From the presenter, or a controller inside the container that presents: dismisses what
    // it presents (with everything that presents on top). From a presented controller or one
    // inside it: dismisses that presented controller.
    // The completion runs after viewDidDisappear; with nothing to dismiss it does not run.
    void dismissViewControllerAnimatedCompletion(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentingViewController() const;
    // A child answers what its nearest presenting ancestor presents.
    std::shared_ptr<ViewController> presentedViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }

    // --- Status bar ---
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    // Containers name the child that decides (navigation: top, tab bar: selected).
    virtual std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const { return nullptr; }
    virtual std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const { return nullptr; }
    // Applies the style and hidden flag of the key window's deciding controller to the
    // application (only when asked: code that sets the application's status bar directly keeps it).
    void setNeedsStatusBarAppearanceUpdate();

    // --- Orientation ---
    // Default: every orientation but upside down on a phone, all four on a pad.
    virtual unsigned long supportedInterfaceOrientations() const;
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const;
    InterfaceOrientation interfaceOrientation() const;
    virtual void willRotateToInterfaceOrientationDuration(InterfaceOrientation orientation, pf::TimeInterval duration) {
        (void)orientation;
        (void)duration;
    }
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) { (void)from; }
    // The base passes the call on to the children.
    virtual void viewWillTransitionToSizeWithTransitionCoordinator(Size size,
                                                                   const std::shared_ptr<TransitionCoordinator>& c);
    // Turns the interface to the device's orientation when it is allowed now.
    static void attemptRotationToDeviceOrientation();

    // After the view, the view's superview (a root view's: the window).
    std::shared_ptr<Responder> nextResponder() const override;

    // --- For containers and the window ---
    // Lays the view out now with the layout callbacks (custom views included).
    void layoutViewNow();
    // Called by the default view's layout pass between viewWillLayoutSubviews and the
    // subviews' layout: containers place their children's views here.
    virtual void layoutChildViews() {}
    // The view's window moved (default view only): drives appearance of unmanaged children.
    void viewWillMoveToWindow(bool toWindow);
    void viewDidMoveToWindow();
    // The outermost controller of this one's parent chain (itself without a parent).
    std::shared_ptr<ViewController> rootAncestor();

protected:
    ViewController() = default;

private:
    friend class ControllerTransitions;
    struct Pending {
        std::uint64_t taskId = 0;
        std::function<void()> finish;
    };
    // Runs what an animated transition left to do, now.
    void flushPending();
    void schedule(bool animated, std::function<void()> finish);
    void dismissPresented(bool animated, Completion completion);

    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::function<void()> tabBarItemChanged_;
    bool hidesBottomBarWhenPushed_ = false;
    unsigned edgesForExtendedLayout_ = RectEdgeAll;
    Size preferredContentSize_;

    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;

    AppearanceState appearance_ = AppearanceState::Disappeared;
    std::vector<std::weak_ptr<ViewController>> forwardedTo_;
    bool autoAppearance_ = false;
    bool appearanceAnimated_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool tornDown_ = false;

    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool coversPresenter_ = false;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    Pending pending_;

protected:
    // Containers finish their own animated transitions through these.
    void scheduleTransition(bool animated, std::function<void()> finish) { schedule(animated, std::move(finish)); }
    void finishPendingTransition() { flushPending(); }
    // Re-lays out the parent's view (a pushed controller may hide the parent's bottom bar).
    void relayoutParent();
};

}  // namespace ui

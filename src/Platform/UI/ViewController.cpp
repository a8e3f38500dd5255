/*
 * Runs the life of a view controller: its view is loaded on first use, and appearance moves
 * through paired begin and end calls that are passed on to children. Presentation starts at the
 * outermost ancestor, which owns the presented controller and keeps one pending finish block; a
 * new transition first flushes that block, so every begun appearance gets its end before the next
 * starts. The default root view turns layout passes and window moves into controller callbacks,
 * and a hook on Window swaps root controllers using the same appearance calls.
 */
#include "Platform/UI/ViewController.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SplitViewController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {

// Marks the dimming a pad sheet stands on; an app's tags are small numbers.
constexpr long kSheetDimmingTag = 0x5EE7D1;

// The dimming laid under a sheet's view when it was presented, if it is still there.
void removeSheetDimmingBelow(View& sheet) {
    auto window = sheet.superview();
    if (!window) return;
    const auto siblings = window->subviews();
    // Starts at 1 because the dimming is looked for directly beneath the sheet; a sheet at index 0
    // has nothing under it. This relies on the presenting code adding the two one after the other.
    for (std::size_t i = 1; i < siblings.size(); ++i)
        if (siblings[i].get() == &sheet && siblings[i - 1]->tag() == kSheetDimmingTag) {
            siblings[i - 1]->removeFromSuperview();
            return;
        }
}

// The default root view: reports layout passes and window moves to its controller.
class ControllerView : public View {
public:
    static std::shared_ptr<ControllerView> create(const Rect& frame) { return make<ControllerView>(frame); }

    // Child views are placed between the "will" callback and the base layout, and the "did"
    // callback comes last, so an override of it sees final frames.
    void layoutSubviews() override {
        auto vc = viewController();
        if (vc) {
            vc->viewWillLayoutSubviews();
            vc->layoutChildViews();
        }
        View::layoutSubviews();
        if (vc) vc->viewDidLayoutSubviews();
    }
    void willMoveToWindow(Window* newWindow) override {
        if (auto vc = viewController()) vc->viewWillMoveToWindow(newWindow != nullptr);
    }
    void didMoveToWindow() override {
        if (auto vc = viewController()) vc->viewDidMoveToWindow();
    }

protected:
    explicit ControllerView(const Rect& frame) : View(frame) {}
};

// Puts the root controller's view into the window, the old root's view out.
void installRoot(Window& window) {
    auto root = window.rootViewController();
    // A copy, because removeFromSuperview changes the window's own list during the loop.
    auto subviews = window.subviews();
    for (auto& sub : subviews) {
        auto vc = sub->viewController();
        // Leaves alone plain views without a controller, the current root, views of child
        // controllers and views of presented controllers. What remains is the view of a former
        // root.
        if (!vc || vc == root || vc->parentViewController() || vc->presentingViewController()) continue;
        vc->beginAppearanceTransition(false, false);
        sub->removeFromSuperview();
        vc->endAppearanceTransition();
    }
    if (!root) return;
    auto view = root->view();
    // Already in place, so no second round of appearance callbacks.
    if (view->superview().get() == &window) return;
    root->beginAppearanceTransition(true, false);
    view->setFrame(window.bounds());
    view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    // Index 0 puts the root beneath everything else in the window, such as a presented
    // controller's view.
    window.insertSubviewAtIndex(view, 0);
    // Laid out before the transition ends, so viewDidAppear finds the view at its final size.
    root->layoutViewNow();
    root->endAppearanceTransition();
}

// The initialiser exists for its side effect: it registers installRoot with Window during static
// initialisation.
const bool rootHookInstalled = [] {
    Window::setRootViewControllerHook(installRoot);
    return true;
}();

}  // namespace

// --- TransitionCoordinator ---

bool TransitionCoordinator::animateAlongsideTransitionCompletion(Block alongside, Block completion) {
    if (alongside) alongside_.push_back(std::move(alongside));
    if (completion) completions_.push_back(std::move(completion));
    return true;
}

void TransitionCoordinator::runAlongside() {
    // The list is moved out first, so a block may register another one without disturbing this
    // loop. The new block waits for the next run.
    auto blocks = std::move(alongside_);
    alongside_.clear();
    for (auto& b : blocks) b(*this);
}

void TransitionCoordinator::runCompletions() {
    auto blocks = std::move(completions_);
    completions_.clear();
    for (auto& b : blocks) b(*this);
}

// --- ViewController ---

ViewController::~ViewController() {
    (void)rootHookInstalled;
    // Only the timer is cancelled; the finish block is dropped without being run.
    if (pending_.taskId) pf::RunLoop::main().cancel(pending_.taskId);
    teardown();
}

void ViewController::teardown() {
    // Makes dealloc run once, whether teardown is first called from the destructor or earlier.
    if (tornDown_) return;
    tornDown_ = true;
    dealloc();
}

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        // An override of loadView must not call view(): view_ is still null at that point, and the
        // call would start loadView again.
        loadView();
        // For an override of loadView that sets no view. view_ is therefore set before
        // viewDidLoad, which may call view() freely.
        if (!view_) setView(ControllerView::create(Screen::mainScreen().bounds()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view is released only if it still names this controller; it may have been given to
    // another one since.
    if (view_ && view_ != view && view_->viewController().get() == this)
        view_->setViewController(std::shared_ptr<ViewController>());
    view_ = std::move(view);
    if (view_) view_->setViewController(sharedController());
}

void ViewController::loadView() { setView(ControllerView::create(Screen::mainScreen().bounds())); }

// Picks the children whose view is loaded and lies inside this view. Others are not on screen with
// it, and asking for their view here would load it needlessly.
std::vector<std::shared_ptr<ViewController>> ViewController::childViewControllersForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> out;
    if (!view_) return out;
    for (auto& c : children_)
        if (c->isViewLoaded() && c->viewIfLoaded()->isDescendantOfView(view_.get())) out.push_back(c);
    return out;
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    // Holds the controller alive through the callbacks, which may drop the last outside reference
    // to it.
    auto keep = sharedController();
    if (isAppearing) {
        // A begin towards the side the controller is already on returns without callbacks, so
        // repeated calls do not announce the same move twice.
        if (isViewVisible()) return;
        loadViewIfNeeded();
        // Coming back on screen lays the view out again.
        view_->setNeedsLayout();
        appearance_ = AppearanceState::Appearing;
        viewWillAppear(animated);
    } else {
        if (!isViewVisible()) return;
        appearance_ = AppearanceState::Disappearing;
        viewWillDisappear(animated);
    }
    // Remembered for endAppearanceTransition, which takes no argument but has to tell the "did"
    // callbacks whether the move was animated.
    appearanceAnimated_ = animated;
    forwardedTo_.clear();
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    for (auto& child : childViewControllersForAppearance()) {
        // Recorded so that the end goes to exactly the children that got a begin, even if their
        // views have left the tree by then. The references are weak, and a child that died is
        // skipped.
        forwardedTo_.push_back(child);
        child->beginAppearanceTransition(isAppearing, animated);
    }
}

void ViewController::endAppearanceTransition() {
    auto keep = sharedController();
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // No transition is open, so an end without a begin does nothing and is not passed to
        // children.
        return;
    }
    // Moved out before the loop, because a child's callback may start a new transition here, which
    // refills the list.
    auto children = std::move(forwardedTo_);
    forwardedTo_.clear();
    for (auto& w : children)
        if (auto c = w.lock()) c->endAppearanceTransition();
}

void ViewController::layoutViewNow() {
    if (!view_) return;
    // A ControllerView calls the layout callbacks from its own layoutSubviews. Any other root view
    // does not, so they are made by hand below; doing both would run them twice.
    if (std::dynamic_pointer_cast<ControllerView>(view_)) {
        view_->setNeedsLayout();
        view_->layoutIfNeeded();
        return;
    }
    viewWillLayoutSubviews();
    layoutChildViews();
    view_->setNeedsLayout();
    view_->layoutIfNeeded();
    viewDidLayoutSubviews();
}

void ViewController::viewWillMoveToWindow(bool toWindow) {
    // Only children nobody drives: containers begin the transition before moving views.
    auto parent = parent_.lock();
    // A parent that turns automatic forwarding off sends the appearance calls to its children
    // itself.
    if (!parent || !parent->shouldAutomaticallyForwardAppearanceMethods()) return;
    // The case of a child view added to a parent that is already on screen. While the parent is
    // still appearing, its own transition takes care of the children.
    if (toWindow && appearance_ == AppearanceState::Disappeared &&
        parent->appearanceState() == AppearanceState::Appeared) {
        // Tells viewDidMoveToWindow that this transition was begun here and has to be ended there;
        // one begun by a container is left for the container to end.
        autoAppearance_ = true;
        beginAppearanceTransition(true, false);
    } else if (!toWindow && appearance_ == AppearanceState::Appeared) {
        autoAppearance_ = true;
        beginAppearanceTransition(false, false);
    }
}

void ViewController::viewDidMoveToWindow() {
    if (!autoAppearance_) return;
    autoAppearance_ = false;
    // As with the root, layout comes before viewDidAppear.
    if (appearance_ == AppearanceState::Appearing) layoutViewNow();
    endAppearanceTransition();
}

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    // Both getters create their item when it is missing, so setting a title also brings the two
    // items into being.
    navigationItem()->setTitle(title);
    tabBarItem()->setTitle(title);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = NavigationItem::initWithTitle(title_);
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = TabBarItem::initWithTitleImageTag(title_, nullptr, 0);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    tabBarItem_ = std::move(item);
    // Called after the new item is stored, so the listener reads the new one.
    if (tabBarItemChanged_) tabBarItemChanged_();
}

template <class T>
static std::shared_ptr<T> nearestAncestor(const ViewController& vc) {
    // The search begins at the parent, so a navigation controller asking for its navigation
    // controller gets an enclosing one and never itself.
    for (auto p = vc.parentViewController(); p; p = p->parentViewController())
        if (auto t = std::dynamic_pointer_cast<T>(p)) return t;
    return nullptr;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    return nearestAncestor<NavigationController>(*this);
}
std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    return nearestAncestor<TabBarController>(*this);
}
std::shared_ptr<SplitViewController> ViewController::splitViewController() const {
    return nearestAncestor<SplitViewController>(*this);
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    // Adding a child twice changes nothing, and neither its place in the list nor its callbacks
    // are touched.
    if (child->parentViewController().get() == this) return;
    // A controller cannot hold one of its own ancestors.
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (p == child) return;
    // A child has one parent at a time: it is taken out of the old one, with that side's
    // callbacks, before it joins this one.
    if (child->parentViewController()) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    child->movingToParent_ = true;
    child->willMoveToParentViewController(this);
    // children_ owns the child while parent_ is only a weak link back, so the pair forms no cycle.
    // didMoveToParentViewController is not called from here.
    children_.push_back(child);
    child->parent_ = sharedController();
    child->movingToParent_ = false;
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the last strong reference, and the erase below would then destroy
    // this object in the middle of the method.
    auto keep = sharedController();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent_.reset();
    movingFromParent_ = true;
    didMoveToParentViewController(nullptr);
    movingFromParent_ = false;
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
    auto top = sharedController();
    while (auto p = top->parentViewController()) top = p;
    return top;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    if (auto p = presenting_.lock()) return p;
    // Children of a presented controller answer its presenter.
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto q = p->presenting_.lock()) return q;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    if (presented_) return presented_;
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (p->presented_) return p->presented_;
    return nullptr;
}

void ViewController::flushPending() {
    if (!pending_.finish) return;
    // Cancels the timer so that the finish block, run early here, is not run again later.
    if (pending_.taskId) pf::RunLoop::main().cancel(pending_.taskId);
    // pending_ is emptied before the call, because the finish block may run a completion that
    // schedules the next transition on this controller.
    auto finish = std::move(pending_.finish);
    pending_ = {};
    finish();
}

void ViewController::schedule(bool animated, std::function<void()> finish) {
    // An earlier transition is finished first, so its end calls and completion come before
    // anything of the new one.
    flushPending();
    if (!animated) {
        finish();
        return;
    }
    pending_.finish = std::move(finish);
    // The timer holds the controller weakly and does not prolong its life by itself.
    std::weak_ptr<ViewController> weak = sharedController();
    pending_.taskId = pf::RunLoop::main().postAfter(kControllerTransitionDuration, [weak] {
        if (auto self = weak.lock()) {
            // The task is the one running now, so its id is cleared and flushPending does not try
            // to cancel it.
            self->pending_.taskId = 0;
            self->flushPending();
        }
    });
}

void ViewController::presentViewControllerAnimatedCompletion(const std::shared_ptr<ViewController>& controller,
                                                             bool animated, Completion completion) {
    if (!controller) return;
    auto presenter = rootAncestor();
    // A dismissal still under way is completed now; otherwise presented_ would still be set and
    // the check below would refuse the new controller.
    presenter->flushPending();
    // Refuses a second presentation, a controller that is already presented or has a parent, and
    // the presenter itself. The completion is not called in these cases.
    if (presenter->presented_ || controller->presenting_.lock() || controller->parentViewController() ||
        controller == presenter)
        return;
    // Checks isViewLoaded first so that the test does not load a view; a presenter outside any
    // window cannot present.
    auto window = presenter->isViewLoaded() ? presenter->viewIfLoaded()->window() : nullptr;
    if (!window) return;

    auto style = controller->presentationStyle_;
    bool phone = Screen::mainScreen().idiom() == UserInterfaceIdiom::Phone;
    // Decides whether the presenter's view leaves the window. A PageSheet covers on a phone but
    // not on a pad, where the presenter stays visible and gets no disappearance calls.
    bool covers = style == ModalPresentationStyle::FullScreen || style == ModalPresentationStyle::CurrentContext ||
                  (phone && (style == ModalPresentationStyle::FormSheet || style == ModalPresentationStyle::PageSheet));
    // The links are set before the view loads, so viewDidLoad and viewWillAppear can already ask
    // who presents them. presented_ owns the controller; presenting_ is weak.
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->coversPresenter_ = covers;
    controller->beingPresented_ = true;

    controller->loadViewIfNeeded();
    if (covers) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    auto view = controller->view();
    Rect bounds = window->bounds();
    if (!phone && (style == ModalPresentationStyle::FormSheet || style == ModalPresentationStyle::PageSheet)) {
        Size size = controller->preferredContentSize_;
        // If either side is missing, the whole default size is used and not just the missing side.
        // The size is then cut to the window's bounds.
        if (size.width <= 0 || size.height <= 0) size = {kFormSheetWidth, kFormSheetHeight};
        size.width = std::min(size.width, bounds.size.width);
        size.height = std::min(size.height, bounds.size.height);
        // Centres the sheet: 500 by 600 in a window of 1024 by 768 gets its origin at (262, 84).
        view->setFrame(Rect((bounds.size.width - size.width) / 2, (bounds.size.height - size.height) / 2, size.width,
                            size.height));
        // All four margins flex and the size does not, so the sheet stays centred when the window
        // changes size.
        view->setAutoresizingMask(ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleRightMargin |
                                  ViewAutoresizingFlexibleTopMargin | ViewAutoresizingFlexibleBottomMargin);
        // The sheet stands over a dimmed presenter, above whatever the presenter's window holds.
        auto dimming = View::create(bounds);
        dimming->setTag(kSheetDimmingTag);
        dimming->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));
        dimming->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        // Must be added right before the sheet's view, since removeSheetDimmingBelow finds it as
        // the sibling directly beneath.
        window->addSubview(dimming);
    } else {
        view->setFrame(bounds);
        view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    }
    window->addSubview(view);
    controller->layoutViewNow();

    std::weak_ptr<ViewController> weakPresenter = presenter;
    // The presenter is captured weakly because it stores this block itself, and a strong reference
    // would be a cycle. The presented controller is held until the block has run.
    presenter->schedule(animated, [weakPresenter, controller, covers, completion = std::move(completion)] {
        auto presenter = weakPresenter.lock();
        // The covered view leaves only at the end, so it stays visible behind the new one while
        // the transition runs.
        if (covers && presenter && presenter->isViewLoaded()) presenter->viewIfLoaded()->removeFromSuperview();
        if (covers && presenter) presenter->endAppearanceTransition();
        controller->endAppearanceTransition();
        controller->beingPresented_ = false;
        if (completion) completion();
    });
}

void ViewController::dismissViewControllerAnimatedCompletion(bool animated, Completion completion) {
    auto keep = sharedController();
    // Tries three cases in order: what this controller presents, what its outermost ancestor
    // presents, and last the presenter of that ancestor. The last lets a presented controller, or
    // a child inside it, dismiss itself.
    if (presented_) {
        dismissPresented(animated, std::move(completion));
        return;
    }
    // Presenting goes through the outermost container, so a child dismisses what it presents.
    auto root = rootAncestor();
    if (root->presented_) {
        root->dismissPresented(animated, std::move(completion));
        return;
    }
    if (auto presenter = root->presenting_.lock()) presenter->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, Completion completion) {
    // A presentation still in progress is finished first, so the victim has fully appeared before
    // it starts to disappear.
    flushPending();
    auto victim = presented_;
    if (!victim) return;
    // What the presented one presents goes first, without animation.
    if (victim->presented_) victim->dismissPresented(false, {});

    bool covers = victim->coversPresenter_;
    victim->beingDismissed_ = true;
    victim->beginAppearanceTransition(false, animated);
    auto victimView = victim->viewIfLoaded();
    auto window = victimView ? victimView->window() : nullptr;
    // A covering presentation took this view out of the window, so it goes back beneath the victim
    // and is laid out before the victim leaves. Its frame is reset because the window may have
    // changed size meanwhile.
    if (covers && window) {
        auto view = this->view();
        view->setFrame(window->bounds());
        window->insertSubviewBelowSubview(view, victimView);
        beginAppearanceTransition(true, animated);
        layoutViewNow();
    }
    // Held strongly, so this controller lives until the dismissal has ended.
    auto self = sharedController();
    schedule(animated, [self, victim, covers, completion = std::move(completion)] {
        if (auto v = victim->viewIfLoaded()) {
            // Has to come before the sheet is removed, because the dimming is found through the
            // sheet's superview and its place there.
            removeSheetDimmingBelow(*v);
            v->removeFromSuperview();
        }
        victim->endAppearanceTransition();
        if (covers) self->endAppearanceTransition();
        victim->beingDismissed_ = false;
        victim->presenting_.reset();
        // Clears the link only if it still points to the victim. This comes before the completion,
        // which may therefore present again.
        if (self->presented_ == victim) self->presented_.reset();
        if (completion) completion();
    });
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    auto window = Application::shared().keyWindow();
    if (!window || !window->rootViewController()) return;
    // Climbs only through controllers that cover their presenter; under a pad sheet the presenter
    // keeps control of the status bar.
    auto top = window->rootViewController();
    while (top->presented_ && top->presented_->coversPresenter_) top = top->presented_;
    // Style and visibility are followed separately, since a container may name a different child
    // for each.
    auto styleFrom = top, hiddenFrom = top;
    while (auto c = styleFrom->childViewControllerForStatusBarStyle()) styleFrom = c;
    while (auto c = hiddenFrom->childViewControllerForStatusBarHidden()) hiddenFrom = c;
    Application::shared().setStatusBarStyle(styleFrom->preferredStatusBarStyle());
    Application::shared().setStatusBarHidden(hiddenFrom->prefersStatusBarHidden());
}

unsigned long ViewController::supportedInterfaceOrientations() const {
    return Screen::mainScreen().isPad() ? InterfaceOrientationMaskAll
                                                                    : InterfaceOrientationMaskAllButUpsideDown;
}

InterfaceOrientation ViewController::preferredInterfaceOrientationForPresentation() const {
    return Application::shared().statusBarOrientation();
}

InterfaceOrientation ViewController::interfaceOrientation() const {
    return Application::shared().statusBarOrientation();
}

void ViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    Size size, const std::shared_ptr<TransitionCoordinator>& coordinator) {
    // A copy, so a child may be added or removed during its callback without breaking the loop.
    auto children = children_;
    for (auto& c : children) c->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

void ViewController::attemptRotationToDeviceOrientation() {
    auto o = interfaceOrientationForDevice(Device::currentDevice().orientation());
    // Device positions that map to no interface orientation leave the interface as it is.
    if (o != InterfaceOrientation::Unknown) rotateInterfaceToOrientation(o);
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // Events go first to the view that holds this controller's view, then to the presenter, and
    // the chain ends when there is neither. The view is not loaded for this.
    if (view_)
        if (auto s = view_->superview()) return s;
    if (auto p = presenting_.lock()) return p;
    return nullptr;
}

void ViewController::relayoutParent() {
    auto parent = parentViewController();
    // A parent without a loaded view is left alone; it has nothing to lay out yet.
    if (!parent || !parent->isViewLoaded()) return;
    parent->layoutViewNow();
}

}  // namespace ui

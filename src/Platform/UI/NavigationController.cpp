/*
 * Keeps a stack of child controllers and copies their navigation items, in the same order, into
 * the bar. A stack change finishes any pending transition, edits the stack, syncs the bar and then
 * calls transition(), which relies on the new top being in place. That puts the new view in at
 * once and leaves the closing appearance calls, the cutting of parent links and the did-show call
 * to a scheduled block. A tap on the bar's back button comes back here through its handler, so the
 * stack leads and the bar follows.
 */
#include "Platform/UI/NavigationController.h"

#include <algorithm>

#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

std::shared_ptr<NavigationController> NavigationController::initWithRootViewController(
    const std::shared_ptr<ViewController>& root) {
    auto nav = make<NavigationController>();
    if (root) nav->pushViewControllerAnimated(root, false);
    return nav;
}

void NavigationController::init() {
    ViewController::init();
    // Made here, not in loadView(), so stack changes can fill the bar before the view is loaded.
    // The 320 width is replaced by layoutChildViews().
    bar_ = NavigationBar::create(Rect(0, kStatusBarHeight, 320, kNavigationBarHeight));
    // The controller owns the bar and the bar owns this handler, so the capture is weak to avoid a
    // cycle.
    std::weak_ptr<NavigationController> weak = sharedAs<NavigationController>();
    bar_->setBackHandler([weak] {
        if (auto nav = weak.lock()) nav->popViewControllerAnimated(true);
    });
    statusBackdrop_ = View::create();
    statusBackdrop_->setUserInteractionEnabled(false);
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() { return bar_; }

const std::shared_ptr<GestureRecognizer>& NavigationController::interactivePopGestureRecognizer() {
    if (!popGesture_) popGesture_ = PanGestureRecognizer::create();
    return popGesture_;
}

void NavigationController::loadView() {
    ViewController::loadView();
    auto v = viewIfLoaded();
    v->addSubview(statusBackdrop_);
    v->addSubview(bar_);
    if (auto top = topViewController()) {
        top->view()->setFrame(contentFrame());
        // Index 0 puts the content under the backdrop and the bar. Controllers pushed before
        // loading had no container view to enter, so the top one enters here.
        v->insertSubviewAtIndex(top->view(), 0);
    }
}

// Returns the full bounds when the bar is hidden, or when it is translucent and the top controller
// extends under the top edge. Otherwise content starts at the bar's bottom: a bar at y 20 in a 320
// by 480 view gives y 64 and height 416. It reads the bar's current frame, so the bar must be
// placed first.
Rect NavigationController::contentFrame() {
    auto v = viewIfLoaded();
    Rect b = v ? v->bounds() : Rect{};
    auto shown = topViewController();
    const bool underBar = !shown || (shown->edgesForExtendedLayout() & RectEdgeTop) != 0;
    if (barHidden_ || (bar_->isTranslucent() && underBar)) return b;
    Float top = bar_->frame().maxY();
    return Rect(0, top, b.size.width, std::max(Float(0), b.size.height - top));
}

void NavigationController::layoutChildViews() {
    auto v = viewIfLoaded();
    if (!v) return;
    Rect b = v->bounds();
    // The bar sits under the status bar only when this view reaches the top of the screen.
    Float status = 0;
    if (!Application::shared().isStatusBarHidden()) {
        auto window = v->window();
        Float y = window ? v->convertPointToView(Point{0, 0}, nullptr).y : 0;
        // A view at window y 0 leaves 20 for the status bar, y 5 leaves 15, and y 20 or more
        // leaves none. Without a window, y counts as 0.
        status = std::max(Float(0), kStatusBarHeight - y);
    }
    bar_->setHidden(barHidden_);
    statusBackdrop_->setHidden(barHidden_);
    bar_->setFrame(Rect(0, status, b.size.width, kNavigationBarHeight));
    statusBackdrop_->setFrame(Rect(0, 0, b.size.width, status));
    statusBackdrop_->setBackgroundColor(bar_->backgroundImageForBarMetrics(BarMetrics::Default)
                                            ? std::optional<Color>()
                                            : std::optional<Color>(bar_->backgroundFillColor()));
    if (auto top = topViewController())
        if (top->isViewLoaded() && top->viewIfLoaded()->superview() == v) top->viewIfLoaded()->setFrame(contentFrame());
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childViewControllersForAppearance() const {
    auto top = topViewController();
    if (!top) return {};
    return {top};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto p = presentedViewController()) return p;
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

void NavigationController::setNavigationBarHiddenAnimated(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) layoutViewNow();
}

// A controller still appearing does not count, so a change made then runs without animation and
// without appearance calls from transition().
bool NavigationController::onScreen() const {
    return isViewLoaded() && appearanceState() == AppearanceState::Appeared;
}

void NavigationController::syncBarItems() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& vc : stack_) items.push_back(vc->navigationItem());
    bar_->setItemsAnimated(std::move(items), false);
}

void NavigationController::pushViewControllerAnimated(const std::shared_ptr<ViewController>& vc, bool animated) {
    if (!vc || vc.get() == this || vc->parentViewController() ||
        std::find(stack_.begin(), stack_.end(), vc) != stack_.end())
        return;
    // Ends the earlier transition first, so its closing calls come before this push's opening
    // ones.
    finishPendingTransition();
    auto from = topViewController();
    stack_.push_back(vc);
    addChildViewController(vc);
    syncBarItems();
    transition(from, vc, animated, {}, {vc});
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return nullptr;
    finishPendingTransition();
    auto from = stack_.back();
    stack_.pop_back();
    // Only announces the move; the parent link is cut in transition()'s block, after the
    // disappearance has ended.
    from->willMoveToParentViewController(nullptr);
    syncBarItems();
    transition(from, topViewController(), animated, {from}, {});
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewControllerAnimated(
    const std::shared_ptr<ViewController>& vc, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), vc);
    if (it == stack_.end() || *it == stack_.back()) return {};
    finishPendingTransition();
    auto from = stack_.back();
    // Copied before the erase so the controllers can still be told and returned. With A, B, C, D
    // and a target of B, both C and D are removed, but only D, the old top, gets appearance calls
    // from transition().
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    for (auto& r : removed) r->willMoveToParentViewController(nullptr);
    syncBarItems();
    transition(from, vc, animated, removed, {});
    return removed;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewControllerAnimated(stack_.front(), animated);
}

void NavigationController::setViewControllersAnimated(std::vector<std::shared_ptr<ViewController>> controllers,
                                                      bool animated) {
    finishPendingTransition();
    std::vector<std::shared_ptr<ViewController>> list;
    for (auto& c : controllers) {
        if (!c || c.get() == this || std::find(list.begin(), list.end(), c) != list.end()) continue;
        auto parent = c->parentViewController();
        if (parent && parent.get() != this) continue;  // shown by another container
        list.push_back(c);
    }
    auto from = topViewController();
    // Both lists compare the old stack with the new one, so they must be built before stack_ is
    // replaced. Going from A, B to B, C, A is removed, C is added and B stays a child throughout.
    std::vector<std::shared_ptr<ViewController>> removed, added;
    for (auto& old : stack_)
        if (std::find(list.begin(), list.end(), old) == list.end()) removed.push_back(old);
    for (auto& c : list)
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) added.push_back(c);
    for (auto& r : removed) r->willMoveToParentViewController(nullptr);
    for (auto& a : added) addChildViewController(a);
    stack_ = std::move(list);
    syncBarItems();
    transition(from, topViewController(), animated, removed, added);
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> removed,
                                      std::vector<std::shared_ptr<ViewController>> added) {
    auto self = sharedAs<NavigationController>();
    if (to)
        if (auto d = delegate()) d->navigationControllerWillShowViewControllerAnimated(*this, to, animated);
    bool changes = from != to;
    bool visible = onScreen();
    if (to && visible) to->loadViewIfNeeded();
    // Animation needs a visible stack, a new top and an old one to leave. The did-show call gets
    // this narrowed flag, while the will-show call above got the requested one.
    animated = animated && visible && changes && from;
    if (visible && changes) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    auto v = viewIfLoaded();
    if (v && to && changes) {
        auto tv = to->view();
        tv->setFrame(contentFrame());
        // Goes in below the old view, which, when on screen, stays until the scheduled block
        // removes it.
        v->insertSubviewAtIndex(tv, 0);
        if (visible) to->layoutViewNow();
    }
    relayoutParent();
    // Off screen there is no change to show, so the old view leaves at once.
    if (!visible && v && from && changes && from->isViewLoaded() && from->viewIfLoaded()->superview() == v)
        from->viewIfLoaded()->removeFromSuperview();
    // Holds the controller strongly so that it lives until the block runs. The captured flags keep
    // each begin call above paired with its end call here.
    scheduleTransition(animated, [self, from, to, visible, changes, animated, removed = std::move(removed),
                                  added = std::move(added)] {
        auto v = self->viewIfLoaded();
        if (v && from && changes && from->isViewLoaded() && from->viewIfLoaded()->superview() == v &&
            from != self->topViewController())
            from->viewIfLoaded()->removeFromSuperview();
        if (visible && changes) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        for (auto& r : removed) r->removeFromParentViewController();
        for (auto& a : added) a->didMoveToParentViewController(self.get());
        if (to)
            if (auto d = self->delegate()) d->navigationControllerDidShowViewControllerAnimated(*self, to, animated);
    });
}

}  // namespace ui

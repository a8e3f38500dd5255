/*
 * Keeps a list of child controllers, the selected index and the tab bar in step. A tap enters
 * through tapped(), which asks the delegate before it calls show(), whereas selection from code
 * reaches show() without asking. syncItems() hands the controllers' tab items to the bar in list
 * order, and the bar's index is then used directly on controllers_. Replacing the list first takes
 * the outgoing view off the screen, then updates the parent links, and only then selects again.
 */
#include "Platform/UI/TabBarController.h"

#include <algorithm>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"

namespace ui {

void TabBarController::init() {
    ViewController::init();
    tabBar_ = TabBar::create(Rect(0, 0, 320, kTabBarHeight));
    std::weak_ptr<TabBarController> weak = sharedAs<TabBarController>();
    // With this handler set the bar doesn't select on its own, so a delegate that refuses a tap
    // leaves the highlight where it was.
    tabBar_->setItemTapHandler([weak](long index) {
        if (auto self = weak.lock()) self->tapped(index);
    });
}

void TabBarController::loadView() {
    ViewController::loadView();
    viewIfLoaded()->addSubview(tabBar_);
    // Index 0 puts the content behind the tab bar.
    if (auto sel = selectedViewController()) viewIfLoaded()->insertSubviewAtIndex(sel->view(), 0);
}

void TabBarController::syncItems() {
    std::vector<std::shared_ptr<TabBarItem>> items;
    std::weak_ptr<TabBarController> weak = sharedAs<TabBarController>();
    for (auto& c : controllers_) {
        items.push_back(c->tabBarItem());
        // A controller that changes its tab item later causes the whole list to be handed to the
        // bar again.
        c->setTabBarItemChangeHandler([weak] {
            if (auto self = weak.lock()) self->syncItems();
        });
    }
    tabBar_->setItems(std::move(items));
    if (auto sel = selectedViewController()) tabBar_->setSelectedItem(sel->tabBarItem());
}

void TabBarController::setViewControllersAnimated(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    finishPendingTransition();
    std::vector<std::shared_ptr<ViewController>> list;
    for (auto& c : controllers) {
        // Skips null entries, this controller itself and duplicates; the next check skips children
        // of another parent.
        if (!c || c.get() == this || std::find(list.begin(), list.end(), c) != list.end()) continue;
        auto parent = c->parentViewController();
        if (parent && parent.get() != this) continue;
        list.push_back(c);
    }
    auto old = selectedViewController();
    bool visible = isViewLoaded() && isViewVisible();
    auto it = std::find(list.begin(), list.end(), old);
    // With B selected in [A, B, C], the new list [D, B] gives 1, and [D, E] falls back to 0.
    long newIndex = it != list.end() ? long(it - list.begin()) : (list.empty() ? -1 : 0);
    auto next = newIndex >= 0 ? list[newIndex] : nullptr;
    if (old && old != next) {
        // The outgoing controller gets its disappearance calls around the removal of its view,
        // while it is still a child.
        if (visible) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->viewIfLoaded()->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
    }
    for (auto& c : controllers_)
        if (std::find(list.begin(), list.end(), c) == list.end()) {
            // A controller that has left must no longer trigger syncItems() here.
            c->setTabBarItemChangeHandler({});
            c->willMoveToParentViewController(nullptr);
            c->removeFromParentViewController();
        }
    for (auto& c : list)
        if (c->parentViewController().get() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    controllers_ = std::move(list);
    // The old index may not fit the new list. With -1, show() also finds no outgoing controller,
    // so the disappearance sent above isn't repeated.
    selected_ = -1;
    syncItems();
    if (next) {
        if (next == old) {
            // The kept controller's view is still in place, so only its index changes and no
            // appearance calls are sent.
            selected_ = newIndex;
            tabBar_->setSelectedItem(next->tabBarItem());
        } else {
            show(newIndex);
        }
    }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= long(controllers_.size())) return nullptr;
    return controllers_[selected_];
}

void TabBarController::setSelectedIndex(long index) {
    if (index < 0 || index >= long(controllers_.size()) || index == selected_) return;
    show(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& vc) {
    auto it = std::find(controllers_.begin(), controllers_.end(), vc);
    if (it != controllers_.end()) setSelectedIndex(long(it - controllers_.begin()));
}

// The index must be in range; the callers check it. Both begin calls come before the views are
// swapped and both end calls after, and none are sent while this controller isn't visible.
void TabBarController::show(long index) {
    auto old = selectedViewController();
    auto next = controllers_[index];
    bool visible = isViewLoaded() && isViewVisible();
    if (visible && old) old->beginAppearanceTransition(false, false);
    if (visible) next->beginAppearanceTransition(true, false);
    // Must be set before the layout below, which looks up the selected controller to size its
    // view.
    selected_ = index;
    tabBar_->setSelectedItem(next->tabBarItem());
    if (old && old->isViewLoaded()) old->viewIfLoaded()->removeFromSuperview();
    if (auto v = viewIfLoaded()) {
        v->insertSubviewAtIndex(next->view(), 0);
        layoutViewNow();
    }
    if (visible && old) old->endAppearanceTransition();
    if (visible) next->endAppearanceTransition();
}

void TabBarController::tapped(long index) {
    if (index < 0 || index >= long(controllers_.size())) return;
    auto vc = controllers_[index];
    // Delegate calls may drop the last outside reference to this controller, so it is held to the
    // end.
    auto keep = sharedAs<TabBarController>();
    if (auto d = delegate())
        if (!d->tabBarControllerShouldSelectViewController(*this, vc)) return;
    if (index == selected_) {
        // Tapping the shown tab again takes its navigation stack back to the root.
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) nav->popToRootViewControllerAnimated(true);
    } else {
        show(index);
    }
    // Also sent when the tab was already selected. The delegate is fetched again because it is
    // held weakly and may have gone.
    if (auto d = delegate()) d->tabBarControllerDidSelectViewController(*this, vc);
}

bool TabBarController::isTabBarShown() const {
    auto sel = selectedViewController();
    if (sel && sel->hidesBottomBarWhenPushed()) return false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(sel)) {
        auto& stack = nav->viewControllers();
        // Looks at the whole stack above the root, so the bar stays hidden when another controller
        // is pushed over the one that hides it.
        for (std::size_t i = 1; i < stack.size(); ++i)
            if (stack[i]->hidesBottomBarWhenPushed()) return false;
    }
    return true;
}

void TabBarController::layoutChildViews() {
    auto v = viewIfLoaded();
    if (!v) return;
    Rect b = v->bounds();
    bool shown = isTabBarShown();
    tabBar_->setHidden(!shown);
    tabBar_->setFrame(Rect(0, b.size.height - kTabBarHeight, b.size.width, kTabBarHeight));
    // In a view 568 high the content gets 519 with the bar and 568 without it.
    Float contentHeight = shown ? b.size.height - kTabBarHeight : b.size.height;
    if (auto sel = selectedViewController())
        if (sel->isViewLoaded() && sel->viewIfLoaded()->superview() == v)
            sel->viewIfLoaded()->setFrame(Rect(0, 0, b.size.width, std::max(Float(0), contentHeight)));
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childViewControllersForAppearance() const {
    // Only the selected child is named here, as the others have no view on screen.
    if (auto sel = selectedViewController()) return {sel};
    return {};
}

}  // namespace ui

/*
 * Manages up to two child controllers, a primary column and a secondary area, and places their
 * views side by side or with the primary on top. Changes to the children, the column width or the
 * display mode all end in a new layout once the view is loaded. That layout works out the mode and
 * the frames, then passes each child to one helper that adds, moves or removes its view and sends
 * the appearance calls.
 */
#include "Platform/UI/SplitViewController.h"

#include <algorithm>

#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace ui {

void SplitViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    std::vector<std::shared_ptr<ViewController>> list;
    for (auto& c : controllers) {
        if (list.size() == 2) break;
        // Null entries, this controller itself and duplicates are skipped, as are controllers that
        // belong to another parent. Skipped entries don't use up one of the two places.
        if (!c || c.get() == this || std::find(list.begin(), list.end(), c) != list.end()) continue;
        auto parent = c->parentViewController();
        if (parent && parent.get() != this) continue;
        list.push_back(c);
    }
    // Walks a copy, so the loop stays valid even if a callback changes controllers_.
    for (auto& old : std::vector<std::shared_ptr<ViewController>>(controllers_))
        if (std::find(list.begin(), list.end(), old) == list.end()) {
            // The view is taken out while the controller is still a child, before the parent link
            // is cut.
            showChild(old, false, Rect{});
            old->willMoveToParentViewController(nullptr);
            old->removeFromParentViewController();
        }
    // Controllers kept from the previous list already have this parent, so they get no second
    // round of parent callbacks.
    for (auto& c : list)
        if (c->parentViewController().get() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    controllers_ = std::move(list);
    if (isViewLoaded()) layoutViewNow();
}

std::shared_ptr<ViewController> SplitViewController::primaryViewController() const {
    return controllers_.empty() ? nullptr : controllers_[0];
}

std::shared_ptr<ViewController> SplitViewController::secondaryViewController() const {
    return controllers_.size() < 2 ? nullptr : controllers_[1];
}

void SplitViewController::showDetailViewControllerSender(const std::shared_ptr<ViewController>& vc, const void*) {
    if (!vc) return;
    auto primary = primaryViewController();
    if (!primary || vc == primary) return;
    setViewControllers({primary, vc});
}

void SplitViewController::setMaximumPrimaryColumnWidth(Float width) {
    maximumPrimaryWidth_ = std::max(Float(0), width);
    if (isViewLoaded()) layoutViewNow();
}

Float SplitViewController::primaryColumnWidth() const {
    // Before the view is loaded, the screen's width stands in for it.
    Float w = isViewLoaded() ? viewIfLoaded()->bounds().size.width : Screen::mainScreen().bounds().size.width;
    return std::min(maximumPrimaryWidth_, w);
}

void SplitViewController::setPreferredDisplayMode(SplitViewControllerDisplayMode mode) {
    preferred_ = mode;
    if (isViewLoaded()) layoutViewNow();
}

SplitViewControllerDisplayMode SplitViewController::displayMode() const {
    if (preferred_ != SplitViewControllerDisplayMode::Automatic) return preferred_;
    Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::mainScreen().bounds();
    // In automatic mode, 1024 by 768 shows both columns, while 768 by 1024 or a square hides the
    // primary.
    return b.size.width > b.size.height ? SplitViewControllerDisplayMode::AllVisible
                                        : SplitViewControllerDisplayMode::PrimaryHidden;
}

void SplitViewController::showChild(const std::shared_ptr<ViewController>& vc, bool show, const Rect& frame) {
    auto v = viewIfLoaded();
    if (!vc || !v) return;
    bool inside = vc->isViewLoaded() && vc->viewIfLoaded()->superview() == v;
    // The frame is set even when the view is already in place, since a resize changes only the
    // frame and returns just below.
    if (show) vc->view()->setFrame(frame);
    if (inside == show) return;
    bool visible = isViewVisible();
    // Appearance calls are sent only while this controller is visible, and they bracket the change
    // to the view tree.
    if (visible) vc->beginAppearanceTransition(show, false);
    if (show) {
        v->addSubview(vc->view());
        if (visible) vc->layoutViewNow();
    } else {
        vc->viewIfLoaded()->removeFromSuperview();
    }
    if (visible) vc->endAppearanceTransition();
}

void SplitViewController::layoutChildViews() {
    auto v = viewIfLoaded();
    if (!v) return;
    Rect b = v->bounds();
    auto mode = displayMode();
    auto primary = primaryViewController();
    auto secondary = secondaryViewController();
    Float pw = primaryColumnWidth();
    if (secondary) {
        // Only the side-by-side mode shifts the secondary. With a width of 1024 and a column of
        // 320 it gets x 320 and width 704; in other modes it fills the whole width.
        Float x = mode == SplitViewControllerDisplayMode::AllVisible ? pw : 0;
        showChild(secondary, true, Rect(x, 0, std::max(Float(0), b.size.width - x), b.size.height));
    }
    if (primary) {
        // A primary without a secondary is shown in every mode and takes the full width, so the
        // view isn't left empty.
        bool shown = mode != SplitViewControllerDisplayMode::PrimaryHidden || !secondary;
        showChild(primary, shown, Rect(0, 0, secondary ? pw : b.size.width, b.size.height));
        if (shown) v->bringSubviewToFront(primary->view());  // over the secondary when it overlays
    }
}

}  // namespace ui

/*
 * Keeps a tab bar and a set of child screens in step. A tap or setSelectedIndex() ends in the
 * bar's setSelected(), which calls back selectedIndex(), and that is where the child views are
 * swapped. oldIndex_ names the child on screen and selectedIndex_ the one being switched to, so
 * they differ only during a switch. The bar's width doubles as its state: 0 means it is slid away.
 */
#include "PublicUIClass/Tabs/LeftTabBarController.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Tabs/LeftTabBarItem.h"
#include "PublicUIClass/Tabs/UIViewControllerLeftTabBar.h"

namespace kvr {

namespace {

constexpr unsigned kFlexibleSize = ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight;

void setWidthKeepingRest(ui::View& view, ui::Float x, ui::Float width) {
    const ui::Rect f = view.frame();
    view.setFrame(ui::Rect(x, f.origin.y, width, f.size.height));
}

}  // namespace

std::shared_ptr<LeftTabBarController> LeftTabBarController::initWithDelegate(
    const std::shared_ptr<LeftTabBarControllerDelegate>& delegate) {
    auto container = create();
    container->owner_ = delegate;
    return container;
}

LeftTabBarController::~LeftTabBarController() {
    for (const auto& child : viewControllers_) {
        if (child && child->parentViewController().get() == this) child->removeFromParentViewController();
    }
}

// The bar is created here but joins the view only in setViewControllers(), so code that touches
// leftTabBar_ needs the view loaded first.
void LeftTabBarController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(0.92));
    selectedIndex_ = oldIndex_ = NSNotFound;
    leftTabBar_ = LeftTabBar::initWithFrame(
        ui::Rect(0, 0, kBarWidth, ui::Screen::mainScreen().bounds().size.height));
    leftTabBar_->setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<ui::ViewController> LeftTabBarController::selectedViewController() const {
    return validIndex(selectedIndex_) ? viewControllers_[static_cast<std::size_t>(selectedIndex_)] : nullptr;
}

bool LeftTabBarController::ownerAllows(long index) const {
    auto owner = owner_.lock();
    return !owner || owner->shouldTabBarControllerSelectIndex(index);
}

// Follows the platform's order for removing a child: announce, take the view out, then unlink. A
// view that was not loaded is left alone, since asking for it would load it. The list itself stays
// for the caller to replace.
void LeftTabBarController::detachChildren() {
    for (const auto& child : viewControllers_) {
        if (!child) continue;
        child->willMoveToParentViewController(nullptr);
        // A replaced child takes its view with it.
        if (child->isViewLoaded()) child->view()->removeFromSuperview();
        child->removeFromParentViewController();
    }
}

void LeftTabBarController::setViewControllers(const std::vector<std::shared_ptr<ui::ViewController>>& children) {
    loadViewIfNeeded();
    detachChildren();
    viewControllers_ = children;
    // Nulls go before the tabs are made, so a tab's index is also its child's index.
    std::erase(viewControllers_, nullptr);
    // Without this reset, selecting 0 below would be ignored whenever child 0 of the old set had
    // been on screen.
    selectedIndex_ = oldIndex_ = NSNotFound;
    leftTabBar_->clear();
    if (viewControllers_.empty()) return;

    auto self = sharedAs<LeftTabBarController>();
    std::vector<std::shared_ptr<LeftTabBarItem>> items;
    for (const auto& child : viewControllers_) {
        UIViewControllerLeftTabBar::setLeftTabBarController(child, self);
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(child))
            nav->setDelegate(std::static_pointer_cast<ui::NavigationControllerDelegate>(self));
        auto item = UIViewControllerLeftTabBar::leftTabBarItem(*child);
        // A child without its own tab item gets one carrying just its title.
        if (!item) {
            item = LeftTabBarItem::init();
            item->title = child->title();
        }
        items.push_back(item);
    }
    leftTabBar_->setupWithTabBarItems(items);
    leftTabBar_->setDelegate(std::static_pointer_cast<LeftTabBarDelegate>(self));
    view()->addSubview(leftTabBar_);
    for (const auto& child : viewControllers_) {
        addChildViewController(child);
        child->didMoveToParentViewController(this);
    }
    // Needs the tabs and the bar's observer in place, as the switch comes back through the bar. If
    // the owner refuses index 0, no child is shown and viewWillAppear() asks again.
    setSelectedIndex(0);
}

void LeftTabBarController::setSelectedIndex(long index) {
    if (!validIndex(index) || !ownerAllows(index) || index == oldIndex_) return;
    // Refused switches leave the bar as it was; the bar moves its highlight only now.
    if (transiting_) return;
    selectedIndex_ = index;
    // The bar answers by calling selectedIndex(), which does the actual switch.
    leftTabBar_->setSelected(index);
}

// Taps ask the owner here and setSelectedIndex() asks for itself, so the owner is consulted once
// on either path.
bool LeftTabBarController::shouldTabBarSelectIndex(long index) {
    return validIndex(index) && !transiting_ && ownerAllows(index);
}

void LeftTabBarController::selectedIndex(long index) {
    // A tap on the current tab passes the bar's question and stops here.
    if (transiting_ || !validIndex(index) || index == oldIndex_) return;
    selectedIndex_ = index;
    updateViewControllers();
    if (auto owner = owner_.lock()) owner->didTabBarControllerSelectedIndex(index);
    // Moved last: updateViewControllers() reads oldIndex_ to find the child to remove, and the
    // owner can still read the previous index while it is being told.
    oldIndex_ = index;
    if (leftTabBar_->frame().size.width == 0) slideBar(true);
}

void LeftTabBarController::updateViewControllers() {
    if (!validIndex(selectedIndex_)) return;
    const auto& next = viewControllers_[static_cast<std::size_t>(selectedIndex_)];
    const ui::Rect b = view()->bounds();
    // Read from the bar, so the child fills the whole width when the bar is slid away. In a view
    // 1024 wide, a bar of 70 leaves the child at x 70 with a width of 954.
    const ui::Float bar = leftTabBar_->frame().size.width;
    auto nextView = next->view();
    nextView->setFrame(ui::Rect(b.origin.x + bar, b.origin.y, b.size.width - bar, b.size.height));
    nextView->setAutoresizingMask(kFlexibleSize);
    nextView->setClipsToBounds(true);
    // On the first selection there is no child to take out.
    if (!validIndex(oldIndex_)) {
        view()->addSubview(nextView);
        return;
    }
    const auto& old = viewControllers_[static_cast<std::size_t>(oldIndex_)];
    // Selections requested while the views are being swapped are refused, which keeps both indexes
    // fixed until the swap is done.
    transiting_ = true;
    if (old->isViewLoaded()) {
        old->view()->setAutoresizingMask(kFlexibleSize);
        old->view()->setClipsToBounds(true);
        old->view()->removeFromSuperview();
    }
    view()->addSubview(nextView);
    transiting_ = false;
}

// Animates the bar and the current child together, so their edges stay joined: 70 and 954 in a
// view 1024 wide when shown, 0 and 1024 when hidden. The closure holds the two views rather than
// the controller.
void LeftTabBarController::slideBar(bool show) {
    auto bar = leftTabBar_;
    auto child = selectedViewController();
    auto childView = child ? child->view() : nullptr;
    const ui::Float full = view()->frame().size.width;
    ui::View::animateWithDurationAnimations(kHideShowBarDuration, [bar, childView, show, full] {
        setWidthKeepingRest(*bar, bar->frame().origin.x, show ? kBarWidth : 0);
        if (childView) setWidthKeepingRest(*childView, show ? kBarWidth : 0, show ? full - kBarWidth : full);
    });
}

void LeftTabBarController::navigationControllerWillShowViewControllerAnimated(
    ui::NavigationController& nav, const std::shared_ptr<ui::ViewController>& vc, bool) {
    const auto& stack = nav.viewControllers();
    // The screen about to appear decides, so a pop back to the root brings the bar in again. The
    // width checks avoid repeating a slide already made.
    const bool isRoot = !stack.empty() && stack.front() == vc;
    const bool hidden = leftTabBar_->frame().size.width == 0;
    if (!isRoot && !hidden) slideBar(false);
    if (isRoot && hidden) slideBar(true);
}

void LeftTabBarController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Covers a first selection that was refused earlier; with no children it does nothing.
    if (selectedIndex_ == NSNotFound) setSelectedIndex(0);
    auto& app = ui::Application::shared();
    // Saved before it is overwritten, for viewWillDisappear() to put back.
    barStype_ = app.statusBarStyle();
    if (barStype_ != ui::StatusBarStyle::Default) app.setStatusBarStyle(ui::StatusBarStyle::Default);
}

void LeftTabBarController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    auto& app = ui::Application::shared();
    if (app.statusBarStyle() != barStype_) app.setStatusBarStyle(barStype_);
}

}  // namespace kvr

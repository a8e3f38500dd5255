/*
 * Stacks one view per item and turns taps into selections. A tap goes through selectedTab(), which
 * asks the observer, then setSelected(), which updates the highlights and reports the index.
 * Calling setSelected() directly skips the question.
 */
#include "PublicUIClass/Tabs/LeftTabBar.h"

#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/Tabs/LeftTabBarItem.h"
#include "PublicUIClass/Tabs/LeftTabBarItemView.h"

namespace kvr {

ui::Float LeftTabBar::tabBarItemHeight() const {
    if (tabBarItemHeight_ != 0) return tabBarItemHeight_;
    if (tabBarItems_.empty()) return 0;
    return frame().size.height / static_cast<ui::Float>(tabBarItems_.size());
}

// Top edge of a tab. With a bar 600 high and three tabs of 50, tab 0 starts at 0 for Top, 450 for
// Bottom and 225 for Centre. When the tabs share the height, all three agree.
ui::Float LeftTabBar::tabBarItemTopOffset(long index) const {
    const ui::Float h = tabBarItemHeight(), H = frame().size.height;
    const auto n = static_cast<ui::Float>(tabBarItems_.size());
    const auto i = static_cast<ui::Float>(index);
    switch (tabBarAlign) {
        case Top: return i * h;
        case Bottom: return H - (n - i) * h;
        default: return i * h + (H - n * h) / 2;
    }
}

void LeftTabBar::setupWithTabBarItems(std::vector<std::shared_ptr<LeftTabBarItem>> items) {
    // Stored before any view is made, because heights and offsets depend on the item count. Views
    // of an earlier set stay in place unless clear() ran first.
    tabBarItems_ = std::move(items);
    std::vector<std::shared_ptr<LeftTabBarItemView>> views;
    for (std::size_t i = 0; i < tabBarItems_.size(); ++i) {
        auto view = generateTabBarItemViewIndex(tabBarItems_[i], static_cast<long>(i));
        addSubview(view);
        views.push_back(view);
    }
    tabBarItemViews_ = std::move(views);
}

void LeftTabBar::clear() {
    for (auto subviews = this->subviews(); const auto& view : subviews) view->removeFromSuperview();
    tabBarItemViews_.clear();
    removeFromSuperview();
}

std::shared_ptr<LeftTabBarItemView> LeftTabBar::generateTabBarItemViewIndex(const std::shared_ptr<LeftTabBarItem>& item,
                                                                           long index) {
    auto view = LeftTabBarItemView::initWithTabBarItem(item);
    view->setTag(index);
    view->setFrame(ui::Rect(0, tabBarItemTopOffset(index), frame().size.width, tabBarItemHeight()));
    // The bar owns the tab view and its recogniser, so a strong capture here would keep the bar
    // alive through a cycle.
    std::weak_ptr<LeftTabBar> weak = sharedAs<LeftTabBar>();
    view->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
        auto self = weak.lock();
        auto tapped = tap.view();
        if (self && tapped) self->selectedTab(tapped->tag());
    }));
    return view;
}

void LeftTabBar::selectedTab(long index) {
    if (auto observer = delegate(); observer && !observer->shouldTabBarSelectIndex(index)) return;
    setSelected(index);
}

void LeftTabBar::setSelected(long index) {
    if (index < 0 || index >= static_cast<long>(tabBarItemViews_.size())) return;
    for (std::size_t i = 0; i < tabBarItemViews_.size(); ++i)
        tabBarItemViews_[i]->setSelected(static_cast<long>(i) == index);
    if (auto observer = delegate()) observer->selectedIndex(index);
}

}  // namespace kvr

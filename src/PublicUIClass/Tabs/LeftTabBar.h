#pragma once
// The vertical tab bar: one tab view per item, stacked at the top, the bottom or the
// middle of the bar; a tap selects a tab unless the observer refuses it.

#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace kvr {

class LeftTabBarItem;
class LeftTabBarItemView;

class LeftTabBarDelegate {
public:
    virtual ~LeftTabBarDelegate() = default;
    virtual void selectedIndex(long index) = 0;
    // Optional: asked before a tapped tab is selected.
    virtual bool shouldTabBarSelectIndex(long index) {
        (void)index;
        return true;
    }
};

class LeftTabBar : public ui::View {
public:
    enum Align : unsigned { Centre = 0, Top = 1, Bottom = 2 };

    static std::shared_ptr<LeftTabBar> initWithFrame(const ui::Rect& frame) { return ui::make<LeftTabBar>(frame); }

    const std::vector<std::shared_ptr<LeftTabBarItem>>& tabBarItems() const { return tabBarItems_; }
    const std::vector<std::shared_ptr<LeftTabBarItemView>>& tabBarItemViews() const { return tabBarItemViews_; }
    std::shared_ptr<LeftTabBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<LeftTabBarDelegate>& delegate) { delegate_ = delegate; }

    // 0: the tabs share the bar's height.
    void setTabBarItemHeight(ui::Float height) { tabBarItemHeight_ = height; }
    // The height in use.
    ui::Float tabBarItemHeight() const;
    unsigned tabBarAlign = Centre;
    ui::Float tabBarItemTopOffset(long index) const;

    void setupWithTabBarItems(std::vector<std::shared_ptr<LeftTabBarItem>> items);
    // Removes every tab and takes the bar off its superview.
    void clear();
    std::shared_ptr<LeftTabBarItemView> generateTabBarItemViewIndex(const std::shared_ptr<LeftTabBarItem>& item,
                                                                    long index);
    void selectedTab(long index);
    // Tab looks first, then the observer hears the index. An index out of range is ignored.
    void setSelected(long index);

protected:
    explicit LeftTabBar(const ui::Rect& frame) : View(frame) {}

private:
    std::vector<std::shared_ptr<LeftTabBarItem>> tabBarItems_;
    std::vector<std::shared_ptr<LeftTabBarItemView>> tabBarItemViews_;
    std::weak_ptr<LeftTabBarDelegate> delegate_;
    ui::Float tabBarItemHeight_ = 0;
};

}  // namespace kvr

#pragma once
// The bar of a tab bar controller: one button per item, the image over the title, tinted
// with the tint colour when selected and the unselected tint otherwise, with badges.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {

class Control;
class Image;
class TabBar;
class TabBarItem;

constexpr Float kTabBarHeight = 49;

class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;
    virtual void tabBarDidSelectItem(TabBar& bar, const std::shared_ptr<TabBarItem>& item) { (void)bar, (void)item; }
};

class TabBar : public View {
public:
    static std::shared_ptr<TabBar> create(const Rect& frame = {}) { return make<TabBar>(frame); }
    ~TabBar() override;

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items) { setItemsAnimated(std::move(items), false); }
    void setItemsAnimated(std::vector<std::shared_ptr<TabBarItem>> items, bool animated);
    std::shared_ptr<TabBarItem> selectedItem() const { return selected_.lock(); }
    // An item not in the bar selects nothing.
    void setSelectedItem(const std::shared_ptr<TabBarItem>& item);

    // A tap on an item: the handler decides (the tab bar controller sets one); without one
    // the item is selected and the delegate told.
    void setItemTapHandler(std::function<void(long index)> handler) { tapHandler_ = std::move(handler); }
    std::shared_ptr<TabBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TabBarDelegate>& delegate) { delegate_ = delegate; }

    // Selected items use tintColor().
    std::optional<Color> unselectedItemTintColor() const { return unselectedTint_; }
    void setUnselectedItemTintColor(std::optional<Color> color);
    Color effectiveUnselectedTint() const { return unselectedTint_.value_or(Color::white(0.57)); }
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image);
    // nullptr: a thin grey line on top; an image is drawn along the top edge instead.
    const std::shared_ptr<Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<Image> image);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);

    // The button standing for item `index` (nullptr out of range).
    std::shared_ptr<Control> buttonAtIndex(long index) const;
    // Taps item `index` as a finger would, without touches (also what the buttons do).
    void tapItemAtIndex(long index);

    Size sizeThatFits(Size size) const override { return {size.width, kTabBarHeight}; }
    void layoutSubviews() override;
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void tintColorDidChange() override { refresh(); }

protected:
    explicit TabBar(const Rect& frame) : View(frame) {}

private:
    void rebuild();
    void refresh();

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<Control>> buttons_;
    std::weak_ptr<TabBarItem> selected_;
    std::function<void(long)> tapHandler_;
    std::weak_ptr<TabBarDelegate> delegate_;
    std::optional<Color> unselectedTint_;
    std::optional<Color> barTintColor_;
    std::shared_ptr<Image> backgroundImage_;
    std::shared_ptr<Image> shadowImage_;
    bool translucent_ = true;
};

}  // namespace ui

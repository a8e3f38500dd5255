#pragma once
// The bar at the top of a navigation controller: a stack of navigation items, of which the
// top one is shown (title centred, bar buttons at the sides, a back button when an item
// lies below and the top one has no left button), over a background and a shadow line.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/View.h"

namespace ui {

class BarButtonItem;
class Button;
class Image;
class Label;
class NavigationItem;

enum class BarMetrics { Default = 0, Compact = 1, DefaultPrompt = 101, CompactPrompt = 102 };
enum class BarStyle { Default = 0, Black = 1 };

constexpr Float kNavigationBarHeight = 44;

class NavigationBar : public View {
public:
    static std::shared_ptr<NavigationBar> create(const Rect& frame = {}) { return make<NavigationBar>(frame); }
    ~NavigationBar() override;

    // --- Items ---
    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItemsAnimated(std::vector<std::shared_ptr<NavigationItem>> items, bool animated);
    void pushNavigationItemAnimated(const std::shared_ptr<NavigationItem>& item, bool animated);
    std::shared_ptr<NavigationItem> popNavigationItemAnimated(bool animated);
    std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    std::shared_ptr<NavigationItem> backItem() const {
        return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
    }
    // What a tap on the back button does (the navigation controller pops); without one the
    // bar pops its own top item.
    void setBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }

    // --- Looks ---
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    // The background colour; nullopt: a light grey (with some transparency when translucent).
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    void setBackgroundImageForBarMetrics(std::shared_ptr<Image> image, BarMetrics metrics);
    std::shared_ptr<Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    // nullptr: a thin grey line under the bar; an image (a 1-pixel clear one hides the line).
    const std::shared_ptr<Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<Image> image);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    // The title's font and colour (unset: bold 17, black or white for the black style).
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);

    // The colour painted behind the bar (also what the navigation controller puts under
    // the status bar).
    Color backgroundFillColor() const;

    // --- Shown parts (rebuilt when the top item changes) ---
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // nullptr when no back button shows.
    const std::shared_ptr<Button>& backButton() const { return backButton_; }
    // The text the back button shows.
    std::string backButtonTitle() const;

    Size sizeThatFits(Size size) const override { return {size.width, kNavigationBarHeight}; }
    void layoutSubviews() override;
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void tintColorDidChange() override { rebuild(); }

protected:
    explicit NavigationBar(const Rect& frame);
    void init() override;

private:
    void watch(const std::shared_ptr<NavigationItem>& item);
    void rebuild();
    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item);
    void back();

    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::function<void()> backHandler_;
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> barTintColor_;
    std::shared_ptr<Image> backgroundImage_;
    std::shared_ptr<Image> compactBackgroundImage_;
    std::shared_ptr<Image> shadowImage_;
    bool translucent_ = true;
    TextAttributes titleAttributes_;

    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
};

}  // namespace ui

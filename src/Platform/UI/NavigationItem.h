#pragma once
// What a navigation bar shows for one controller: title or title view, bar buttons, back item.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Object.h"

namespace ui {

class BarButtonItem;
class View;

class NavigationItem : public Object {
public:
    static std::shared_ptr<NavigationItem> initWithTitle(const std::string& title);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // Shown in place of the title when set.
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    void setLeftBarButtonItemAnimated(std::shared_ptr<BarButtonItem> item, bool animated);
    // Left to right from the outer edge.
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    void setRightBarButtonItemAnimated(std::shared_ptr<BarButtonItem> item, bool animated);
    // Right to left from the outer edge.
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // The back button the next controller's bar shows (its title; nullptr: this title).
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);
    void setHidesBackButtonAnimated(bool hides, bool animated);

    // The bar showing this item asks to hear of changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    NavigationItem() = default;

private:
    void notify() {
        if (changed_) changed_();
    }

    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> backItem_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

}  // namespace ui

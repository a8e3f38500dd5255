#pragma once
// The shared edit menu: items with titles and named actions, shown over a rect of a view.
// Only the items the first responder can perform are shown; choosing one sends its action
// to the first responder.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace ui {

class View;

struct MenuItem {
    std::string title;
    std::string action;  // "blockUser:"
};

class MenuController {
public:
    static MenuController& sharedMenuController();

    const std::vector<MenuItem>& menuItems() const { return menuItems_; }
    void setMenuItems(std::vector<MenuItem> items) { menuItems_ = std::move(items); }

    // `rect` in the coordinates of `view`.
    void setTargetRectInView(const Rect& rect, const std::shared_ptr<View>& view);
    Rect targetRect() const { return targetRect_; }
    std::shared_ptr<View> targetView() const { return targetView_.lock(); }

    bool isMenuVisible() const;
    // Showing needs a target view in a window and at least one item the first responder
    // can perform.
    void setMenuVisible(bool visible) { setMenuVisibleAnimated(visible, false); }
    void setMenuVisibleAnimated(bool visible, bool animated);

    // The items shown: those the first responder's canPerformActionWithSender accepts.
    std::vector<MenuItem> visibleItems() const;
    // Chooses a shown item by title: the menu goes away, the action runs. False when no
    // such item shows.
    bool performItemWithTitle(const std::string& title);

    // Hidden, no items, no target (tests).
    void reset();

private:
    MenuController() = default;
    std::vector<MenuItem> menuItems_;
    Rect targetRect_{};
    std::weak_ptr<View> targetView_;
    bool visible_ = false;
};

}  // namespace ui

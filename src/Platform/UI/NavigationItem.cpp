/*
 * Holds the title, title view and bar buttons that a bar shows for one stack entry. Setters store
 * the new value before notify() is called, so a bar that rebuilds in response reads the new state.
 */
#include "Platform/UI/NavigationItem.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/View.h"

namespace ui {

std::shared_ptr<NavigationItem> NavigationItem::initWithTitle(const std::string& title) {
    auto item = make<NavigationItem>();
    // Written directly, without notify(): no bar can be watching an item just made.
    item->title_ = title;
    return item;
}

void NavigationItem::setTitle(const std::string& title) {
    title_ = title;
    notify();
}
void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    notify();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_[0]; }
// Replaces the whole list; null empties it, which lets the bar show its back button again.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    left_.clear();
    if (item) left_.push_back(std::move(item));
    notify();
}
void NavigationItem::setLeftBarButtonItemAnimated(std::shared_ptr<BarButtonItem> item, bool) {
    setLeftBarButtonItem(std::move(item));
}
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    left_.clear();
    // Nulls are dropped, so a, null, b is kept as a, b, with one notification for the whole list.
    for (auto& i : items)
        if (i) left_.push_back(std::move(i));
    notify();
}

// Index 0 is the button nearest the bar's right edge.
std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_[0];
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    right_.clear();
    if (item) right_.push_back(std::move(item));
    notify();
}
void NavigationItem::setRightBarButtonItemAnimated(std::shared_ptr<BarButtonItem> item, bool) {
    setRightBarButtonItem(std::move(item));
}
void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    right_.clear();
    for (auto& i : items)
        if (i) right_.push_back(std::move(i));
    notify();
}

// Read while the item above this one is shown: the bar takes its back button's text from it.
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    backItem_ = std::move(item);
    notify();
}
// Matters only while the item has no left buttons, since those displace the back button anyway.
void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    notify();
}
void NavigationItem::setHidesBackButtonAnimated(bool hides, bool) { setHidesBackButton(hides); }

}  // namespace ui

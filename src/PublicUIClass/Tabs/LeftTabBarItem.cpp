/*
 * Holds one tab's looks and passes each setting of the red dot to its observers, which live only
 * as long as their tokens.
 */
#include "PublicUIClass/Tabs/LeftTabBarItem.h"

#include <algorithm>

#include "Base/Theme/ThemeColorHelper.h"

namespace kvr {

LeftTabBarItem::LeftTabBarItem()
    : selectedImageTintColor(ThemeColorHelper::currentThemeColor()),
      selectedTitleTintColor(ThemeColorHelper::currentThemeColor()) {}

std::shared_ptr<LeftTabBarItem> LeftTabBarItem::init() { return std::make_shared<LeftTabBarItem>(); }

std::shared_ptr<LeftTabBarItem> LeftTabBarItem::initWithImageTitle(std::shared_ptr<ui::Image> image,
                                                                   std::string title) {
    auto item = init();
    item->image = std::move(image);
    item->title = std::move(title);
    return item;
}

void LeftTabBarItem::setShowRedIcon(bool show) {
    showRedIcon_ = show;
    // Observers whose token is gone are dropped here. The loop then runs over a copy, so a
    // callback may add an observer without upsetting it.
    std::erase_if(observers_, [](const auto& o) { return o.expired(); });
    for (auto observers = observers_; const auto& weak : observers)
        if (auto o = weak.lock()) (*o)(show);
}

// The token is the sole owner of the callback; a caller that discards it unsubscribes at once.
std::shared_ptr<void> LeftTabBarItem::observeShowRedIcon(Observer observer) {
    auto token = std::make_shared<Observer>(std::move(observer));
    observers_.push_back(token);
    return token;
}

}  // namespace kvr

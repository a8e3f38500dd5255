#include "PublicUIClass/Tabs/UIViewControllerLeftTabBar.h"

#include <map>

#include "Platform/UI/ViewController.h"
#include "PublicUIClass/Tabs/LeftTabBarController.h"
#include "PublicUIClass/Tabs/LeftTabBarItem.h"

namespace kvr {

namespace {

struct Attached {
    std::weak_ptr<ui::ViewController> screen;
    std::shared_ptr<LeftTabBarItem> item;
    std::weak_ptr<LeftTabBarController> container;
};

// Main thread only, like the screens. Entries of screens that are gone are dropped on
// every change, so an address reused by a new screen starts clean.
std::map<const ui::ViewController*, Attached>& attachments() {
    static std::map<const ui::ViewController*, Attached> map;
    return map;
}

Attached* find(const ui::ViewController& screen) {
    auto& map = attachments();
    auto it = map.find(&screen);
    if (it == map.end() || it->second.screen.expired()) return nullptr;
    return &it->second;
}

Attached& entry(const std::shared_ptr<ui::ViewController>& screen) {
    auto& map = attachments();
    std::erase_if(map, [](const auto& e) { return e.second.screen.expired(); });
    auto& a = map[screen.get()];
    a.screen = screen;
    return a;
}

}  // namespace

std::shared_ptr<LeftTabBarItem> UIViewControllerLeftTabBar::leftTabBarItem(const ui::ViewController& screen) {
    auto* a = find(screen);
    return a ? a->item : nullptr;
}

void UIViewControllerLeftTabBar::setLeftTabBarItem(const std::shared_ptr<ui::ViewController>& screen,
                                                   std::shared_ptr<LeftTabBarItem> item) {
    if (screen) entry(screen).item = std::move(item);
}

std::shared_ptr<LeftTabBarController> UIViewControllerLeftTabBar::leftTabBarController(
    const ui::ViewController& screen) {
    auto* a = find(screen);
    return a ? a->container.lock() : nullptr;
}

void UIViewControllerLeftTabBar::setLeftTabBarController(const std::shared_ptr<ui::ViewController>& screen,
                                                         const std::shared_ptr<LeftTabBarController>& container) {
    if (screen) entry(screen).container = container;
}

}  // namespace kvr

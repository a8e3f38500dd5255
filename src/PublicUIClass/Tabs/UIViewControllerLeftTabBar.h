#pragma once
// Values the left tab bar container attaches to each screen: the screen's tab description
// (owned by the screen) and the container it is a child of (not owned).

#include <memory>

namespace ui {
class ViewController;
}

namespace kvr {

class LeftTabBarController;
class LeftTabBarItem;

struct UIViewControllerLeftTabBar {
    static std::shared_ptr<LeftTabBarItem> leftTabBarItem(const ui::ViewController& screen);
    static void setLeftTabBarItem(const std::shared_ptr<ui::ViewController>& screen,
                                  std::shared_ptr<LeftTabBarItem> item);
    static std::shared_ptr<LeftTabBarController> leftTabBarController(const ui::ViewController& screen);
    static void setLeftTabBarController(const std::shared_ptr<ui::ViewController>& screen,
                                        const std::shared_ptr<LeftTabBarController>& container);
};

}  // namespace kvr

#pragma once
// The tablet appraisal screens are shown as form sheets: the screen becomes the root of a
// navigation stack of its own with a white bar, presented animated.

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace kvr {

class BaseNavigationController;

class AppraisalFormSheet {
public:
    // The navigation stack presented; `completion` runs when the presentation has ended.
    static std::shared_ptr<BaseNavigationController> presentFromViewController(
        const std::shared_ptr<ui::ViewController>& presenter, const std::shared_ptr<ui::ViewController>& screen,
        std::function<void()> completion = {});
    // The sheet's bar: a white background and a thin grey line along its bottom.
    static void styleNavigationBarOf(const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace kvr

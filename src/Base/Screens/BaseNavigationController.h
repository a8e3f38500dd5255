#pragma once
// The navigation stack of every flow: hides the bar on the sign-in screens, hides the tab
// bar for animated pushes, and turns the swipe-back gesture off while a push runs and on the
// live-lesson screens.

#include <memory>

#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"

namespace kvr {

class BaseNavigationController : public ui::NavigationController,
                                 public ui::NavigationControllerDelegate,
                                 public ui::GestureRecognizerDelegate,
                                 public NamedClass {
public:
    static std::shared_ptr<BaseNavigationController> create() { return ui::make<BaseNavigationController>(); }
    static std::shared_ptr<BaseNavigationController> initWithNibNameBundle() { return create(); }
    static std::shared_ptr<BaseNavigationController> initWithRootViewController(
        const std::shared_ptr<ui::ViewController>& root);

    KVR_CLASS_NAME(BaseNavigationController)

    void viewDidLoad() override;
    void pushViewControllerAnimated(const std::shared_ptr<ui::ViewController>& vc, bool animated) override;
    std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override;

    void navigationControllerWillShowViewControllerAnimated(ui::NavigationController& nav,
                                                            const std::shared_ptr<ui::ViewController>& vc,
                                                            bool animated) override;
    void navigationControllerDidShowViewControllerAnimated(ui::NavigationController& nav,
                                                           const std::shared_ptr<ui::ViewController>& vc,
                                                           bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }

protected:
    BaseNavigationController() = default;
};

}  // namespace kvr

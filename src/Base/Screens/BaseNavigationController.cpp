#include "Base/Screens/BaseNavigationController.h"

#include "Platform/UI/NavigationBar.h"

namespace kvr {

namespace {

bool isLoginScreen(const std::string& name) {
    return name == "LoginViewControllerFor_iPhone" || name == "LoginViewController";
}

bool isLiveLessonScreen(const std::string& name) {
    return name == "MultiCourseViewController_iPhone" || name == "CourseViewController_iPhone";
}

}  // namespace

std::shared_ptr<BaseNavigationController> BaseNavigationController::initWithRootViewController(
    const std::shared_ptr<ui::ViewController>& root) {
    auto nav = create();
    if (root) nav->pushViewControllerAnimated(root, false);
    return nav;
}

void BaseNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    if (auto& pop = interactivePopGestureRecognizer()) {
        pop->setDelegate(sharedAs<BaseNavigationController>());
        setDelegate(sharedAs<BaseNavigationController>());
    }
}

void BaseNavigationController::pushViewControllerAnimated(const std::shared_ptr<ui::ViewController>& vc,
                                                          bool animated) {
    if (animated && vc) vc->setHidesBottomBarWhenPushed(true);
    if (auto& pop = interactivePopGestureRecognizer()) pop->setEnabled(false);
    ui::NavigationController::pushViewControllerAnimated(vc, animated);
}

std::shared_ptr<ui::ViewController> BaseNavigationController::popViewControllerAnimated(bool animated) {
    return ui::NavigationController::popViewControllerAnimated(animated);
}

void BaseNavigationController::navigationControllerWillShowViewControllerAnimated(
    ui::NavigationController& nav, const std::shared_ptr<ui::ViewController>& vc, bool animated) {
    auto top = nav.topViewController();
    if (!top || !isLoginScreen(ScreenClassRegistry::classNameOf(*top))) return;
    if (vc && isLoginScreen(ScreenClassRegistry::classNameOf(*vc))) {
        nav.setNavigationBarHiddenAnimated(true, animated);
    } else if (nav.isNavigationBarHidden()) {
        nav.setNavigationBarHiddenAnimated(false, false);
    }
}

void BaseNavigationController::navigationControllerDidShowViewControllerAnimated(
    ui::NavigationController& nav, const std::shared_ptr<ui::ViewController>& vc, bool animated) {
    (void)vc, (void)animated;
    auto& pop = interactivePopGestureRecognizer();
    if (!pop) return;
    auto top = nav.topViewController();
    pop->setEnabled(!(top && isLiveLessonScreen(ScreenClassRegistry::classNameOf(*top))));
}

}  // namespace kvr

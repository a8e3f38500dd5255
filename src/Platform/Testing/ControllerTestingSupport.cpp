#include "Platform/Testing/ControllerTestingSupport.h"

#include <functional>

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/TabBar.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace pf::testing {

namespace {

template <class T>
std::shared_ptr<T> findShown(const std::shared_ptr<ui::View>& root) {
    if (!root || root->isHidden()) return nullptr;
    if (auto t = std::dynamic_pointer_cast<T>(root)) return t;
    // Front-most first.
    auto& subs = root->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto t = findShown<T>(*it)) return t;
    return nullptr;
}

bool tapShown(const std::shared_ptr<ui::View>& view) {
    if (!view || !view->window()) return false;
    ui::View::layoutAllWindows();
    tap(*view);
    return true;
}

}  // namespace

bool tapBarButton(const std::shared_ptr<ui::BarButtonItem>& item) {
    if (!item) return false;
    return tapShown(item->view());
}

bool tapBackButton() {
    auto window = ui::Application::shared().keyWindow();
    auto bar = findShown<ui::NavigationBar>(window);
    if (!bar || !bar->backButton()) return false;
    return tapShown(bar->backButton());
}

bool tapTab(ui::TabBar& bar, long index) {
    auto button = bar.buttonAtIndex(index);
    return tapShown(button);
}

bool tapTab(long index) {
    auto bar = findShown<ui::TabBar>(ui::Application::shared().keyWindow());
    return bar && tapTab(*bar, index);
}

bool rotateDevice(ui::DeviceOrientation orientation) {
    auto before = ui::Application::shared().statusBarOrientation();
    ui::Device::currentDevice().setOrientation(orientation);
    return ui::Application::shared().statusBarOrientation() != before;
}

bool tapAlertAction(const std::string& title) {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return false;
    auto top = window->rootViewController();
    std::shared_ptr<ui::AlertController> alert;
    for (auto vc = top; vc; vc = vc->presentedViewController())
        if (auto a = std::dynamic_pointer_cast<ui::AlertController>(vc)) alert = a;
    if (!alert) return false;
    auto action = alert->actionWithTitle(title);
    if (!action) return false;
    return tapShown(alert->buttonForAction(action));
}

}  // namespace pf::testing

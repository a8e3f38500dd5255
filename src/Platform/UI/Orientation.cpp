#include "Platform/UI/Orientation.h"

#include <functional>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace ui {

InterfaceOrientation interfaceOrientationForDevice(DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::Portrait: return InterfaceOrientation::Portrait;
        case DeviceOrientation::PortraitUpsideDown: return InterfaceOrientation::PortraitUpsideDown;
        // The interface turns against the device.
        case DeviceOrientation::LandscapeLeft: return InterfaceOrientation::LandscapeRight;
        case DeviceOrientation::LandscapeRight: return InterfaceOrientation::LandscapeLeft;
        default: return InterfaceOrientation::Unknown;
    }
}

Device& Device::currentDevice() {
    static Device device;
    return device;
}

DeviceOrientation Device::orientation() const {
    if (orientation_ < 0 || orientation_ > 6) return DeviceOrientation::Unknown;
    return static_cast<DeviceOrientation>(orientation_);
}

void Device::setOrientationValue(long value) {
    if (value == orientation_) return;
    orientation_ = value;
    ViewController::attemptRotationToDeviceOrientation();
}

namespace {

void eachController(const std::shared_ptr<ViewController>& vc,
                    const std::function<void(const std::shared_ptr<ViewController>&)>& fn) {
    if (!vc) return;
    fn(vc);
    auto children = vc->childViewControllers();
    for (auto& c : children) eachController(c, fn);
    if (auto p = vc->presentedViewController()) eachController(p, fn);
}

}  // namespace

bool rotateInterfaceToOrientation(InterfaceOrientation o) {
    auto& app = Application::shared();
    if (o == InterfaceOrientation::Unknown || o == app.statusBarOrientation()) return false;
    auto window = app.keyWindow();
    if (!window) return false;
    unsigned long mask = InterfaceOrientationMaskAllButUpsideDown;
    if (auto d = app.delegate()) mask = d->supportedInterfaceOrientationsForWindow(window);
    auto root = window->rootViewController();
    auto decider = root;
    while (decider && decider->presentedViewController() &&
           decider->presentedViewController()->modalPresentationStyle() == ModalPresentationStyle::FullScreen)
        decider = decider->presentedViewController();
    if (decider) {
        if (!decider->shouldAutorotate()) return false;
        mask &= decider->supportedInterfaceOrientations();
    }
    if (!(mask & maskForInterfaceOrientation(o))) return false;

    InterfaceOrientation from = app.statusBarOrientation();
    auto& screen = Screen::mainScreen();
    Rect oldBounds = screen.bounds();
    Rect newBounds = oldBounds;
    if (isLandscape(o) != isLandscape(from) && from != InterfaceOrientation::Unknown)
        newBounds.size = {oldBounds.size.height, oldBounds.size.width};
    pf::TimeInterval duration = kInterfaceRotationDuration;
    auto coordinator = std::make_shared<TransitionCoordinator>(duration);

    eachController(root, [&](const std::shared_ptr<ViewController>& vc) {
        vc->willRotateToInterfaceOrientationDuration(o, duration);
    });
    for (auto vc = root; vc; vc = vc->presentedViewController())
        vc->viewWillTransitionToSizeWithTransitionCoordinator(newBounds.size, coordinator);

    app.setStatusBarOrientation(o);
    screen.setBounds(newBounds);
    for (auto& w : app.windows())
        if (w->frame() == oldBounds) w->setFrame(newBounds);
    coordinator->runAlongside();
    View::layoutAllWindows();

    std::weak_ptr<ViewController> weakRoot = root;
    pf::RunLoop::main().postAfter(duration, [coordinator, weakRoot, from] {
        coordinator->runCompletions();
        eachController(weakRoot.lock(), [&](const std::shared_ptr<ViewController>& vc) {
            vc->didRotateFromInterfaceOrientation(from);
        });
    });
    return true;
}

}  // namespace ui

/*
 * Ties a view tree to the application: a window registers itself in init, takes key status by a
 * handover from the previous key window, and passes touch events to TouchDelivery. Which window is
 * key is held by the application, not here. Placing a root controller's view is left to one hook
 * that all windows share.
 */
#include "Platform/UI/Window.h"

#include <utility>

#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TouchDelivery.h"

namespace ui {

namespace {
std::function<void(Window&)>& rootHook() {
    static std::function<void(Window&)> hook;
    return hook;
}
}  // namespace

std::shared_ptr<Window> Window::create() { return make<Window>(Screen::mainScreen().bounds()); }
std::shared_ptr<Window> Window::create(const Rect& frame) { return make<Window>(frame); }

Window::Window(const Rect& frame) : View(frame) { View::setHidden(true); }

// Registration waits for init because sharedAs needs an owning shared_ptr, which does not exist
// yet while the constructor runs.
void Window::init() {
    View::init();
    Application::shared().addWindow(sharedAs<Window>());
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

// The old window resigns before the application switches and the new one is told after it. A
// window that is already key gets no callbacks.
void Window::makeKeyWindow() {
    auto& app = Application::shared();
    auto old = app.keyWindow();
    if (old.get() == this) return;
    if (old) old->resignKeyWindow();
    app.setKeyWindow(sharedAs<Window>());
    becomeKeyWindow();
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // The old root lives until the hook has taken its view out: a view whose controller
    // is gone no longer tells whose it was, and would stay in front of the new root.
    auto previous = std::move(rootViewController_);
    // Stored before the hook runs, so the hook finds the new root through rootViewController().
    rootViewController_ = std::move(controller);
    if (auto& hook = rootHook()) hook(*this);
}

void Window::setRootViewControllerHook(std::function<void(Window&)> hook) { rootHook() = std::move(hook); }
std::function<void(Window&)> Window::rootViewControllerHook() { return rootHook(); }

void Window::sendEvent(Event* event) {
    if (event && event->type() == EventType::Touches) TouchDelivery::sendEvent(*this, *event);
}

// Null also when the first responder is not a view, such as a controller, even if its view is in
// this window.
std::shared_ptr<Responder> Window::firstResponder() const {
    auto current = Responder::currentFirstResponder();
    auto view = std::dynamic_pointer_cast<View>(current);
    if (view && (view.get() == this || view->isDescendantOfView(this))) return current;
    return nullptr;
}

std::shared_ptr<Responder> Window::nextResponder() const {
    if (auto r = View::nextResponder()) return r;
    return Application::shared().sharedAs<Responder>();
}

}  // namespace ui

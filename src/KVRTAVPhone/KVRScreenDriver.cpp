/*
 * Lookups of views hand a test to one depth-first walk over the window tree, while screenOfClass
 * walks view controllers instead. Gestures all go through one stroke helper that sends touches to
 * the view's window, and typing taps the field before it feeds the keyboard's current input. No
 * state is kept between calls, and nothing waits for a result except runUntil. So a caller acts
 * first, then polls a lookup inside runUntil until the effect shows.
 */
#include "KVRTAVPhone/KVRScreenDriver.h"

#include "Platform/UI/Screen.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextInput.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// The system's classes name themselves; any other takes the name of its C++ type
// without namespaces (what a person reads in the code).
std::string screenDriverClassName(const ui::Object& object) {
    if (auto named = dynamic_cast<const NamedClass*>(&object)) return named->className();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller frees, or null on failure; then
    // the raw type name is used and free(nullptr) does nothing.
    char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(object).name();
    std::free(demangled);
    // Objects made by ui::make are of a helper type local to make<T>: T is the class.
    auto made = name.find("make<");
    // For "ui::make<kvr::LeaderView>()::Helper" this keeps "kvr::LeaderView", and the cut at the
    // last "::" below leaves "LeaderView".
    if (made != std::string::npos) {
        auto start = made + 5;
        auto end = name.find_first_of(",>", start);
        name = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The registry also accepts registered subclasses; the name comparison takes only the object's
// exact type, for classes the registry doesn't match.
bool screenDriverIsKind(const ui::ViewController& controller, const std::string& className) {
    return ScreenClassRegistry::isKindOfClass(controller, className) || screenDriverClassName(controller) == className;
}

bool screenDriverShows(const ui::View& view) { return !view.isHidden() && view.alpha() > 0.01; }

// Depth first over what shows, front windows first; stops at the first view `match` takes.
std::shared_ptr<ui::View> screenDriverFind(const std::function<bool(const std::shared_ptr<ui::View>&)>& match) {
    std::function<std::shared_ptr<ui::View>(const std::shared_ptr<ui::View>&)> walk =
        [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<ui::View> {
        // A hidden or nearly transparent view ends the walk for its whole subtree, so a match
        // inside a hidden parent is not returned.
        if (!view || !screenDriverShows(*view)) return nullptr;
        // A parent is tested before its subviews, so the outermost match wins.
        if (match(view)) return view;
        for (const auto& sub : view->subviews())
            if (auto found = walk(sub)) return found;
        return nullptr;
    };
    auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // Layout runs before each window is searched, because tests such as visibleViewWithTag's
        // read frames that must be current.
        ui::View::layoutAllWindows();
        if (auto found = walk(*it)) return found;
    }
    return nullptr;
}

// The order is the controller itself, what it contains, then what it presents. Screens covered in
// a navigation stack or on an unselected tab match too, so a caller that needs the screen on show
// must also check its view's window(), as the start-up walk does.
std::shared_ptr<ui::ViewController> screenDriverFindScreen(const std::shared_ptr<ui::ViewController>& controller,
                                                           const std::string& className) {
    if (!controller) return nullptr;
    if (screenDriverIsKind(*controller, className)) return controller;
    // Stacks and tabs first (their screens may not be children before they load).
    std::vector<std::shared_ptr<ui::ViewController>> inside;
    if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(controller)) inside = nav->viewControllers();
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) inside = tabs->viewControllers();
    for (const auto& child : controller->childViewControllers()) inside.push_back(child);
    for (const auto& child : inside)
        if (auto found = screenDriverFindScreen(child, className)) return found;
    return screenDriverFindScreen(controller->presentedViewController(), className);
}

// One finger through the window: down at `from`, `steps` moves to `to`, up.
bool screenDriverStroke(ui::View& view, ui::Point from, ui::Point to, int steps) {
    // The window is held for the whole stroke, but `view` is only a reference and is used again
    // after each event, so the caller must keep it alive even if the touch removes it from the
    // screen.
    auto window = view.window();
    if (!window) return false;
    ui::View::layoutAllWindows();
    auto event = ui::Event::create();
    auto send = [&](const std::shared_ptr<ui::Touch>& touch) {
        event->addTouch(touch);
        event->setTimestamp(pf::Clock::monotonic());
        window->sendEvent(event.get());
    };
    auto touch = ui::Touch::create(view.convertPointToView(from, window.get()));
    send(touch);
    for (int i = 1; i <= steps; ++i) {
        // With 8 steps t runs 0.125, 0.25 up to 1, so the last move lands exactly on `to`. With 0
        // steps the loop is skipped and nothing is divided by zero.
        double t = double(i) / steps;
        ui::Point p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        // Converted anew for each move, since handling the previous one may have shifted the view
        // within its window.
        touch->moveTo(view.convertPointToView(p, window.get()));
        send(touch);
    }
    touch->end();
    send(touch);
    return true;
}

}  // namespace

std::shared_ptr<ui::TextField> KVRScreenDriver::textFieldWithPlaceholder(const std::string& placeholder) {
    return std::dynamic_pointer_cast<ui::TextField>(screenDriverFind([&](const std::shared_ptr<ui::View>& v) {
        auto field = std::dynamic_pointer_cast<ui::TextField>(v);
        return field && field->placeholder() == placeholder;
    }));
}

// Compares the title of the button's current state and ignores whether it is enabled; the start-up
// walk checks isEnabled() before tapping.
std::shared_ptr<ui::Button> KVRScreenDriver::buttonWithTitle(const std::string& title) {
    return std::dynamic_pointer_cast<ui::Button>(screenDriverFind([&](const std::shared_ptr<ui::View>& v) {
        auto button = std::dynamic_pointer_cast<ui::Button>(v);
        return button && button->currentTitle() == title;
    }));
}

std::shared_ptr<ui::Label> KVRScreenDriver::labelWithText(const std::string& text) {
    return std::dynamic_pointer_cast<ui::Label>(screenDriverFind([&](const std::shared_ptr<ui::View>& v) {
        auto label = std::dynamic_pointer_cast<ui::Label>(v);
        return label && label->text() == text;
    }));
}

// Matches the exact type name only; unlike screenOfClass it does not consult the registry for
// subclasses.
std::shared_ptr<ui::View> KVRScreenDriver::viewOfClass(const std::string& className) {
    return screenDriverFind([&](const std::shared_ptr<ui::View>& v) {
        return screenDriverClassName(*v) == className;
    });
}

std::shared_ptr<ui::View> KVRScreenDriver::visibleViewWithTag(long tag) {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    return screenDriverFind([&](const std::shared_ptr<ui::View>& v) {
        if (v->tag() != tag || !v->window()) return false;
        ui::Rect b = v->bounds();
        // In a pager 375 wide, the next page's centre lies at x = 562.5, off the screen, so it is
        // refused although it is neither hidden nor transparent. The walk then goes on to other
        // views with the same tag.
        return screen.containsPoint(v->convertPointToView({b.midX(), b.midY()}, nullptr));
    });
}

std::shared_ptr<ui::ViewController> KVRScreenDriver::screenOfClass(const std::string& className) {
    auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->isHidden()) continue;
        if (auto found = screenDriverFindScreen((*it)->rootViewController(), className)) return found;
    }
    return nullptr;
}

// True means the touches were sent, not that this view got them: the window's hit testing decides,
// so something lying over the centre takes the tap.
bool KVRScreenDriver::tap(ui::View& view) {
    ui::Rect b = view.bounds();
    ui::Point centre{b.midX(), b.midY()};
    return screenDriverStroke(view, centre, centre, 0);
}

bool KVRScreenDriver::swipeLeft(ui::View& view) {
    ui::Rect b = view.bounds();
    // Bounds 375 wide from x = 0 give a stroke from 365 to 10 in moves of about 44 points. The
    // view must be wider than 20 points for the stroke to run leftwards.
    return screenDriverStroke(view, {b.maxX() - 10, b.midY()}, {b.minX() + 10, b.midY()}, 8);
}

bool KVRScreenDriver::drag(ui::View& view, ui::Point from, ui::Point to, int steps) {
    return screenDriverStroke(view, from, to, steps);
}

// Text goes in through the keyboard input without clearing the field first; the start-up walk sets
// it to "" beforehand.
bool KVRScreenDriver::typeIntoField(ui::TextField& field, const std::string& text) {
    if (!field.isFirstResponder()) tap(field);
    if (!field.isFirstResponder()) return false;
    auto* input = ui::Keyboard::shared().currentInput();
    if (!input) return false;
    // One key per character: a character is a lead byte and its continuation bytes.
    for (std::size_t i = 0; i < text.size();) {
        // For "a确" (bytes 61 E7 A1 AE) the first key is "a", as E7 is no continuation byte, and
        // the second is the other three bytes together. Inserting them singly would pass broken
        // UTF-8.
        std::size_t j = i + 1;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
        input->insertText(text.substr(i, j - i));
        i = j;
    }
    return true;
}

// Ready work runs before `done` is tested, and `done` before the clock, so even 0 seconds gives
// one full try. A `done` that calls runUntil itself, as startupWalkUncover's can, may overrun the
// limit, which is checked only between tries.
bool KVRScreenDriver::runUntil(const std::function<bool()>& done, double seconds) {
    auto& loop = pf::RunLoop::main();
    const double end = pf::Clock::monotonic() + seconds;
    for (;;) {
        loop.runReady();
        if (done()) return true;
        if (pf::Clock::monotonic() >= end) return false;
        // The short wait keeps polling conditions that no run loop work announces, such as a file
        // appearing.
        loop.waitForWork(0.01);
    }
}

// Callers test the result for null before using it, as the start-up walk's picture() does.
std::shared_ptr<ui::Window> KVRScreenDriver::frontWindow() {
    auto key = ui::Application::shared().keyWindow();
    if (key && !key->isHidden()) return key;
    return ui::Application::shared().topVisibleWindow(true);
}

}  // namespace kvr

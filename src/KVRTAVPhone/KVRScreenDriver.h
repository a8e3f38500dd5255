#pragma once
// Drives the app's real screens as a person would, for the scripted start-up and its
// tests: finds a text field by its placeholder, a button by its title, a label by its
// text and a screen or view by its class name through the window tree; taps and swipes
// through touch delivery (the window's sendEvent, so hit testing, recognisers and
// controls all take part) and types through the stand-in keyboard. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
class Label;
class TextField;
class View;
class ViewController;
class Window;
}  // namespace ui

namespace kvr {

class KVRScreenDriver {
public:
    KVRScreenDriver() = delete;

    // The first visible match in the windows, front window first; nullptr when none.
    static std::shared_ptr<ui::TextField> textFieldWithPlaceholder(const std::string& placeholder);
    static std::shared_ptr<ui::Button> buttonWithTitle(const std::string& title);
    static std::shared_ptr<ui::Label> labelWithText(const std::string& text);
    // A view of the system's own classes by its class name.
    static std::shared_ptr<ui::View> viewOfClass(const std::string& className);
    // A shown view of that tag whose centre lies on the screen (not scrolled away).
    static std::shared_ptr<ui::View> visibleViewWithTag(long tag);
    // A controller shown in a window (roots, their children and what they present) that
    // is of the class or a registered subclass.
    static std::shared_ptr<ui::ViewController> screenOfClass(const std::string& className);

    // A finger down and up at the view's centre; false when the view is in no window.
    static bool tap(ui::View& view);
    // A quick finger stroke leftwards across the view (the next page of a pager).
    static bool swipeLeft(ui::View& view);
    // A finger drawn from `from` to `to` (the view's coordinates) in `steps` moves.
    static bool drag(ui::View& view, ui::Point from, ui::Point to, int steps);
    // Taps the field (it takes the keyboard) and types the text one key at a time; false
    // when the field did not take the keyboard.
    static bool typeIntoField(ui::TextField& field, const std::string& text);

    // Runs the main run loop on the real clock until `done` holds or `seconds` passed.
    static bool runUntil(const std::function<bool()>& done, double seconds);
    // The front visible window (the key window when it shows).
    static std::shared_ptr<ui::Window> frontWindow();
};

}  // namespace kvr

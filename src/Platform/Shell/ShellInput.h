#pragma once
// Turns the desktop's input (SDL events) into what a phone's user does: the mouse and the
// touch-pad become fingers, the wheel scrolls the scroll view under the pointer, and typing
// goes to the first responder through the stand-in keyboard.
//
// - Left button: one finger (down, drag, up) in the front window the point hits.
// - Right button, or the left with Alt held: two fingers, the second mirrored about the
//   window's centre, so dragging outwards or inwards pinches.
// - Text and the input method's composition (marked text), Return, Backspace, Tab and
//   Shift-Tab to the next or previous field, Ctrl-A, Ctrl-C, Ctrl-X and Ctrl-V with the
//   pasteboard, which is kept in step with the desktop's clipboard.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Geometry.h"

union SDL_Event;

namespace ui {

class Event;
class Touch;
class Window;

// The desktop side of the pasteboard; either may be empty.
struct DesktopClipboard {
    std::function<std::optional<std::string>()> read;
    std::function<void(const std::string&)> write;
};

class ShellInput {
public:
    // `scale`: window pixels per point.
    explicit ShellInput(Float scale = 1);
    ~ShellInput();
    ShellInput(const ShellInput&) = delete;
    ShellInput& operator=(const ShellInput&) = delete;

    Float scale() const { return scale_; }
    void setScale(Float scale);
    void setClipboard(DesktopClipboard clipboard) { clipboard_ = std::move(clipboard); }

    // True when the event was for the app (something shown may have changed).
    bool handleEvent(const SDL_Event& event);
    // Cancels the fingers that are down (the window lost the pointer or the focus).
    void cancelTouches();
    bool hasTouches() const;

    // Writes pasteboard changes the app made out to the desktop.
    void pushClipboard();
    // Takes the desktop's text into the pasteboard when it changed there.
    void pullClipboard();

private:
    Point toScreen(int x, int y) const;
    bool pointerDown(Point screen, bool twoFingers, int button);
    bool pointerMoved(Point screen);
    bool pointerUp(Point screen, int button);
    bool wheel(Point screen, Float dx, Float dy);
    bool keyDown(int key, unsigned modifiers);
    void send(const std::vector<std::shared_ptr<Touch>>& changed);
    Point mirrored(Point inWindow) const;

    Float scale_;
    DesktopClipboard clipboard_;
    std::optional<std::string> lastExchanged_;  // last text passed to or from the desktop
    long seenChangeCount_;
    Point pointer_;  // the pointer's last place, screen points
    int button_ = 0;  // the button holding the fingers down
    std::shared_ptr<Window> window_;
    std::shared_ptr<Event> event_;
    std::shared_ptr<Touch> finger_, mirror_;
};

}  // namespace ui

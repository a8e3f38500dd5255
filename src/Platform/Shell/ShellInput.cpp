/*
 * Turns SDL's mouse, wheel and keyboard events into touches, scrolling and text editing in the
 * app's windows. handleEvent() sorts the events and returns whether one was used. A pressed button
 * becomes a finger, optionally with a second one mirrored through the window's centre, and both
 * stay with the window they went down in until they end or are cancelled. Text and keys go to the
 * keyboard's current input, and copy, cut and paste also exchange text with the desktop's
 * clipboard through the callbacks in clipboard_.
 */
#include "Platform/Shell/ShellInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextInput.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {

// Points one notch of the wheel scrolls.
constexpr Float kWheelStep = 40;

// Shifts by the window's origin only: screen point (120, 80) in a window at (20, 30) becomes (100,
// 50).
Point inWindow(const Window& window, Point screen) {
    Point o = window.frame().origin;
    return {screen.x - o.x, screen.y - o.y};
}

// The front window that takes a touch at `screen`, as the phone picks it.
std::shared_ptr<Window> windowAt(Point screen) {
    auto windows = Application::shared().windows();
    // Walks from the end because the last window in the list is the front one. A window whose hit
    // test finds nothing lets the touch through to the one behind it.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto& w = *it;
        if (w->isHidden() || !w->isUserInteractionEnabled() || w->alpha() <= 0.01) continue;
        if (w->hitTestWithEvent(inWindow(*w, screen), nullptr)) return w;
    }
    return nullptr;
}

// The text a copy takes: the selection of a field or text view; none from a secure field.
std::optional<std::string> selectedText(Responder* responder, TextInput& input) {
    std::string text;
    if (auto* field = dynamic_cast<TextField*>(responder)) {
        // Keeps a password from reaching the pasteboard by copy or cut.
        if (field->isSecureTextEntry()) return std::nullopt;
        text = field->text();
    } else if (auto* view = dynamic_cast<TextView*>(responder)) {
        text = view->text();
    } else {
        return std::nullopt;
    }
    TextRange r = input.selectedRange();
    if (r.length == 0) return std::nullopt;
    return pf::Text::substring(text, r.location, r.length);
}

// Counted by pf::Text, like the positions selectedText() cuts with, and not in bytes.
std::size_t textLength(Responder* responder) {
    if (auto* field = dynamic_cast<TextField*>(responder)) return pf::Text::length(field->text());
    if (auto* view = dynamic_cast<TextView*>(responder)) return pf::Text::length(view->text());
    return 0;
}

// A hidden or nearly transparent view drops its whole subtree. One that is merely disabled or
// cannot take focus is left out itself, but its subviews are still searched.
void collectInputs(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& out) {
    if (view->isHidden() || view->alpha() <= 0.01) return;
    if (dynamic_cast<TextInput*>(view.get()) && view->canBecomeFirstResponder() && view->isUserInteractionEnabled())
        out.push_back(view);
    for (auto& sub : view->subviews()) collectInputs(sub, out);
}

// Moves the focus to the next (or previous) text input of the window, in reading order.
bool focusNextInput(const std::shared_ptr<View>& current, bool backwards) {
    auto window = current ? current->window() : Application::shared().keyWindow();
    if (!window) return false;
    std::vector<std::shared_ptr<View>> inputs;
    collectInputs(window, inputs);
    if (inputs.empty()) return false;
    auto origin = [&](const std::shared_ptr<View>& v) { return v->convertPointToView({0, 0}, window.get()); };
    // Compares top left corners in window coordinates, upper rows first and then left to right.
    // Inputs at the same point keep their order in the view tree.
    std::stable_sort(inputs.begin(), inputs.end(), [&](const auto& a, const auto& b) {
        Point pa = origin(a), pb = origin(b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    auto it = std::find(inputs.begin(), inputs.end(), current);
    std::size_t n = inputs.size(), next = 0;
    // Wraps at both ends. With three inputs, going back from index 0 gives (0 + 3 - 1) % 3 = 2,
    // and going on from index 2 gives 0. When the current view is not among them, the focus goes
    // to the first, or to the last when going backwards.
    if (it != inputs.end()) {
        std::size_t i = static_cast<std::size_t>(it - inputs.begin());
        next = backwards ? (i + n - 1) % n : (i + 1) % n;
    } else if (backwards) {
        next = n - 1;
    }
    if (inputs[next] == current) return false;
    // Must live until becomeFirstResponder() has returned, so it spans the whole change of focus.
    Keyboard::HandOver keepKeyboardUp;
    return inputs[next]->becomeFirstResponder();
}

}  // namespace

ShellInput::ShellInput(Float scale) : scale_(scale > 0 ? scale : 1) {
    // Starts from the present count, so text already on the pasteboard is not taken for a new
    // copy.
    seenChangeCount_ = Pasteboard::generalPasteboard().changeCount();
}

// A gesture still under way ends as cancelled, so its window is not left with a touch that never
// finishes.
ShellInput::~ShellInput() { cancelTouches(); }

void ShellInput::setScale(Float scale) {
    if (scale > 0) scale_ = scale;
}

bool ShellInput::hasTouches() const { return finger_ != nullptr; }

// Window pixels to screen points: at scale 2, pixel (300, 100) is point (150, 50). The constructor
// and setScale() keep the scale above zero.
Point ShellInput::toScreen(int x, int y) const { return {x / scale_, y / scale_}; }

// Reflects the point through the centre of the window, which must be set. In bounds of 400 by 800
// at the origin, (150, 300) gives (250, 500), so moving the pointer towards the centre pinches and
// circling it rotates.
Point ShellInput::mirrored(Point p) const {
    Rect b = window_->bounds();
    return {2 * b.midX() - p.x, 2 * b.midY() - p.y};
}

void ShellInput::send(const std::vector<std::shared_ptr<Touch>>& changed) {
    // Local copies keep the window and event alive: a handler run by sendEvent() may call back
    // into this object and end the gesture, which resets the members.
    auto window = window_;
    auto event = event_;
    for (auto& t : event->allTouches())
        if (std::find(changed.begin(), changed.end(), t) == changed.end() && !t->isFinished())
            t->setPhase(TouchPhase::Stationary);
    for (auto& t : changed) event->addTouch(t);
    event->setTimestamp(pf::Clock::monotonic());
    window->sendEvent(event.get());
    // Reached after delivery, so handlers still see the finished touches. Clearing everything here
    // is what allows the next pointerDown() to begin a gesture.
    if (finger_ && finger_->isFinished()) {
        finger_.reset();
        mirror_.reset();
        window_.reset();
        event_.reset();
        button_ = 0;
    }
}

bool ShellInput::pointerDown(Point screen, bool twoFingers, int button) {
    // Remembered even when the press is refused, because wheel events are aimed at the last known
    // pointer position.
    pointer_ = screen;
    if (finger_) return false;  // one gesture at a time; other buttons wait for its end
    // What the display pass would have done before the finger arrived.
    View::layoutAllWindows();
    window_ = windowAt(screen);
    if (!window_) return false;
    event_ = Event::create();
    button_ = button;
    Point p = inWindow(*window_, screen);
    finger_ = Touch::create(p);
    std::vector<std::shared_ptr<Touch>> down{finger_};
    if (twoFingers) {
        mirror_ = Touch::create(mirrored(p));
        down.push_back(mirror_);
    }
    send(down);
    return true;
}

bool ShellInput::pointerMoved(Point screen) {
    pointer_ = screen;
    if (!finger_) return false;
    Point p = inWindow(*window_, screen);
    finger_->moveTo(p);
    std::vector<std::shared_ptr<Touch>> moved{finger_};
    if (mirror_) {
        mirror_->moveTo(mirrored(p));
        moved.push_back(mirror_);
    }
    send(moved);
    return true;
}

bool ShellInput::pointerUp(Point screen, int button) {
    pointer_ = screen;
    // Only the button that began the gesture ends it; releasing another one meanwhile is ignored.
    if (!finger_ || button != button_) return false;
    Point p = inWindow(*window_, screen);
    // A release away from the last position is sent as a move first, so the views see the finger
    // arrive before it lifts.
    if (p != finger_->locationInView(nullptr)) pointerMoved(screen);
    // The move's handlers may have cancelled the gesture, in which case nothing is left to end.
    if (!finger_) return true;
    std::vector<std::shared_ptr<Touch>> up{finger_};
    finger_->end();
    if (mirror_) {
        mirror_->end();
        up.push_back(mirror_);
    }
    send(up);
    return true;
}

void ShellInput::cancelTouches() {
    if (!finger_) return;
    std::vector<std::shared_ptr<Touch>> gone{finger_};
    // The phase changes before send(), which looks for a finished finger to decide whether to
    // clear the gesture.
    finger_->cancel();
    if (mirror_) {
        mirror_->cancel();
        gone.push_back(mirror_);
    }
    send(gone);
}

bool ShellInput::wheel(Point screen, Float dx, Float dy) {
    View::layoutAllWindows();
    auto window = windowAt(screen);
    if (!window) return false;
    auto hit = window->hitTestWithEvent(inWindow(*window, screen), nullptr);
    // The innermost scroll view that can still move that way takes it.
    for (auto v = hit; v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v.get());
        if (!scroll || !scroll->isScrollEnabled()) continue;
        Point from = scroll->contentOffset(), lo = scroll->minimumContentOffset(), hi = scroll->maximumContentOffset();
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow. At offset 580 with a maximum of 600, a step of 40 stops at 600; the next
        // step changes nothing, so the loop goes on to an enclosing scroll view.
        Point to{std::clamp(from.x + dx, lo.x, std::max(lo.x, hi.x)), std::clamp(from.y + dy, lo.y, std::max(lo.y, hi.y))};
        if (to == from) continue;
        scroll->setContentOffset(to);
        return true;
    }
    return false;
}

// Sends the app's newly copied text to the desktop. The change count tells whether anything was
// copied since the last look, and lastExchanged_ stops text that just came from or went to the
// desktop from being sent again.
void ShellInput::pushClipboard() {
    auto& pasteboard = Pasteboard::generalPasteboard();
    if (pasteboard.changeCount() == seenChangeCount_) return;
    seenChangeCount_ = pasteboard.changeCount();
    auto text = pasteboard.string();
    if (!text || text == lastExchanged_) return;
    lastExchanged_ = text;
    if (clipboard_.write) clipboard_.write(*text);
}

void ShellInput::pullClipboard() {
    // The app's own copy goes out first; otherwise older desktop text could replace it below.
    pushClipboard();
    if (!clipboard_.read) return;
    auto text = clipboard_.read();
    if (!text || text->empty() || text == lastExchanged_) return;
    lastExchanged_ = text;
    auto& pasteboard = Pasteboard::generalPasteboard();
    pasteboard.setString(*text);
    // setString() may move the count, so it is read again to keep this text from counting as a
    // copy made in the app.
    seenChangeCount_ = pasteboard.changeCount();
}

// Returns false for keys it does not use, including every key while no text input is current.
// Ordinary characters are not handled here; they arrive as SDL_TEXTINPUT.
bool ShellInput::keyDown(int key, unsigned modifiers) {
    auto owner = Responder::currentFirstResponder();
    TextInput* input = Keyboard::shared().currentInput();
    if (!input) return false;
    // Ctrl and the GUI key both count, on either side of the keyboard.
    bool command = modifiers & (KMOD_CTRL | KMOD_GUI);
    // While the input method composes, its own keys edit the composition.
    bool composing = input->markedTextRange().has_value();
    if (command) {
        switch (key) {
            case SDLK_a:
                input->setSelectedRange({0, textLength(owner.get())});
                return true;
            case SDLK_c:
            case SDLK_x: {
                auto text = selectedText(owner.get(), *input);
                // Without a selection a cut stops here, so the deleteBackward() below cannot
                // remove a character that was never copied.
                if (!text) return false;
                Pasteboard::generalPasteboard().setString(*text);
                pushClipboard();
                if (key == SDLK_x) input->deleteBackward();
                return true;
            }
            case SDLK_v: {
                // Fetches the desktop's text first, so a paste inserts what was copied last in
                // another program.
                pullClipboard();
                auto text = Pasteboard::generalPasteboard().string();
                if (!text || text->empty()) return false;
                input->insertText(*text);
                return true;
            }
            default: return false;
        }
    }
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (composing) return false;
            input->insertNewline();
            return true;
        case SDLK_BACKSPACE:
            if (composing) return false;
            input->deleteBackward();
            return true;
        case SDLK_TAB:
            // If the owner is not a view the cast gives null, and the search starts in the key
            // window.
            return focusNextInput(std::dynamic_pointer_cast<View>(owner), modifiers & KMOD_SHIFT);
        default: return false;
    }
}

bool ShellInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // The right button, or the left one with Alt held, puts down two fingers.
            bool alt = SDL_GetModState() & KMOD_ALT;
            if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
                return pointerDown(toScreen(e.button.x, e.button.y), e.button.button == SDL_BUTTON_RIGHT || alt,
                                   e.button.button);
            return false;
        }
        case SDL_MOUSEMOTION: return pointerMoved(toScreen(e.motion.x, e.motion.y));
        case SDL_MOUSEBUTTONUP: return pointerUp(toScreen(e.button.x, e.button.y), e.button.button);
        case SDL_MOUSEWHEEL: {
            Float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            // A flipped wheel reports its values with the opposite sign, so they are turned back
            // first. One notch up is then 1, and wheel() gets a vertical step of -40 points.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            // Up the wheel, up the page: the content moves down, its offset gets smaller.
            return wheel(pointer_, dx * kWheelStep, -dy * kWheelStep);
        }
        case SDL_TEXTINPUT: {
            // Not read again, but holding it keeps the first responder alive while the input is
            // edited.
            auto owner = Responder::currentFirstResponder();
            TextInput* input = Keyboard::shared().currentInput();
            if (!input || !e.text.text[0]) return false;
            input->insertText(e.text.text);
            return true;
        }
        case SDL_TEXTEDITING: {
            auto owner = Responder::currentFirstResponder();
            TextInput* input = Keyboard::shared().currentInput();
            if (!input) return false;
            // Empty text with nothing marked has nothing to change. With marked text it is passed
            // on, as that is how an input method clears its composition.
            if (!e.edit.text[0] && !input->markedTextRange()) return false;
            input->setMarkedText(e.edit.text);
            return true;
        }
        case SDL_KEYDOWN: return keyDown(e.key.keysym.sym, e.key.keysym.mod);
        default: return false;
    }
}

}  // namespace ui

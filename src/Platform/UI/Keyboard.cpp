/*
 * Runs one shared on-screen keyboard that follows the first responder. Text inputs report that
 * editing began or ended, and the keyboard asks the responder system which input is current before
 * it shows or hides. Both moves post their "will" notifications at once and leave the "did"
 * notification to a delayed main run loop task. One task id is kept, so a new move cancels the
 * unfinished one. The list of input languages is separate state, shared by the whole process.
 */
#include "Platform/UI/Keyboard.h"

#include <any>
#include <map>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextInput.h"

namespace ui {

namespace {
std::vector<std::string>& inputLanguages() {
    static std::vector<std::string> languages{"en-US"};
    return languages;
}
}  // namespace

std::vector<TextInputMode> TextInputMode::activeInputModes() {
    std::vector<TextInputMode> modes;
    for (const auto& language : inputLanguages()) modes.emplace_back(language);
    return modes;
}

void TextInputMode::setActiveInputModeLanguages(std::vector<std::string> languages) {
    // The list never becomes empty, so there is a first input mode to read after any call.
    if (languages.empty()) languages.push_back("en-US");
    inputLanguages() = std::move(languages);
}

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

Rect Keyboard::frame() const {
    Rect screen = Screen::mainScreen().bounds();
    // With a screen 667 high and the default height of 216, the top edge is at 451 while up and
    // 667 while down.
    Float y = visible_ ? screen.maxY() - height_ : screen.maxY();
    return {screen.origin.x, y, screen.size.width, height_};
}

std::shared_ptr<Window> Keyboard::window() {
    if (!window_) {
        window_ = Window::create(frame());
        window_->setWindowLevel(WindowLevelKeyboard);
        // Drawn as a keyboard's panel: the screens make room for it, so it must be seen
        // where it stands (typing itself comes from the computer's keyboard).
        window_->setBackgroundColor(Color::rgb255(209, 212, 217));
        window_->setHidden(true);
    }
    return window_;
}

TextInput* Keyboard::currentInput() const {
    auto* input = dynamic_cast<TextInput*>(Responder::currentFirstResponder().get());
    return input && input->showsKeyboard() ? input : nullptr;
}

Keyboard::HandOver::HandOver() { ++Keyboard::shared().handOvers_; }

Keyboard::HandOver::~HandOver() {
    auto& keyboard = Keyboard::shared();
    // The count drops first, so with nested hand-overs only the last to end can hide the keyboard,
    // and only if no input took over.
    if (--keyboard.handOvers_ == 0 && keyboard.visible_ && !keyboard.currentInput()) keyboard.hide();
}

void Keyboard::inputDidBeginEditing() {
    // Each input that begins editing hears the keyboard come up, as on the phone.
    if (currentInput()) show();
}

void Keyboard::inputDidEndEditing() {
    if (handOvers_ == 0 && visible_ && !currentInput()) hide();
}

void Keyboard::post(const char* name, const Rect& endFrame) {
    std::map<std::string, std::any> info;
    info[KeyboardFrameEndUserInfoKey] = endFrame;
    info[KeyboardAnimationDurationUserInfoKey] = static_cast<double>(kAnimationDuration);
    pf::NotificationCenter::defaultCenter().postNotificationName(name, {}, std::move(info));
}

void Keyboard::cancelPending() {
    if (pending_) pf::RunLoop::main().cancel(pending_);
    pending_ = 0;
}

void Keyboard::show() {
    cancelPending();
    visible_ = true;
    Rect end = frame();
    auto w = window();
    w->setFrame(end);
    w->setHidden(false);
    post(KeyboardWillChangeFrameNotification, end);
    post(KeyboardWillShowNotification, end);
    pending_ = pf::RunLoop::main().postAfter(kAnimationDuration, [this, end] {
        // Cleared before posting: an observer may call back into show or hide, and the new task's
        // id must not be overwritten.
        pending_ = 0;
        post(KeyboardDidShowNotification, end);
    });
}

void Keyboard::hide() {
    cancelPending();
    visible_ = false;
    // Read after visible_ is cleared, so this is the place below the screen.
    Rect end = frame();
    post(KeyboardWillChangeFrameNotification, end);
    post(KeyboardWillHideNotification, end);
    pending_ = pf::RunLoop::main().postAfter(kAnimationDuration, [this, end] {
        pending_ = 0;
        // Tests the member instead of calling window(), which would create a window just to hide
        // it.
        if (window_ && !visible_) {
            window_->setHidden(true);
            window_->setFrame(end);
        }
        post(KeyboardDidHideNotification, end);
    });
}

void Keyboard::reset() {
    cancelPending();
    visible_ = false;
    height_ = kDefaultHeight;
    handOvers_ = 0;
    if (window_) window_->setHidden(true);
    TextInputMode::setActiveInputModeLanguages({});
}

}  // namespace ui

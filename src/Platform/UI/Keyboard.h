#pragma once
// The stand-in keyboard: it comes up while a text input is first responder, in a window of
// its own at the bottom of the screen, and tells the application through the platform's
// notifications. Typing in tests goes through pf::testing (KeyboardTestingSupport.h).

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Window.h"

namespace ui {

class TextInput;

// Above the application's windows, below alerts.
constexpr WindowLevel WindowLevelKeyboard = 1500;

inline constexpr const char* KeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* KeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
// userInfo: the frame at the end (ui::Rect, screen coordinates) and the duration (double).
inline constexpr const char* KeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* KeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

// One of the keyboards the user enabled; the first is what the marked-text rules look at.
class TextInputMode {
public:
    explicit TextInputMode(std::string language) : primaryLanguage_(std::move(language)) {}
    // "zh-Hans", "en-US", "emoji" ...
    const std::string& primaryLanguage() const { return primaryLanguage_; }

    static std::vector<TextInputMode> activeInputModes();
    // The setting (first entry first); an empty list stands for "en-US".
    static void setActiveInputModeLanguages(std::vector<std::string> languages);

private:
    std::string primaryLanguage_;
};

class Keyboard {
public:
    static Keyboard& shared();

    static constexpr pf::TimeInterval kAnimationDuration = 0.25;
    static constexpr Float kDefaultHeight = 216;

    // Up (or coming up) since a text input became first responder.
    bool isVisible() const { return visible_; }
    // Where it is (or goes) on the screen; below the screen while hidden.
    Rect frame() const;
    Float height() const { return height_; }
    void setHeight(Float height) { height_ = height; }
    // Made on first use; shown only while the keyboard is up.
    std::shared_ptr<Window> window();
    // The first responder when it is a text input with the keyboard up.
    TextInput* currentInput() const;

    // Text inputs report here as they begin and end editing.
    void inputDidBeginEditing();
    void inputDidEndEditing();
    // While one lives, a resigning input does not take the keyboard down (the next input
    // is about to take it).
    class HandOver {
    public:
        HandOver();
        ~HandOver();
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;
    };

    // Down at once, no notifications, default height and input modes (tests).
    void reset();

private:
    Keyboard() = default;
    void show();
    void hide();
    void post(const char* name, const Rect& endFrame);
    void cancelPending();

    bool visible_ = false;
    Float height_ = kDefaultHeight;
    int handOvers_ = 0;
    std::shared_ptr<Window> window_;
    pf::RunLoop::TaskId pending_ = 0;
};

}  // namespace ui

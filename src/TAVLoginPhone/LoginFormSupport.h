#pragma once
// What the sign-up, recovery and new-password forms share: the field length rule, the
// look of a form row and of the main button, the SMS code countdown and the texts a log
// may carry of a form.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/TextField.h"

namespace ui {
class ViewController;
}

namespace pf {
class Timer;
}

namespace kvr {

class RVImageValueView;

namespace LoginFormSupport {

inline constexpr std::size_t kMobileLengthLimit = 11;
inline constexpr std::size_t kCodeLengthLimit = 6;
inline constexpr std::size_t kPasswordLengthLimit = 18;

// Cuts the field's text to `limit` UTF-16 units at the start of the character that holds
// the limit and puts it back. False while an input method is composing beyond the limit:
// then nothing is cut and the caller stores nothing.
bool limitFieldText(ui::TextField& field, std::size_t limit);

// Enabled in the theme colour, disabled in the light one.
void setMainButtonEnabled(ui::Button& button, bool enabled);

// A borderless row with a 20 x 20 icon, a bottom line of "a0a0a0" and a field in the
// system font 14 on the base background.
std::shared_ptr<RVImageValueView> makeFormRow(const ui::Rect& frame, const std::string& iconName,
                                              const std::string& placeholder,
                                              ui::KeyboardType keyboard = ui::KeyboardType::Default,
                                              bool secure = false);

// The new password's rule on its trimmed text: "密码不能为空", "密码不能少于6位" or
// "密码不能大于18位"; none when it passes.
std::optional<std::string> passwordRuleMessage(const std::string& password);

// The number is present, not blank, and eleven digits beginning with 1.
bool isAcceptableMobile(const std::optional<std::string>& phone);

// The "获取验证码" button beside the code row: 88 x 30, 9 points below the row's top, 20
// from the screen's right edge; system font 13, theme colour, corner radius 4.
std::shared_ptr<ui::Button> makeCodeButton(const ui::Rect& codeRowFrame);

// Control events to a screen's member, holding the screen weakly.
template <class Screen>
void onEditingChanged(ui::TextField& field, Screen& screen, void (Screen::*method)(ui::TextField&)) {
    std::weak_ptr<Screen> weak = screen.template sharedAs<Screen>();
    field.addTargetActionForControlEvents(
        &screen,
        [weak, method](ui::Control& sender) {
            if (auto self = weak.lock()) ((*self).*method)(static_cast<ui::TextField&>(sender));
        },
        ui::ControlEventEditingChanged);
}
template <class Screen>
void onTouchUpInside(ui::Button& button, Screen& screen, void (Screen::*method)()) {
    std::weak_ptr<Screen> weak = screen.template sharedAs<Screen>();
    button.addTargetActionForControlEvents(
        &screen,
        [weak, method](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*method)();
        },
        ui::ControlEventTouchUpInside);
}

// The height of the application frame under a navigation bar.
ui::Float formContentHeight();

// The width of the navigation stack a screen is shown in: the whole screen at sign-up,
// the detail column when a tablet's profile opens the school screens.
ui::Float stackWidth(const ui::ViewController& screen);

// The log encryption's lower-case hex text; empty when it cannot be made, so the plain
// text never takes its place.
std::string encryptedForLog(const std::string& text);

}  // namespace LoginFormSupport

// The resend countdown of a code button: one step at once, then one a second on the main
// run loop. Each step passes the seconds left (59 first); when they fall below 0 the
// countdown stops by itself and `finished` runs. The timer holds `owner` until it ends.
class VerifyCodeCountdown {
public:
    using StepBlock = std::function<void(int secondsLeft)>;
    using FinishBlock = std::function<void()>;

    static constexpr int kSeconds = 60;

    void start(std::shared_ptr<void> owner, StepBlock step, FinishBlock finished);
    // Ends a running countdown (without `finished`) and starts the next from 60.
    void stop();
    bool isRunning() const { return timer_ != nullptr; }
    int secondsLeft() const { return secondsLeft_; }

private:
    void step();

    std::shared_ptr<pf::Timer> timer_;
    int secondsLeft_ = kSeconds;
    StepBlock stepBlock_;
    FinishBlock finishBlock_;
};

}  // namespace kvr

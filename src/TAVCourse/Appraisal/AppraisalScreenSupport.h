#pragma once
// What the appraisal screens share: the "提交" item, sending an appraisal under the screen's
// loading mark, the failure toast of their requests, and the keyboard: its notices handed
// to the screen, and a tap on the screen that puts it away.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

class EvaluateParam;

namespace AppraisalScreenSupport {

// Posted once an appraisal is stored.
inline constexpr const char* kCommentOverNotification = "cn.brelo.commentOver";

// Sends the appraisal. Stored: the server's alert text (when it sent one) as a toast,
// kCommentOverNotification posted, then `stored`. Refused: the server's text as a toast.
// The screen is kept until the reply, so that its loading mark goes in either case.
// `submit` (the "提交" button, when given) stays disabled while the send is out, so a
// second tap sends no second appraisal; a refusal gives it back for another try.
void commitEvaluate(const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<EvaluateParam>& param,
                    const std::shared_ptr<ui::Button>& submit, std::function<void()> stored);

// A request of the screen failed: its loading mark goes and the text shows.
void showRequestFailure(const std::weak_ptr<ui::ViewController>& screen, const std::string& text);

// The keyboard's will-show and will-hide notices go to the screen's keyboardWillShow and
// keyboardWillHide while it lives; `observed` tells stopObservingKeyboard there is work.
template <class Screen>
void observeKeyboard(const std::shared_ptr<Screen>& screen, bool& observed) {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<Screen> weak = screen;
    center.addObserver(screen.get(), ui::KeyboardWillShowNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    });
    center.addObserver(screen.get(), ui::KeyboardWillHideNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillHide(n);
    });
    observed = true;
}

// Removes every observer the screen holds (once; harmless when none).
void stopObservingKeyboard(const void* screen, bool& observed);

// A tap anywhere on the screen's view calls its keyboardHide; the tap still reaches the
// view under the finger.
template <class Screen>
void hideKeyboardOnTap(const std::shared_ptr<Screen>& screen) {
    std::weak_ptr<Screen> weak = screen;
    auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->keyboardHide();
    });
    tap->setCancelsTouchesInView(false);
    screen->view()->addGestureRecognizer(tap);
}

// The theme colour, and light grey while disabled.
void styleSubmitButton(ui::Button& button);

// The "提交" item on the right of the screen's bar, styled by styleSubmitButton: the button
// goes to the screen's `keep` once made and a tap runs its `submit`, while the screen lives.
template <class Screen>
void addSubmitItem(const std::shared_ptr<Screen>& screen, std::shared_ptr<ui::Button> Screen::*keep,
                   void (Screen::*submit)()) {
    std::weak_ptr<Screen> weak = screen;
    screen->navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, std::string("提交"),
        [weak, keep](ui::Button& button) {
            auto self = weak.lock();
            if (!self) return;
            (*self).*keep = button.sharedAs<ui::Button>();
            styleSubmitButton(button);
        },
        [weak, submit] {
            if (auto self = weak.lock()) ((*self).*submit)();
        });
}

}  // namespace AppraisalScreenSupport

}  // namespace kvr

#pragma once
// What the appraisal screens share: sending an appraisal under the screen's loading mark,
// the failure toast of their requests, and handing the keyboard's notices to the screen.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"

namespace ui {
class ViewController;
}

namespace kvr {

class EvaluateParam;

namespace AppraisalScreenSupport {

// Posted once an appraisal is stored.
inline constexpr const char* kCommentOverNotification = "cn.brelo.commentOver";

// Sends the appraisal. Stored: the server's alert text (when it sent one) as a toast,
// kCommentOverNotification posted, then `stored`. Refused: the server's text as a toast.
// The screen is kept until the reply, so that its loading mark goes in either case.
void commitEvaluate(const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<EvaluateParam>& param,
                    std::function<void()> stored);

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

}  // namespace AppraisalScreenSupport

}  // namespace kvr

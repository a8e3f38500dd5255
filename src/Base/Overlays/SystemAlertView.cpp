/*
 * Builds a fixed-width alert by stacking title, message and buttons downwards with a running y,
 * then shows it in a window of its own. While shown, the alert is held by a static list, so the
 * caller need not keep it. Button taps and direct calls both end in
 * dismissWithClickedButtonIndexAnimated, which undoes what show did and then reports the index.
 * The presence of window_ is what marks an alert as shown.
 */
#include "Base/Overlays/SystemAlertView.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
constexpr ui::Float kWidth = 270;
constexpr ui::Float kButtonHeight = 44;
constexpr ui::Float kAlertMargin = 16;

std::vector<std::shared_ptr<SystemAlertView>>& shown() {
    static std::vector<std::shared_ptr<SystemAlertView>> list;
    return list;
}
}  // namespace

std::shared_ptr<SystemAlertView> SystemAlertView::create(const std::string& title, const std::string& message,
                                                         const std::string& cancelButtonTitle,
                                                         const std::vector<std::string>& otherButtonTitles) {
    // The height of 100 is provisional; the real one is set at the end, once y has passed the last
    // button.
    auto alert = ui::make<SystemAlertView>(ui::Rect(0, 0, kWidth, 100));
    alert->title_ = title;
    alert->message_ = message;
    alert->setBackgroundColor(ui::Color::white(0.97));
    alert->layer()->setCornerRadius(13);
    alert->setClipsToBounds(true);

    alert->titleLabel_ = ui::Label::create();
    alert->titleLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
    alert->messageLabel_ = ui::Label::create();
    alert->messageLabel_->setFont(ui::Font::systemFontOfSize(13));
    for (auto& l : {alert->titleLabel_, alert->messageLabel_}) {
        l->setNumberOfLines(0);
        l->setTextAlignment(ui::TextAlignment::Center);
        alert->addSubview(l);
    }
    alert->titleLabel_->setText(title);
    alert->messageLabel_->setText(message);

    const ui::Float textW = kWidth - 2 * kAlertMargin;
    // With a title 20 high and a message 16 high, y goes 20, 44, 60 and then 80, where the buttons
    // start. An empty text is skipped along with its gap, so with neither the buttons start at 40.
    ui::Float y = kAlertMargin + 4;
    if (!title.empty()) {
        ui::Float h = alert->titleLabel_->sizeThatFits({textW, 1e7}).height;
        alert->titleLabel_->setFrame(ui::Rect(kAlertMargin, y, textW, h));
        y += h + 4;
    }
    if (!message.empty()) {
        ui::Float h = alert->messageLabel_->sizeThatFits({textW, 1e7}).height;
        alert->messageLabel_->setFrame(ui::Rect(kAlertMargin, y, textW, h));
        y += h;
    }
    y += kAlertMargin + 4;

    // Cancel goes first so that positions in this list equal the reported indexes; it gets a
    // button even when its title is empty.
    std::vector<std::string> titles{cancelButtonTitle};
    titles.insert(titles.end(), otherButtonTitles.begin(), otherButtonTitles.end());
    // The alert owns its buttons and they own these actions, so a strong pointer here would keep
    // the alert alive for good.
    std::weak_ptr<SystemAlertView> weak = alert;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::System);
        button->setTitleForState(titles[i], ui::ControlStateNormal);
        button->setTag(static_cast<long>(i));
        button->setFrame(ui::Rect(0, y, kWidth, kButtonHeight));
        y += kButtonHeight;
        button->addTargetActionForControlEvents(
            [weak, i](ui::Control&) {
                if (auto self = weak.lock()) self->dismissWithClickedButtonIndexAnimated(static_cast<long>(i), true);
            },
            ui::ControlEventTouchUpInside);
        alert->addSubview(button);
        alert->buttons_.push_back(button);
    }
    alert->setFrame(ui::Rect(0, 0, kWidth, y));
    return alert;
}

std::string SystemAlertView::buttonTitleAtIndex(long index) const {
    // An index out of range yields an empty string, as does a button without a title.
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)]->titleForState(ui::ControlStateNormal).value_or("");
}

void SystemAlertView::show() {
    // A second show while the alert is up must not create another window or list entry.
    if (window_) return;
    window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
    window_->setWindowLevel(ui::WindowLevelAlert);
    window_->setBackgroundColor(ui::Color::black().withAlpha(0.4));
    window_->addSubview(sharedView());
    setCenter(ui::Point{window_->bounds().midX(), window_->bounds().midY()});
    window_->setHidden(false);
    shown().push_back(sharedAs<SystemAlertView>());
}

void SystemAlertView::dismissWithClickedButtonIndexAnimated(long index, bool animated) {
    (void)animated;
    // Makes a repeated dismissal harmless: the block runs at most once for each show.
    if (!window_) return;
    // The list may hold the last reference, so this one keeps the alert alive until the method
    // ends.
    auto self = sharedAs<SystemAlertView>();
    auto& list = shown();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    removeFromSuperview();
    window_->setHidden(true);
    window_.reset();
    // Called last, when the alert is already off the list and may be shown again. The copy keeps
    // the running function alive if the handler sets a new block.
    if (auto block = clicked_) block(index);
}

// Returns a copy, so a caller can dismiss alerts while looping over the result.
std::vector<std::shared_ptr<SystemAlertView>> SystemAlertView::visibleAlertViews() { return shown(); }

}  // namespace kvr

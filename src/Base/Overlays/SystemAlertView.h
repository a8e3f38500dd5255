#pragma once
// The platform's plain alert: a title, a message, a cancel button and further buttons in
// a window of its own above the app's windows. A tap closes it and reports the button's
// index (0 cancel, then 1..n). Shown alerts are kept until closed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
class Window;
}  // namespace ui

namespace kvr {

class SystemAlertView : public ui::View {
public:
    using ClickBlock = std::function<void(long buttonIndex)>;

    static std::shared_ptr<SystemAlertView> create(const std::string& title, const std::string& message,
                                                   const std::string& cancelButtonTitle,
                                                   const std::vector<std::string>& otherButtonTitles = {});

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    void setClickedButtonBlock(ClickBlock block) { clicked_ = std::move(block); }

    void show();
    void dismissWithClickedButtonIndexAnimated(long index, bool animated);
    bool isVisible() const { return window_ != nullptr; }
    // Alerts on screen now, oldest first.
    static std::vector<std::shared_ptr<SystemAlertView>> visibleAlertViews();

protected:
    explicit SystemAlertView(const ui::Rect& frame) : View(frame) {}

private:
    std::string title_;
    std::string message_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Window> window_;
    ClickBlock clicked_;
};

}  // namespace kvr

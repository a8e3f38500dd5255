#pragma once
// A white alert 86 % of the screen's width: an attributed title, a blue centred message, a
// separator and the buttons: a cancel button and the further buttons. A further button
// reports its index (from 0) and leaves the alert up; cancel only closes it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
}  // namespace ui

namespace kvr {

class CustomAlertView;

class CustomAlertViewDelegate {
public:
    virtual ~CustomAlertViewDelegate() = default;
    virtual void customerAlertViewClickedButtonAtIndex(CustomAlertView& alertView, std::int64_t index) = 0;
};

class CustomAlertView : public ui::View {
public:
    static constexpr ui::Float kButtonRowHeight = 44;

    // Layout: 20 pt above the first text row, 10 pt below each text row, then the buttons:
    // a cancel with one further button share a row (cancel on the left); otherwise every
    // button has a full-width row, further buttons first and cancel last.
    static std::shared_ptr<CustomAlertView> initCustomAlertViewWithTitleTitleAttibutedStringMessageCancelButtonTitleOtherButtonTitles(
        const std::optional<std::string>& title, const std::optional<ui::AttributedString>& titleAttibutedString,
        const std::optional<std::string>& message, const std::optional<std::string>& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    // The box width: 86 % of the screen's width, cut to whole points.
    static ui::Float alertWidth();
    // Blank text: (0, 0); a width or height of 0 is unlimited.
    static ui::Size getSizeStringFontContentWidthContentHight(const std::optional<std::string>& text,
                                                              const ui::FontPtr& font, double width, double height);

    void showAlert();
    void dismissAlert();

    std::shared_ptr<CustomAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CustomAlertViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::optional<std::string>& alertTitle() const { return alertTitle_; }
    const std::optional<std::string>& alertMessage() const { return alertMessage_; }
    const std::optional<std::string>& cancelTitle() const { return cancelTitle_; }
    const std::vector<std::string>& otherTitles() const { return otherTitles_; }
    const std::optional<ui::AttributedString>& alertTitleAttibutedString() const { return alertTitleAttibutedString_; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::vector<std::shared_ptr<ui::Button>>& otherButtons() const { return otherButtons_; }
    const std::vector<std::shared_ptr<ui::View>>& separators() const { return separators_; }

protected:
    explicit CustomAlertView(const ui::Rect& frame) : View(frame) {}

private:
    void build();
    std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const std::string& title);
    void cancelBtnAction();
    void btnClick(ui::Button& button);
    void tapGestureAction();

    std::weak_ptr<CustomAlertViewDelegate> delegate_;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::View> contentView_;
    std::optional<std::string> alertTitle_;
    std::optional<std::string> alertMessage_;
    std::optional<std::string> cancelTitle_;
    std::vector<std::string> otherTitles_;
    std::optional<ui::AttributedString> alertTitleAttibutedString_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::vector<std::shared_ptr<ui::Button>> otherButtons_;
    std::vector<std::shared_ptr<ui::View>> separators_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace kvr

#pragma once
// A white alert for a longer text: optional title, one-line detail, a read-only message
// box, a line of grey tips and a row of buttons given as title-and-colour entries, over
// the dimming backdrop of the key window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace ui {
class Button;
class Control;
class Label;
class TextView;
}  // namespace ui

namespace kvr {

class ContentAlertView;

class ContentAlertViewDelegate {
public:
    virtual ~ContentAlertViewDelegate() = default;
    virtual void contentAlertViewDidSelectedIndex(ContentAlertView& alertView, std::int64_t index) = 0;
};

class ContentAlertView : public ui::View {
public:
    using Text = std::optional<std::string>;
    // Style 0 filled buttons, 1 text buttons with lines, any other value no buttons.
    static std::shared_ptr<ContentAlertView> initWithFrameTitleDetailMessageDelegateButtonTitlesColors(
        const ui::Rect& frame, const Text& title, const Text& detail, const Text& message,
        const std::weak_ptr<ContentAlertViewDelegate>& delegate,
        const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors);
    static std::shared_ptr<ContentAlertView> initWithFrameTitleDetailMessageBottomTipsDelegateButtonTitlesColors(
        const ui::Rect& frame, const Text& title, const Text& detail, const Text& message, const Text& bottomTips,
        const std::weak_ptr<ContentAlertViewDelegate>& delegate,
        const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors);
    static std::shared_ptr<ContentAlertView>
    initWithFrameTitleDetailMessageBottomTipsDelegateBottomBtnStyleButtonTitlesColors(
        const ui::Rect& frame, const Text& title, const Text& detail, const Text& message, const Text& bottomTips,
        const std::weak_ptr<ContentAlertViewDelegate>& delegate, std::int32_t style,
        const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors);

    // The narrow-screen rule of the filled buttons' side margin.
    static bool isNarrowScreen();

    void show();
    void dismiss();

    const Text& title() const { return title_; }
    const Text& detail() const { return detail_; }
    const Text& message() const { return message_; }
    const Text& bottomTips() const { return bottomTips_; }
    std::int32_t style() const { return style_; }
    std::shared_ptr<ContentAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ContentAlertViewDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<ui::Control>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::TextView>& descTextView() const { return descTextView_; }
    const std::shared_ptr<ui::Label>& bottomTipsLabel() const { return bottomTipsLabel_; }
    const std::vector<ButtonTitleColor>& dataList() const { return dataList_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    // Style 1: the horizontal line first, then the lines between buttons.
    const std::vector<std::shared_ptr<ui::View>>& lines() const { return lines_; }
    double contentHeight() const { return contentHeight_; }

protected:
    explicit ContentAlertView(const ui::Rect& frame) : View(frame) {}

private:
    void createUI();
    std::shared_ptr<ui::Label> addRow(ui::Float y, ui::Float height, ui::Float fontSize);
    void buttonClick(ui::Button& button);

    std::shared_ptr<ui::Control> overlayView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::TextView> descTextView_;
    std::shared_ptr<ui::Label> bottomTipsLabel_;
    std::vector<ButtonTitleColor> dataList_;
    double contentHeight_ = 0;
    std::int32_t style_ = 0;
    Text title_, detail_, message_, bottomTips_;
    std::weak_ptr<ContentAlertViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::vector<std::shared_ptr<ui::View>> lines_;
};

}  // namespace kvr

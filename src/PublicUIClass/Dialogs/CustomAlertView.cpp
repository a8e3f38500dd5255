#include "PublicUIClass/Dialogs/CustomAlertView.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
const ui::Color kMessageColor = ui::Color::rgb255(47, 128, 191);
const ui::Color kButtonColor = ui::Color::rgb255(31, 142, 202);
const ui::Color kCustomLineColor = ui::Color::rgb255(221, 221, 221);
constexpr ui::Float kCustomTopMargin = 20;
constexpr ui::Float kCustomRowGap = 10;
}  // namespace

ui::Float CustomAlertView::alertWidth() {
    return std::trunc(DialogAnimator::screenBounds().size.width * 0.86);
}

ui::Size CustomAlertView::getSizeStringFontContentWidthContentHight(const std::optional<std::string>& text,
                                                                    const ui::FontPtr& font, double width,
                                                                    double height) {
    if (!text) return {0, 0};
    return BaseHelper::getSizeWithStringFontContentWidthContentHight(*text, font, width, height);
}

std::shared_ptr<CustomAlertView>
CustomAlertView::initCustomAlertViewWithTitleTitleAttibutedStringMessageCancelButtonTitleOtherButtonTitles(
    const std::optional<std::string>& title, const std::optional<ui::AttributedString>& titleAttibutedString,
    const std::optional<std::string>& message, const std::optional<std::string>& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles) {
    auto alert = ui::make<CustomAlertView>(ui::Rect());
    alert->alertTitle_ = title;
    alert->alertTitleAttibutedString_ = titleAttibutedString;
    alert->alertMessage_ = message;
    alert->cancelTitle_ = cancelButtonTitle;
    alert->otherTitles_ = otherButtonTitles;
    alert->build();
    return alert;
}

std::shared_ptr<ui::Button> CustomAlertView::makeButton(const ui::Rect& frame, const std::string& title) {
    auto button = ui::Button::create(frame);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(kButtonColor, ui::ControlStateNormal);
    contentView_->addSubview(button);
    return button;
}

void CustomAlertView::build() {
    const ui::Float w = alertWidth();
    setUserInteractionEnabled(true);
    contentView_ = ui::View::create();
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    contentView_->layer()->setCornerRadius(5);
    addSubview(contentView_);

    ui::Float y = 0;
    if (alertTitle_ || alertMessage_) y = kCustomTopMargin;
    if (alertTitle_) {
        titleLabel_ = ui::Label::create();
        titleLabel_->setBackgroundColor(ui::Color::clear());
        titleLabel_->setFont(ui::Font::systemFontOfSize(14));
        // Only the attributed title is shown; the plain one sizes the row.
        titleLabel_->setAttributedText(alertTitleAttibutedString_);
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
        const ui::Float ht =
            getSizeStringFontContentWidthContentHight(alertTitle_, titleLabel_->font(), w - 20, 0).height;
        titleLabel_->setFrame(ui::Rect(10, y, w - 20, ht));
        contentView_->addSubview(titleLabel_);
        y += ht + kCustomRowGap;
    }
    if (alertMessage_) {
        messageLabel_ = ui::Label::create();
        messageLabel_->setBackgroundColor(ui::Color::clear());
        messageLabel_->setFont(ui::Font::systemFontOfSize(17));
        messageLabel_->setTextColor(kMessageColor);
        messageLabel_->setTextAlignment(ui::TextAlignment::Center);
        messageLabel_->setNumberOfLines(0);
        messageLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
        messageLabel_->setText(*alertMessage_);
        const ui::Float hm =
            getSizeStringFontContentWidthContentHight(alertMessage_, messageLabel_->font(), w - 20, 0).height;
        messageLabel_->setFrame(ui::Rect(10, y, w - 20, hm));
        contentView_->addSubview(messageLabel_);
        y += hm + kCustomRowGap;
    }

    std::weak_ptr<CustomAlertView> weak = sharedAs<CustomAlertView>();
    auto onCancel = [weak](ui::Control&) {
        if (auto self = weak.lock()) self->cancelBtnAction();
    };
    auto onOther = [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->btnClick(static_cast<ui::Button&>(sender));
    };
    auto rule = [&](const ui::Rect& frame) {
        auto line = DialogAnimator::line(frame, kCustomLineColor);
        contentView_->addSubview(line);
        separators_.push_back(line);
    };
    const bool anyButton = cancelTitle_ || !otherTitles_.empty();
    if (anyButton && y > 0) rule(ui::Rect(0, y, w, 0.5));
    const ui::Float half = std::floor(w / 2);
    if (cancelTitle_ && otherTitles_.size() == 1) {
        cancelButton_ = makeButton(ui::Rect(0, y, half, kButtonRowHeight), *cancelTitle_);
        rule(ui::Rect(half - 0.5, y, 0.5, kButtonRowHeight));
        auto other = makeButton(ui::Rect(half, y, half, kButtonRowHeight), otherTitles_[0]);
        other->setTag(0);
        otherButtons_.push_back(other);
        y += kButtonRowHeight;
    } else {
        for (std::size_t i = 0; i < otherTitles_.size(); ++i) {
            if (i > 0) rule(ui::Rect(0, y, w, 0.5));
            auto other = makeButton(ui::Rect(0, y, w, kButtonRowHeight), otherTitles_[i]);
            other->setTag(static_cast<long>(i));
            otherButtons_.push_back(other);
            y += kButtonRowHeight;
        }
        if (cancelTitle_) {
            if (!otherTitles_.empty()) rule(ui::Rect(0, y, w, 0.5));
            cancelButton_ = makeButton(ui::Rect(0, y, w, kButtonRowHeight), *cancelTitle_);
            y += kButtonRowHeight;
        }
    }
    if (cancelButton_) cancelButton_->addTargetActionForControlEvents(onCancel, ui::ControlEventTouchUpInside);
    for (auto& other : otherButtons_) other->addTargetActionForControlEvents(onOther, ui::ControlEventTouchUpInside);

    contentView_->setFrame(ui::Rect(0, 0, w, y));
    setFrame(ui::Rect(0, 0, w, y));
}

void CustomAlertView::showAlert() {
    auto window = DialogAnimator::keyWindow();
    if (!window) return;
    if (baseView_) baseView_->removeFromSuperview();
    baseView_ = ui::View::create(DialogAnimator::screenBounds());
    baseView_->setBackgroundColor(ui::Color::rgba(0.4, 0.4, 0.4, 0.4));
    baseView_->setUserInteractionEnabled(true);
    // Prepared as the original does, and attached nowhere: a tap outside the box does nothing.
    std::weak_ptr<CustomAlertView> weak = sharedAs<CustomAlertView>();
    tap_ = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGestureAction();
    });
    window->addSubview(baseView_);
    window->addSubview(sharedView());
    setTransform(ui::AffineTransform::identity());
    const ui::Rect b = baseView_->frame();
    setFrame(ui::Rect((b.size.width - frame().size.width) / 2, (b.size.height - frame().size.height) / 2,
                      frame().size.width, frame().size.height));
    baseView_->setAlpha(0);
    auto base = baseView_;
    auto self = sharedView();
    DialogAnimator::zoom(self, 0.1, 0, 1.05, 1, 0.2, [base] { base->setAlpha(1); },
                         [self](bool) { DialogAnimator::zoomTo(self, 1, 1, 0.08); });
}

void CustomAlertView::dismissAlert() {
    auto self = sharedAs<CustomAlertView>();
    auto base = baseView_;
    DialogAnimator::zoomTo(
        self, 0.1, 0, 0.3, [base] { if (base) base->setAlpha(0); },
        [self, base](bool) {
            if (base) base->removeFromSuperview();
            self->removeFromSuperview();
        });
}

void CustomAlertView::cancelBtnAction() { dismissAlert(); }

void CustomAlertView::btnClick(ui::Button& button) {
    if (auto d = delegate_.lock()) d->customerAlertViewClickedButtonAtIndex(*this, button.tag());
}

void CustomAlertView::tapGestureAction() { dismissAlert(); }

}  // namespace kvr

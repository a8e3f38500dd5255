#include "PublicUIClass/Pickers/DatePickerViewControl.h"

#include <cstdio>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

std::shared_ptr<DatePickerViewControl> DatePickerViewControl::initWithFrame(const ui::Rect& frame) {
    return ui::make<DatePickerViewControl>(frame);
}

void DatePickerViewControl::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
    ui::Float screenWidth = ui::Screen::mainScreen().bounds().size.width;

    backgVIew_ = ui::View::create(ui::Rect(0, 0, screenWidth - 40, 260));
    backgVIew_->layer()->setCornerRadius(5);
    backgVIew_->layer()->setBorderWidth(1);
    backgVIew_->layer()->setBorderColor(ui::Color::whiteColor());
    backgVIew_->setClipsToBounds(true);
    addSubview(backgVIew_);

    datePicker_ = ui::DatePicker::create(ui::Rect(0, 0, screenWidth - 40, 216));
    datePicker_->setBackgroundColor(ui::Color::whiteColor());
    std::weak_ptr<DatePickerViewControl> weak = sharedAs<DatePickerViewControl>();
    datePicker_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate()) d->dateChangedFromDatePickerViewControl(*self);
        },
        ui::ControlEventValueChanged);
    backgVIew_->addSubview(datePicker_);

    inputToobarView_ = ui::View::create(ui::Rect(0, datePicker_->frame().size.height, screenWidth, 44));
    inputToobarView_->setBackgroundColor(ui::Color::rgba(0.949, 0.957, 0.961, 1));
    ui::Float half = frame().size.width / 2;
    auto button = [&](const char* title, ui::Float x, bool done) {
        auto b = ui::Button::create(ui::Rect(x, 9, half, 25));
        b->setBackgroundColor(ui::Color::clear());
        b->setTitleForState(std::string(title), ui::ControlStateNormal);
        b->setTitleColorForState(ui::Color::rgba(0.298, 0.576, 0.961, 1), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        b->addTargetActionForControlEvents(
            [weak, done](ui::Control&) {
                auto self = weak.lock();
                if (!self) return;
                if (done)
                    self->doneButtonClick();
                else
                    self->dismissReportingCancel(true);
            },
            ui::ControlEventTouchUpInside);
        inputToobarView_->addSubview(b);
        return b;
    };
    cancelButton_ = button("取消", 0, false);
    doneButton_ = button("确定", half, true);
    backgVIew_->addSubview(inputToobarView_);
}

std::shared_ptr<ui::Control> DatePickerViewControl::overlayView() {
    if (!overlayView_) {
        overlayView_ = ui::Control::create(ui::Screen::mainScreen().bounds());
        overlayView_->setBackgroundColor(ui::Color::gray());
        overlayView_->setAlpha(0.5);
        std::weak_ptr<DatePickerViewControl> weak = sharedAs<DatePickerViewControl>();
        overlayView_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->dismiss();
            },
            ui::ControlEventTouchUpInside);
    }
    return overlayView_;
}

void DatePickerViewControl::setMinDate(std::optional<pf::Date> date) {
    minDate_ = date;
    datePicker_->setMinimumDate(date);
}

void DatePickerViewControl::setMaxDate(std::optional<pf::Date> date) {
    maxDate_ = date;
    datePicker_->setMaximumDate(date);
}

void DatePickerViewControl::startPulse() {
    // One short pulse: down to 0.9 and back.
    auto pulse = ui::BasicAnimation::animationWithKeyPath("transform.scale");
    pulse->setFromValue(1.0);
    pulse->setToValue(0.9);
    pulse->setDuration(0.1);
    pulse->setAutoreverses(true);
    pulse->setRepeatCount(1);
    layer()->addAnimationForKey(pulse, kPulseKey);
}

void DatePickerViewControl::showDatePicker() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    startPulse();
    window->addSubview(overlayView());
    window->addSubview(sharedAs<ui::View>());
}

void DatePickerViewControl::doneButtonClick() {
    std::fprintf(stderr, "%s[行号:%d] doneButtonIsClicked\n", __func__, __LINE__);
    if (auto d = delegate()) d->doneSelectDatePickerViewControl(*this);
    dismissReportingCancel(false);
}

void DatePickerViewControl::dismiss() { dismissReportingCancel(true); }

void DatePickerViewControl::dismissReportingCancel(bool reportCancel) {
    if (dismissing_) return;
    dismissing_ = true;
    if (reportCancel)
        if (auto d = delegate()) d->cancelSelectDatePickerViewControl(*this);
    std::weak_ptr<DatePickerViewControl> weak = sharedAs<DatePickerViewControl>();
    auto overlay = overlayView();
    std::weak_ptr<ui::Control> weakOverlay = overlay;
    ui::View::animateWithDurationAnimationsCompletion(
        0.3,
        [weak, weakOverlay] {
            if (auto self = weak.lock()) self->setAlpha(0);
            if (auto o = weakOverlay.lock()) o->setAlpha(0);
        },
        [weak, weakOverlay](bool) {
            if (auto o = weakOverlay.lock()) o->removeFromSuperview();
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

std::optional<pf::Date> DatePickerViewControl::dateFromString(const std::string& year) const {
    long month = static_cast<long>(pf::Calendar::current().component(pf::CalendarUnitMonth, datePicker_->date()));
    char monthText[8];
    std::snprintf(monthText, sizeof monthText, month < 10 ? "0%ld" : "%ld", month);
    return pf::DateFormatter::parse(year + "-" + monthText + "-01 08:00", "yyyy-MM-dd HH:mm");
}

}  // namespace kvr

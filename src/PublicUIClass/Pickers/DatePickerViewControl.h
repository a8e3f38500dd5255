#pragma once
// Choice of a date and time: a rounded panel with the platform's date picker and a bar of
// "取消" and "确定", shown in the key window over a dimming layer. Shown once: a host makes
// a new control for each showing.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Button.h"

namespace ui {
class DatePicker;
}

namespace kvr {

class DatePickerViewControl;

class DatePickerViewControlDelegate {
public:
    virtual ~DatePickerViewControlDelegate() = default;
    virtual void dateChangedFromDatePickerViewControl(DatePickerViewControl& control) { (void)control; }
    virtual void doneSelectDatePickerViewControl(DatePickerViewControl& control) { (void)control; }
    // "取消" or a tap on the dimming layer (or dismiss) closes the control.
    virtual void cancelSelectDatePickerViewControl(DatePickerViewControl& control) { (void)control; }
};

class DatePickerViewControl : public ui::View {
public:
    static constexpr const char* kPulseKey = "scale-layer";

    static std::shared_ptr<DatePickerViewControl> initWithFrame(const ui::Rect& frame);

    std::shared_ptr<DatePickerViewControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DatePickerViewControlDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<pf::Date>& minDate() const { return minDate_; }
    void setMinDate(std::optional<pf::Date> date);
    const std::optional<pf::Date>& maxDate() const { return maxDate_; }
    void setMaxDate(std::optional<pf::Date> date);

    void showDatePicker();
    // As a tap on the dimming layer: reports cancellation and fades out.
    void dismiss();
    // 08:00 on the first day of the picker's month in year `year`; none when that is no date.
    std::optional<pf::Date> dateFromString(const std::string& year) const;

    const std::shared_ptr<ui::View>& backgVIew() const { return backgVIew_; }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<ui::View>& inputToobarView() const { return inputToobarView_; }
    const ui::ButtonPtr& cancelButton() const { return cancelButton_; }
    const ui::ButtonPtr& doneButton() const { return doneButton_; }
    std::shared_ptr<ui::Control> overlayView();

protected:
    explicit DatePickerViewControl(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void startPulse();
    void doneButtonClick();
    void dismissReportingCancel(bool reportCancel);

    std::weak_ptr<DatePickerViewControlDelegate> delegate_;
    std::optional<pf::Date> minDate_, maxDate_;
    std::shared_ptr<ui::View> backgVIew_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ui::View> inputToobarView_;
    ui::ButtonPtr cancelButton_, doneButton_;
    std::shared_ptr<ui::Control> overlayView_;
    bool dismissing_ = false;
};

}  // namespace kvr

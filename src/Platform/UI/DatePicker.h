#pragma once
// A date and time chooser drawn as wheels. Columns by mode: date = year, month, day;
// time = hour, minute; date and time = year, month, day, hour, minute; count down = hours,
// minutes. A user's turn of a column makes a new date (the day kept within its month, the
// minute rounded down to the interval, the whole kept within the limits) and sends value
// changed when it differs; setting values in code sends nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Control.h"

namespace ui {

class PickerView;

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control {
public:
    static std::shared_ptr<DatePicker> create(const Rect& frame = {}) { return make<DatePicker>(frame); }
    ~DatePicker() override;

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    pf::Date date() const { return date_; }
    // Kept within the limits.
    void setDate(pf::Date date) { setDateAnimated(date, false); }
    void setDateAnimated(pf::Date date, bool animated);
    std::optional<pf::Date> minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<pf::Date> date);
    std::optional<pf::Date> maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<pf::Date> date);
    long minuteInterval() const { return minuteInterval_; }
    // 1..30 and a divisor of 60; anything else is ignored.
    void setMinuteInterval(long interval);
    // Of the wheels' names; "" : the app's own language (Chinese), whatever the device's.
    const std::string& locale() const { return localeId_; }
    void setLocale(const std::string& localeId);
    const std::string& timeZone() const { return timeZoneId_; }
    void setTimeZone(const std::string& zoneId);
    // Count-down mode: seconds, whole minutes of the interval, under 24 hours.
    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double seconds);

    // The wheels (for looking at, and for tests to turn).
    const std::shared_ptr<PickerView>& pickerView() const { return picker_; }

    Size sizeThatFits(Size size) const override { return {size.width > 0 ? size.width : 320, 216}; }
    void layoutSubviews() override;

protected:
    explicit DatePicker(const Rect& frame);
    void init() override;

private:
    class Wheels;
    friend class Wheels;
    enum class Column { Year, Month, Day, Hour, Minute };
    std::vector<Column> columns() const;
    long rowsIn(Column c) const;
    std::string titleFor(Column c, long row) const;
    long rowOf(Column c) const;
    void userPicked(long row, long component);
    pf::Date clamped(pf::Date d) const;
    long firstYear() const;
    long lastYear() const;
    void sync();

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    pf::Date date_;
    std::optional<pf::Date> minimumDate_, maximumDate_;
    long minuteInterval_ = 1;
    std::string localeId_, timeZoneId_;
    double countDown_ = 0;
    std::shared_ptr<PickerView> picker_;
    std::shared_ptr<Wheels> wheels_;
};

using DatePickerPtr = std::shared_ptr<DatePicker>;

}  // namespace ui

/*
 * Shows a date, a time or a countdown on picker wheels. columns() turns the mode into an ordered
 * list, and Wheels finds each component's rows and titles through it. A user's pick goes to
 * userPicked, which works out the new value, limits it and has sync move the wheels to the result.
 * The setters also finish with sync, but only picks send the value-changed event. The countdown
 * lives in countDown_, and the other modes share date_.
 */
#include "Platform/UI/DatePicker.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/UI/PickerView.h"

namespace ui {

namespace {
// These years bound the year wheel where no limit is set; a date outside them widens it.
constexpr long kDefaultFirstYear = 1900;
constexpr long kDefaultLastYear = 2100;
constexpr double kDay = 86400;
// The app speaks Chinese only, and the phone draws its own controls in the app's language
// whatever the device's: the wheels' names are the Chinese ones unless a locale is given.
constexpr const char* kControlsLocale = "zh_CN";
}  // namespace

// Feeds the wheels from the picker's state and hands the user's picks back.
class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    // Weak because the picker owns this object; a strong pointer back would keep both alive for
    // good.
    std::weak_ptr<DatePicker> owner;
    long numberOfComponentsInPickerView(PickerView&) override {
        auto o = owner.lock();
        // With the owner gone there are no wheels to show.
        return o ? static_cast<long>(o->columns().size()) : 0;
    }
    long pickerViewNumberOfRowsInComponent(PickerView&, long component) override {
        auto o = owner.lock();
        return o ? o->rowsIn(o->columns()[component]) : 0;
    }
    std::optional<std::string> pickerViewTitleForRowForComponent(PickerView&, long row, long component) override {
        auto o = owner.lock();
        if (!o) return std::nullopt;
        return o->titleFor(o->columns()[component], row);
    }
    void pickerViewDidSelectRowInComponent(PickerView&, long row, long component) override {
        if (auto o = owner.lock()) o->userPicked(row, component);
    }
};

// An empty frame keeps its origin but takes a size of 320 by 216.
DatePicker::DatePicker(const Rect& frame)
    : Control(frame.isEmpty() ? Rect(frame.origin, Size{320, 216}) : frame), date_(pf::Date::now()) {}

DatePicker::~DatePicker() = default;

void DatePicker::init() {
    Control::init();
    picker_ = PickerView::create(bounds());
    picker_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(picker_);
    wheels_ = std::make_shared<Wheels>();
    // Set before the picker gets its delegate and data source, so that its first questions find an
    // owner.
    wheels_->owner = sharedAs<DatePicker>();
    picker_->setDelegate(wheels_);
    picker_->setDataSource(wheels_);
    date_ = clamped(date_);
    sync();
}

void DatePicker::layoutSubviews() {
    Control::layoutSubviews();
    picker_->setFrame(bounds());
}

// The order matters, as a component number is an index into this list: component 1 is the month in
// Date mode but the minute in Time mode.
std::vector<DatePicker::Column> DatePicker::columns() const {
    switch (mode_) {
        case DatePickerMode::Date: return {Column::Year, Column::Month, Column::Day};
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer: return {Column::Hour, Column::Minute};
        case DatePickerMode::DateAndTime: break;
    }
    return {Column::Year, Column::Month, Column::Day, Column::Hour, Column::Minute};
}

long DatePicker::firstYear() const {
    pf::Calendar cal = pf::Calendar::gregorian(timeZoneId_, localeId_);
    long year = minimumDate_ ? static_cast<long>(cal.component(pf::CalendarUnitYear, *minimumDate_)) : kDefaultFirstYear;
    // Stretches the range down to the current date, so its row is never negative: with no minimum,
    // a date in 1850 makes the wheel start there.
    return std::min(year, static_cast<long>(cal.component(pf::CalendarUnitYear, date_)));
}

long DatePicker::lastYear() const {
    pf::Calendar cal = pf::Calendar::gregorian(timeZoneId_, localeId_);
    long year = maximumDate_ ? static_cast<long>(cal.component(pf::CalendarUnitYear, *maximumDate_)) : kDefaultLastYear;
    // The same at the top end: with no maximum, a date in 2150 extends the wheel to 2150.
    return std::max(year, static_cast<long>(cal.component(pf::CalendarUnitYear, date_)));
}

long DatePicker::rowsIn(Column c) const {
    pf::Calendar cal = pf::Calendar::gregorian(timeZoneId_, localeId_);
    switch (c) {
        // Both ends count: 1900 to 2100 is 201 rows.
        case Column::Year: return lastYear() - firstYear() + 1;
        case Column::Month: return 12;
        // Follows the current month, so a change of month or year can change this wheel's length.
        case Column::Day: return cal.daysInMonth(date_);
        case Column::Hour: return 24;
        // Divides evenly because setMinuteInterval takes only divisors of 60; an interval of 15
        // gives 4 rows.
        case Column::Minute: return 60 / minuteInterval_;
    }
    return 0;
}

std::string DatePicker::titleFor(Column c, long row) const {
    char buf[24];
    switch (c) {
        case Column::Year: std::snprintf(buf, sizeof buf, "%ld", firstYear() + row); return buf;
        case Column::Month: {
            // The locale's short month name, read off the 15th of that month.
            const std::string locale = localeId_.empty() ? kControlsLocale : localeId_;
            // The date is built and formatted in UTC alike, so the picker's own time zone cannot
            // shift the month.
            pf::Calendar cal = pf::Calendar::gregorian("UTC", locale);
            pf::DateComponents dc;
            dc.year = 2000;
            dc.month = row + 1;
            dc.day = 15;
            auto d = cal.dateFromComponents(dc);
            return d ? pf::DateFormatter::format(*d, "MMM", "UTC", locale) : std::to_string(row + 1);
        }
        case Column::Day: std::snprintf(buf, sizeof buf, "%ld", row + 1); return buf;
        case Column::Hour: std::snprintf(buf, sizeof buf, "%ld", row); return buf;
        // Row 1 at an interval of 5 shows "05".
        case Column::Minute: std::snprintf(buf, sizeof buf, "%02ld", row * minuteInterval_); return buf;
    }
    return "";
}

long DatePicker::rowOf(Column c) const {
    if (mode_ == DatePickerMode::CountDownTimer) {
        // At 5400 seconds this is 90 minutes: hour row 1 and, at an interval of 15, minute row 30
        // / 15 = 2.
        long minutes = static_cast<long>(countDown_ / 60);
        return c == Column::Hour ? minutes / 60 : (minutes % 60) / minuteInterval_;
    }
    pf::Calendar cal = pf::Calendar::gregorian(timeZoneId_, localeId_);
    switch (c) {
        case Column::Year: return static_cast<long>(cal.component(pf::CalendarUnitYear, date_)) - firstYear();
        case Column::Month: return static_cast<long>(cal.component(pf::CalendarUnitMonth, date_)) - 1;
        case Column::Day: return static_cast<long>(cal.component(pf::CalendarUnitDay, date_)) - 1;
        case Column::Hour: return static_cast<long>(cal.component(pf::CalendarUnitHour, date_));
        // Rounds down to a row: at an interval of 15, minute 47 selects row 3, shown as 45, while
        // date_ itself keeps 47.
        case Column::Minute: return static_cast<long>(cal.component(pf::CalendarUnitMinute, date_)) / minuteInterval_;
    }
    return 0;
}

void DatePicker::sync() {
    // Before init has made the picker, the setters only store their values.
    if (!picker_) return;
    // Reloading comes before selecting because the number of wheels or rows may have changed, and
    // the new rows must exist to be selected.
    picker_->reloadAllComponents();
    auto cols = columns();
    for (long i = 0; i < static_cast<long>(cols.size()); ++i) picker_->selectRowInComponentAnimated(rowOf(cols[i]), i, false);
}

pf::Date DatePicker::clamped(pf::Date d) const {
    if (maximumDate_ && d > *maximumDate_) d = *maximumDate_;
    // The minimum wins when the limits cross.
    if (minimumDate_ && d < *minimumDate_) d = *minimumDate_;
    return d;
}

void DatePicker::userPicked(long row, long component) {
    auto cols = columns();
    if (component < 0 || component >= static_cast<long>(cols.size())) return;
    Column col = cols[component];
    if (mode_ == DatePickerMode::CountDownTimer) {
        long minutes = static_cast<long>(countDown_ / 60);
        // The wheel that did not move keeps its value: turning the hour to 2 at 1 h 30 min gives
        // 150 minutes, or 9000 seconds.
        long h = minutes / 60, m = minutes % 60;
        if (col == Column::Hour) h = row;
        else m = row * minuteInterval_;
        double before = countDown_;
        setCountDownDuration((h * 60 + m) * 60.0);
        // Compared after the setter, which rounds and limits, so a pick that ends on the same
        // duration sends nothing.
        if (countDown_ != before) sendActionsForControlEvents(ControlEventValueChanged);
        return;
    }
    pf::Calendar cal = pf::Calendar::gregorian(timeZoneId_, localeId_);
    // Reads every field, including those without a wheel, so picking a time keeps the day and
    // picking a day keeps the time.
    auto dc = cal.components(pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay |
                                 pf::CalendarUnitHour | pf::CalendarUnitMinute | pf::CalendarUnitSecond,
                             date_);
    switch (col) {
        // date_ still holds the old value here, so firstYear() matches the wheel the row was
        // picked from.
        case Column::Year: dc.year = firstYear() + row; break;
        case Column::Month: dc.month = row + 1; break;
        case Column::Day: dc.day = row + 1; break;
        case Column::Hour: dc.hour = row; break;
        case Column::Minute: dc.minute = row * minuteInterval_; break;
    }
    // 31 March turned to February lands on the month's last day, not in March.
    dc.day = std::min<std::int64_t>(*dc.day, cal.daysInMonth(*dc.year, static_cast<int>(*dc.month)));
    // Applies whichever wheel moved: at an interval of 15, changing the day at 10:47 also makes it
    // 10:45, as the wheel shows.
    dc.minute = *dc.minute / minuteInterval_ * minuteInterval_;
    dc.second = 0;
    auto next = cal.dateFromComponents(dc);
    pf::Date before = date_;
    // If the calendar can form no date, the old one stays and sync turns the wheels back to it.
    if (next) date_ = clamped(*next);
    sync();
    // A pick beyond a limit that is pulled back to the date already held sends nothing.
    if (date_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    sync();
}

void DatePicker::setDateAnimated(pf::Date date, bool) {
    date_ = clamped(date);
    sync();
}

void DatePicker::setMinimumDate(std::optional<pf::Date> date) {
    minimumDate_ = date;
    // A new limit takes effect at once and may move the date, without sending an event.
    date_ = clamped(date_);
    sync();
}

void DatePicker::setMaximumDate(std::optional<pf::Date> date) {
    maximumDate_ = date;
    date_ = clamped(date_);
    sync();
}

void DatePicker::setMinuteInterval(long interval) {
    // Other intervals leave the current one in place: 7 is refused as it does not divide 60.
    // Testing for less than 1 first avoids a division by zero.
    if (interval < 1 || interval > 30 || 60 % interval != 0) return;
    minuteInterval_ = interval;
    sync();
}

void DatePicker::setLocale(const std::string& localeId) {
    // An empty id brings back the default month names.
    localeId_ = localeId;
    sync();
}

void DatePicker::setTimeZone(const std::string& zoneId) {
    // The instant in date_ stays the same; only the fields read from it, and so the wheels,
    // change.
    timeZoneId_ = zoneId;
    sync();
}

void DatePicker::setCountDownDuration(double seconds) {
    double step = 60.0 * minuteInterval_;
    // The longest duration is 23 h 59 min, 86340 seconds, since the hour wheel ends at 23.
    double s = std::clamp(seconds, 0.0, kDay - 60);
    // Rounds down to a whole step: at an interval of 15 the step is 900, so 1000 seconds becomes
    // 900 and the maximum becomes 85500, or 23:45.
    countDown_ = static_cast<long>(s / step) * step;
    sync();
}

}  // namespace ui

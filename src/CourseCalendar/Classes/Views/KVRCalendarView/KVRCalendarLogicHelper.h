#pragma once
// The month calendar's date helper around one Gregorian calendar (device zone, current
// locale, weeks starting on Monday). The calendar is configured once and read as a value
// from the main queue and the grid builders' queue alike; nothing writes to it afterwards
// except an explicit replacement.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"

namespace kvr {

class KVRCalendarLogicHelper {
public:
    static std::shared_ptr<KVRCalendarLogicHelper> sharedLogicHelperManager();

    // A copy of the shared calendar.
    pf::Calendar currentCommonCalendar() const;
    void setCurrentCommonCalendar(const pf::Calendar& calendar);

    int numberOfDaysInCurrentMonth(const pf::Date& date) const;
    // Position 1..7 of the 1st of the date's month within a week that starts on
    // `firstWeekday` (1 Sunday .. 7 Saturday). Works on a copy: the shared calendar keeps
    // its Monday start.
    int weeklyOrdinalityWithDateFirstWeekdayType(const pf::Date& date, int firstWeekday) const;
    // Rows the month spans in a Monday-first grid (4 to 6).
    std::uint64_t numberOfWeeksInCurrentMonth(const pf::Date& date) const;
    std::optional<pf::Date> firstDayOfCurrentMonthWithDate(const pf::Date& date) const;
    std::optional<pf::Date> lastDayOfCurrentMonthWithDate(const pf::Date& date) const;
    pf::Date dayInThePreviousMonthWithDate(const pf::Date& date) const;
    pf::Date dayInTheFollowingMonthWithDate(const pf::Date& date) const;
    pf::Date dayInTheFollowingMonthWithDateMonths(const pf::Date& date, std::int64_t months) const;
    pf::Date dayInTheFollowingDayWithDateDays(const pf::Date& date, std::int64_t days) const;
    std::optional<pf::Date> getDateFromDateComponents(const pf::DateComponents& components) const;
    pf::DateComponents YMDComponentsWithDate(const pf::Date& date) const;
    // 1 Sunday .. 7 Saturday.
    int getWeekIntValueWithDate(const pf::Date& date) const;
    // "yyyy-MM-dd", device locale and zone.
    static std::optional<pf::Date> dateFromString(const std::string& text);
    static std::string stringFromDate(const pf::Date& date);
    // "今天", "明天", "后天" by calendar days from today (month and year ends included),
    // else the weekday word.
    std::string compareIfTodayWithDate(const pf::Date& date) const;
    // "周日" .. "周六" for 1..7; nullopt otherwise.
    static std::optional<std::string> getWeekStringFromInteger(std::int64_t week);
    int getNumberOfDaysOneYear(const pf::Date& date) const;
    // Whole calendar days from the first date's day to the second's (negative when earlier).
    std::int64_t getDayNumbertoDayBeforDay(const pf::Date& first, const pf::Date& second) const;

    KVRCalendarLogicHelper();

private:
    mutable std::mutex mutex_;
    pf::Calendar calendar_;
};

}  // namespace kvr

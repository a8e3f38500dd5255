/*
 * Does the date arithmetic for the month grid on one shared calendar. Most methods take a copy of
 * that calendar under a mutex and then calculate without the lock, so background grid builds and
 * the main queue can use the shared instance together. Month positions, neighbouring months and
 * day distances build on the first-of-month and start-of-day calculations here. Where the calendar
 * gives no result, a method returns nullopt or a fallback described at its place.
 */
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogicHelper.h"

#include <cstdio>

#include "Platform/Foundation/DateFormatter.h"

namespace kvr {

namespace {

// Weeks of the month calendar start on Monday.
constexpr int kCalendarHelperMondayFirst = 2;

pf::Calendar makeCommonCalendar() {
    // The device zone and locale at each call (""), so a zone change is followed.
    pf::Calendar calendar("gregorian", "", "");
    // Set explicitly so that the week start does not depend on the locale.
    calendar.setFirstWeekday(kCalendarHelperMondayFirst);
    return calendar;
}

}  // namespace

KVRCalendarLogicHelper::KVRCalendarLogicHelper() : calendar_(makeCommonCalendar()) {}

std::shared_ptr<KVRCalendarLogicHelper> KVRCalendarLogicHelper::sharedLogicHelperManager() {
    // A function-local static is made exactly once, also under concurrent first calls.
    static const std::shared_ptr<KVRCalendarLogicHelper> shared = std::make_shared<KVRCalendarLogicHelper>();
    return shared;
}

// Returns a copy, so the lock is held just for the copying. A caller that needs several steps
// should take one copy, as firstDayOfCurrentMonthWithDate does, so a replacement in between cannot
// mix two calendars.
pf::Calendar KVRCalendarLogicHelper::currentCommonCalendar() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calendar_;
}

// Affects every user of the shared helper from their next copy onwards; calculations already
// running keep the old one.
void KVRCalendarLogicHelper::setCurrentCommonCalendar(const pf::Calendar& calendar) {
    std::lock_guard<std::mutex> lock(mutex_);
    calendar_ = calendar;
}

int KVRCalendarLogicHelper::numberOfDaysInCurrentMonth(const pf::Date& date) const {
    return currentCommonCalendar().daysInMonth(date);
}

// Gives the 1-based column of the month's first day, whatever day the date itself is. An
// out-of-range firstWeekday falls back to Monday, and a failed first-day calculation gives column
// 1.
int KVRCalendarLogicHelper::weeklyOrdinalityWithDateFirstWeekdayType(const pf::Date& date, int firstWeekday) const {
    if (firstWeekday < 1 || firstWeekday > 7) firstWeekday = kCalendarHelperMondayFirst;
    auto first = firstDayOfCurrentMonthWithDate(date);
    if (!first) return 1;
    const int weekday = currentCommonCalendar().weekday(*first);
    // Adding 7 keeps the remainder from going negative. With Monday as 2, a month starting on
    // Sunday (1) gives (1-2+7)%7+1 = 7, and one starting on Wednesday (4) gives 3.
    return (weekday - firstWeekday + 7) % 7 + 1;
}

std::uint64_t KVRCalendarLogicHelper::numberOfWeeksInCurrentMonth(const pf::Date& date) const {
    const int cells = weeklyOrdinalityWithDateFirstWeekdayType(date, kCalendarHelperMondayFirst) - 1 +
                      numberOfDaysInCurrentMonth(date);
    // Adding 6 rounds up to whole weeks. A 30-day month starting on Sunday fills 6+30 = 36 cells,
    // so 42/7 = 6 rows; a 28-day one starting on Monday gives 34/7 = 4.
    return static_cast<std::uint64_t>((cells + 6) / 7);
}

std::optional<pf::Date> KVRCalendarLogicHelper::firstDayOfCurrentMonthWithDate(const pf::Date& date) const {
    const auto calendar = currentCommonCalendar();
    // Only year and month are taken from the date; the day and time are then set by hand, so any
    // moment of a month leads to the same result.
    auto parts = calendar.components(pf::CalendarUnitYear | pf::CalendarUnitMonth, date);
    parts.day = 1;
    parts.hour = 0;
    parts.minute = 0;
    parts.second = 0;
    auto first = calendar.dateFromComponents(parts);
    if (!first) {
        std::fprintf(stderr, "Failed to calculate the first day of the month based on %s\n",
                     stringFromDate(date).c_str());
        return std::nullopt;
    }
    return calendar.startOfDay(*first);
}

std::optional<pf::Date> KVRCalendarLogicHelper::lastDayOfCurrentMonthWithDate(const pf::Date& date) const {
    const auto device = pf::Calendar::current();
    auto parts = device.components(pf::CalendarUnitYear | pf::CalendarUnitMonth, date);
    // The month's length doubles as the number of its last day, for example 30 in a 30-day month.
    parts.day = numberOfDaysInCurrentMonth(date);
    return device.dateFromComponents(parts);
}

pf::Date KVRCalendarLogicHelper::dayInThePreviousMonthWithDate(const pf::Date& date) const {
    return dayInTheFollowingMonthWithDateMonths(date, -1);
}

pf::Date KVRCalendarLogicHelper::dayInTheFollowingMonthWithDate(const pf::Date& date) const {
    return dayInTheFollowingMonthWithDateMonths(date, 1);
}

pf::Date KVRCalendarLogicHelper::dayInTheFollowingMonthWithDateMonths(const pf::Date& date,
                                                                     std::int64_t months) const {
    // Negative months go back, which is how the previous-month method uses it. If the calendar
    // cannot do the step, the input date is returned unchanged, so callers always get a date but
    // cannot tell that it failed.
    return currentCommonCalendar().dateByAddingUnit(pf::CalendarUnitMonth, months, date).value_or(date);
}

pf::Date KVRCalendarLogicHelper::dayInTheFollowingDayWithDateDays(const pf::Date& date, std::int64_t days) const {
    return currentCommonCalendar().dateByAddingUnit(pf::CalendarUnitDay, days, date).value_or(date);
}

std::optional<pf::Date> KVRCalendarLogicHelper::getDateFromDateComponents(const pf::DateComponents& components) const {
    return currentCommonCalendar().dateFromComponents(components);
}

pf::DateComponents KVRCalendarLogicHelper::YMDComponentsWithDate(const pf::Date& date) const {
    // The weekday is requested along with the date, so it can be read from the same result.
    return currentCommonCalendar().components(
        pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay | pf::CalendarUnitWeekday, date);
}

int KVRCalendarLogicHelper::getWeekIntValueWithDate(const pf::Date& date) const {
    return currentCommonCalendar().weekday(date);
}

std::optional<pf::Date> KVRCalendarLogicHelper::dateFromString(const std::string& text) {
    return pf::DateFormatter::parse(text, "yyyy-MM-dd");
}

std::string KVRCalendarLogicHelper::stringFromDate(const pf::Date& date) {
    return pf::DateFormatter::format(date, "yyyy-MM-dd");
}

std::string KVRCalendarLogicHelper::compareIfTodayWithDate(const pf::Date& date) const {
    // Differences other than 0, 1 and 2 show the weekday name. This includes past days: yesterday
    // gives -1 and lands in the default branch.
    switch (getDayNumbertoDayBeforDay(pf::Date::now(), date)) {
        case 0:
            return "今天";
        case 1:
            return "明天";
        case 2:
            return "后天";
        default:
            return getWeekStringFromInteger(getWeekIntValueWithDate(date)).value_or("");
    }
}

std::optional<std::string> KVRCalendarLogicHelper::getWeekStringFromInteger(std::int64_t week) {
    static const char* const kCalendarHelperWeekWords[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // Weekday 1 is Sunday, so the index is week - 1. Checking the range first keeps values such as
    // 0 or 8 from reading outside the table.
    if (week < 1 || week > 7) return std::nullopt;
    return kCalendarHelperWeekWords[week - 1];
}

int KVRCalendarLogicHelper::getNumberOfDaysOneYear(const pf::Date& date) const {
    const auto calendar = currentCommonCalendar();
    const auto year = calendar.component(pf::CalendarUnitYear, date);
    int days = 0;
    // Summing the real month lengths takes care of leap years without a separate rule: the total
    // is 365 with a 28-day February and 366 with a 29-day one.
    for (int month = 1; month <= 12; ++month) days += calendar.daysInMonth(year, month);
    return days;
}

std::int64_t KVRCalendarLogicHelper::getDayNumbertoDayBeforDay(const pf::Date& first, const pf::Date& second) const {
    const auto calendar = currentCommonCalendar();
    // Both dates are moved to the start of their day, so calendar days are counted and not 24-hour
    // spans. From 23:00 today to 01:00 tomorrow is 1, though only two hours pass. The result is
    // negative when second lies on an earlier day.
    const auto parts = calendar.componentsFromDateToDate(pf::CalendarUnitDay, calendar.startOfDay(first),
                                                         calendar.startOfDay(second));
    return parts.day.value_or(0);
}

}  // namespace kvr

/*
 * Answers calendar questions by building a new ICU calendar for each call from the stored
 * identifier, time zone, locale and week settings. A table ties each unit flag to its ICU field
 * and its DateComponents member, and the reading, difference and single-unit calls loop over it.
 * Dates are in seconds since 1970 and ICU works in milliseconds, so values are converted on the
 * way in and out and nanoseconds are handled apart. ICU errors collect in a status that is checked
 * at the end, and a failure gives an empty, zero or unchanged result depending on the method.
 */
#include "Platform/Foundation/Calendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

namespace pf {

namespace {

std::mutex& calendarMutex() {
    static std::mutex m;
    return m;
}
// Shared by the getter and setter below under calendarMutex(); empty means that no override is
// set.
std::string& calendarOverride() {
    static std::string id;
    return id;
}

// The pointer to member lets one loop fill or read any component without a switch over the units.
struct FieldOf {
    CalendarUnit unit;
    UCalendarDateFields field;
    std::optional<std::int64_t> DateComponents::*member;
};

// Largest unit first: the order in which differences are taken.
const FieldOf kFields[] = {
    {CalendarUnitEra, UCAL_ERA, &DateComponents::era},
    {CalendarUnitYear, UCAL_YEAR, &DateComponents::year},
    {CalendarUnitYearForWeekOfYear, UCAL_YEAR_WOY, &DateComponents::yearForWeekOfYear},
    {CalendarUnitMonth, UCAL_MONTH, &DateComponents::month},
    {CalendarUnitWeekOfYear, UCAL_WEEK_OF_YEAR, &DateComponents::weekOfYear},
    {CalendarUnitWeekOfMonth, UCAL_WEEK_OF_MONTH, &DateComponents::weekOfMonth},
    {CalendarUnitWeekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH, &DateComponents::weekdayOrdinal},
    {CalendarUnitDay, UCAL_DATE, &DateComponents::day},
    {CalendarUnitWeekday, UCAL_DAY_OF_WEEK, &DateComponents::weekday},
    {CalendarUnitHour, UCAL_HOUR_OF_DAY, &DateComponents::hour},
    {CalendarUnitMinute, UCAL_MINUTE, &DateComponents::minute},
    {CalendarUnitSecond, UCAL_SECOND, &DateComponents::second},
};

// ICU's UDate is a double of milliseconds since 1970, so 1.5 seconds becomes 1500.
UDate toUDate(const Date& d) { return d.timeIntervalSince1970 * 1000.0; }
Date fromUDate(UDate ms) { return Date{ms / 1000.0}; }

}  // namespace

std::string Calendar::deviceCalendarIdentifier() {
    std::lock_guard<std::mutex> lock(calendarMutex());
    return calendarOverride().empty() ? "gregorian" : calendarOverride();
}

// An empty identifier takes the override away, and the device calendar is "gregorian" again.
void Calendar::setDeviceCalendarIdentifier(const std::string& identifier) {
    std::lock_guard<std::mutex> lock(calendarMutex());
    calendarOverride() = identifier;
}

// The settings are read now and stored, so a later change of the device's zone or locale does not
// reach a Calendar already made.
Calendar Calendar::current() { return Calendar(deviceCalendarIdentifier(), TimeZone::deviceZoneId(), Locale::deviceLocaleId()); }

Calendar Calendar::gregorian(const std::string& timeZoneId, const std::string& localeId) {
    return Calendar("gregorian", timeZoneId, localeId);
}

Calendar::Calendar(std::string identifier, std::string timeZoneId, std::string localeId)
    : identifier_(std::move(identifier)), timeZoneId_(std::move(timeZoneId)), localeId_(std::move(localeId)) {}

namespace {
std::unique_ptr<icu::Calendar> makeCalendar(const std::string& identifier, const std::string& zoneId,
                                            const std::string& localeId, int firstWeekday, int minimumDays) {
    // ICU picks the calendar system from this keyword: a locale resolved to "en_US" with no
    // identifier gives "en_US@calendar=gregorian".
    std::string name = Locale::resolve(localeId) + "@calendar=" + (identifier.empty() ? "gregorian" : identifier);
    UErrorCode status = U_ZERO_ERROR;
    // createInstance() adopts the time zone object, so it must not be deleted here.
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(TimeZone::resolve(zoneId))),
        icu::Locale::createCanonical(name.c_str()), status));
    if (U_FAILURE(status)) return nullptr;
    // Out-of-range fields roll over instead of failing: January 32 becomes February 1.
    cal->setLenient(true);
    // Values outside 1 to 7 leave the locale's own rule in force. ICU counts Sunday as 1.
    if (firstWeekday >= 1 && firstWeekday <= 7) cal->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    if (minimumDays >= 1 && minimumDays <= 7) cal->setMinimalDaysInFirstWeek(static_cast<uint8_t>(minimumDays));
    return cal;
}
}  // namespace

// A new calendar per call keeps the const methods independent, since setTime(), add() and even
// fieldDifference() change the ICU object.
#define KVR_MAKE_CALENDAR() makeCalendar(identifier_, timeZoneId_, localeId_, firstWeekday_, minimumDaysInFirstWeek_)

// Reports the rule in effect, which may come from the locale rather than from firstWeekday_.
int Calendar::firstWeekday() const {
    auto cal = KVR_MAKE_CALENDAR();
    return cal ? static_cast<int>(cal->getFirstDayOfWeek()) : 1;
}

int Calendar::minimumDaysInFirstWeek() const {
    auto cal = KVR_MAKE_CALENDAR();
    return cal ? cal->getMinimalDaysInFirstWeek() : 1;
}

DateComponents Calendar::components(unsigned units, const Date& date) const {
    DateComponents out;
    auto cal = KVR_MAKE_CALENDAR();
    if (!cal) return out;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toUDate(date), status);
    for (const auto& f : kFields) {
        if (!(units & f.unit)) continue;
        // Once status holds a failure, later ICU calls do nothing, so a single check after the
        // loop is enough.
        std::int64_t value = cal->get(f.field, status);
        if (f.field == UCAL_MONTH) value += 1;  // ICU months start at 0
        out.*(f.member) = value;
    }
    if (units & CalendarUnitNanosecond) {
        double seconds = date.timeIntervalSince1970;
        // floor() keeps the fraction positive before 1970 as well: -0.25 gives -0.25 - (-1) =
        // 0.75, which is 750000000 ns.
        double frac = seconds - std::floor(seconds);
        out.nanosecond = static_cast<std::int64_t>(std::llround(frac * 1e9));
    }
    if (U_FAILURE(status)) return DateComponents{};
    return out;
}

DateComponents Calendar::componentsFromDateToDate(unsigned units, const Date& from, const Date& to) const {
    DateComponents out;
    auto cal = KVR_MAKE_CALENDAR();
    if (!cal) return out;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toUDate(from), status);
    UDate target = toUDate(to);
    for (const auto& f : kFields) {
        if (!(units & f.unit)) continue;
        UCalendarDateFields field = f.field;
        // A difference in weeks or weekdays counts whole weeks or days.
        if (field == UCAL_WEEK_OF_MONTH || field == UCAL_YEAR_WOY || field == UCAL_DAY_OF_WEEK_IN_MONTH)
            field = UCAL_WEEK_OF_YEAR;
        if (field == UCAL_DAY_OF_WEEK) field = UCAL_DATE;
        // fieldDifference() also moves cal forward by the amount it returns, so each smaller unit
        // measures what is left. From 15 January to 20 March, month and day give 2 and 5; in a
        // common year, day alone gives 64.
        out.*(f.member) = cal->fieldDifference(target, field, status);
    }
    if (units & CalendarUnitNanosecond) {
        // By now cal has advanced by the units counted above, so this is the remainder. It is in
        // milliseconds, hence the factor 1e6: 2.5 ms gives 2500000.
        UDate now = cal->getTime(status);
        out.nanosecond = static_cast<std::int64_t>(std::llround((target - now) * 1e6));
    }
    if (U_FAILURE(status)) return DateComponents{};
    return out;
}

// Expects a single unit; a combination of flags matches no entry and gives 0. A failed conversion
// gives 0 as well, so the result cannot signal an error.
std::int64_t Calendar::component(CalendarUnit unit, const Date& date) const {
    DateComponents c = components(unit, date);
    for (const auto& f : kFields) {
        if (f.unit == unit) return (c.*(f.member)).value_or(0);
    }
    if (unit == CalendarUnitNanosecond) return c.nanosecond.value_or(0);
    return 0;
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const {
    auto cal = KVR_MAKE_CALENDAR();
    if (!cal) return std::nullopt;
    // A new ICU calendar holds the current time; without this, fields not set below, such as the
    // milliseconds, would leak into the result.
    cal->clear();
    if (c.era) cal->set(UCAL_ERA, static_cast<int32_t>(*c.era));
    cal->set(UCAL_YEAR, static_cast<int32_t>(c.year.value_or(1)));
    // Months count from 1 here and from 0 in ICU, so March is passed as 2. Month 13 is passed as
    // 12 and rolls over to January of the next year in the Gregorian calendar.
    cal->set(UCAL_MONTH, static_cast<int32_t>(c.month.value_or(1) - 1));
    cal->set(UCAL_DATE, static_cast<int32_t>(c.day.value_or(1)));
    cal->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(c.hour.value_or(0)));
    cal->set(UCAL_MINUTE, static_cast<int32_t>(c.minute.value_or(0)));
    cal->set(UCAL_SECOND, static_cast<int32_t>(c.second.value_or(0)));
    UErrorCode status = U_ZERO_ERROR;
    UDate ms = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    Date out = fromUDate(ms);
    // Added after the conversion, as fields in ICU go no finer than a millisecond.
    if (c.nanosecond) out.timeIntervalSince1970 += static_cast<double>(*c.nanosecond) / 1e9;
    return out;
}

std::optional<Date> Calendar::dateByAddingComponents(const DateComponents& c, const Date& date) const {
    auto cal = KVR_MAKE_CALENDAR();
    if (!cal) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toUDate(date), status);
    auto add = [&](UCalendarDateFields field, const std::optional<std::int64_t>& v) {
        // The amount is narrowed to 32 bits, so it has to fit that range. Negative amounts move
        // backwards.
        if (v && *v != 0) cal->add(field, static_cast<int32_t>(*v), status);
    };
    // Larger units go first, and the order changes results: in a common year, 30 January plus one
    // month and one day is pinned to 28 February and then reaches 1 March, while the day first
    // would end on 28 February.
    add(UCAL_ERA, c.era);
    add(UCAL_YEAR, c.year);
    add(UCAL_MONTH, c.month);
    add(UCAL_WEEK_OF_YEAR, c.weekOfYear);
    // Both week members count whole weeks and add up: 1 in each moves the date by 14 days.
    add(UCAL_WEEK_OF_YEAR, c.weekOfMonth);
    add(UCAL_DATE, c.day);
    add(UCAL_DATE, c.weekday);
    // Hours are elapsed time, whereas days keep the clock time, so 24 hours and one day differ
    // across a daylight-saving change.
    add(UCAL_HOUR_OF_DAY, c.hour);
    add(UCAL_MINUTE, c.minute);
    add(UCAL_SECOND, c.second);
    UDate ms = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    Date out = fromUDate(ms);
    if (c.nanosecond) out.timeIntervalSince1970 += static_cast<double>(*c.nanosecond) / 1e9;
    return out;
}

std::optional<Date> Calendar::dateByAddingUnit(CalendarUnit unit, std::int64_t value, const Date& date) const {
    DateComponents c;
    // Fills the one member that belongs to the unit and leaves the work to
    // dateByAddingComponents().
    for (const auto& f : kFields) {
        if (f.unit == unit) c.*(f.member) = value;
    }
    if (unit == CalendarUnitNanosecond) c.nanosecond = value;
    return dateByAddingComponents(c, date);
}

Date Calendar::startOfDay(const Date& date) const {
    auto cal = KVR_MAKE_CALENDAR();
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toUDate(date), status);
    // Clears the clock fields in the calendar's own zone rather than rounding the timestamp, which
    // would give midnight in UTC. ICU recomputes the instant in getTime().
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    UDate ms = cal->getTime(status);
    if (U_FAILURE(status)) return date;
    return fromUDate(ms);
}

bool Calendar::isDateInSameDay(const Date& a, const Date& b) const {
    // The era is needed because 1 BC and AD 1 share the year number 1.
    unsigned units = CalendarUnitEra | CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay;
    DateComponents x = components(units, a), y = components(units, b);
    return x.era == y.era && x.year == y.year && x.month == y.month && x.day == y.day;
}

int Calendar::daysInMonth(const Date& date) const {
    auto cal = KVR_MAKE_CALENDAR();
    if (!cal) return 0;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toUDate(date), status);
    // The maximum for the month that cal stands in, not for months in general: 29 in February
    // 2024, 28 in February 2023.
    int32_t days = cal->getActualMaximum(UCAL_DATE, status);
    return U_FAILURE(status) ? 0 : days;
}

int Calendar::daysInMonth(std::int64_t year, int month) const {
    DateComponents c;
    c.year = year;
    c.month = month;
    // The 1st exists in every month, while a day such as the 31st would roll over into the next
    // one. Noon keeps the moment clear of clock changes around midnight.
    c.day = 1;
    c.hour = 12;
    auto date = dateFromComponents(c);
    return date ? daysInMonth(*date) : 0;
}

#undef KVR_MAKE_CALENDAR

}  // namespace pf

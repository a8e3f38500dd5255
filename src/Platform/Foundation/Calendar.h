#pragma once
// Calendars over ICU: components, arithmetic, start of day. A Calendar is a small
// value (identifier, zone, locale, first weekday); each call works on its own ICU
// calendar, so values may be shared between threads.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"

namespace pf {

enum CalendarUnit : unsigned {
    CalendarUnitEra = 1u << 0,
    CalendarUnitYear = 1u << 1,
    CalendarUnitMonth = 1u << 2,
    CalendarUnitDay = 1u << 3,
    CalendarUnitHour = 1u << 4,
    CalendarUnitMinute = 1u << 5,
    CalendarUnitSecond = 1u << 6,
    CalendarUnitWeekday = 1u << 7,
    CalendarUnitWeekdayOrdinal = 1u << 8,
    CalendarUnitWeekOfYear = 1u << 9,
    CalendarUnitWeekOfMonth = 1u << 10,
    CalendarUnitYearForWeekOfYear = 1u << 11,
    CalendarUnitNanosecond = 1u << 12,
};

// Fields not asked for stay unset.
struct DateComponents {
    std::optional<std::int64_t> era, year, month, day, hour, minute, second, nanosecond;
    std::optional<std::int64_t> weekday, weekdayOrdinal, weekOfYear, weekOfMonth, yearForWeekOfYear;
};

class Calendar {
public:
    // The device's calendar: its identifier, the device zone and locale (read now).
    static Calendar current();
    static Calendar gregorian(const std::string& timeZoneId = "", const std::string& localeId = "");

    // The device calendar kind ("gregorian" unless set; "" restores it).
    static std::string deviceCalendarIdentifier();
    static void setDeviceCalendarIdentifier(const std::string& identifier);

    explicit Calendar(std::string identifier = "gregorian", std::string timeZoneId = "", std::string localeId = "");

    const std::string& identifier() const { return identifier_; }
    // "" means the device zone at the time of each call.
    const std::string& timeZoneId() const { return timeZoneId_; }
    void setTimeZoneId(const std::string& zoneId) { timeZoneId_ = zoneId; }
    const std::string& localeId() const { return localeId_; }
    void setLocaleId(const std::string& localeId) { localeId_ = localeId; }
    // 1 Sunday .. 7 Saturday; the locale's own unless set.
    int firstWeekday() const;
    void setFirstWeekday(int weekday) { firstWeekday_ = weekday; }
    int minimumDaysInFirstWeek() const;
    void setMinimumDaysInFirstWeek(int days) { minimumDaysInFirstWeek_ = days; }

    DateComponents components(unsigned units, const Date& date) const;
    // Components from `from` to `to` (negative when `to` is earlier).
    DateComponents componentsFromDateToDate(unsigned units, const Date& from, const Date& to) const;
    // One field; 0 for a unit that is not a single field.
    std::int64_t component(CalendarUnit unit, const Date& date) const;

    // nullopt when the components do not make a date.
    std::optional<Date> dateFromComponents(const DateComponents& components) const;
    std::optional<Date> dateByAddingComponents(const DateComponents& components, const Date& date) const;
    std::optional<Date> dateByAddingUnit(CalendarUnit unit, std::int64_t value, const Date& date) const;

    Date startOfDay(const Date& date) const;
    bool isDateInSameDay(const Date& a, const Date& b) const;
    int weekday(const Date& date) const { return static_cast<int>(component(CalendarUnitWeekday, date)); }
    int daysInMonth(const Date& date) const;
    int daysInMonth(std::int64_t year, int month) const;

private:
    std::string identifier_;
    std::string timeZoneId_;
    std::string localeId_;
    int firstWeekday_ = 0;            // 0: the locale's
    int minimumDaysInFirstWeek_ = 0;  // 0: the locale's
};

}  // namespace pf

#pragma once
// Date texts by format code, relative texts for lists and chat, epoch conversion,
// fixed-step arithmetic and calendar comparisons. Calendar fields use the device
// calendar and time zone unless an operation says otherwise; "now" is pf::Clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"

namespace pf {
class DateFormatter;
}

namespace kvr {

struct NSDateCategory {
    using Date = pf::Date;
    using OptDate = std::optional<pf::Date>;

    // Texts of one date.
    static std::string toString(const Date& date, const std::string& pattern);
    static std::string timeIntervalDescription(const Date& date);
    static std::string minuteDescription(const Date& date);
    static std::string formattedTime(const Date& date);
    static std::string formattedDateDescription(const Date& date);

    // Texts by format code (codes 0..13; any other code is "yyyy-MM-dd HH:mm").
    static std::string NowString();
    static std::string NowShortDateString();
    static std::string patternForFormatCode(std::int64_t code);
    static std::string stringFromDateFormat(const OptDate& date, std::int64_t code);
    static std::string formatDate(const OptDate& date);
    static std::string formatDateTypeIsShowCurYear(const OptDate& date, int type, bool isShowCurYear);
    static std::string formatDateType(const OptDate& date, int type);
    static std::string transformDateCurYearFormaterNotCurYearFormater(const OptDate& date,
                                                                     const std::string& curYearFormater,
                                                                     const std::string& notCurYearFormater);
    static std::string transformDate(const OptDate& date);
    static std::string transformDateForSection(const OptDate& date);
    // A past moment by the days since it: "今天 HH:mm", "昨天 HH:mm", "前天 HH:mm", then
    // "MM-dd HH:mm" up to 29 days, else "yyyy-MM-dd".
    static std::string pastDateText(const Date& date);
    // Text in "yyyy-MM-dd HH:mm" as pastDateText: "" for nothing, nullopt when it does not fit.
    static std::optional<std::string> pastDateFormat(const std::optional<std::string>& dateText);
    // Text in "yyyy-MM-dd".
    static std::optional<std::string> pastDateFormatYMD(const std::optional<std::string>& dateText);
    static std::string fomatDateStringWith(const Date& start, const Date& end);
    static std::string dateStringToNextWeekAtStartDateEndDate(const Date& start, const Date& end);
    static std::string formattedTimeFromTimeInterval(std::int64_t epochValue);

    // Reading dates.
    static OptDate createDateWithTimeStrDateFormatter(const std::optional<std::string>& text,
                                                      const std::shared_ptr<pf::DateFormatter>& formatter);
    static OptDate createDateWithTimeStr(const std::optional<std::string>& text);
    // Above 140000000000 the value is milliseconds, otherwise seconds.
    static Date dateWithTimeIntervalInMilliSecondSince1970(double value);

    // Epoch values.
    static double timeIntervalSince1970InMilliSecond(const Date& date);
    static std::int64_t timeIntervalSince1970ToMilliSecond(const Date& date);
    static std::int64_t distanceInMillisecondToDate(const Date& date, const Date& other);

    // Fixed steps (a day is 86400 s; no calendar rules).
    static Date dateWithDaysFromNow(std::int64_t days);
    static Date dateWithDaysBeforeNow(std::int64_t days);
    // Calendar days in the device's zone (same time of day, whatever the day's length).
    static Date dateWithCalendarDaysFromNow(std::int64_t days);
    static Date dateTomorrow();
    static Date dateYesterday();
    static Date dateWithHoursFromNow(std::int64_t hours);
    static Date dateWithHoursBeforeNow(std::int64_t hours);
    static Date dateWithMinutesFromNow(std::int64_t minutes);
    static Date dateWithMinutesBeforeNow(std::int64_t minutes);
    static Date dateByAddingDays(const Date& date, std::int64_t days);
    static Date dateBySubtractingDays(const Date& date, std::int64_t days);
    static Date dateByAddingHours(const Date& date, std::int64_t hours);
    static Date dateBySubtractingHours(const Date& date, std::int64_t hours);
    static Date dateByAddingMinutes(const Date& date, std::int64_t minutes);
    static Date dateBySubtractingMinutes(const Date& date, std::int64_t minutes);
    static Date dateAtStartOfDay(const Date& date);

    // Comparisons.
    static int compareDateDate(const Date& first, const Date& second);
    static bool isEqualToDateIgnoringTime(const Date& date, const Date& other);
    static bool isToday(const Date& date);
    static bool isTomorrow(const Date& date);
    static bool isYesterday(const Date& date);
    static bool isSameWeekAsDate(const Date& date, const Date& other);
    static bool isThisWeek(const Date& date);
    static bool isNextWeek(const Date& date);
    static bool isLastWeek(const Date& date);
    static bool isSameMonthAsDate(const Date& date, const Date& other);
    static bool isThisMonth(const Date& date);
    static bool isSameYearAsDate(const Date& date, const Date& other);
    static bool isThisYear(const Date& date);
    static bool isNextYear(const Date& date);
    static bool isLastYear(const Date& date);
    static bool isEarlierThanDate(const Date& date, const Date& other);
    static bool isLaterThanDate(const Date& date, const Date& other);
    static bool isInFuture(const Date& date);
    static bool isInPast(const Date& date);
    static bool isTypicallyWeekend(const Date& date);
    static bool isTypicallyWorkday(const Date& date);

    // Differences ("cut" toward zero).
    static pf::DateComponents componentsWithOffsetFromDate(const Date& date, const Date& other);
    static std::int64_t minutesAfterDate(const Date& date, const Date& other);
    static std::int64_t hoursAfterDate(const Date& date, const Date& other);
    static std::int64_t daysAfterDate(const Date& date, const Date& other);
    static std::int64_t minutesBeforeDate(const Date& date, const Date& other);
    static std::int64_t hoursBeforeDate(const Date& date, const Date& other);
    static std::int64_t daysBeforeDate(const Date& date, const Date& other);
    static std::int64_t distanceInDaysToDate(const Date& date, const Date& other);

    // Calendar fields.
    static std::int64_t year(const Date& date);
    static std::int64_t month(const Date& date);
    static std::int64_t day(const Date& date);
    static std::int64_t hour(const Date& date);
    static std::int64_t minute(const Date& date);
    static std::int64_t seconds(const Date& date);
    static std::int64_t week(const Date& date);
    static std::int64_t weekday(const Date& date);
    static std::int64_t nthWeekday(const Date& date);
    static std::int64_t nearestHour(const Date& date);
    static std::optional<std::string> getYMDWithRVComps(const Date& date, int comps);

    // Calendar days in the device's zone from the date's day to today's (negative ahead).
    static std::int64_t dayDifferenceFromNow(const Date& date);
    // The localised text under "NSDateCategory.text<n>"; the key itself when missing.
    static std::string localizedText(int n);
};

}  // namespace kvr

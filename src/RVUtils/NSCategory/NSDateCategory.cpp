/*
 * Turns dates into relative or formatted text, parses them back, and offers date arithmetic and
 * comparison. The relative descriptions first measure the distance from now, then choose a phrase
 * or a pattern and pass it to the small formatting helpers. Two kinds of day are in play: calendar
 * days in the device's zone, and fixed steps of 86400 seconds. They differ where clocks change, so
 * callers must pick the right family. The current time is read anew by the methods that need it,
 * in some of them more than once per call.
 */
#include "RVUtils/NSCategory/NSDateCategory.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

using pf::Calendar;
using pf::Date;
using pf::DateFormatter;

namespace {

// Device zone and locale for every formatter of this file.
std::string fmt(const Date& date, const std::string& pattern) { return DateFormatter::format(date, pattern); }
std::optional<Date> parse(const std::string& text, const std::string& pattern) {
    return DateFormatter::parse(text, pattern);
}

// "%@" of a localised format filled with a text.
std::string withText(const std::string& format, const std::string& text) {
    // Only the first placeholder is filled. A format without one comes back unchanged, so the text
    // is then dropped.
    std::size_t at = format.find("%@");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + text + format.substr(at + 2);
}

// One real-number conversion ("%f", "%.1f", "%g"...) of a localised format. Only
// that shape is handed to printf, so a stray conversion in a text cannot misread.
std::string withReal(const std::string& format, double value) {
    // Finds the first percent sign that is not part of a "%%" pair.
    std::size_t pos = format.find('%');
    while (pos != std::string::npos && pos + 1 < format.size() && format[pos + 1] == '%') pos = format.find('%', pos + 2);
    if (pos == std::string::npos) return format;
    std::size_t i = pos + 1;
    while (i < format.size() && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.')) ++i;
    // With "%s" or "%d" printf would read the double as another type, so such a format is returned
    // as it stands.
    if (i >= format.size() || (format[i] != 'f' && format[i] != 'g' && format[i] != 'e')) return format;
    std::string conversion = format.substr(pos, i - pos + 1);
    // snprintf cuts a longer number to this size instead of writing past the end.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
    return format.substr(0, pos) + buffer + format.substr(i + 1);
}

// Expects a value of 0 or more: 7 gives "07", 12 stays "12".
std::string twoDigits(std::int64_t v) { return v >= 10 ? std::to_string(v) : "0" + std::to_string(v); }

// Both tables are indexed by the calendar's weekday minus one, where 1 is Sunday and 7 is
// Saturday, so their order must not change.
const char* const kWeekdayNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const char* const kWeekSuffix[] = {"日", "一", "二", "三", "四", "五", "六"};

// Cuts toward zero: 59.9 gives 59, and -0.9 gives 0.
std::int64_t cutSeconds(double seconds) { return static_cast<std::int64_t>(std::trunc(seconds)); }

}  // namespace

namespace {
// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t civilDayNumber(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March: January and February belong to the year before, so a leap day
    // is the last day of its year and needs no special case.
    y -= m <= 2;
    // Integer division cuts toward zero, so negative years are shifted first to round down: year
    // -1 gives -400 / 400, era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0, 31,
    // 61, 92 and so on.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the offset of 1970-01-01. For that day y
    // is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}
}  // namespace

std::string NSDateCategory::localizedText(int n) {
    // The entries are of different kinds: 2, 3, 4 and 6 take a real number, 7 takes a text, and 5
    // and 8 to 13 are date patterns. A changed entry must keep its kind, because each caller
    // passes it to the helper for that kind.
    static const std::map<int, std::string> texts = {
        {1, "刚刚"},          {2, "%.0f分钟前"},    {3, "%.0f小时前"},    {4, "%.0f天前"},     {5, "MM-dd"},
        {6, "%.0f年前"},      {7, "昨天 %@"},       {8, "昨天 HH:mm"},    {9, "凌晨 hh:mm"},   {10, "上午 hh:mm"},
        {11, "下午 hh:mm"},   {12, "晚上 hh:mm"},   {13, "昨天 ah:mm"},
    };
    auto it = texts.find(n);
    // An unknown number shows up as a key instead of an empty text: 99 gives
    // "NSDateCategory.text99".
    return it != texts.end() ? it->second : "NSDateCategory.text" + std::to_string(n);
}

std::int64_t NSDateCategory::dayDifferenceFromNow(const Date& date) {
    // Calendar days in the zone: where clocks change, a day is not always 86400 seconds.
    auto cal = Calendar::current();
    auto dayNumber = [&](const Date& d) {
        auto c = cal.components(pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay, d);
        return civilDayNumber(c.year.value_or(1970), c.month.value_or(1), c.day.value_or(1));
    };
    // Counts the midnights between the two, not the hours: 23:59 yesterday seen at 00:01 today is
    // 1. Past dates give positive numbers, future dates negative ones.
    return dayNumber(Date::now()) - dayNumber(date);
}

std::string NSDateCategory::toString(const Date& date, const std::string& pattern) { return fmt(date, pattern); }

std::string NSDateCategory::timeIntervalDescription(const Date& date) {
    // The limits are in seconds: 2592000 is 30 days and 31536000 is 365 days. A future date makes
    // t negative and takes the first branch.
    double t = Date::now().timeIntervalSince1970 - date.timeIntervalSince1970;
    if (t < 60) return localizedText(1);
    // "%.0f" rounds where formattedDateDescription cuts: 100 seconds are 1.67 minutes and read as
    // 2, and 3599 seconds read as 60 minutes.
    if (t < 3600) return withReal(localizedText(2), t / 60);
    if (t < 86400) return withReal(localizedText(3), t / 3600);
    if (t < 2592000) return withReal(localizedText(4), t / 86400);
    if (t < 31536000) return fmt(date, localizedText(5));
    return withReal(localizedText(6), t / 31536000);
}

std::string NSDateCategory::minuteDescription(const Date& date) {
    std::string day = fmt(date, "yyyy-MM-dd");
    std::string today = fmt(Date::now(), "yyyy-MM-dd");
    if (day == today) return fmt(date, "ah:mm");
    // Parsing the day text back drops the time of day, so the difference below is taken between
    // the starts of the two days.
    auto dayStart = parse(day, "yyyy-MM-dd");
    auto todayStart = parse(today, "yyyy-MM-dd");
    // If either day cannot be parsed, 0 leads to the weekday form.
    double diff = dayStart && todayStart ? todayStart->timeIntervalSince1970 - dayStart->timeIntervalSince1970 : 0;
    if (diff == 86400) return withText(localizedText(7), fmt(date, "ah:mm"));
    // 604800 seconds are seven days; from there on a weekday name would no longer point to one
    // day, so the full date is shown.
    if (diff < 604800) return fmt(date, "EEEE ah:mm");
    return fmt(date, "yyyy-MM-dd ah:mm");
}

std::string NSDateCategory::formattedTime(const Date& date) {
    Date start = Calendar::gregorian().startOfDay(Date::now());
    // For a date of today this is normally its hour of the day: 15:20 gives 15, which picks the
    // afternoon pattern on a 12-hour device.
    std::int64_t h = hoursAfterDate(date, start);
    // "j" asks for the locale's preferred hour form; its pattern contains the day-period letter
    // "a" only with a 12-hour clock.
    bool twelveHour = DateFormatter::dateFormatFromTemplate("j").find('a') != std::string::npos;
    std::string pattern = "yyyy-MM-dd";
    if (!twelveHour) {
        if (h >= 0 && h <= 24) pattern = "HH:mm";
        else if (h >= -24 && h < 0) pattern = localizedText(8);
    } else {
        // The whole-number ranges join without gaps from -24 to 24; beyond them the plain date
        // pattern set above stays.
        if (h >= 0 && h <= 6) pattern = localizedText(9);
        else if (h >= 7 && h <= 11) pattern = localizedText(10);
        else if (h >= 12 && h <= 17) pattern = localizedText(11);
        else if (h >= 18 && h <= 24) pattern = localizedText(12);
        else if (h >= -24 && h < 0) pattern = localizedText(13);
    }
    return fmt(date, pattern);
}

std::string NSDateCategory::formattedDateDescription(const Date& date) {
    // A future date gives a negative number and so reads as just now.
    std::int64_t s = cutSeconds(Date::now().timeIntervalSince1970 - date.timeIntervalSince1970);
    if (s <= 59) return "刚刚";
    if (s <= 3599) return std::to_string(s / 60) + "分钟前";
    // Up to six hours the elapsed time wins over the day: at 01:00 a date from 22:00 the evening
    // before reads "3小时前", not as yesterday.
    if (s <= 21599) return std::to_string(s / 3600) + "小时前";
    if (fmt(date, "yyyy-MM-dd") == fmt(Date::now(), "yyyy-MM-dd")) return "今天 " + fmt(date, "HH:mm");
    auto todayStart = parse(fmt(Date::now(), "yyyy-MM-dd"), "yyyy-MM-dd");
    auto dayStart = parse(fmt(date, "yyyy-MM-dd"), "yyyy-MM-dd");
    if (todayStart && dayStart && todayStart->timeIntervalSince1970 - dayStart->timeIntervalSince1970 == 86400)
        return "昨天 " + fmt(date, "HH:mm");
    return fmt(date, "yyyy-MM-dd HH:mm");
}

std::string NSDateCategory::NowString() { return toString(Date::now(), "yyyy-MM-dd HH:mm:ss"); }

std::string NSDateCategory::NowShortDateString() { return toString(Date::now(), "yyyy-MM-dd"); }

// Callers in this code pass the codes as bare numbers, so they must keep their meaning. Code 5 has
// no case and gets the default, which formatDateTypeIsShowCurYear uses for date and time. Letter
// case matters in patterns: "MM" is the month, "mm" the minute.
std::string NSDateCategory::patternForFormatCode(std::int64_t code) {
    switch (code) {
        case 0: return "yyyy";
        case 1: return "yyyy年MM月";
        case 2: return "yyyy-MM";
        case 3: return "yyyy-MM-dd";
        case 4: return "yyyy-MM-dd HH:mm:ss";
        case 6: return "MM月dd日";
        case 7: return "M月d日";
        case 8: return "MM-dd HH:mm";
        case 9: return "MM-dd";
        case 10: return "HH:mm";
        case 11: return "MM/dd";
        case 12: return "yyyy年MM月dd日";
        case 13: return "mm:ss";
        default: return "yyyy-MM-dd HH:mm";
    }
}

std::string NSDateCategory::stringFromDateFormat(const OptDate& date, std::int64_t code) {
    if (!date) return "";
    return fmt(*date, patternForFormatCode(code));
}

std::string NSDateCategory::formatDate(const OptDate& date) {
    if (!date) return "";
    std::int64_t d = dayDifferenceFromNow(*date);
    if (d == 0) return stringFromDateFormat(date, 10);
    if (d == 1) return "昨天 " + stringFromDateFormat(date, 10);
    // Future dates come here as well, since their day difference is negative.
    return stringFromDateFormat(date, 6) + " " + stringFromDateFormat(date, 10);
}

std::string NSDateCategory::formatDateTypeIsShowCurYear(const OptDate& date, int type, bool isShowCurYear) {
    if (!date) return "";
    std::int64_t d = dayDifferenceFromNow(*date);
    if (d == 0) return type != 0 ? "今天 " + stringFromDateFormat(date, 10) : "今天";
    if (d == 1) return "昨天 " + stringFromDateFormat(date, 10);
    // A non-zero type adds the time, and isShowCurYear adds the year: 5 has both, 3 the year only,
    // 8 the time only, 9 neither.
    std::int64_t code = isShowCurYear ? (type != 0 ? 5 : 3) : (type != 0 ? 8 : 9);
    return stringFromDateFormat(date, code);
}

std::string NSDateCategory::formatDateType(const OptDate& date, int type) {
    return formatDateTypeIsShowCurYear(date, type, true);
}

std::string NSDateCategory::transformDateCurYearFormaterNotCurYearFormater(const OptDate& date,
                                                                          const std::string& curYearFormater,
                                                                          const std::string& notCurYearFormater) {
    if (!date) return "";
    // Compares calendar years, not a span of 365 days: on the first day of a year, yesterday
    // already takes the second format.
    return fmt(*date, year(*date) == year(Date::now()) ? curYearFormater : notCurYearFormater);
}

std::string NSDateCategory::transformDate(const OptDate& date) {
    return transformDateCurYearFormaterNotCurYearFormater(date, "MM月dd日", "yyyy-MM-dd");
}

std::string NSDateCategory::transformDateForSection(const OptDate& date) {
    if (!date) return "";
    // The span is split into days, then the remaining hours, then the remaining minutes: 26 hours
    // is one day and two hours.
    auto c = Calendar::current().componentsFromDateToDate(pf::CalendarUnitDay | pf::CalendarUnitHour |
                                                              pf::CalendarUnitMinute,
                                                          Date::now(), *date);
    // Counting runs from now to the date, so a past date has negative parts; the sign is dropped
    // before the text is built.
    std::int64_t days = std::llabs(c.day.value_or(0));
    std::int64_t hours = std::llabs(c.hour.value_or(0));
    std::int64_t minutes = std::llabs(c.minute.value_or(0));
    if (days >= 366) return "更早";
    if (days >= 1) return std::to_string(days) + "天前";
    if (hours >= 1) return std::to_string(hours) + "小时前";
    // Less than a full minute counts as one, so the text never says 0 minutes.
    return std::to_string(std::max<std::int64_t>(minutes, 1)) + "分钟前";
}

// Absent input gives an empty text, while text that does not parse gives no value, so a caller can
// tell the two apart.
std::optional<std::string> NSDateCategory::pastDateFormat(const std::optional<std::string>& dateText) {
    if (!dateText) return std::string();
    auto date = parse(*dateText, "yyyy-MM-dd HH:mm");
    if (!date) return std::nullopt;
    return pastDateText(*date);
}

std::string NSDateCategory::pastDateText(const Date& date) {
    std::int64_t d = dayDifferenceFromNow(date);
    std::string pattern = "yyyy-MM-dd";
    // The day words can stand inside the pattern because only ASCII letters are pattern letters.
    // Future dates and those 30 or more days back keep the full date.
    if (d == 0) pattern = "今天 HH:mm";
    else if (d == 1) pattern = "昨天 HH:mm";
    else if (d == 2) pattern = "前天 HH:mm";
    else if (d >= 3 && d <= 29) pattern = "MM-dd HH:mm";
    return fmt(date, pattern);
}

// Keeps the same distinction between absent and unreadable input as pastDateFormat.
std::optional<std::string> NSDateCategory::pastDateFormatYMD(const std::optional<std::string>& dateText) {
    if (!dateText) return std::string();
    auto date = parse(*dateText, "yyyy-MM-dd");
    if (!date) return std::nullopt;
    if (dayDifferenceFromNow(*date) == 0) return std::string("今天");
    return fmt(*date, "yyyy-MM-dd");
}

std::string NSDateCategory::fomatDateStringWith(const Date& start, const Date& end) {
    std::int64_t wd = weekday(start);
    // The range test guards the table index; a weekday outside 1 to 7 leaves the name empty.
    std::string name = wd >= 1 && wd <= 7 ? kWeekdayNames[wd - 1] : "";
    // Only the time of the end is written, as in "09:05-10:30", so an end on another day is not
    // visible in the text.
    return stringFromDateFormat(start, 3) + " " + name + " " + twoDigits(hour(start)) + ":" + twoDigits(minute(start)) +
           "-" + twoDigits(hour(end)) + ":" + twoDigits(minute(end));
}

std::string NSDateCategory::dateStringToNextWeekAtStartDateEndDate(const Date& start, const Date& end) {
    std::string range = stringFromDateFormat(start, 10) + "-" + stringFromDateFormat(end, 10);
    // Today and tomorrow are tested before the weeks because they lie in this or the next week
    // too; on a Sunday, tomorrow is already next week.
    if (isToday(start)) return "今天  " + range;
    if (isTomorrow(start)) return "明天  " + range;
    bool thisWeek = isThisWeek(start);
    if (thisWeek || isNextWeek(start)) {
        std::int64_t wd = weekday(start);
        std::string suffix = wd >= 1 && wd <= 7 ? kWeekSuffix[wd - 1] : "";
        // A start on Wednesday of next week begins with "下周三".
        return std::string(thisWeek ? "本周" : "下周") + suffix + "  " + range;
    }
    return stringFromDateFormat(start, 9) + "  " + range;
}

std::string NSDateCategory::formattedTimeFromTimeInterval(std::int64_t epochValue) {
    // The value may be in seconds or milliseconds; the conversion called here decides by its size.
    return formattedTime(dateWithTimeIntervalInMilliSecondSince1970(static_cast<double>(epochValue)));
}

NSDateCategory::OptDate NSDateCategory::createDateWithTimeStrDateFormatter(
    const std::optional<std::string>& text, const std::shared_ptr<pf::DateFormatter>& formatter) {
    if (!text || text->empty()) return std::nullopt;
    // A given formatter decides alone: when it fails, the default pattern below is not tried.
    if (formatter) return formatter->dateFromString(*text);
    return parse(*text, "yyyy-MM-dd HH:mm:ss");
}

NSDateCategory::OptDate NSDateCategory::createDateWithTimeStr(const std::optional<std::string>& text) {
    return createDateWithTimeStrDateFormatter(text, nullptr);
}

Date NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double value) {
    // A value above the limit is taken as milliseconds: 1700000000000 becomes 1700000000, while
    // 1700000000 stays as it is. Read as milliseconds, the limit lies about 4.4 years after the
    // start of 1970, so a millisecond value has to be later than that.
    return Date{value > 140000000000.0 ? value / 1000.0 : value};
}

double NSDateCategory::timeIntervalSince1970InMilliSecond(const Date& date) { return date.timeIntervalSince1970 * 1000.0; }

std::int64_t NSDateCategory::timeIntervalSince1970ToMilliSecond(const Date& date) {
    // The fraction of a millisecond is cut, whereas the double version above keeps it.
    return static_cast<std::int64_t>(std::trunc(date.timeIntervalSince1970 * 1000.0));
}

// Positive when `other` is the later date.
std::int64_t NSDateCategory::distanceInMillisecondToDate(const Date& date, const Date& other) {
    return static_cast<std::int64_t>(std::trunc((other.timeIntervalSince1970 - date.timeIntervalSince1970) * 1000.0));
}

// These two move by fixed 86400-second days; where the local day matters,
// dateWithCalendarDaysFromNow is the one to use.
Date NSDateCategory::dateWithDaysFromNow(std::int64_t days) { return dateByAddingDays(Date::now(), days); }
Date NSDateCategory::dateWithDaysBeforeNow(std::int64_t days) { return dateBySubtractingDays(Date::now(), days); }
// The same time of day n calendar days from now in the device's zone: where clocks change,
// a day is 23 or 25 hours, and a fixed 86400 s step lands on the wrong day near midnight.
Date NSDateCategory::dateWithCalendarDaysFromNow(std::int64_t days) {
    const Date now = Date::now();
    // The fixed step is only the fallback for when the calendar yields no date; both start from
    // the same reading of the clock.
    return Calendar::current().dateByAddingUnit(pf::CalendarUnitDay, days, now).value_or(dateByAddingDays(now, days));
}
// isTomorrow and isYesterday compare with these two, so they have to land on the right local day.
Date NSDateCategory::dateTomorrow() { return dateWithCalendarDaysFromNow(1); }
Date NSDateCategory::dateYesterday() { return dateWithCalendarDaysFromNow(-1); }
Date NSDateCategory::dateWithHoursFromNow(std::int64_t hours) { return dateByAddingHours(Date::now(), hours); }
Date NSDateCategory::dateWithHoursBeforeNow(std::int64_t hours) { return dateBySubtractingHours(Date::now(), hours); }
Date NSDateCategory::dateWithMinutesFromNow(std::int64_t minutes) { return dateByAddingMinutes(Date::now(), minutes); }
Date NSDateCategory::dateWithMinutesBeforeNow(std::int64_t minutes) {
    return dateBySubtractingMinutes(Date::now(), minutes);
}
// The adding methods do the arithmetic on the time line; the subtracting ones call them with the
// count negated.
Date NSDateCategory::dateByAddingDays(const Date& date, std::int64_t days) {
    return date.dateByAddingTimeInterval(86400.0 * static_cast<double>(days));
}
Date NSDateCategory::dateBySubtractingDays(const Date& date, std::int64_t days) { return dateByAddingDays(date, -days); }
Date NSDateCategory::dateByAddingHours(const Date& date, std::int64_t hours) {
    return date.dateByAddingTimeInterval(3600.0 * static_cast<double>(hours));
}
Date NSDateCategory::dateBySubtractingHours(const Date& date, std::int64_t hours) { return dateByAddingHours(date, -hours); }
Date NSDateCategory::dateByAddingMinutes(const Date& date, std::int64_t minutes) {
    return date.dateByAddingTimeInterval(60.0 * static_cast<double>(minutes));
}
Date NSDateCategory::dateBySubtractingMinutes(const Date& date, std::int64_t minutes) {
    return dateByAddingMinutes(date, -minutes);
}
Date NSDateCategory::dateAtStartOfDay(const Date& date) { return Calendar::current().startOfDay(date); }

int NSDateCategory::compareDateDate(const Date& first, const Date& second) {
    const char* pattern = "yyyy-MM-dd HH:mm:ss";
    // Writing and reading back at whole seconds drops the fraction, so two dates within the same
    // second compare as equal.
    auto a = parse(fmt(first, pattern), pattern);
    auto b = parse(fmt(second, pattern), pattern);
    // 0 thus also stands for dates that could not be read back, not only for equal ones.
    if (!a || !b) return 0;
    if (*a > *b) return 1;
    if (*a < *b) return -1;
    return 0;
}

bool NSDateCategory::isEqualToDateIgnoringTime(const Date& date, const Date& other) {
    unsigned units = pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay;
    auto cal = Calendar::current();
    auto a = cal.components(units, date), b = cal.components(units, other);
    // All three fields are needed, because a day number comes back each month and a month each
    // year.
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool NSDateCategory::isToday(const Date& date) { return isEqualToDateIgnoringTime(date, Date::now()); }
bool NSDateCategory::isTomorrow(const Date& date) { return isEqualToDateIgnoringTime(date, dateTomorrow()); }
bool NSDateCategory::isYesterday(const Date& date) { return isEqualToDateIgnoringTime(date, dateYesterday()); }

bool NSDateCategory::isSameWeekAsDate(const Date& date, const Date& other) {
    auto cal = Calendar::gregorian();
    cal.setFirstWeekday(2);  // weeks start on Monday
    // The week's number with the year it belongs to: a week with a clock change is not
    // 604800 s long, and the same number a year apart is another week.
    const unsigned units = pf::CalendarUnitWeekOfYear | pf::CalendarUnitYearForWeekOfYear;
    auto a = cal.components(units, date), b = cal.components(units, other);
    return a.weekOfYear == b.weekOfYear && a.yearForWeekOfYear == b.yearForWeekOfYear;
}

bool NSDateCategory::isThisWeek(const Date& date) { return isSameWeekAsDate(date, Date::now()); }
// Seven calendar days keep the weekday, so the result lies in the neighbouring week whatever day
// today is.
bool NSDateCategory::isNextWeek(const Date& date) { return isSameWeekAsDate(date, dateWithCalendarDaysFromNow(7)); }
bool NSDateCategory::isLastWeek(const Date& date) { return isSameWeekAsDate(date, dateWithCalendarDaysFromNow(-7)); }

bool NSDateCategory::isSameMonthAsDate(const Date& date, const Date& other) {
    // The year is compared too, or the same month a year apart would match.
    return month(date) == month(other) && year(date) == year(other);
}
bool NSDateCategory::isThisMonth(const Date& date) { return isSameMonthAsDate(date, Date::now()); }
bool NSDateCategory::isSameYearAsDate(const Date& date, const Date& other) { return year(date) == year(other); }
bool NSDateCategory::isThisYear(const Date& date) { return isSameYearAsDate(date, Date::now()); }
// Goes by the year number: on the last day of December, tomorrow is already next year.
bool NSDateCategory::isNextYear(const Date& date) { return year(date) == year(Date::now()) + 1; }
bool NSDateCategory::isLastYear(const Date& date) { return year(date) == year(Date::now()) - 1; }
bool NSDateCategory::isEarlierThanDate(const Date& date, const Date& other) { return date < other; }
bool NSDateCategory::isLaterThanDate(const Date& date, const Date& other) { return date > other; }
bool NSDateCategory::isInFuture(const Date& date) { return date > Date::now(); }
bool NSDateCategory::isInPast(const Date& date) { return date < Date::now(); }
bool NSDateCategory::isTypicallyWeekend(const Date& date) {
    auto wd = weekday(date);
    // 1 is Sunday and 7 is Saturday; holidays play no part.
    return wd == 1 || wd == 7;
}
bool NSDateCategory::isTypicallyWorkday(const Date& date) { return !isTypicallyWeekend(date); }

pf::DateComponents NSDateCategory::componentsWithOffsetFromDate(const Date& date, const Date& other) {
    unsigned units = pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay | pf::CalendarUnitHour |
                     pf::CalendarUnitMinute | pf::CalendarUnitSecond | pf::CalendarUnitWeekOfYear |
                     pf::CalendarUnitWeekday | pf::CalendarUnitWeekdayOrdinal;
    // The arguments are swapped on purpose: counting from `other` to `date` makes the parts
    // positive when `date` is the later one.
    return Calendar::current().componentsFromDateToDate(units, other, date);
}

std::int64_t NSDateCategory::minutesAfterDate(const Date& date, const Date& other) {
    // Cuts toward zero: 119 seconds give 1 and -59 seconds give 0, so 0 covers almost a minute on
    // either side.
    return static_cast<std::int64_t>(std::trunc(date.timeIntervalSinceDate(other) / 60));
}
std::int64_t NSDateCategory::hoursAfterDate(const Date& date, const Date& other) {
    return static_cast<std::int64_t>(std::trunc(date.timeIntervalSinceDate(other) / 3600));
}
std::int64_t NSDateCategory::daysAfterDate(const Date& date, const Date& other) {
    // Counts full spans of 24 hours, not calendar days.
    return static_cast<std::int64_t>(std::trunc(date.timeIntervalSinceDate(other) / 86400));
}
// The "before" forms swap the two dates, so they round the same way as the "after" forms.
std::int64_t NSDateCategory::minutesBeforeDate(const Date& date, const Date& other) { return minutesAfterDate(other, date); }
std::int64_t NSDateCategory::hoursBeforeDate(const Date& date, const Date& other) { return hoursAfterDate(other, date); }
std::int64_t NSDateCategory::daysBeforeDate(const Date& date, const Date& other) { return daysAfterDate(other, date); }

std::int64_t NSDateCategory::distanceInDaysToDate(const Date& date, const Date& other) {
    // Counts completed days: from 23:00 to 01:00 the next morning is 0, where dayDifferenceFromNow
    // would count 1. Positive when `other` is later.
    return Calendar::gregorian().componentsFromDateToDate(pf::CalendarUnitDay, date, other).day.value_or(0);
}

// These accessors read one field through the current calendar, so the same instant can give
// another day or hour in another zone.
std::int64_t NSDateCategory::year(const Date& date) { return Calendar::current().component(pf::CalendarUnitYear, date); }
std::int64_t NSDateCategory::month(const Date& date) { return Calendar::current().component(pf::CalendarUnitMonth, date); }
std::int64_t NSDateCategory::day(const Date& date) { return Calendar::current().component(pf::CalendarUnitDay, date); }
std::int64_t NSDateCategory::hour(const Date& date) { return Calendar::current().component(pf::CalendarUnitHour, date); }
std::int64_t NSDateCategory::minute(const Date& date) {
    return Calendar::current().component(pf::CalendarUnitMinute, date);
}
std::int64_t NSDateCategory::seconds(const Date& date) {
    return Calendar::current().component(pf::CalendarUnitSecond, date);
}
std::int64_t NSDateCategory::week(const Date& date) {
    // Follows the current calendar's own week start, while isSameWeekAsDate sets Monday itself.
    return Calendar::current().component(pf::CalendarUnitWeekOfYear, date);
}
std::int64_t NSDateCategory::weekday(const Date& date) {
    // Counts from 1 for Sunday; the name tables and isTypicallyWeekend depend on that.
    return Calendar::current().component(pf::CalendarUnitWeekday, date);
}
std::int64_t NSDateCategory::nthWeekday(const Date& date) {
    // Tells which occurrence of its weekday in the month the date is: the 10th is always the
    // second.
    return Calendar::current().component(pf::CalendarUnitWeekdayOrdinal, date);
}
std::int64_t NSDateCategory::nearestHour(const Date&) {
    return Calendar::current().component(pf::CalendarUnitHour, Date::now().dateByAddingTimeInterval(1800));
}

std::optional<std::string> NSDateCategory::getYMDWithRVComps(const Date& date, int comps) {
    // Only the day is padded: the third day gives "03", while the third month gives "3月". An
    // unknown code gives no value.
    switch (comps) {
        case 0: return std::to_string(year(date));
        case 1: return std::to_string(month(date)) + "月";
        case 2: return twoDigits(day(date));
        default: return std::nullopt;
    }
}

}  // namespace kvr

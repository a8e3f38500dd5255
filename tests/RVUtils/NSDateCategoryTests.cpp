/*
 * Pins down the texts and calendar arithmetic of the date helpers against a fixed present. The
 * fixture freezes the clock, time zone and locale for each test, so results that depend on "now"
 * can be compared with literal strings. Tests name a local wall-clock time or a distance from now,
 * pass the date to a helper and compare the result. Moving the fixture's present would change most
 * of the expected texts.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSDateFormatterCategory.h"

using kvr::NSDateCategory;
using pf::Date;

namespace {

// Now: Tuesday 2026-12-15 18:00:00 in Shanghai (10:00 UTC).
class DateTexts : public ::testing::Test {
protected:
    pf::testing::VirtualClockScope clock_;
    pf::TimeZoneScope zone_{"Asia/Shanghai"};
    // This is the default for each test; a test that needs another clock style opens its own
    // locale scope inside its body.
    pf::LocaleScope locale_{"zh_CN"};

    // Reads the text as local time in the fixture's zone. The parse result is dereferenced
    // unchecked, so the text must match the pattern in full, seconds included.
    static Date at(const std::string& local) { return *pf::DateFormatter::parse(local, "yyyy-MM-dd HH:mm:ss"); }
    // A negative argument gives a date in the future, which some of the tables below use.
    static Date ago(double seconds) { return Date::now().dateByAddingTimeInterval(-seconds); }
};

}  // namespace

TEST_F(DateTexts, FormatCodes) {
    Date d = at("2016-05-03 08:09:10");
    EXPECT_EQ(NSDateCategory::stringFromDateFormat(d, 0), "2016");
    EXPECT_EQ(NSDateCategory::stringFromDateFormat(d, 5), "2016-05-03 08:09");
    // An unknown code gives the same layout as code 5.
    EXPECT_EQ(NSDateCategory::stringFromDateFormat(d, 99), "2016-05-03 08:09");
    EXPECT_EQ(NSDateCategory::stringFromDateFormat(d, 7), "5月3日");
    EXPECT_EQ(NSDateCategory::stringFromDateFormat(d, 12), "2016年05月03日");
    EXPECT_EQ(NSDateCategory::stringFromDateFormat(std::nullopt, 3), "");
    EXPECT_EQ(NSDateCategory::NowString(), "2026-12-15 18:00:00");
    EXPECT_EQ(NSDateCategory::NowShortDateString(), "2026-12-15");
}

TEST_F(DateTexts, EpochMillisecondsRule) {
    // The limit itself still counts as seconds: 140000000000 s is about 4436 years after 1970. One
    // more and the number is read as milliseconds, about 4.4 years, hence 1974.
    EXPECT_EQ(NSDateCategory::year(NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(140000000000.0)), 6406);
    EXPECT_EQ(NSDateCategory::year(NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(140000000001.0)), 1974);
    EXPECT_DOUBLE_EQ(NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(1462262950123.0).timeIntervalSince1970,
                     1462262950.123);
    Date d{1462262950.1239};
    // The fraction .1239 s becomes 123 ms: the rest is cut off, not rounded up to 124.
    EXPECT_EQ(NSDateCategory::timeIntervalSince1970ToMilliSecond(d), 1462262950123);
    EXPECT_EQ(NSDateCategory::distanceInMillisecondToDate(d, d.dateByAddingTimeInterval(-1.5)), -1500);
}

TEST_F(DateTexts, AgeTextsForSections) {
    // Thirty seconds already reads as one minute, the smallest text. The last row lies two hours
    // and five seconds in the future and gets the text for the same distance in the past, so the
    // sign plays no part.
    struct Case {
        double secondsAgo;
        const char* text;
    } cases[] = {{30, "1分钟前"},          {59 * 60, "59分钟前"}, {25 * 3600, "1天前"},
                 {400 * 86400.0, "更早"}, {-2 * 3600 - 5, "2小时前"}};
    for (const auto& c : cases) EXPECT_EQ(NSDateCategory::transformDateForSection(ago(c.secondsAgo)), c.text) << c.secondsAgo;
    EXPECT_EQ(NSDateCategory::transformDateForSection(std::nullopt), "");
}

TEST_F(DateTexts, ElapsedDescriptions) {
    // Now is 18:00. Five hours back is still given as a distance, while seven hours back becomes
    // the clock time 11:00. Twenty hours back crosses midnight to 22:00 yesterday, and three days
    // back gets the full date. A minute in the future counts as just now.
    struct Case {
        double secondsAgo;
        std::string text;
    } cases[] = {{-60, "刚刚"},       {90, "1分钟前"},         {5 * 3600, "5小时前"},
                 {7 * 3600, "今天 11:00"}, {20 * 3600, "昨天 22:00"}, {3 * 86400, "2026-12-12 18:00"}};
    for (const auto& c : cases) EXPECT_EQ(NSDateCategory::formattedDateDescription(ago(c.secondsAgo)), c.text);

    EXPECT_EQ(NSDateCategory::timeIntervalDescription(ago(30)), "刚刚");
    EXPECT_EQ(NSDateCategory::timeIntervalDescription(ago(120)), "2分钟前");
    // Forty days before 15 December is 5 November. At 800 days the text switches to whole years,
    // 800 / 365 being a little over 2.
    EXPECT_EQ(NSDateCategory::timeIntervalDescription(ago(40 * 86400)), "11-05");
    EXPECT_EQ(NSDateCategory::timeIntervalDescription(ago(800 * 86400.0)), "2年前");

    EXPECT_EQ(NSDateCategory::minuteDescription(at("2026-12-15 09:05:00")), "上午9:05");
    EXPECT_EQ(NSDateCategory::minuteDescription(at("2026-12-14 15:05:00")), "昨天 下午3:05");
    // Three days back, within the last week, the weekday stands in for the date; a month back the
    // full date returns.
    EXPECT_EQ(NSDateCategory::minuteDescription(at("2026-12-12 15:05:00")), "星期六 下午3:05");
    EXPECT_EQ(NSDateCategory::minuteDescription(at("2026-11-12 15:05:00")), "2026-11-12 下午3:05");
}

TEST_F(DateTexts, FormattedTimeFollowsTheLocalesClock) {
    {
        // The inner block ends this scope before the 24-hour locale below is set, so the two do
        // not overlap.
        pf::LocaleScope twelve("en_US");
        EXPECT_EQ(NSDateCategory::formattedTime(at("2026-12-15 09:30:00")), "上午 09:30");
        EXPECT_EQ(NSDateCategory::formattedTime(at("2026-12-15 20:30:00")), "晚上 08:30");
        EXPECT_EQ(NSDateCategory::formattedTime(at("2026-12-14 20:30:00")), "昨天 PM8:30");
    }
    // Stays in force to the end of the test, so the epoch value in the last check, which is the
    // fixture's present, reads as 18:00 with no word for the time of day.
    pf::LocaleScope twentyFour("de_DE");
    EXPECT_EQ(NSDateCategory::formattedTime(at("2026-12-15 20:30:00")), "20:30");
    EXPECT_EQ(NSDateCategory::formattedTime(at("2026-12-14 20:30:00")), "昨天 20:30");
    EXPECT_EQ(NSDateCategory::formattedTime(at("2026-12-10 20:30:00")), "2026-12-10");
    // Epoch values go through the milliseconds rule first.
    EXPECT_EQ(NSDateCategory::formattedTimeFromTimeInterval(1797328800000), "18:00");
}

TEST_F(DateTexts, PastDateTexts) {
    // Days are counted by calendar date. The year is left out up to 16 November, 29 days back, and
    // appears from 15 November, 30 days back, where the time goes too. A future day also gets the
    // bare date, and text without a time does not parse.
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {{"2026-12-15 08:30", "今天 08:30"},    {"2026-12-14 08:30", "昨天 08:30"},
                 {"2026-12-13 08:30", "前天 08:30"},    {"2026-12-12 08:30", "12-12 08:30"},
                 {"2026-11-16 08:30", "11-16 08:30"},   {"2026-11-15 08:30", "2026-11-15"},
                 {"2026-12-16 08:30", "2026-12-16"},    {"2026-12-16", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(NSDateCategory::pastDateFormat(std::string(c.text)), c.expected) << c.text;
    // No input gives an empty text, while input that cannot be read gives no value; callers can
    // tell the two apart.
    EXPECT_EQ(NSDateCategory::pastDateFormat(std::nullopt), "");
    EXPECT_EQ(NSDateCategory::pastDateFormatYMD(std::string("2026-12-15")), "今天");
    // The date-only variant has a word for today alone; yesterday stays a date.
    EXPECT_EQ(NSDateCategory::pastDateFormatYMD(std::string("2026-12-14")), "2026-12-14");
    EXPECT_EQ(NSDateCategory::pastDateFormatYMD(std::string("x")), std::nullopt);
}

TEST_F(DateTexts, DayRelativeTextsWithTypeAndYearFlag) {
    Date earlierToday = at("2026-12-15 08:30:00"), yesterday = at("2026-12-14 08:30:00"), older = at("2026-12-01 08:30:00");
    // For today, type 0 gives the word alone and type 1 adds the time. For older days the flag
    // decides whether the year is shown.
    EXPECT_EQ(NSDateCategory::formatDateTypeIsShowCurYear(earlierToday, 0, true), "今天");
    EXPECT_EQ(NSDateCategory::formatDateTypeIsShowCurYear(earlierToday, 1, true), "今天 08:30");
    EXPECT_EQ(NSDateCategory::formatDateTypeIsShowCurYear(yesterday, 0, false), "昨天 08:30");
    EXPECT_EQ(NSDateCategory::formatDateTypeIsShowCurYear(older, 1, true), "2026-12-01 08:30");
    EXPECT_EQ(NSDateCategory::formatDateTypeIsShowCurYear(older, 0, true), "2026-12-01");
    EXPECT_EQ(NSDateCategory::formatDateTypeIsShowCurYear(older, 1, false), "12-01 08:30");
    // Without the flag argument the year is shown, as if the flag were true.
    EXPECT_EQ(NSDateCategory::formatDateType(older, 0), "2026-12-01");
    EXPECT_EQ(NSDateCategory::formatDate(earlierToday), "08:30");
    EXPECT_EQ(NSDateCategory::formatDate(yesterday), "昨天 08:30");
    EXPECT_EQ(NSDateCategory::formatDate(older), "12月01日 08:30");
    EXPECT_EQ(NSDateCategory::transformDate(older), "12月01日");
    EXPECT_EQ(NSDateCategory::transformDate(at("2025-12-01 08:30:00")), "2025-12-01");
}

TEST_F(DateTexts, LessonLabels) {
    auto label = [&](const char* start) {
        Date s = at(start);
        // 5400 seconds make a 90-minute lesson, so a start at 19:00 ends at 20:30.
        return NSDateCategory::dateStringToNextWeekAtStartDateEndDate(s, s.dateByAddingTimeInterval(5400));
    };
    EXPECT_EQ(label("2026-12-15 19:00:00"), "今天  19:00-20:30");
    EXPECT_EQ(label("2026-12-16 09:05:00"), "明天  09:05-10:35");
    // From Tuesday the 15th, the 17th is past tomorrow but in the same week, and the 23rd falls in
    // the next one. Later dates lose the weekday and show month and day.
    EXPECT_EQ(label("2026-12-17 09:05:00"), "本周四  09:05-10:35");
    EXPECT_EQ(label("2026-12-23 09:05:00"), "下周三  09:05-10:35");
    EXPECT_EQ(label("2027-01-05 09:05:00"), "01-05  09:05-10:35");
    EXPECT_EQ(NSDateCategory::fomatDateStringWith(at("2026-12-20 09:05:00"), at("2026-12-20 10:30:00")),
              "2026-12-20 星期日 09:05-10:30");
}

TEST_F(DateTexts, WeeksStartOnMonday) {
    // The current week runs from Monday the 14th to Sunday the 20th. Sunday and the Monday after
    // are a day apart but in different weeks, while the 14th and the 20th belong together.
    Date sunday = at("2026-12-20 12:00:00"), nextMonday = at("2026-12-21 12:00:00"), monday = at("2026-12-14 00:00:00");
    EXPECT_FALSE(NSDateCategory::isSameWeekAsDate(sunday, nextMonday));
    EXPECT_TRUE(NSDateCategory::isSameWeekAsDate(monday, sunday));
    // The same week number a year apart is not the same week.
    EXPECT_FALSE(NSDateCategory::isSameWeekAsDate(at("2026-12-16 12:00:00"), at("2025-12-17 12:00:00")));
    EXPECT_TRUE(NSDateCategory::isThisWeek(sunday));
    EXPECT_TRUE(NSDateCategory::isNextWeek(nextMonday));
    EXPECT_TRUE(NSDateCategory::isLastWeek(at("2026-12-13 12:00:00")));
}

TEST_F(DateTexts, ComparisonsAndDifferences) {
    Date a = at("2026-12-15 08:00:00");
    // Comparison works on whole seconds: 0.1 and 0.5 fall into the same second and count as equal.
    EXPECT_EQ(NSDateCategory::compareDateDate(a.dateByAddingTimeInterval(0.1), a.dateByAddingTimeInterval(0.5)), 0);
    EXPECT_EQ(NSDateCategory::compareDateDate(a.dateByAddingTimeInterval(1), a), 1);
    EXPECT_EQ(NSDateCategory::compareDateDate(a, a.dateByAddingTimeInterval(1)), -1);
    // Ninety seconds are one full minute, and minus ninety give -1 rather than -2, so the result
    // is cut towards zero.
    EXPECT_EQ(NSDateCategory::minutesAfterDate(a.dateByAddingTimeInterval(90), a), 1);
    EXPECT_EQ(NSDateCategory::minutesAfterDate(a.dateByAddingTimeInterval(-90), a), -1);
    EXPECT_EQ(NSDateCategory::hoursBeforeDate(a, a.dateByAddingTimeInterval(7200)), 2);
    EXPECT_EQ(NSDateCategory::distanceInDaysToDate(a, a.dateByAddingTimeInterval(-3 * 86400 - 10)), -3);
    EXPECT_TRUE(NSDateCategory::isToday(a));
    // The first second of tomorrow and the last second of yesterday test the day limits at
    // midnight.
    EXPECT_TRUE(NSDateCategory::isTomorrow(at("2026-12-16 00:00:00")));
    EXPECT_TRUE(NSDateCategory::isYesterday(at("2026-12-14 23:59:59")));
    EXPECT_TRUE(NSDateCategory::isNextYear(at("2027-01-01 00:00:00")));
    EXPECT_TRUE(NSDateCategory::isTypicallyWeekend(at("2026-12-19 10:00:00")));
    EXPECT_TRUE(NSDateCategory::isInPast(a));
    // The present moment itself does not count as future.
    EXPECT_FALSE(NSDateCategory::isInFuture(Date::now()));
    // 86400 + 3661 seconds are one day, one hour, one minute and one second. The fields are
    // positive when the second date is the earlier one, the reverse of distanceInDaysToDate above.
    auto offset = NSDateCategory::componentsWithOffsetFromDate(a, a.dateByAddingTimeInterval(-(86400 + 3661)));
    EXPECT_EQ(offset.day, 1);
    EXPECT_EQ(offset.hour, 1);
    EXPECT_EQ(offset.minute, 1);
    EXPECT_EQ(offset.second, 1);
    EXPECT_DOUBLE_EQ(NSDateCategory::dateAtStartOfDay(a).timeIntervalSince1970, at("2026-12-15 00:00:00").timeIntervalSince1970);
}

TEST_F(DateTexts, CalendarFields) {
    Date d = at("2026-12-05 07:08:09");
    EXPECT_EQ(NSDateCategory::getYMDWithRVComps(d, 0), "2026");
    EXPECT_EQ(NSDateCategory::getYMDWithRVComps(d, 1), "12月");
    EXPECT_EQ(NSDateCategory::getYMDWithRVComps(d, 2), "05");
    // Codes 0 to 2 give year, month and day; 3 has no field and gives no value.
    EXPECT_EQ(NSDateCategory::getYMDWithRVComps(d, 3), std::nullopt);
    // Weekdays count from Sunday as 1, so this Saturday is 7. The next check gives 1 because the
    // 5th is the first Saturday of the month.
    EXPECT_EQ(NSDateCategory::weekday(d), 7);
    EXPECT_EQ(NSDateCategory::nthWeekday(d), 1);
    EXPECT_EQ(NSDateCategory::seconds(d), 9);
    EXPECT_EQ(NSDateCategory::nearestHour(d), 18);  // from now, 18:00 + 30 min
}

TEST_F(DateTexts, ReadingDatesAndFormatters) {
    EXPECT_FALSE(NSDateCategory::createDateWithTimeStr(std::nullopt));
    EXPECT_FALSE(NSDateCategory::createDateWithTimeStr(std::string("")));
    // The default pattern needs a time, so a bare date is refused here; the formatter passed in
    // below accepts the same text and reads it as midnight.
    EXPECT_FALSE(NSDateCategory::createDateWithTimeStr(std::string("2026-12-15")));
    EXPECT_EQ(NSDateCategory::createDateWithTimeStr(std::string("2026-12-15 18:00:00")), Date::now());
    auto f = kvr::NSDateFormatterCategory::dateFormatterWithFormat("yyyy-MM-dd");
    EXPECT_EQ(NSDateCategory::createDateWithTimeStrDateFormatter(std::string("2026-12-15"), f),
              at("2026-12-15 00:00:00"));
    EXPECT_EQ(kvr::NSDateFormatterCategory::defaultDateFormatter()->stringFromDate(Date::now()), "2026-12-15 18:00:00");
}

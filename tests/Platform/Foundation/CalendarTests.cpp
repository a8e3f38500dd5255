/*
 * Checks calendar arithmetic on fixed instants, so that the results do not depend on when or where
 * the tests run. A calendar carries its own zone and first weekday, and the same instant can fall
 * on different days in two of them. Only the last test depends on the device zone, which it sets
 * through a scope object.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"

using namespace pf;

namespace {
// 2016-05-01 (a Sunday) 23:30:00 in Shanghai = 15:30 UTC
const Date kSundayNight{1462116600.0};
}  // namespace

TEST(Calendar, ComponentsInTheCalendarsZone) {
    auto sh = Calendar::gregorian("Asia/Shanghai");
    auto c = sh.components(CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay | CalendarUnitHour |
                               CalendarUnitWeekday | CalendarUnitWeekdayOrdinal,
                           kSundayNight);
    EXPECT_EQ(c.year, 2016);
    EXPECT_EQ(c.month, 5);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 23);
    // Weekdays count from 1 for Sunday, so 2 is Monday.
    EXPECT_EQ(c.weekday, 1);
    // The ordinal says which Sunday of the month it is; 1 May is the first.
    EXPECT_EQ(c.weekdayOrdinal, 1);
    // Minutes were not among the requested units, so the field stays unset rather than zero.
    EXPECT_FALSE(c.minute.has_value());
    EXPECT_EQ(Calendar::gregorian("UTC").weekday(kSundayNight), 1);
    EXPECT_EQ(Calendar::gregorian("Asia/Tokyo").weekday(kSundayNight), 2);  // already Monday
}

TEST(Calendar, StartOfDayAddingAndDaysInMonth) {
    auto sh = Calendar::gregorian("Asia/Shanghai");
    // 23:30 less 23.5 hours: 1462116600 - 84600 = 1462032000, which is midnight in Shanghai but
    // 16:00 UTC on the day before.
    EXPECT_DOUBLE_EQ(sh.startOfDay(kSundayNight).timeIntervalSince1970, 1462032000.0);
    EXPECT_TRUE(sh.isDateInSameDay(kSundayNight, sh.startOfDay(kSundayNight)));
    auto nextMonth = sh.dateByAddingUnit(CalendarUnitMonth, 1, kSundayNight);
    ASSERT_TRUE(nextMonth);
    EXPECT_EQ(sh.component(CalendarUnitMonth, *nextMonth), 6);
    EXPECT_EQ(sh.daysInMonth(2016, 2), 29);
    EXPECT_EQ(sh.daysInMonth(2015, 2), 28);
    EXPECT_EQ(sh.daysInMonth(kSundayNight), 31);
    DateComponents jan31;
    jan31.year = 2016, jan31.month = 1, jan31.day = 31;
    auto d = sh.dateFromComponents(jan31);
    ASSERT_TRUE(d);
    // Adding a month to 31 January clips to the end of February.
    EXPECT_EQ(sh.component(CalendarUnitDay, *sh.dateByAddingUnit(CalendarUnitMonth, 1, *d)), 29);
}

TEST(Calendar, DifferencesAreSignedAndLargestUnitFirst) {
    auto utc = Calendar::gregorian("UTC");
    // The 61 seconds give one whole minute; the second left over belongs to no requested unit and
    // is dropped.
    Date a{0}, b{86400.0 * 3 + 3600 * 5 + 61};
    auto c = utc.componentsFromDateToDate(CalendarUnitDay | CalendarUnitHour | CalendarUnitMinute, a, b);
    EXPECT_EQ(c.day, 3);
    EXPECT_EQ(c.hour, 5);
    EXPECT_EQ(c.minute, 1);
    auto back = utc.componentsFromDateToDate(CalendarUnitDay | CalendarUnitHour, b, a);
    EXPECT_EQ(back.day, -3);
    EXPECT_EQ(back.hour, -5);
}

TEST(Calendar, FirstWeekdayDecidesWeekNumbers) {
    auto cal = Calendar::gregorian("UTC", "en_US");
    // With weeks starting on Monday, this Sunday closes one week and the next day opens another;
    // starting on Sunday, both share a week.
    cal.setFirstWeekday(2);
    Date sunday{1462060800.0 + 12 * 3600};  // 2016-05-01 12:00 UTC
    Date monday{sunday.timeIntervalSince1970 + 86400};
    EXPECT_NE(cal.component(CalendarUnitWeekOfYear, sunday), cal.component(CalendarUnitWeekOfYear, monday));
    cal.setFirstWeekday(1);
    EXPECT_EQ(cal.component(CalendarUnitWeekOfYear, sunday), cal.component(CalendarUnitWeekOfYear, monday));
}

TEST(Calendar, CurrentFollowsTheDeviceZone) {
    TimeZoneScope zone("Asia/Tokyo");
    EXPECT_EQ(Calendar::current().timeZoneId(), "Asia/Tokyo");
    EXPECT_EQ(Calendar::current().weekday(kSundayNight), 2);
}

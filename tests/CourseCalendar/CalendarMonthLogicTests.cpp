// The month grid and the date helper: grids of months that start on every weekday, leap
// February and the year's turn; day words across month and year ends; the shared
// calendar's Monday start; lesson-day matching; a late first-load grid.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogic.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogicHelper.h"
#include "CourseCalendarTestSupport.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

using coursecalendartest::dateAt;
using coursecalendartest::ZoneScope;

// One month and the grid expected for it: tail cells of the previous month, then the month's days,
// then head cells of the next. The three add up to 42, as in 1 + 30 + 11 for September 2026.
// fromDay is the day the grid is asked for and must not affect the result.
struct GridCase {
    int year, month, fromDay;
    int tail, days, head;
    int tailFirst;  // day number of the first grey day (0 when no tail)
    int prevYear, prevMonth, nextYear, nextMonth;
};

// The clock is fixed so that "today" does not depend on when the tests run; a test may move it
// further.
class CalendarMonthLogic : public ::testing::Test {
protected:
    ZoneScope zone;
    pf::testing::VirtualClockScope clock{1797386400.0};  // 2026-12-16 10:00 in Shanghai
};

TEST_F(CalendarMonthLogic, GridsOfMonthsStartingOnEveryWeekdayLeapFebruaryAndYearEnd) {
    // March 2026 shows how a row is worked out: the 1st is a Sunday, so February 23 to 28 fill the
    // six columns before it, and 42 - 6 - 31 leaves 5 days of April. Starting from the 29th, 30th
    // or 31st matters because a neighbouring month may have no such day.
    const GridCase cases[] = {
        {2024, 1, 1, 0, 31, 11, 0, 2023, 12, 2024, 2},    // Monday
        {2026, 9, 30, 1, 30, 11, 31, 2026, 8, 2026, 10},  // Tuesday, built from its last day
        {2025, 10, 31, 2, 31, 9, 29, 2025, 9, 2025, 11},  // Wednesday, from the 31st
        {2026, 1, 15, 3, 31, 8, 29, 2025, 12, 2026, 2},   // Thursday; tail in last year's December
        {2026, 5, 1, 4, 31, 7, 27, 2026, 4, 2026, 6},     // Friday
        {2026, 8, 1, 5, 31, 6, 27, 2026, 7, 2026, 9},     // Saturday
        {2026, 3, 31, 6, 31, 5, 23, 2026, 2, 2026, 4},    // Sunday, 31 days
        {2024, 2, 29, 3, 29, 10, 29, 2024, 1, 2024, 3},   // leap February
        {2021, 2, 28, 0, 28, 14, 0, 2021, 1, 2021, 3},    // 28 days from a Monday: two rows of March
        {2026, 12, 31, 1, 31, 10, 30, 2026, 11, 2027, 1}, // head in next year's January
    };
    // One object builds all the months in turn, so state left over from one case would show in the
    // next.
    auto logic = KVRCalendarLogic::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.fromDay));
        const auto grid = logic->reloadCurrentCalendarMonthData(dateAt(c.year, c.month, c.fromDay, 15));
        // Six full rows even when fewer would hold the month; fatal, because the checks below
        // index into the grid.
        ASSERT_EQ(grid.size(), 42u);
        int tail = 0, days = 0, head = 0;
        // Weekday numbers start with Sunday as 1, so the column formula gives 2 (Monday) for i = 0
        // and 1 (Sunday) for i = 6. Each cell's date must also be midnight, although the grid was
        // asked for at 15:00.
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const auto& d = *grid[i];
            // Monday-first rows: the weekday of every cell follows its column.
            EXPECT_EQ(pf::Calendar::current().weekday(d.combinationDate()), static_cast<int>((i % 7 + 1) % 7 + 1)) << i;
            EXPECT_EQ(d.combinationDate(), dateAt(int(d.year()), int(d.month()), int(d.day()), 0)) << i;
            switch (d.dayStyle()) {
                case KVRCalendarDayStylePreviousMonth:
                    ++tail;
                    EXPECT_EQ(d.year(), std::uint64_t(c.prevYear));
                    EXPECT_EQ(d.month(), std::uint64_t(c.prevMonth));
                    // Cells of the previous month carry week 0, while days of the shown month must
                    // carry a non-zero one.
                    EXPECT_EQ(d.week(), 0u);
                    break;
                case KVRCalendarDayStyleFollowingMonth:
                    ++head;
                    EXPECT_EQ(d.year(), std::uint64_t(c.nextYear));
                    EXPECT_EQ(d.month(), std::uint64_t(c.nextMonth));
                    // Counting while walking checks order as well as number: the head must run 1,
                    // 2, 3 and on without a gap, up to 14 for February 2021.
                    EXPECT_EQ(d.day(), std::uint64_t(head));
                    break;
                // Takes every style of the month's own days, including today's, which falls inside
                // the December 2026 case.
                default:
                    ++days;
                    EXPECT_EQ(d.month(), std::uint64_t(c.month));
                    EXPECT_EQ(d.day(), std::uint64_t(days));
                    EXPECT_NE(d.week(), 0u);
            }
        }
        EXPECT_EQ(tail, c.tail);
        EXPECT_EQ(days, c.days);
        EXPECT_EQ(head, c.head);
        // Without a tail the first cell is the 1st of the month itself and tailFirst is only a
        // filler.
        if (c.tail) {
            EXPECT_EQ(grid[0]->day(), std::uint64_t(c.tailFirst));
        }
    }
}

TEST_F(CalendarMonthLogic, TodayIsStyledOnlyInItsOwnMonth) {
    auto logic = KVRCalendarLogic::create();
    // Set after the logic object is created, so the test passes only if today is read when a grid
    // is built.
    pf::Clock::setVirtualNow(1798596000.0);  // 2026-12-30
    auto styleOfToday = [&](int year, int month) {
        for (const auto& d : logic->reloadCurrentCalendarMonthData(dateAt(year, month, 1, 12)))
            if (d->year() == 2026 && d->month() == 12 && d->day() == 30) return d->dayStyle();
        // Cast to match the type of dayStyle(), since both returns of the lambda must agree.
        return std::int64_t(0);
    };
    EXPECT_EQ(styleOfToday(2026, 12), KVRCalendarDayStyleToday);
    // January 2027 starts on a Friday, so December 28 to 31 form its tail. The 30th is there, but
    // belonging to the previous month outranks being today.
    EXPECT_EQ(styleOfToday(2027, 1), KVRCalendarDayStylePreviousMonth);
}

struct DayWordCase {
    double now;  // Shanghai-noon-ish moments
    int year, month, day;
    const char* word;
};

// Today and the two days after it get their own words; other dates, past ones included, fall back
// to the weekday name. January 3 seen from December 31 is three days ahead and so reads as Sunday.
TEST_F(CalendarMonthLogic, DayWordsCountCalendarDaysAcrossMonthAndYearEnds) {
    const DayWordCase cases[] = {
        {1798682400.0, 2026, 12, 31, "今天"},  // 2026-12-31
        {1798682400.0, 2027, 1, 1, "明天"},
        {1798682400.0, 2027, 1, 2, "后天"},
        {1798682400.0, 2027, 1, 3, "周日"},
        {1798682400.0, 2026, 12, 30, "周三"},  // yesterday is no "tomorrow"
        {1801274400.0, 2027, 1, 31, "明天"},  // 2027-01-30
        {1801274400.0, 2027, 2, 1, "后天"},
        {1801274400.0, 2027, 3, 1, "周一"},  // same day number, next month
        {1772157600.0, 2026, 2, 28, "明天"},  // 2026-02-27
        {1772157600.0, 2026, 3, 1, "后天"},
    };
    auto helper = KVRCalendarLogicHelper::sharedLogicHelperManager();
    for (const auto& c : cases) {
        pf::Clock::setVirtualNow(c.now);
        // Asking for 23:00 while the clock stands at 10:00 catches a count by elapsed hours:
        // December 30 at 23:00 is only 11 hours before December 31 at 10:00, yet it is a different
        // day.
        EXPECT_EQ(helper->compareIfTodayWithDate(dateAt(c.year, c.month, c.day, 23)), c.word)
            << c.year << "-" << c.month << "-" << c.day;
    }
    // Both ends of the valid range 1 to 7 are pinned, with Sunday first; a number just outside it
    // yields no string.
    EXPECT_EQ(KVRCalendarLogicHelper::getWeekStringFromInteger(1), "周日");
    EXPECT_EQ(KVRCalendarLogicHelper::getWeekStringFromInteger(7), "周六");
    EXPECT_FALSE(KVRCalendarLogicHelper::getWeekStringFromInteger(0));
    EXPECT_FALSE(KVRCalendarLogicHelper::getWeekStringFromInteger(8));
}

TEST_F(CalendarMonthLogic, OrdinalityWithAnotherWeekStartLeavesTheSharedCalendarMondayFirst) {
    auto helper = KVRCalendarLogicHelper::sharedLogicHelperManager();
    const auto march = dateAt(2026, 3, 10, 12);  // March 2026 begins on a Sunday
    // In a week that starts on Sunday (1) the first of March takes place 1; in one that starts on
    // Monday (2) the same Sunday comes last, at 7.
    EXPECT_EQ(helper->weeklyOrdinalityWithDateFirstWeekdayType(march, 1), 1);
    // The call above must not leave its own week start behind, because the calendar is shared and
    // the grids count on Monday.
    EXPECT_EQ(helper->currentCommonCalendar().firstWeekday(), 2);
    EXPECT_EQ(helper->weeklyOrdinalityWithDateFirstWeekdayType(march, 2), 7);

    // Grids built on other threads while the main thread asks with another week start.
    std::vector<std::thread> builders;
    // Each thread writes only its own slot and the slots are read after the joins, so they need no
    // lock. The -1 stands out if a slot is never filled.
    std::vector<int> tails(4, -1);
    for (int i = 0; i < 4; ++i)
        builders.emplace_back([&, i] {
            for (int n = 0; n < 20; ++n)
                tails[i] = int(KVRCalendarLogic().calculateDaysInPreviousMonthWithDate(march).size());
        });
    // If this week start leaked into the builders, March would begin in the first column and a
    // tail would be 0 instead of 6.
    for (int n = 0; n < 50; ++n) helper->weeklyOrdinalityWithDateFirstWeekdayType(march, 1);
    for (auto& t : builders) t.join();
    for (int tail : tails) EXPECT_EQ(tail, 6);
}

// Matches lesson records to grid cells by calendar day: two records share December 16 and a third
// falls on a grey cell of January.
TEST_F(CalendarMonthLogic, LessonDaysAttachToEveryStyleAndTheLaterRecordWins) {
    auto logic = KVRCalendarLogic::create();
    auto grid = logic->reloadCurrentCalendarMonthData(dateAt(2026, 12, 1, 12));
    auto early = KVREventInfoModel::create();
    early->setHasEvent(true);
    early->setEventDate(dateAt(2026, 12, 16, 9));
    auto late = KVREventInfoModel::create();
    late->setHasEvent(true);
    late->setEventDate(dateAt(2026, 12, 16, 20));
    auto grey = KVREventInfoModel::create();
    grey->setHasEvent(true);
    grey->setEventDate(dateAt(2027, 1, 3, 8));  // in December's head
    KVRCalendarDays delivered;
    logic->updateDataMatchWithEventModelArrCalendarLogicBlock(grid, {early, late, grey},
                                                              [&](const KVRCalendarDays& d) { delivered = d; });
    // Checked straight after the call, so the block has to run before the call returns.
    ASSERT_EQ(delivered.size(), 42u);
    int dotted = 0;
    for (const auto& d : delivered) {
        if (!d->eventInfoModel()) continue;
        ++dotted;
        // Only cells with a record get this far, so day 3 can only be January 3; December 3 has
        // none.
        if (d->day() == 16) {
            EXPECT_EQ(d->eventInfoModel(), late);
        }
        if (d->day() == 3) {
            EXPECT_EQ(d->dayStyle(), KVRCalendarDayStyleFollowingMonth);
        }
    }
    // Three records but two cells, as the pair on the 16th shares one.
    EXPECT_EQ(dotted, 2);

    // An empty list keeps what was attached and still delivers.
    delivered.clear();
    logic->updateDataMatchWithEventModelArrCalendarLogicBlock(grid, {}, [&](const KVRCalendarDays& d) { delivered = d; });
    ASSERT_EQ(delivered.size(), 42u);
    // December 2026 has a single tail cell, November 30 at index 0, so here the index equals the
    // day of the month.
    EXPECT_TRUE(delivered[16]->eventInfoModel());
    // A missing date matches no day.
    EXPECT_FALSE(KVRCalendarLogic::isSameDaySecondlyDate(std::nullopt, dateAt(2026, 12, 16, 9)));
}

// Two first-load builds are requested back to back; the second must make the first one's result
// void, or a slow build could put an old month on the screen.
TEST_F(CalendarMonthLogic, OnlyTheNewestFirstLoadBuildIsDelivered) {
    auto logic = KVRCalendarLogic::create();
    std::vector<KVRCalendarDays> deliveries;
    auto keep = [&](const KVRCalendarDays& d) { deliveries.push_back(d); };
    logic->reloadCurrentCalendarViewIsEnableIsFirstLoadingCalendarLogicBlock(dateAt(2026, 11, 5, 12), true, true, keep);
    logic->reloadCurrentCalendarViewIsEnableIsFirstLoadingCalendarLogicBlock(dateAt(2026, 12, 5, 12), true, true, keep);
    EXPECT_TRUE(deliveries.empty());  // off the main queue
    ASSERT_TRUE(pf::testing::runUntil([&] { return !deliveries.empty(); }, 10));
    // The condition never holds, so this just waits a little longer, giving a superseded November
    // grid the chance to turn up before the count is checked.
    pf::testing::runUntil([] { return false; }, 0.2);
    ASSERT_EQ(deliveries.size(), 1u);
    // Index 10 tells the two grids apart: it is December 10 in one and November 5 in the other,
    // whose tail is six days long.
    EXPECT_EQ(deliveries[0][10]->month(), 12u);
    EXPECT_TRUE(deliveries[0][10]->isEnable());
}

}  // namespace
}  // namespace kvr

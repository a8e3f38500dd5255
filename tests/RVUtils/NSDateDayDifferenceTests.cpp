#include <gtest/gtest.h>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/NSCategory/NSDateCategory.h"

using kvr::NSDateCategory;

namespace {

struct Case {
    const char* now;
    const char* date;
    std::int64_t days;
};

void check(const char* zone, std::initializer_list<Case> cases) {
    pf::TimeZoneScope scope{zone};
    for (const auto& c : cases) {
        auto now = pf::DateFormatter::parse(c.now, "yyyy-MM-dd HH:mm");
        auto date = pf::DateFormatter::parse(c.date, "yyyy-MM-dd HH:mm");
        ASSERT_TRUE(now && date) << c.now << " " << c.date;
        pf::testing::VirtualClockScope clock(now->timeIntervalSince1970);
        EXPECT_EQ(NSDateCategory::dayDifferenceFromNow(*date), c.days) << zone << ": " << c.now << " / " << c.date;
    }
}

}  // namespace

TEST(DayDifference, CountsCalendarDaysInTheZone) {
    const std::initializer_list<Case> common = {
        {"2026-07-01 00:30", "2026-06-30 23:00", 1},  // after midnight, 23:00 is yesterday
        {"2026-07-01 23:59", "2026-07-01 00:00", 0},
        {"2026-07-01 00:00", "2026-07-02 23:00", -1},
        {"2026-03-01 08:00", "2025-03-01 08:00", 365},
        {"2026-01-01 00:10", "2025-12-31 23:50", 1},
        {"1985-06-01 12:00", "1985-05-31 12:00", 1},  // before any fixed base
    };
    // A zone with summer time, then the service's own zone: the same answers.
    check("Europe/Berlin", common);
    check("Asia/Shanghai", common);
    // Across the spring change, whose day has 23 hours.
    check("Europe/Berlin", {{"2026-03-30 00:30", "2026-03-28 23:30", 2}, {"2026-03-29 23:30", "2026-03-29 00:30", 0}});
}

// The home's lesson row: "明天" and the week words by calendar days in the device's zone,
// on both clock-change days of a zone, and in zones far from the service's.
TEST(DayDifference, LessonRowDayWordsByCalendarDays) {
    struct Row {
        const char* zone;
        const char* now;
        const char* start;
        const char* word;
    };
    const Row rows[] = {
        {"Europe/London", "2026-03-28 23:30", "2026-03-29 19:00", "明天"},    // a 23-hour day follows
        {"Europe/London", "2026-10-25 00:30", "2026-10-26 10:00", "明天"},    // the 25-hour day
        {"Europe/London", "2026-03-22 23:30", "2026-03-25 10:00", "下周三"},  // next week has the change
        {"Europe/London", "2026-10-19 00:10", "2026-10-25 23:30", "本周日"},  // this week is 169 hours long
        {"Europe/London", "2026-10-25 12:00", "2026-10-24 12:00", "本周六"},
        {"Asia/Kolkata", "2026-12-15 23:50", "2026-12-16 00:10", "明天"},
        {"Asia/Kolkata", "2026-12-15 23:50", "2026-12-21 00:10", "下周一"},
        {"Pacific/Auckland", "2026-04-04 23:30", "2026-04-05 19:00", "明天"},
        {"Pacific/Auckland", "2026-09-26 23:30", "2026-09-27 19:00", "明天"},
        {"America/Los_Angeles", "2026-03-07 23:30", "2026-03-08 19:00", "明天"},
        {"America/Los_Angeles", "2026-10-31 23:30", "2026-11-01 22:00", "明天"},
        {"America/Los_Angeles", "2026-10-31 23:30", "2026-11-02 08:00", "下周一"},
        {"America/Los_Angeles", "2026-03-01 23:30", "2026-03-22 08:00", "03-22"},
    };
    for (const auto& r : rows) {
        pf::TimeZoneScope scope{r.zone};
        auto now = pf::DateFormatter::parse(r.now, "yyyy-MM-dd HH:mm");
        auto start = pf::DateFormatter::parse(r.start, "yyyy-MM-dd HH:mm");
        ASSERT_TRUE(now && start) << r.now << " " << r.start;
        pf::testing::VirtualClockScope clock(now->timeIntervalSince1970);
        const std::string label =
            NSDateCategory::dateStringToNextWeekAtStartDateEndDate(*start, start->dateByAddingTimeInterval(3600));
        EXPECT_EQ(label.substr(0, label.find("  ")), r.word) << r.zone << ": " << r.now << " / " << r.start;
    }
}

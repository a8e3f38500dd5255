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

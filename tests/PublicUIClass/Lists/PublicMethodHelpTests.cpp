#include <gtest/gtest.h>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/PublicMethodHelp.h"

namespace {

using kvr::PublicMethodHelp;

// A date at the given local time in the zone.
pf::Date at(const char* zone, int y, int m, int d, int h, int min) {
    pf::DateComponents c;
    c.year = y, c.month = m, c.day = d, c.hour = h, c.minute = min, c.second = 0;
    return *pf::Calendar::gregorian(zone).dateFromComponents(c);
}

class TimeRangeTest : public ::testing::Test {
protected:
    void TearDown() override { PublicMethodHelp::setServiceTimeZoneId(""); }
    pf::TimeZoneScope zone{"Asia/Shanghai"};
    // Monday 3 March 2025, 10:00 in Shanghai.
    pf::testing::VirtualClockScope clock{at("Asia/Shanghai", 2025, 3, 3, 10, 0).timeIntervalSince1970};
};

TEST_F(TimeRangeTest, DayWordOrDateAndWeekday) {
    const char* sh = "Asia/Shanghai";
    struct Case {
        pf::Date start, end;
        std::int64_t first;
        std::string text, special;
    };
    std::vector<Case> cases{
        {at(sh, 2025, 3, 3, 14, 0), at(sh, 2025, 3, 3, 15, 30), 6, "今天 14:00-15:30", "今天 14:00-15:30"},
        {at(sh, 2025, 3, 3, 23, 30), at(sh, 2025, 3, 4, 0, 30), 6, "今天 23:30-00:30", "今天 23:30-00:30"},
        {at(sh, 2025, 3, 4, 8, 0), at(sh, 2025, 3, 4, 9, 0), 6, "明天 08:00-09:00", "明天 08:00-09:00"},
        {at(sh, 2025, 3, 5, 14, 0), at(sh, 2025, 3, 5, 15, 0), 6, "03月05日 周三 14:00-15:00", "03月05日 14:00-15:00"},
        {at(sh, 2025, 3, 2, 9, 0), at(sh, 2025, 3, 2, 10, 0), 12, "2025年03月02日 周日 09:00-10:00",
         "2025年03月02日 09:00-10:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(c.start, c.end, c.first, 10),
                  c.text);
        EXPECT_EQ(PublicMethodHelp::assembleTimeWithStartTimeSpecialCourseEndDateFirstFormatSecondFormat(
                      c.start, c.end, c.first, 10),
                  c.special);
    }
    EXPECT_EQ(PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(std::nullopt, cases[0].end, 6, 10),
              "");
}

TEST_F(TimeRangeTest, OneZoneForTheDayTheDateAndTheWeekday) {
    // 23:30 on Wednesday 5 March in New York is already Thursday 6 March in Shanghai.
    pf::TimeZoneScope device("America/New_York");
    pf::Date start = at("America/New_York", 2025, 3, 5, 23, 30), end = at("America/New_York", 2025, 3, 6, 0, 30);
    EXPECT_EQ(PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(start, end, 6, 10),
              "03月05日 周三 23:30-00:30");
    // A configured service zone serves all parts alike.
    ASSERT_TRUE(PublicMethodHelp::setServiceTimeZoneId("Asia/Shanghai"));
    EXPECT_EQ(PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(start, end, 6, 10),
              "03月06日 周四 12:30-13:30");
    EXPECT_FALSE(PublicMethodHelp::setServiceTimeZoneId("Nowhere/Atlantis"));
    EXPECT_EQ(PublicMethodHelp::serviceTimeZoneId(), "Asia/Shanghai");
}

TEST_F(TimeRangeTest, SeriesTextsAndCentring) {
    const char* sh = "Asia/Shanghai";
    pf::Date s = at(sh, 2025, 3, 1, 8, 0), e = at(sh, 2025, 4, 30, 8, 0);
    EXPECT_EQ(PublicMethodHelp::assembleSeriesCourseDisplayTimeEndDateFirstFormat(s, e, 3), "2025-03-01-2025-04-30");
    EXPECT_EQ(PublicMethodHelp::assembleSeriesCourseDisplayTimeEndDateFirstFormat(std::nullopt, e, 3), "2025-04-30");
    EXPECT_EQ(PublicMethodHelp::assembleSeriesCourseDisplayTimeEndDateFirstFormat(s, std::nullopt, 3), "2025-03-01");
    EXPECT_EQ(PublicMethodHelp::assembleSeriesCourseDisplayTimeEndDateFirstFormat(std::nullopt, std::nullopt, 3), "");
    EXPECT_EQ(PublicMethodHelp::seriesTimeWithStartTimeEndDate(s, e), "03月01日-04月30日");
    ui::Screen::mainScreen().configureAsPhone();
    EXPECT_EQ(PublicMethodHelp::getUIFrameOffsetX(100), 137.5);
}

}  // namespace

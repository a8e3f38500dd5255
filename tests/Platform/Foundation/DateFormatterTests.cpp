/*
 * Checks date texts in both directions, through static calls and through a formatter object that
 * holds its own pattern and zone. A static call without a zone or locale takes the device's, which
 * the tests set with scope objects, so expected texts do not depend on the machine. The last tests
 * cover those device settings themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

using pf::Date;
using pf::DateFormatter;

namespace {
// 2016-05-03 08:09:10.123 UTC
const Date kDate{1462262950.123};
}  // namespace

TEST(DateFormatter, FormatsInTheGivenOrDeviceZone) {
    pf::TimeZoneScope zone("Asia/Shanghai");
    pf::LocaleScope locale("zh_CN");
    EXPECT_EQ(DateFormatter::format(kDate, "yyyy-MM-dd HH:mm:ss.SSS"), "2016-05-03 16:09:10.123");
    // The zone argument wins over the device zone: 16:09 in Shanghai is 08:09 UTC.
    EXPECT_EQ(DateFormatter::format(kDate, "yyyy-MM-dd HH:mm", "UTC"), "2016-05-03 08:09");
    EXPECT_EQ(DateFormatter::format(kDate, "yyyy年MM月dd日 EEEE"), "2016年05月03日 星期二");
    // The en_US argument replaces the Chinese device locale for this call, so the day half prints
    // as PM.
    EXPECT_EQ(DateFormatter::format(kDate, "ah:mm", "", "en_US"), "PM4:09");
}

TEST(DateFormatter, ParsesOnlyTextsThatFitThePattern) {
    auto d = DateFormatter::parse("2016-05-03 16:09:10", "yyyy-MM-dd HH:mm:ss", "Asia/Shanghai");
    ASSERT_TRUE(d);
    // The text has no fraction, so the .123 of kDate is absent here.
    EXPECT_DOUBLE_EQ(d->timeIntervalSince1970, 1462262950.0);
    struct Case {
        const char* text;
        // The whole text must match the whole pattern: a missing time and a stray trailing x both
        // fail, and month 13 is refused rather than carried into the next year.
        const char* pattern;
    } bad[] = {{"", "yyyy"}, {"2016-05-03", "yyyy-MM-dd HH:mm"}, {"2016-05-03 16:09x", "yyyy-MM-dd HH:mm"},
               {"2016-13-03", "yyyy-MM-dd"}, {" ", "yyyy-MM-dd"}};
    for (const auto& c : bad) EXPECT_FALSE(DateFormatter::parse(c.text, c.pattern, "UTC")) << c.text;
}

TEST(DateFormatter, ObjectFormKeepsItsSettings) {
    auto f = DateFormatter::create("HH:mm", "UTC");
    EXPECT_EQ(f->stringFromDate(kDate), "08:09");
    f->setTimeZoneId("Asia/Shanghai");
    EXPECT_EQ(f->stringFromDate(kDate), "16:09");
    f->setDateFormat("yyyy");
    // The new pattern keeps the zone set before it. Fields missing from the text start at 1
    // January, midnight, which in Shanghai is 8 hours before the UTC new year: 1451606400 - 28800
    // = 1451577600.
    EXPECT_EQ(f->dateFromString("2016")->timeIntervalSince1970, 1451577600.0);  // 2016-01-01 in Shanghai
}

// Formatters built on a worker for this thread read as this thread's own, and one built
// for the device zone of then is not used once the zone has changed.
TEST(DateFormatter, PreparedFormattersGiveTheSameTexts) {
    pf::LocaleScope locale("zh_CN");
    // Held in an optional so that the zone can be given up in the middle of the test.
    std::optional<pf::TimeZoneScope> zone(std::in_place, "Asia/Shanghai");
    DateFormatter::prepareForThisThread({"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss.SSS", "HH:mm"});
    EXPECT_EQ(DateFormatter::format(kDate, "yyyy-MM-dd HH:mm:ss.SSS"), "2016-05-03 16:09:10.123");
    auto parsed = DateFormatter::parse("2016-05-03", "yyyy-MM-dd");
    ASSERT_TRUE(parsed);
    EXPECT_DOUBLE_EQ(parsed->timeIntervalSince1970, 1462204800.0);  // midnight in Shanghai
    std::string elsewhere;
    // The preparation was for the calling thread, so this checks that another thread gets the same
    // text. The join comes before elsewhere is read, which keeps the two threads from touching it
    // together.
    std::thread([&] { elsewhere = DateFormatter::format(kDate, "yyyy-MM-dd HH:mm:ss.SSS"); }).join();
    EXPECT_EQ(elsewhere, "2016-05-03 16:09:10.123");
    // The Shanghai scope ends before the UTC scope opens, so the two never overlap. A kept "HH:mm"
    // formatter still set to Shanghai would print 16:09 below.
    zone.reset();
    pf::TimeZoneScope utc("UTC");
    EXPECT_EQ(DateFormatter::format(kDate, "HH:mm"), "08:09");
}

TEST(DateTimeZone, DeviceZoneIsSettableAndOffsetsFollowIt) {
    {
        pf::TimeZoneScope zone("America/New_York");
        EXPECT_EQ(pf::TimeZone::deviceZoneId(), "America/New_York");
        // Zones west of Greenwich give negative offsets, so New York is -14400 seconds here.
        EXPECT_EQ(pf::TimeZone::secondsFromGMT(kDate), -4 * 3600);  // daylight time in May
        EXPECT_EQ(pf::TimeZone::secondsFromGMT(kDate, "Asia/Shanghai"), 8 * 3600);
    }
    EXPECT_NE(pf::TimeZone::deviceZoneId(), "");
    EXPECT_TRUE(pf::TimeZone::isKnown("Asia/Shanghai"));
    EXPECT_FALSE(pf::TimeZone::isKnown("Mars/Olympus"));
}

TEST(DateLocale, DeviceLocaleParts) {
    pf::LocaleScope locale("zh_Hans_CN");
    EXPECT_EQ(pf::Locale::languageCode(), "zh");
    EXPECT_EQ(pf::Locale::countryCode(), "CN");
    // The preferred language keeps the script part and joins with hyphens, while the two codes
    // above leave the script out.
    EXPECT_EQ(pf::Locale::preferredLanguage(), "zh-Hans-CN");
}

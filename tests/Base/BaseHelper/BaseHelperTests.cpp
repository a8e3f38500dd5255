#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"

using kvr::BaseHelper;
using pf::Date;

namespace {

// Now: Tuesday 2026-12-15 18:00:00 in Shanghai (10:00 UTC).
class BaseHelperDates : public ::testing::Test {
protected:
    pf::testing::VirtualClockScope clock_;
    pf::TimeZoneScope zone_{"Asia/Shanghai"};
    pf::LocaleScope locale_{"zh_CN"};

    static Date at(const std::string& local) { return *pf::DateFormatter::parse(local, "yyyy-MM-dd HH:mm:ss"); }
};

}  // namespace

TEST_F(BaseHelperDates, FormatCodesOfThisClass) {
    Date d = at("2016-05-03 08:09:10");
    struct Case {
        std::int64_t code;
        const char* text;
    } cases[] = {{0, "2016年05月"}, {1, "2016-05"},          {2, "2016-05-03"}, {3, "2016-05-03 08:09:10"},
                 {4, "2016-05-03 08:09"}, {11, "2016-05-03 08:09"}, {-1, "2016-05-03 08:09"}, {5, "05月03日"},
                 {6, "05-03"},      {7, "08:09"},            {8, "5/3"},         {9, "05-03 08:09"},
                 {13, "09:10"}};
    for (const auto& c : cases) EXPECT_EQ(BaseHelper::stringFromDateFormat(d, c.code), c.text) << c.code;
}

TEST_F(BaseHelperDates, PastHomeworkAndStudyTexts) {
    auto daysAgo = [&](int n) { return at("2026-12-15 08:30:00").dateByAddingTimeInterval(-86400.0 * n); };
    EXPECT_EQ(BaseHelper::pastDateFormat(daysAgo(0)), "今天 08:30");
    EXPECT_EQ(BaseHelper::pastDateFormat(daysAgo(2)), "前天 08:30");
    EXPECT_EQ(BaseHelper::pastDateFormat(daysAgo(29)), "11-16 08:30");
    EXPECT_EQ(BaseHelper::pastDateFormat(daysAgo(30)), "2026-11-15");
    EXPECT_EQ(BaseHelper::pastDateFormat(daysAgo(-1)), "2026-12-16");
    EXPECT_EQ(BaseHelper::pastDateFormat(std::nullopt), "");

    EXPECT_EQ(BaseHelper::homeworkFormDate(daysAgo(0)), "今天的作业");
    EXPECT_EQ(BaseHelper::homeworkFormDate(daysAgo(1)), "昨天的作业");
    EXPECT_EQ(BaseHelper::homeworkFormDate(at("2026-12-06 10:00:00")), "2026-12-06 周日");
    EXPECT_EQ(BaseHelper::homeworkFormDate(daysAgo(-1)), "2026-12-16 周三");

    EXPECT_EQ(BaseHelper::studyFormDate(daysAgo(0)), "今天");
    EXPECT_EQ(BaseHelper::studyFormDate(daysAgo(1)), "昨天");
    EXPECT_EQ(BaseHelper::studyFormDate(daysAgo(-1)), "以前");
    EXPECT_EQ(BaseHelper::studyFormDate(std::nullopt), "");

    Date afternoon = at("2016-05-03 15:20:00");
    EXPECT_EQ(BaseHelper::studyStringWithDateIsTime(afternoon, true), "下午 03:20");
    EXPECT_EQ(BaseHelper::studyStringWithDateIsTime(afternoon, false), "05-03");
}

TEST(BaseHelper, ShanghaiOperationsIgnoreTheDeviceZone) {
    pf::TimeZoneScope zone("America/Los_Angeles");
    // Saturday 2016-05-07 22:00 in Los Angeles is already Sunday in Shanghai.
    Date lateSaturday{1462683600.0};
    EXPECT_EQ(BaseHelper::weekdayStringFromDateWeekDayDisPlayType(lateSaturday, 1), "周日");
    EXPECT_EQ(BaseHelper::weekdayStringFromDateWeekDayDisPlayType(lateSaturday, 0), "星期天");
    EXPECT_EQ(BaseHelper::weekdayStringFromDateWeekDayDisPlayType(Date{1462683600.0 - 86400}, 7), "周六");

    auto d = BaseHelper::getDateFromStringWithFormat(std::string("2016-05-03 16:09:10"));
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->timeIntervalSince1970, 1462262950.0);
    auto day = BaseHelper::getDateFromStringWithFormat(std::string("2016-05-03"), std::string("yyyy-MM-dd"));
    ASSERT_TRUE(day);
    EXPECT_DOUBLE_EQ(day->timeIntervalSince1970, 1462204800.0);
    EXPECT_FALSE(BaseHelper::getDateFromStringWithFormat(std::string("")));
    EXPECT_FALSE(BaseHelper::getDateFromStringWithFormat(std::nullopt));
    EXPECT_FALSE(BaseHelper::getDateFromStringWithFormat(std::string(" ")));
}

TEST(BaseHelper, CountTexts) {
    struct Case {
        std::int64_t n;
        const char* text;
    } cases[] = {{0, "0"},           {-5, "0"},           {999, "999"},           {1000, "1.0+千"},
                 {1500, "1.5+千"},   {9999, "10.0+千"},   {10000, "1.0+万"},      {12345, "1.2+万"},
                 {999999, "100.0+万"}, {1000000, "100万+"}};
    for (const auto& c : cases) EXPECT_EQ(BaseHelper::numberString(c.n), c.text) << c.n;
}

TEST(BaseHelper, QueryTextsEscapeKeysAndValues) {
    EXPECT_EQ(BaseHelper::stringFromDictionary(nlohmann::json{{"a", 1}}), "a=1");
    EXPECT_EQ(BaseHelper::stringFromDictionary(nlohmann::json{{"a", 1}, {"b", "x y"}}), "a=1&b=x%20y");
    // A value cannot smuggle in a pair of its own.
    EXPECT_EQ(BaseHelper::stringFromDictionary(nlohmann::json{{"q", "1&admin=true"}, {"名", "中"}}),
              "q=1%26admin%3Dtrue&%E5%90%8D=%E4%B8%AD");
    EXPECT_EQ(BaseHelper::stringFromDictionary(nlohmann::json::object()), std::nullopt);
    EXPECT_EQ(BaseHelper::stringFromDictionary(nlohmann::json()), std::nullopt);
}

TEST(BaseHelper, FolderPathsFollowTheHome) {
    std::string home = pf::testing::freshDirectory("base-helper-home");
    ASSERT_TRUE(pf::AppFolders::setHome(home));
    EXPECT_EQ(BaseHelper::documentPath(), pf::AppFolders::documents());
    EXPECT_EQ(BaseHelper::cachePath(), pf::AppFolders::caches());
    EXPECT_EQ(BaseHelper::tempPath(), pf::AppFolders::temporary());
    EXPECT_EQ(BaseHelper::documentPath().rfind(home, 0), 0u);
}

TEST(BaseHelper, MonthNames) {
    EXPECT_EQ(BaseHelper::transNumberMothToHanz(1), "一月");
    EXPECT_EQ(BaseHelper::transNumberMothToHanz("12"), "十二月");
    EXPECT_EQ(BaseHelper::transNumberMothToHanz(" 11x"), "十一月");
    EXPECT_EQ(BaseHelper::transNumberMothToHanz(13), "未知月份");
    EXPECT_EQ(BaseHelper::transNumberMothToHanz(0), "未知月份");
    EXPECT_EQ(BaseHelper::transNumberMothToHanz(-3), "未知月份");
    EXPECT_EQ(BaseHelper::transNumberMothToHanz(nlohmann::json()), "未知月份");
    EXPECT_EQ(BaseHelper::transNumberMothToHanz("abc"), "未知月份");
}

TEST_F(BaseHelperDates, AlbumGroupingByDayAndByGap) {
    using kvr::PhotoAlbumAsset;
    auto asset = [&](const char* id, const char* when) { return PhotoAlbumAsset{id, at(when)}; };
    EXPECT_EQ(BaseHelper::photoAlbumGroupByIntervalTime({}, 0), std::nullopt);

    auto byDay = BaseHelper::photoAlbumGroupByIntervalTime(
        {asset("a", "2026-05-01 23:59:00"), asset("b", "2026-05-02 00:01:00"), asset("c", "2026-05-02 09:00:00")}, 0);
    ASSERT_TRUE(byDay);
    ASSERT_EQ(byDay->size(), 2u);
    EXPECT_EQ(std::get<std::string>((*byDay)[0].datetime), "2026-05-01");
    EXPECT_EQ((*byDay)[0].groupPhoto.size(), 1u);
    EXPECT_EQ(std::get<std::string>((*byDay)[1].datetime), "2026-05-02");
    EXPECT_EQ((*byDay)[1].groupPhoto.size(), 2u);

    auto byGap = BaseHelper::photoAlbumGroupByIntervalTime(
        {asset("a", "2026-05-01 10:00:00"), asset("b", "2026-05-01 10:50:00"), asset("c", "2026-05-01 11:10:00"),
         asset("d", "2026-05-01 12:30:00")},
        3600);
    ASSERT_TRUE(byGap);
    ASSERT_EQ(byGap->size(), 3u);
    EXPECT_EQ((*byGap)[0].groupPhoto.size(), 2u);
    EXPECT_EQ(std::get<Date>((*byGap)[1].datetime), at("2026-05-01 11:10:00"));
    EXPECT_EQ((*byGap)[2].groupPhoto[0].localIdentifier, "d");

    auto newestFirst = BaseHelper::photoAlbumGroupByIntervalTime(
        {asset("a", "2026-05-03 10:00:00"), asset("b", "2026-05-02 10:00:00"), asset("c", "2026-05-01 10:00:00")}, 60);
    ASSERT_EQ(newestFirst->size(), 1u);
    EXPECT_EQ(newestFirst->front().groupPhoto.size(), 3u);
}

TEST(BaseHelper, ImageFittingKeepsTheAspect) {
    struct Case {
        ui::Size image, target, expected;
    } cases[] = {{{1000, 500}, {400, 400}, {400, 200}},
                 {{500, 1000}, {400, 400}, {200, 400}},
                 {{1000, 500}, {300, 100}, {300, 150}},  // only the orientation's side is matched
                 {{300, 300}, {300, 300}, {300, 300}},
                 {{300.7, 200}, {300, 300}, {300.7, 200}}};  // sides are cut to whole points first
    for (const auto& c : cases) {
        EXPECT_EQ(BaseHelper::compressedSizeForSizeTargetSize(c.image, c.target), c.expected)
            << c.image.width << "x" << c.image.height;
    }
    ui::Bitmap bitmap;
    bitmap.width = 1000;
    bitmap.height = 500;
    bitmap.pixels.assign(1000 * 500, 0xFF336699u);
    auto image = ui::Image::imageWithBitmap(bitmap, 1);
    ASSERT_TRUE(image);
    auto fitted = BaseHelper::imageCompressForSizeTargetSize(image, {400, 400});
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->size(), (ui::Size{400, 200}));
    EXPECT_EQ(fitted->scale(), 1);
    EXPECT_EQ(BaseHelper::imageCompressForSizeTargetSize(image, {1000, 1000}), image);
}

TEST(BaseHelper, SubsequenceSearchMatch) {
    struct Case {
        const char* search;
        const char* text;
        bool match;
    } cases[] = {{"bd", "abcd", true}, {"db", "abcd", false}, {"", "abc", true}, {"", "", true},
                 {"abc", "", false},   {"B", "abc", false},   {"中文", "中国文字", true}, {"aa", "a", false}};
    for (const auto& c : cases)
        EXPECT_EQ(BaseHelper::isMatchWithSeatchTextOriginalText(c.search, c.text), c.match) << c.search << "/" << c.text;
}

class BasePermissions : public ::testing::Test {
protected:
    void SetUp() override { pf::Permissions::reset(); }
    void TearDown() override { pf::Permissions::reset(); }

    std::optional<bool> ask(std::uint64_t type) {
        std::optional<bool> answer;
        BaseHelper::isEnablePermisionWithTypeWithRusltBlock(type, [&](bool ok) { answer = ok; });
        return answer;
    }
};

TEST_F(BasePermissions, NumberedChecksBeforeAndAfterPrompts) {
    using pf::PermissionKind;
    using pf::PermissionStatus;
    EXPECT_EQ(ask(0), true);
    EXPECT_EQ(ask(1), true);   // not yet asked counts as allowed
    EXPECT_EQ(ask(2), false);  // the microphone must have been granted
    EXPECT_EQ(ask(3), true);
    EXPECT_EQ(ask(4), false);
    EXPECT_EQ(ask(5), std::nullopt);
    EXPECT_EQ(ask(99), std::nullopt);

    pf::Permissions::setLocationServicesEnabled(false);
    pf::Permissions::setStatus(PermissionKind::PhotoAlbum, PermissionStatus::Restricted);
    pf::Permissions::setStatus(PermissionKind::Microphone, PermissionStatus::Authorized);
    pf::Permissions::setStatus(PermissionKind::Camera, PermissionStatus::Denied);
    EXPECT_EQ(ask(0), false);
    EXPECT_EQ(ask(1), false);
    EXPECT_EQ(ask(2), true);
    EXPECT_EQ(ask(3), false);
    BaseHelper::isEnablePermisionWithTypeWithRusltBlock(1, nullptr);  // no callback: nothing to call
}

TEST_F(BasePermissions, FreeDiskSpaceLessTheReserve) {
    EXPECT_FLOAT_EQ(BaseHelper::freeDiskSpaceForBytes(150ull << 20), -50);
    EXPECT_FLOAT_EQ(BaseHelper::freeDiskSpaceForBytes(200ull << 20), 0);
    EXPECT_FLOAT_EQ(BaseHelper::freeDiskSpaceForBytes(1048575), -200);
    pf::Device::setFreeDiskBytes(std::nullopt);
    pf::Device::setFreeDiskBytes((300ull << 20) + 5);
    EXPECT_FLOAT_EQ(BaseHelper::getFreeDiskSpace(), 100);
    pf::Device::resetOverrides();
}

// Lesson entry and leave reports against the loopback app server.

#include <gtest/gtest.h>

#include "BaseDatas/ApplicationService/StatisticsService.h"
#include "LogFixture.h"

namespace kvr::testing {
namespace {

class AttendanceTest : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        if (IsSkipped()) return;
        route("course/classStatistics", R"({"rtnCode":"0000000","bizData":{"result":true}})");
    }
    json fieldsOf(std::size_t i) { return seenAt("course/classStatistics").at(i).body["data"]; }
    bool leave(const std::string& courseId) {
        bool done = false, sent = false;
        StatisticsService::sharedStatisticsService()->leaveClassroomWithCourseId(courseId, [&](bool s) {
            done = true;
            sent = s;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return sent;
    }
};

TEST_F(AttendanceTest, EntryThenLeaveReportsTheStay) {
    pf::testing::VirtualClockScope clock(1797328800.0);  // 18:00:00.000 in the fixture's zone
    auto service = StatisticsService::sharedStatisticsService();
    bool ok = false;
    json result;
    service->enterClassroomSuccessWithCourseIdSuccessFailure(
        "c-1", [&](const json& r) { ok = true, result = r; }, [](const std::string&) {});
    ASSERT_TRUE(pf::testing::runUntil([&] { return ok; }));
    EXPECT_EQ(result, true);
    json entry = fieldsOf(0);
    EXPECT_EQ(entry["courseId"], "c-1");
    EXPECT_EQ(entry["endTime"], 0);
    EXPECT_EQ(entry["classTime"], 0);
    EXPECT_EQ(entry["startTime"], "2026-12-15 18:00:00.000");
    EXPECT_TRUE(entry.contains("sign"));

    pf::Clock::advance(45 * 60);
    EXPECT_TRUE(leave("c-1"));
    json stay = fieldsOf(1);
    EXPECT_EQ(stay["classTime"], 2700000);
    EXPECT_EQ(stay["startTime"], "2026-12-15 18:00:00.000");
    EXPECT_EQ(stay["endTime"], "2026-12-15 18:45:00.000");
    // One report per entry.
    EXPECT_FALSE(leave("c-1"));
    EXPECT_EQ(seenAt("course/classStatistics").size(), 2u);
}

TEST_F(AttendanceTest, LeaveUsesThatLessonsOwnEntry) {
    pf::testing::VirtualClockScope clock(1797328800.0);
    auto service = StatisticsService::sharedStatisticsService();
    int answered = 0;
    service->enterClassroomSuccessWithCourseIdSuccessFailure(
        "a", [&](const json&) { ++answered; }, [&](const std::string&) { ++answered; });
    pf::Clock::advance(60);
    service->enterClassroomSuccessWithCourseIdSuccessFailure(
        "b", [&](const json&) { ++answered; }, [&](const std::string&) { ++answered; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return answered == 2; }));
    pf::Clock::advance(60);
    EXPECT_TRUE(leave("a"));
    EXPECT_EQ(fieldsOf(2)["classTime"], 120000);
    EXPECT_FALSE(leave("never-entered"));
    EXPECT_EQ(seenAt("course/classStatistics").size(), 3u);
}

TEST_F(AttendanceTest, EntryFailureReachesTheCaller) {
    route("course/classStatistics", R"({"rtnCode":"0000000","bizData":{}})");
    std::string message;
    bool failed = false;
    StatisticsService::sharedStatisticsService()->enterClassroomSuccessWithCourseIdSuccessFailure(
        "c-2", [](const json&) {}, [&](const std::string& m) { failed = true, message = m; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return failed; }));
    EXPECT_EQ(message, "读取数据异常");
    EXPECT_TRUE(StatisticsService::sharedStatisticsService()->enterClassTimeForCourseId("c-2"));
    // The entry counts even when its report failed.
    route("course/classStatistics", R"({"rtnCode":"0000000","bizData":{"result":1}})");
    EXPECT_TRUE(leave("c-2"));
}

}  // namespace
}  // namespace kvr::testing

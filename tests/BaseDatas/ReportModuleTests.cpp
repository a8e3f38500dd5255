// The report-server client against the loopback report server.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/Module/SysReportModuleData.h"
#include "LogFixture.h"

namespace kvr::testing {
namespace {

class ReportModuleTest : public LogFixture {
protected:
    struct Outcome {
        bool started = false, done = false, ok = false;
        json reply;
        std::string message;
    };
    Outcome registerDevice() {
        Outcome o;
        SysReportModuleData::sharedSysReportModuleData()->requestSysGUIDStartSuccessFailure(
            [&] { o.started = true; },
            [&](const json& reply) {
                o.done = o.ok = true;
                o.reply = reply;
            },
            [&](const std::string& message) {
                o.done = true;
                o.message = message;
            });
        pf::testing::runUntil([&] { return o.done; });
        return o;
    }
    static std::string storedGuid() {
        return pf::UserDefaults::standardUserDefaults().stringForKey(
            SysReportModuleData::guidKeyFor(DataConfig::isProduction()));
    }
};

TEST(ReportModuleKeyTest, DeviceIdKeyPerServerSet) {
    EXPECT_EQ(SysReportModuleData::guidKeyFor(true), "guid_1");
    EXPECT_EQ(SysReportModuleData::guidKeyFor(false), "guid_0");
    EXPECT_EQ(SysReportModuleData::sharedSysReportModuleData()->getRequstPath("push"), "report/push");
}

TEST_F(ReportModuleTest, RegistrationStoresTheGuid) {
    route("report/init", R"({"status":"200","guid":"abc"})");
    auto o = registerDevice();
    EXPECT_TRUE(o.started);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.reply["guid"], "abc");
    EXPECT_EQ(storedGuid(), "abc");
    SysReportModuleData::sharedSysReportModuleData()->resetCachedGUID();
    EXPECT_EQ(SysReportModuleData::sharedSysReportModuleData()->getLocalGUID(), "abc");
    // Known now: no second registration.
    SysReportModuleData::sharedSysReportModuleData()->requestGUIDIfNotExist();
    pf::testing::runFor(0.2);
    EXPECT_EQ(seenAt("report/init").size(), 1u);
}

TEST_F(ReportModuleTest, FailedRegistrationStoresNothing) {
    route("report/init", R"({"status":"500","guid":"zzz"})");
    auto o = registerDevice();
    ASSERT_TRUE(o.done);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(storedGuid(), "");

    route("report/init", "not json");
    o = registerDevice();
    EXPECT_EQ(o.message, "网络请求发生未知错误");
    EXPECT_EQ(SysReportModuleData::sharedSysReportModuleData()->getLocalGUID(), "");
}

TEST_F(ReportModuleTest, ReplyWithoutGuidRemovesTheStoredOne) {
    storeGuid("old");
    route("report/init", R"({"status":"200"})");
    ASSERT_TRUE(registerDevice().ok);
    EXPECT_EQ(storedGuid(), "");
}

TEST_F(ReportModuleTest, PushWithoutRowsOrGuid) {
    auto module = SysReportModuleData::sharedSysReportModuleData();
    int starts = 0, ends = 0;
    auto start = [&] { ++starts; };
    auto success = [&](const json&) { ++ends; };
    int failures = 0;
    auto failure = [&](const std::string&) {
        ++ends;
        ++failures;
    };
    // Nothing to send still ends in the failure.
    module->pushReportContentServerUDIDStartSuccessFailure({}, "g", start, success, failure);
    EXPECT_EQ(starts, 0);

    auto row = KVRLogModel::create();
    row->setLogId(1);
    module->pushReportContentServerUDIDStartSuccessFailure({row}, "", start, success, failure);
    EXPECT_EQ(starts, 1);
    pf::testing::runFor(0.2);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(seenCount(), 0u);

    auto report = KVRLogModel::create();
    report->setLogId(2);
    report->setReportId(5000008);
    module->pushReportContentServerUDIDStartSuccessFailure({row, report}, "g", start, success, failure);
    ASSERT_TRUE(pf::testing::runUntil([&] { return ends == 3; }));
    EXPECT_EQ(failures, 2);
    auto body = seenAt("report/push").at(0).body;
    EXPECT_EQ(body["logs"].size(), 1u);
    EXPECT_EQ(body["reports"].size(), 1u);
    EXPECT_EQ(body["logs"][0]["guid"], body["reports"][0]["guid"]);
}

}  // namespace
}  // namespace kvr::testing

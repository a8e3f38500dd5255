// Upload of the log to the loopback report server: registration, batches, the marker,
// pruning, the network gate and the 20 s timer.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/KVRLogModelDataAdapter.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "LogFixture.h"

namespace kvr::testing {
namespace {

class LogUploadTest : public LogFixture {
protected:
    // Writes rows numbered from 1, with "l" for logs and "r" for every reportEvery-th row. Zero
    // means no reports, and it is tested first because i % 0 would be a division by zero. Log
    // levels alternate between 1 and 0, so routine rows take part in uploads too.
    void writeRows(int count, std::uint64_t reportEvery = 0) {
        for (int i = 1; i <= count; ++i) {
            if (reportEvery && i % reportEvery == 0)
                LogService::reportWithIdKeywordText(5000008, "注册成功", "r" + std::to_string(i));
            else
                LogService::saveLocalLogWithLevelModuleText(i % 2, 0, "l" + std::to_string(i));
        }
    }
    // Merges both lists and sorts by log id, which restores the order of writing that the split
    // into logs and reports took apart. The body must hold both lists, even if one is empty.
    static std::vector<std::string> contents(const json& body) {
        std::vector<std::pair<std::uint64_t, std::string>> rows;
        for (const char* list : {"logs", "reports"})
            for (auto& e : body[list]) rows.push_back({e["logId"].get<std::uint64_t>(), e["content"].get<std::string>()});
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r.second);
        return out;
    }
    // The id of the last row sent, kept as text in the current user's key/value table, so it
    // changes with the signed-in user.
    static std::string marker() { return KeyValueService::getNSStringWithKey(kUploadLogToServerKey); }
};

TEST_F(LogUploadTest, OnePassSendsRowsSplitByReportIdAndMovesTheMarker) {
    storeGuid("g-7");
    LogService::saveLocalLogWithLevelModuleText(1, 9, "l1");
    LogService::reportWithIdKeywordText(5000008, "注册成功", "r2");
    // Level 0 is enough for upload; unlike the crash-report path, this one has no minimum level.
    LogService::saveLocalLogWithLevelModuleText(0, 2, "l3");
    bool ok = false;
    ASSERT_TRUE(uploadPass(&ok));
    EXPECT_TRUE(ok);

    auto pushes = seenAt("report/push");
    ASSERT_EQ(pushes.size(), 1u);
    const json& body = pushes[0].body;
    ASSERT_EQ(body["logs"].size(), 2u);
    ASSERT_EQ(body["reports"].size(), 1u);
    EXPECT_EQ(body["reports"][0]["logLevel"], 999);
    EXPECT_EQ(body["reports"][0]["moduleType"], 0);
    EXPECT_EQ(body["reports"][0]["guid"], "g-7");
    EXPECT_EQ(body["logs"][0]["platform"], 2);
    EXPECT_TRUE(body["logs"][0]["createTime"].is_number_integer());
    EXPECT_FALSE(pushes[0].body.contains("data"));  // no envelope
    // Ids start at 1 in the new database, so three sent rows put the marker at 3.
    EXPECT_EQ(marker(), "3");
    // The remark holds the last id of a batch in flight and is empty again once the push has
    // succeeded.
    EXPECT_FALSE(KeyValueService::getModelWithKey(kUploadLogToServerKey)->remark());
    // Sent rows stay.
    EXPECT_EQ(KVRLogModelDataAdapter::getAllLog().size(), 3u);

    // Nothing new: nothing sent and no callback.
    EXPECT_FALSE(uploadPass());
    EXPECT_EQ(seenAt("report/push").size(), 1u);
}

TEST_F(LogUploadTest, FortyFiveRowsGoInBatchesOfTwentyOldestFirst) {
    storeGuid("g");
    writeRows(45, 7);
    std::vector<std::string> sent;
    // One pass sends one batch of at most twenty, so 45 rows take three passes: 20, 20 and 5.
    for (std::size_t expected : {20u, 20u, 5u}) {
        ASSERT_TRUE(uploadPass());
        auto body = seenAt("report/push").back().body;
        auto batch = contents(body);
        EXPECT_EQ(batch.size(), expected);
        sent.insert(sent.end(), batch.begin(), batch.end());
    }
    ASSERT_EQ(sent.size(), 45u);
    // Joined together, the batches must be rows 1 to 45 without gap or repeat, with every seventh
    // being a report.
    for (int i = 1; i <= 45; ++i)
        EXPECT_EQ(sent[std::size_t(i - 1)], (i % 7 == 0 ? "r" : "l") + std::to_string(i));
    EXPECT_FALSE(uploadPass());
}

TEST_F(LogUploadTest, RowsWithTheSameTimeAreNeitherSkippedNorSentTwice) {
    pf::testing::VirtualClockScope clock;  // every row gets the same creation time
    storeGuid("g");
    writeRows(25);
    ASSERT_TRUE(uploadPass());
    ASSERT_TRUE(uploadPass());
    auto pushes = seenAt("report/push");
    ASSERT_EQ(pushes.size(), 2u);
    auto first = contents(pushes[0].body), second = contents(pushes[1].body);
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(second.size(), 5u);
    // The next batch is chosen by log id. Choosing by creation time would either skip l21 to l25,
    // which share the time of the last sent row, or send the first twenty again.
    EXPECT_EQ(second.front(), "l21");
    EXPECT_EQ(marker(), std::to_string(KVRLogModelDataAdapter::getAllLog().back()->logId()));
}

TEST_F(LogUploadTest, FailedPushKeepsTheMarkerAndTheSameRowsGoAgain) {
    storeGuid("g");
    writeRows(3);
    // The HTTP code stays 200; the failure is in the JSON status, which has to be checked as well.
    route("report/push", R"({"status":"500"})");
    bool ok = true;
    ASSERT_TRUE(uploadPass(&ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey(kUploadLogToServerKey), 0);
    // The batch in flight was noted beside the unchanged value.
    EXPECT_EQ(KeyValueService::getModelWithKey(kUploadLogToServerKey)->remark(),
              std::to_string(KVRLogModelDataAdapter::getAllLog().back()->logId()));

    // The status is a number this time, and must be accepted just like the text "200".
    route("report/push", R"({"status":200})");
    ASSERT_TRUE(uploadPass(&ok));
    EXPECT_TRUE(ok);
    auto pushes = seenAt("report/push");
    ASSERT_EQ(pushes.size(), 2u);
    // Since the marker did not move, the second push holds exactly the rows of the failed one.
    EXPECT_EQ(contents(pushes[0].body), contents(pushes[1].body));
    EXPECT_EQ(marker(), std::to_string(KVRLogModelDataAdapter::getAllLog().back()->logId()));
}

TEST_F(LogUploadTest, RefusedPushEndsThePassAndLaterPassesStillSend) {
    storeGuid("g");
    writeRows(2);
    for (int status : {401, 407, 500}) {
        // Here the HTTP code itself is the refusal and the body is not JSON.
        route("report/push", "denied", status);
        bool ok = true;
        ASSERT_TRUE(uploadPass(&ok)) << status;
        EXPECT_FALSE(ok) << status;
        // The uploading flag has to be cleared after a failure too, or the following passes would
        // not start.
        EXPECT_FALSE(LogService::isUploading()) << status;
    }
    route("report/push", R"({"status":"200"})");
    bool ok = false;
    ASSERT_TRUE(uploadPass(&ok));
    EXPECT_TRUE(ok);
    // Three refused pushes and the accepted one.
    EXPECT_EQ(seenAt("report/push").size(), 4u);
}

TEST_F(LogUploadTest, SentRowsBeyondTheCapArePruned) {
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"log":{"keepUploadedRows":5}})"));
    storeGuid("g");
    writeRows(30);
    ASSERT_TRUE(uploadPass());  // rows 1..20 sent
    auto rows = KVRLogModelDataAdapter::getAllLog();
    // Rows 16 to 20 are the newest five of those sent, and 21 to 30 still wait.
    ASSERT_EQ(rows.size(), 15u);  // 5 sent rows kept, 10 waiting
    EXPECT_EQ(rows.front()->content(), "l16");
    // Waiting rows are never pruned, and go next.
    ASSERT_TRUE(uploadPass());
    EXPECT_EQ(contents(seenAt("report/push").back().body).front(), "l21");
    // Now rows up to 30 are sent, so the cap applies to all of them and leaves the newest five.
    EXPECT_EQ(KVRLogModelDataAdapter::getAllLog().size(), 5u);
    // The configuration is shared by the whole process, so the small cap must not stay in force
    // for later tests.
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"log":{"keepUploadedRows":1000}})"));
}

TEST_F(LogUploadTest, MarkerStaysWithTheUserWhoseRowsWereSent) {
    storeGuid("g");
    signIn("a", 4);
    writeRows(10);
    signIn("b", 4);
    LogService::saveLocalLogWithLevelModuleText(1, 0, "b1");
    signIn("a", 4);
    bool done = false;
    // Called directly instead of through uploadPass, because the user has to change while the push
    // is still in flight.
    LogService::uploadToKVRServerWithSuccessBlockFailBlock([&] { done = true; }, [&] { done = true; });
    signIn("b", 4);  // switched before the reply
    ASSERT_TRUE(pf::testing::runUntil([&] { return done; }));
    // The reply belongs to the rows of "a". Had it moved the marker of "b" to 10, the row "b1"
    // with its low id would have been taken as sent and skipped by the next pass.
    EXPECT_EQ(KeyValueService::getNSIntegerWithKey(kUploadLogToServerKey), 0);
    ASSERT_TRUE(uploadPass());
    EXPECT_EQ(contents(seenAt("report/push").back().body), std::vector<std::string>{"b1"});
}

TEST_F(LogUploadTest, OnlyWifiAnd4GLetAPassStart) {
    struct Case {
        pf::DataNetworkType kind;
        bool allowed;
    };
    // LTE counts as 4G. Slower networks and no network at all refuse the pass.
    const std::vector<Case> cases = {{pf::DataNetworkType::WiFi, true},        {pf::DataNetworkType::Cellular4G, true},
                                     {pf::DataNetworkType::LTE, true},         {pf::DataNetworkType::Cellular3G, false},
                                     {pf::DataNetworkType::Cellular2G, false}, {pf::DataNetworkType::None, false}};
    for (auto& c : cases) {
        pf::Device::setDataNetworkType(c.kind);
        EXPECT_EQ(LogService::isCanUploadWithServerId(false, "g"), c.allowed) << int(c.kind);
    }
    pf::Device::setDataNetworkType(pf::DataNetworkType::WiFi);
    // Each condition is broken alone, with Wi-Fi on, so the refusal can come from nothing else.
    EXPECT_FALSE(LogService::isCanUploadWithServerId(true, "g"));
    EXPECT_FALSE(LogService::isCanUploadWithServerId(false, ""));
    // Stopping blocks passes until resumeUploadLog is called, whatever the network.
    LogService::stopUploadLog();
    EXPECT_FALSE(LogService::isCanUploadWithServerId(false, "g"));
    LogService::resumeUploadLog();
    EXPECT_TRUE(LogService::isCanUploadWithServerId(false, "g"));

    // A 3G pass sends nothing and calls back nothing.
    storeGuid("g");
    writeRows(2);
    pf::Device::setDataNetworkType(pf::DataNetworkType::Cellular3G);
    EXPECT_FALSE(uploadPass());
    EXPECT_FALSE(LogService::isUploading());
    pf::Device::setDataNetworkType(pf::DataNetworkType::WiFi);
    // The refused pass left the rows and the marker alone, so the same rows go once Wi-Fi is back.
    EXPECT_TRUE(uploadPass());
    EXPECT_EQ(seenAt("report/push").size(), 1u);
}

TEST_F(LogUploadTest, KnownUnavailableNetworkStopsThePass) {
    auto reach = NetworkHelper::sharedNetworkHelper()->reach();
    ASSERT_TRUE(reach);
    reach->setStatus(pf::NetworkStatus::NotReachable);
    // The new status takes effect through work on the main thread, so that has to run before the
    // gate is asked. The device type stays Wi-Fi throughout, which leaves reachability as the only
    // reason to refuse.
    pf::testing::drainMain();
    EXPECT_FALSE(LogService::isCanUploadWithServerId(false, "g"));
    reach->setStatus(pf::NetworkStatus::ReachableViaWiFi);
    pf::testing::drainMain();
    EXPECT_TRUE(LogService::isCanUploadWithServerId(false, "g"));
}

TEST_F(LogUploadTest, FirstPassRegistersTheDeviceAndTheNextSends) {
    writeRows(2);
    // No GUID is stored, so this pass starts the registration instead of sending and gives no
    // callback. The wait that follows is for the GUID to arrive.
    EXPECT_FALSE(uploadPass());
    ASSERT_TRUE(pf::testing::runUntil(
        [] { return !SysReportModuleData::sharedSysReportModuleData()->getLocalGUID().empty(); }));
    EXPECT_TRUE(seenAt("report/push").empty());
    auto inits = seenAt("report/init");
    ASSERT_EQ(inits.size(), 1u);
    const json& fields = inits[0].body;
    EXPECT_EQ(fields["os"], "ios");
    EXPECT_EQ(fields["brand"], "ios");
    EXPECT_EQ(fields["deviceType"], "phone");
    EXPECT_FALSE(fields.contains("userAgent"));
    EXPECT_TRUE(fields.contains("deviceId"));
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(
                  SysReportModuleData::guidKeyFor(DataConfig::isProduction())),
              "dev-guid");

    ASSERT_TRUE(uploadPass());
    // The rows were written before the device had a GUID, so it must be added when the body is
    // built, not when the row is stored.
    EXPECT_EQ(seenAt("report/push").back().body["logs"][0]["guid"], "dev-guid");
    EXPECT_EQ(seenAt("report/init").size(), 1u);
}

TEST_F(LogUploadTest, TimerFiresAtStartThenEveryTwentySeconds) {
    pf::testing::VirtualClockScope clock;
    storeGuid("g");
    writeRows(45);
    auto service = LogService::sharedLogService();
    service->startUploadLogTimer();
    // Waits for the n-th push and also for its pass to end, so that the next tick does not fall
    // into an upload still in flight.
    auto pushesAfter = [&](std::size_t n) {
        return pf::testing::runUntil([&] { return seenAt("report/push").size() >= n && !LogService::isUploading(); });
    };
    // Lets the first firing run, which is due at once and needs no advance of the clock.
    pf::testing::drainMain();
    ASSERT_TRUE(pushesAfter(1));
    // Nineteen seconds must bring no second push; the one second after that completes the
    // interval.
    pf::testing::runFor(19);
    EXPECT_EQ(seenAt("report/push").size(), 1u);
    pf::testing::runFor(1);
    ASSERT_TRUE(pushesAfter(2));
    pf::testing::runFor(20);
    ASSERT_TRUE(pushesAfter(3));
    service->stopUploadLogTimer();
    pf::testing::runFor(40);
    EXPECT_EQ(seenAt("report/push").size(), 3u);
    // The third tick sends what two full batches of twenty left over from 45 rows.
    EXPECT_EQ(contents(seenAt("report/push")[2].body).size(), 5u);
}

}  // namespace
}  // namespace kvr::testing

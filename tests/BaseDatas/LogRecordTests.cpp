// Operational log rows: what a row holds, how the writers fill it, the table query,
// the push body and the crash-reporter path.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/KVRLogModelDataAdapter.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "LogFixture.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace kvr::testing {
namespace {

class LogRecordTest : public LogFixture {
protected:
    // These tests read rows straight from the database, so no server is started.
    bool wantsServer() const override { return false; }

    // getAllLog returns the oldest row first, so the last one is the newest. Gives null when the
    // table is empty.
    std::shared_ptr<KVRLogModel> lastRow() {
        auto rows = KVRLogModelDataAdapter::getAllLog();
        return rows.empty() ? nullptr : rows.back();
    }
};

TEST_F(LogRecordTest, SignedOutRowHasNoUserFacts) {
    pf::Device::setAppVersion("3.4.5");
    pf::Device::setDataNetworkType(pf::DataNetworkType::Cellular3G);
    // The version and network type may already be cached, so the cache is dropped after the
    // overrides and before the row is written.
    RVDeviceHelper::resetCachedFacts();
    LogService::saveLocalLogWithLevelModuleKeywordText(1, 9, "CodeSessionVerifyFail", "failed");

    auto row = lastRow();
    ASSERT_TRUE(row);
    json dict = row->toDictionary();
    // Missing text facts are left out of the dictionary altogether, while the numeric ones are
    // present as 0.
    EXPECT_FALSE(dict.contains("userId"));
    EXPECT_FALSE(dict.contains("userName"));
    EXPECT_FALSE(dict.contains("schoolCode"));
    EXPECT_EQ(dict["agoraUId"], 0);
    // "level" is the user's level, not the severity of the row. The severity passed as 1 is read
    // through logLevel.
    EXPECT_EQ(dict["level"], 0);
    EXPECT_EQ(row->logLevel(), 1u);
    EXPECT_EQ(row->moduleType(), 9u);
    EXPECT_EQ(row->reportId(), 0u);
    EXPECT_EQ(row->verCode(), "3.4.5");
    EXPECT_EQ(row->netType(), 3);
    EXPECT_GT(row->logId(), 0u);
    ASSERT_TRUE(row->createTime());
}

TEST_F(LogRecordTest, SignedInRowCopiesTheUser) {
    auto user = signIn("1001", 4);
    // The fields are set after sign-in on purpose: the writer reads the current user when the row
    // is written, not when the session began.
    user->setNickname("小明");
    user->setAgoraUId(778899);
    user->setLevel(3);
    user->setSchoolCode("S01");
    LogService::saveLocalLogWithLevelModuleText(0, 12, "join");

    auto row = lastRow();
    ASSERT_TRUE(row);
    // The stored user id joins uid and role, so "1001" with role 4 becomes "1001_4".
    EXPECT_EQ(row->userId(), "1001_4");
    EXPECT_EQ(row->userName(), "小明");
    EXPECT_EQ(row->agoraUId(), 778899);
    EXPECT_EQ(row->level(), 3);
    EXPECT_EQ(row->schoolCode(), "S01");
    // The writer without a keyword argument leaves the keyword unset, which is not the same as
    // storing blank text.
    EXPECT_FALSE(row->keyword());
}

TEST_F(LogRecordTest, WritersSetLevelReportIdModuleKeywordAndExtra) {
    const json extra = {{"rs", 1}};
    // One writer call and the fields its row must hold afterwards. hasData tells whether the extra
    // dictionary must come back unchanged.
    struct Case {
        const char* name;
        std::function<void()> write;
        std::uint64_t level, reportId, module;
        bool hasKeyword, hasData;
    };
    // The local writers without a report id leave it at 0. The two report writers take neither
    // level nor module and store 999 and 0 instead.
    const std::vector<Case> cases = {
        {"full", [&] { LogService::saveLocalLogWithLevelReportIdModuleKeywordTextExtendDic(4, 7, 2, "k", "t", extra); },
         4, 7, 2, true, true},
        {"full without extra", [] { LogService::saveLocalLogWithLevelReportIdModuleKeywordText(1, 7, 8, "k", "t"); },
         1, 7, 8, true, false},
        {"module with extra", [&] { LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(1, 13, "k", "t", extra); },
         1, 0, 13, true, true},
        {"module", [] { LogService::saveLocalLogWithLevelModuleKeywordText(0, 10, "k", "t"); }, 0, 0, 10, true, false},
        {"text only", [] { LogService::saveLocalLogWithLevelModuleText(1, 12, "t"); }, 1, 0, 12, false, false},
        {"report with extra", [&] { LogService::reportWithIdKeywordTextExtendDic(5900000, "k", "t", extra); }, 999,
         5900000, 0, true, true},
        {"report", [] { LogService::reportWithIdKeywordText(5000008, "注册成功", ""); }, 999, 5000008, 0, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        auto row = lastRow();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->logLevel(), c.level);
        EXPECT_EQ(row->reportId(), c.reportId);
        EXPECT_EQ(row->moduleType(), c.module);
        EXPECT_EQ(row->keyword().has_value(), c.hasKeyword);
        // For writers that take no extra fields, the row's dictionary must differ from extra; for
        // the others it must survive the round trip through the database.
        EXPECT_EQ(row->dataDictionary() == extra, c.hasData);
    }
}

TEST_F(LogRecordTest, ExtraFieldsLoseSecretsAndMaskPhoneNumbersAndClassCodes) {
    LogService::reportWithIdKeywordTextExtendDic(
        6001000, "check", "",
        {{"inviteCode", "12345678901"},
         {"password", "pw"},
         {"nested", {{"token", "abc"}, {"phone", "13812345678"}}},
         {"rs", 1}});
    auto data = lastRow()->dataDictionary();
    // An eleven-digit code is masked like a phone number: three characters kept, four starred,
    // four kept. Passwords and tokens are replaced whole by three stars whatever their length,
    // also inside nested objects, and the plain number in "rs" stays as it is.
    EXPECT_EQ(data["inviteCode"], "123****8901");
    EXPECT_EQ(data["password"], "***");
    EXPECT_EQ(data["nested"]["token"], "***");
    EXPECT_EQ(data["nested"]["phone"], "138****5678");
    EXPECT_EQ(data["rs"], 1);
    // The stored text itself holds none of them.
    auto stored = *lastRow()->data();
    // The search includes the surrounding quotes, so it matches a whole JSON string value and does
    // not trip over the same letters inside a longer text.
    for (const char* secret : {"pw", "abc", "12345678901", "13812345678"})
        EXPECT_EQ(stored.find(std::string("\"") + secret + "\""), std::string::npos) << secret;
}

TEST(LogMaskTest, KeepsFirstThreeAndLastFour) {
    // Eight characters leave one to hide: "123*5678". With seven, keeping three and four would
    // show everything, so the whole text is starred. The number with a country prefix has 14
    // characters, which gives seven stars in the middle.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"13812345678", "138****5678"}, {"12345678", "123*5678"}, {"1234567", "*******"}, {"", ""},
        {"+8613812345678", "+86*******5678"}};
    for (auto& [in, out] : cases) EXPECT_EQ(LogService::maskPhoneNumber(in), out) << in;
}

TEST_F(LogRecordTest, RowKeepsTheVersionItWasWrittenUnder) {
    pf::Device::setAppVersion("1.0.0");
    RVDeviceHelper::resetCachedFacts();
    LogService::saveLocalLogWithLevelModuleText(1, 0, "before update");
    pf::Device::setAppVersion("2.0.0");
    // Without this reset the second row could still be written with the cached 1.0.0.
    RVDeviceHelper::resetCachedFacts();
    LogService::saveLocalLogWithLevelModuleText(1, 0, "after update");

    auto rows = KVRLogModelDataAdapter::getAllLog();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->verCode(), "1.0.0");
    EXPECT_EQ(rows[1]->verCode(), "2.0.0");
    // The device reports 2.0.0 by now, so the body has to take the version from each row.
    auto body = KVRLogModel::uploadLogsAndReportsParamWithModelsServerUDID(rows, "g");
    EXPECT_EQ(body["logs"][0]["verCode"], "1.0.0");
}

TEST(LogModelTest, NetworkTextToCode) {
    // The match is exact and case-sensitive: "Wifi" gives 1 but "wifi" gives 0. Text that is not
    // known, such as "5G", shares code 0 with the no-network text.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"Wifi", 1}, {"2G", 2}, {"3G", 3}, {"4G", 4}, {"无", 0}, {"5G", 0}, {"wifi", 0}};
    for (auto& [text, code] : cases) EXPECT_EQ(KVRLogModel::convertNetWorkType(text), code) << text;
}

TEST(LogModelTest, DeviceInfoKeysInFixedOrder) {
    // Shifting by 20 turns mebibytes into bytes; the info text gives the figures back in
    // mebibytes, so 512 << 20 must read as 512.0.
    pf::Device::setFreeMemoryBytes(512ull << 20);
    pf::Device::setUsedMemoryBytes(64ull << 20);
    json info = json::parse(KVRLogModel::getDeviceInfo());
    pf::Device::resetOverrides();
    std::vector<std::string> keys;
    // Order is checked on the raw text because the parsed json object sorts its keys by name and
    // would lose the order in which they were written.
    std::string text = KVRLogModel::getDeviceInfo();
    for (const char* key : {"appId", "versionBuild", "disk", "availableMemory", "usedMemory", "cpu_usage"})
        if (text.find(std::string("\"") + key + "\"") != std::string::npos) keys.push_back(key);
    // Keys were collected in the expected order, so their offsets in the text must rise. A key
    // that is absent from the text was skipped and does not affect this check.
    std::vector<std::size_t> positions;
    for (auto& k : keys) positions.push_back(text.find("\"" + k + "\""));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_DOUBLE_EQ(info["availableMemory"].get<double>(), 512.0);
    EXPECT_DOUBLE_EQ(info["usedMemory"].get<double>(), 64.0);
    EXPECT_TRUE(info.contains("disk"));
    EXPECT_TRUE(info.contains("cpu_usage"));
}

TEST(LogModelTest, PushBodySplitsReportsFromLogs) {
    auto report = KVRLogModel::create();
    report->setLogId(1);
    // A report id other than 0 is what sends a row to "reports"; the second row has none set and
    // goes to "logs".
    report->setReportId(5000008);
    report->setLogLevel(999);
    report->setCreateTime(pf::Date{1.5});
    auto log = KVRLogModel::create();
    log->setLogId(2);
    log->setCreateTime(pf::Date{1797328800.123});
    auto body = KVRLogModel::uploadLogsAndReportsParamWithModelsServerUDID({report, log}, "g-1");
    ASSERT_EQ(body["reports"].size(), 1u);
    ASSERT_EQ(body["logs"].size(), 1u);
    // Seconds become whole milliseconds: 1.5 gives 1500, and 1797328800.123 must give
    // 1797328800123 without losing the last digit to floating point.
    EXPECT_EQ(body["reports"][0]["createTime"], 1500);
    EXPECT_EQ(body["logs"][0]["createTime"], 1797328800123);
    for (auto* entry : {&body["reports"][0], &body["logs"][0]}) {
        EXPECT_EQ((*entry)["platform"], 2);
        EXPECT_EQ((*entry)["guid"], "g-1");
    }
    EXPECT_EQ(body["reports"][0]["reportId"], 5000008);
    EXPECT_EQ(body["reports"][0]["logLevel"], 999);

    // No rows give a null body, not an object with two empty lists.
    EXPECT_TRUE(KVRLogModel::uploadLogsAndReportsParamWithModelsServerUDID({}, "g").is_null());
    EXPECT_FALSE(KVRLogModel::uploadLogsAndReportsParamWithModelsServerUDID({log}, "")["logs"][0].contains("guid"));
    // This older form puts both rows in one list and does not split them by report id.
    EXPECT_EQ(KVRLogModel::uploadParametersWithModelsServerUDID({report, log}, "g").size(), 2u);
}

TEST_F(LogRecordTest, QueryByLevelModuleKeywordIdAndLimit) {
    // id: level/module/keyword
    LogService::saveLocalLogWithLevelModuleKeywordText(0, 2, "a", "1");
    LogService::saveLocalLogWithLevelModuleKeywordText(1, 2, "b", "2");
    LogService::saveLocalLogWithLevelModuleKeywordText(4, 9, "a", "3");
    LogService::saveLocalLogWithLevelModuleKeywordText(1, 9, "a'; DROP TABLE LogModelTable; --", "4");
    // Report rows are stored with level 999, so this one also passes the minimum-level filter in
    // the table below.
    LogService::reportWithIdKeywordText(5000002, "a", "5");
    auto all = KVRLogModelDataAdapter::getAllLog();
    ASSERT_EQ(all.size(), 5u);
    // Turns the position of a row, counted from 1, into its real log id, so the cases need not
    // assume where numbering starts.
    const auto id = [&](int i) { return all[std::size_t(i - 1)]->logId(); };

    // The query arguments and the contents expected back, in order.
    struct Case {
        const char* name;
        std::uint64_t level, module;
        std::string keyword;
        int limit;
        std::uint64_t minId;
        bool asc;
        std::vector<std::string> texts;
    };
    // A zero level, module, limit or minimum id leaves that filter off. The level is a lower
    // bound, the id bound is strict (above row 3 gives 4 and 5), and sorting comes before the
    // limit, so two newest rows are 5 and 4.
    const std::vector<Case> cases = {
        {"everything, oldest first", 0, 0, "", 0, 0, true, {"1", "2", "3", "4", "5"}},
        {"newest first", 0, 0, "", 0, 0, false, {"5", "4", "3", "2", "1"}},
        {"min level", 1, 0, "", 0, 0, true, {"2", "3", "4", "5"}},
        {"module", 0, 9, "", 0, 0, true, {"3", "4"}},
        {"keyword", 0, 0, "a", 0, 0, true, {"1", "3", "5"}},
        {"keyword is a value, not SQL", 0, 0, "a'; DROP TABLE LogModelTable; --", 0, 0, true, {"4"}},
        {"above id", 0, 0, "", 0, id(3), true, {"4", "5"}},
        {"limit", 0, 0, "", 2, 0, true, {"1", "2"}},
        {"limit newest", 0, 0, "", 2, 0, false, {"5", "4"}},
        {"no match", 5, 13, "", 0, 0, true, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogIdAsc(
            c.level, c.module, c.keyword, c.limit, c.minId, c.asc);
        std::vector<std::string> texts;
        for (auto& r : rows) texts.push_back(r->content().value_or(""));
        EXPECT_EQ(texts, c.texts);
    }
    // Here the level is matched exactly: rows 2 and 4. As a minimum it would give four rows.
    EXPECT_EQ(KVRLogModelDataAdapter::getLogWithLevel(1).size(), 2u);
    // Here the level is a minimum: row 3 with level 4 and row 4 with level 1 both count in module
    // 9.
    EXPECT_EQ(LogService::getLocalLogWithLevelModuleType(1, 9).size(), 2u);
}

TEST_F(LogRecordTest, RemoveByLevelAndModuleOnly) {
    LogService::saveLocalLogWithLevelModuleText(1, 2, "x");
    LogService::saveLocalLogWithLevelModuleText(1, 9, "y");
    LogService::saveLocalLogWithLevelModuleText(4, 2, "z");
    // Both values must match exactly. "y" stays because its module differs, and "z" stays because
    // its level is 4, not at least 1.
    EXPECT_TRUE(LogService::removeAllUsersWithLevelModuleType(1, 2));
    auto rows = LogService::getAllLocalLog();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->content(), "y");
    EXPECT_EQ(rows[1]->content(), "z");
    LogService::removeAllDataFromDB();
    EXPECT_TRUE(LogService::getAllLogFromDb().empty());
}

TEST_F(LogRecordTest, EachUserKeepsItsOwnRows) {
    signIn("a", 4);
    LogService::saveLocalLogWithLevelModuleText(1, 0, "of a");
    signIn("b", 1);
    EXPECT_TRUE(LogService::getAllLocalLog().empty());
    LogService::saveLocalLogWithLevelModuleText(1, 0, "of b");
    // Signing in again reopens the first user's database, where the earlier row is still stored.
    signIn("a", 4);
    auto rows = LogService::getAllLocalLog();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->content(), "of a");
}

TEST_F(LogRecordTest, RowsWrittenFromManyThreadsAllArrive) {
    std::atomic<int> done{0};
    for (int i = 0; i < 40; ++i)
        pf::DispatchQueue::global()->async([i, &done] {
            LogService::saveLocalLogWithLevelModuleText(1, 0, std::to_string(i));
            // Counted after the save returns, so at 40 every write call has finished and the rows
            // can be read.
            ++done;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return done == 40; }));
    auto rows = LogService::getAllLocalLog();
    // Only the number is checked, since the threads may write in any order.
    EXPECT_EQ(rows.size(), 40u);
}

// Puts a recording function in place of the crash reporter, so that tests can see which name and
// reason would be sent.
class LogCrashReportTest : public LogRecordTest {
protected:
    void SetUp() override {
        LogRecordTest::SetUp();
        LogService::setCrashReporter([this](const std::string& name, const std::string& reason) {
            std::lock_guard<std::mutex> lock(mutex_);
            reported_.push_back({name, reason});
        });
    }
    void TearDown() override {
        // The reporter captures this, so it is removed before the rest of the fixture is taken
        // down.
        LogService::setCrashReporter(nullptr);
        LogRecordTest::TearDown();
    }
    // Runs the crash-report path and waits for its completion callback, which must come even when
    // there is nothing to report. The flag is atomic because the callback may run on another
    // thread.
    void runPath(const std::string& name) {
        std::atomic<bool> done{false};
        LogService::uploadLogToServiceWithErrorName(name, [&] { done = true; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return done.load(); }));
    }
    std::vector<std::pair<std::string, std::string>> reported() {
        std::lock_guard<std::mutex> lock(mutex_);
        return reported_;
    }
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> reported_;
};

TEST_F(LogCrashReportTest, BlankTextReportsNothing) {
    // Text made only of whitespace, including a lone newline, counts as blank and does not reach
    // the reporter.
    LogService::crashReportLog("   ");
    LogService::crashReportLogLogText("n", "\n");
    EXPECT_TRUE(reported().empty());
    LogService::crashReportLog("x");
    ASSERT_EQ(reported().size(), 1u);
    // The form without a name argument supplies this fixed name.
    EXPECT_EQ(reported()[0].first, "custom_log_msg");
}

TEST_F(LogCrashReportTest, NewestFiftyThenOnlyNewerThanTheMarker) {
    // Signed out, the path still completes but sends nothing.
    runPath("signed out");
    EXPECT_TRUE(reported().empty());

    signIn("1001", 4);
    for (int i = 0; i < 60; ++i) LogService::saveLocalLogWithLevelModuleText(1, 0, "n" + std::to_string(i));
    // The newest row of all, but level 0. It must be missing from the report, which shows that
    // routine rows are filtered out before the fifty are taken.
    LogService::saveLocalLogWithLevelModuleText(0, 0, "routine");
    runPath("  ");
    ASSERT_EQ(reported().size(), 1u);
    // A blank error name is replaced by this default.
    EXPECT_EQ(reported()[0].first, "本地日志");
    json sent = json::parse(reported()[0].second)["KVRLogs"];
    ASSERT_EQ(sent.size(), 50u);
    // Newest first: of n0 to n59 the last fifty go, from n59 down to n10.
    EXPECT_EQ(sent[0]["content"], "n59");
    EXPECT_EQ(sent[49]["content"], "n10");

    // The first report moved the marker to its newest row. Only this row lies above it, so n0 to
    // n9, which did not fit into the fifty, are not sent later.
    LogService::saveLocalLogWithLevelModuleText(4, 2, "later");
    runPath("again");
    ASSERT_EQ(reported().size(), 2u);
    sent = json::parse(reported()[1].second)["KVRLogs"];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["content"], "later");

    runPath("nothing new");
    EXPECT_EQ(reported().size(), 2u);
}

}  // namespace
}  // namespace kvr::testing

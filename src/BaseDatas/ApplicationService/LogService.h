#pragma once
// The operational log: every subsystem records routine steps, notable events, errors
// and numbered report events as rows of the current user's database; the shared
// instance owns the timer that uploads them to the report server in batches.
//
// No row may carry a password, token, SMS code or key: extra fields pass through the
// request engine's redaction, and phone numbers and class codes are masked.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pf {
class Timer;
}

namespace kvr {

class KVRLogModel;

// Keyword of the row that marks the last row handed to the crash reporter.
inline constexpr const char* UploadLogToCrashReporterKey = "UploadLogToCrashReporterKey";
// Key-value entry holding the id of the last row the report server accepted.
inline constexpr const char* kUploadLogToServerKey = "KVRUploadLogToServerKey";

class LogService : public std::enable_shared_from_this<LogService> {
public:
    using Rows = std::vector<std::shared_ptr<KVRLogModel>>;
    using CrashReporter = std::function<void(const std::string& name, const std::string& reason)>;

    static std::shared_ptr<LogService> sharedLogService();
    // Replaces the shared instance by a fresh one (its timer stopped), so that no
    // upload state outlives it; a pass still in flight finishes on the old one.
    static std::shared_ptr<LogService> resetSharedLogService();
    ~LogService();

    // ---- Recording ----
    static void saveLocalLogWithLevelReportIdModuleKeywordTextExtendDic(std::uint64_t level, std::uint64_t reportId,
                                                                        std::uint64_t module,
                                                                        const std::string& keyword,
                                                                        const std::string& text,
                                                                        const nlohmann::json& extendDic);
    static void saveLocalLogWithLevelReportIdModuleKeywordText(std::uint64_t level, std::uint64_t reportId,
                                                               std::uint64_t module, const std::string& keyword,
                                                               const std::string& text);
    static void saveLocalLogWithLevelModuleKeywordTextExtendDic(std::uint64_t level, std::uint64_t module,
                                                                const std::string& keyword, const std::string& text,
                                                                const nlohmann::json& extendDic);
    static void saveLocalLogWithLevelModuleKeywordText(std::uint64_t level, std::uint64_t module,
                                                       const std::string& keyword, const std::string& text);
    static void saveLocalLogWithLevelModuleText(std::uint64_t level, std::uint64_t module, const std::string& text);
    static void reportWithIdKeywordTextExtendDic(std::uint64_t reportId, const std::string& keyword,
                                                 const std::string& text, const nlohmann::json& extendDic);
    static void reportWithIdKeywordText(std::uint64_t reportId, const std::string& keyword, const std::string& text);
    // Stamps the row with the current time and stores it; nothing for none.
    static void saveLocalLog(const std::shared_ptr<KVRLogModel>& row);

    // A phone number or class code as a log may show it: the first 3 and last 4
    // characters kept, the rest "*"; a text of 7 characters or fewer entirely "*".
    static std::string maskPhoneNumber(const std::string& text);
    // Extra fields as stored: secrets redacted, phone numbers and class codes masked.
    static nlohmann::json sanitizedExtendDic(const nlohmann::json& extendDic);

    // ---- Reading and clearing ----
    static Rows getAllLocalLog();
    static Rows getAllLogFromDb();
    static bool removeAllUsersWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType);
    static bool removeAllUsersFromDBWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType);
    static void removeAllDataFromDB();
    // Rows of at least the level (module 0: any; keyword "": any), newest first.
    static Rows getLocalLogWithLevel(std::uint64_t level);
    static Rows getLocalLogWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType);
    static Rows getLogWithLevelModuleTypeKeyword(std::uint64_t level, std::uint64_t moduleType,
                                                 const std::string& keyword);

    // ---- Crash reporter ----
    // Where custom exceptions go; none set: they are dropped.
    static void setCrashReporter(CrashReporter reporter);
    static void crashReportLogLogText(const std::string& name, const std::string& text);
    static void crashReportLog(const std::string& text);
    static void uploadToCrashReporterErrorName(const Rows& rows, const std::string& name);
    // Hands the newest (up to 50) rows of level 1 or more not yet handed over to the
    // crash reporter, on a global queue. `done` (optional) runs there at the end.
    static void uploadLogToServiceWithErrorName(const std::string& name, std::function<void()> done = nullptr);

    // ---- Upload to the report server ----
    // Runs a pass now and then every 20 s on a global queue.
    void startUploadLogTimer();
    void stopUploadLogTimer();
    static void uploadToKVRServer();
    // `success` / `fail` run (on the main queue) only when a batch was sent: every sent
    // batch ends in one of them.
    static void uploadToKVRServerWithSuccessBlockFailBlock(std::function<void()> success,
                                                           std::function<void()> fail);
    static bool isCanUploadWithServerId(bool isUploading, const std::string& serverId);
    static void stopUploadLog();
    static void resumeUploadLog();
    static void setUpladMinLevel();
    static bool isUploading();
    // Load test: 1000 rows, then passes one after another.
    static void testForUploadLogs();
    static void uplaodTest();

    static constexpr int kUploadBatchSize = 20;
    static constexpr double kUploadInterval = 20;
    // Sent rows at or below the marker kept beyond this many are pruned (setting
    // "log.keepUploadedRows").
    static constexpr std::int64_t kDefaultKeepUploadedRows = 1000;

    LogService(const LogService&) = delete;
    LogService& operator=(const LogService&) = delete;

private:
    LogService() = default;
    void uploadPass(std::function<void()> success, std::function<void()> fail);

    std::shared_ptr<pf::Timer> sourseTimer_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> uploading_{false};
    std::atomic<std::uint64_t> minLevel_{0};
    std::atomic<int> seedFlag_{-1};  // -1 not read yet, else the cached "RecordLastUploadLog"
    std::atomic<int> testSuccesses_{0};
    std::atomic<int> testFailures_{0};
};

}  // namespace kvr

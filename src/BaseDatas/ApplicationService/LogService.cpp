#include "BaseDatas/ApplicationService/LogService.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "BaseDatas/Adapter/KVRLogModelDataAdapter.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/SysReportModuleData.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr {

using nlohmann::json;

namespace {

std::mutex gReporterMutex;
LogService::CrashReporter gCrashReporter;

// A private user-defaults key: the key followed by the signed-in user's identity.
std::string privateKey(const std::string& key) {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    return user ? key + "_" + user->getUserId() : key;
}

// Masked like phone numbers in log rows, besides the keys every trace masks.
bool isMaskedKey(const std::string& key) { return key == "inviteCode" || key == "classCode"; }

void record(std::uint64_t level, std::uint64_t reportId, std::uint64_t module, const std::string* keyword,
            const std::string& text, const json* extendDic) {
    auto row = KVRLogModel::createLogWithUser();
    row->setLogLevel(level);
    row->setReportId(reportId);
    row->setModuleType(module);
    if (keyword) row->setKeyword(*keyword);
    row->setContent(text);
    if (extendDic) row->setDataDictionary(LogService::sanitizedExtendDic(*extendDic));
    KVRLogModelDataAdapter::insert(row);
}

// The user database the log rows go to now.
std::shared_ptr<void> currentLogDatabase() { return SQLiteMapper::databaseFor(KVRLogModel::schema()); }

void saveMarker(std::uint64_t value, const OptText& remark) {
    KeyValueService::saveModel(
        KeyValueModel::createWithKeyValRemark(std::string(kUploadLogToServerKey), std::to_string(value), remark));
}

}  // namespace

namespace {
std::mutex gSharedMutex;
std::shared_ptr<LogService> gShared;
}  // namespace

std::shared_ptr<LogService> LogService::sharedLogService() {
    std::lock_guard<std::mutex> guard(gSharedMutex);
    if (!gShared) gShared.reset(new LogService());
    return gShared;
}

std::shared_ptr<LogService> LogService::resetSharedLogService() {
    std::shared_ptr<LogService> old;
    {
        std::lock_guard<std::mutex> guard(gSharedMutex);
        old = std::move(gShared);
        gShared.reset(new LogService());
    }
    if (old) old->stopUploadLogTimer();
    return sharedLogService();
}

LogService::~LogService() {
    if (sourseTimer_) sourseTimer_->invalidate();
}

// ---- Recording ----

void LogService::saveLocalLogWithLevelReportIdModuleKeywordTextExtendDic(std::uint64_t level, std::uint64_t reportId,
                                                                         std::uint64_t module,
                                                                         const std::string& keyword,
                                                                         const std::string& text,
                                                                         const json& extendDic) {
    record(level, reportId, module, &keyword, text, &extendDic);
}

void LogService::saveLocalLogWithLevelReportIdModuleKeywordText(std::uint64_t level, std::uint64_t reportId,
                                                                std::uint64_t module, const std::string& keyword,
                                                                const std::string& text) {
    record(level, reportId, module, &keyword, text, nullptr);
}

void LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(std::uint64_t level, std::uint64_t module,
                                                                 const std::string& keyword, const std::string& text,
                                                                 const json& extendDic) {
    record(level, 0, module, &keyword, text, &extendDic);
}

void LogService::saveLocalLogWithLevelModuleKeywordText(std::uint64_t level, std::uint64_t module,
                                                        const std::string& keyword, const std::string& text) {
    record(level, 0, module, &keyword, text, nullptr);
}

void LogService::saveLocalLogWithLevelModuleText(std::uint64_t level, std::uint64_t module, const std::string& text) {
    record(level, 0, module, nullptr, text, nullptr);
}

void LogService::reportWithIdKeywordTextExtendDic(std::uint64_t reportId, const std::string& keyword,
                                                  const std::string& text, const json& extendDic) {
    record(999, reportId, 0, &keyword, text, &extendDic);
}

void LogService::reportWithIdKeywordText(std::uint64_t reportId, const std::string& keyword,
                                         const std::string& text) {
    record(999, reportId, 0, &keyword, text, nullptr);
}

void LogService::saveLocalLog(const std::shared_ptr<KVRLogModel>& row) {
    if (!row) return;
    row->setCreateTime(pf::Date::now());
    KVRLogModelDataAdapter::insert(row);
}

std::string LogService::maskPhoneNumber(const std::string& text) {
    std::u16string units = pf::Text::toUTF16(text);
    if (units.size() <= 7) return std::string(units.size(), '*');
    std::u16string out = units.substr(0, 3) + std::u16string(units.size() - 7, u'*') + units.substr(units.size() - 4);
    // Never cut a surrogate pair in half at either edge.
    auto fix = [&](std::size_t i) {
        if (i < out.size() && out[i] >= 0xD800 && out[i] <= 0xDFFF) out[i] = u'*';
    };
    fix(2);
    fix(units.size() - 4);
    return pf::Text::fromUTF16(out);
}

json LogService::sanitizedExtendDic(const json& extendDic) {
    return NetworkHelper::redactedFields(extendDic, isMaskedKey);
}

// ---- Reading and clearing ----

LogService::Rows LogService::getAllLocalLog() { return KVRLogModelDataAdapter::getAllLog(); }
LogService::Rows LogService::getAllLogFromDb() { return KVRLogModelDataAdapter::getAllLog(); }

bool LogService::removeAllUsersWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType) {
    return KVRLogModelDataAdapter::removeAllUsersWithLevelModuleType(level, moduleType);
}

bool LogService::removeAllUsersFromDBWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType) {
    return KVRLogModelDataAdapter::removeAllUsersWithLevelModuleType(level, moduleType);
}

void LogService::removeAllDataFromDB() { KVRLogModelDataAdapter::removeAllData(); }

LogService::Rows LogService::getLocalLogWithLevel(std::uint64_t level) {
    return KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogId(level, 0, "", 0, 0);
}

LogService::Rows LogService::getLocalLogWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType) {
    return KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogId(level, moduleType, "", 0, 0);
}

LogService::Rows LogService::getLogWithLevelModuleTypeKeyword(std::uint64_t level, std::uint64_t moduleType,
                                                              const std::string& keyword) {
    return KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogId(level, moduleType, keyword, 0, 0);
}

// ---- Crash reporter ----

void LogService::setCrashReporter(CrashReporter reporter) {
    std::lock_guard<std::mutex> lock(gReporterMutex);
    gCrashReporter = std::move(reporter);
}

void LogService::crashReportLogLogText(const std::string& name, const std::string& text) {
    if (pf::Text::isBlank(text)) return;
    CrashReporter reporter;
    {
        std::lock_guard<std::mutex> lock(gReporterMutex);
        reporter = gCrashReporter;
    }
    if (reporter) reporter(name, text);
}

void LogService::crashReportLog(const std::string& text) { crashReportLogLogText("custom_log_msg", text); }

void LogService::uploadToCrashReporterErrorName(const Rows& rows, const std::string& name) {
    json list = json::array();
    for (auto& row : rows)
        if (row) list.push_back(row->toDictionary());
    crashReportLogLogText(name, json{{"KVRLogs", std::move(list)}}.dump(2));
}

void LogService::uploadLogToServiceWithErrorName(const std::string& name, std::function<void()> done) {
    if (!VNTGlobal::sharedVNTGlobal()->getIsLogin()) {
        if (done) done();
        return;
    }
    std::string errorName = pf::Text::isBlank(name) ? std::string("本地日志") : name;
    pf::DispatchQueue::global()->async([errorName, done] {
        auto marks = KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogId(
            0, 0, UploadLogToCrashReporterKey, 1, 0);
        std::uint64_t marker = marks.empty() ? 0 : marks.front()->logId();
        auto rows = KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogId(1, 0, "", 0, marker);
        if (!rows.empty()) {
            if (rows.size() > 50) rows.resize(50);
            uploadToCrashReporterErrorName(rows, errorName);
            saveLocalLogWithLevelModuleKeywordText(0, 0, UploadLogToCrashReporterKey, "上传日志完成");
            // One-time cleaning of the log of one old version.
            if (RVDeviceHelper::appVersion() == "1.1.2") {
                auto& defaults = pf::UserDefaults::standardUserDefaults();
                const std::string key = privateKey("deleteAllLogKey");
                if (!defaults.boolForKey(key)) {
                    KVRLogModelDataAdapter::removeAllData();
                    defaults.setBoolForKey(true, key);
                }
            }
        }
        if (done) done();
    });
}

// ---- Upload to the report server ----

void LogService::startUploadLogTimer() {
    if (sourseTimer_) sourseTimer_->invalidate();
    // Fires at once, then every 20 s, on a global queue.
    sourseTimer_ = pf::Timer::dispatchTimer(pf::DispatchQueue::global(), 0, kUploadInterval,
                                            [](pf::Timer&) { uploadToKVRServer(); });
}

void LogService::stopUploadLogTimer() {
    if (sourseTimer_) sourseTimer_->invalidate();
    sourseTimer_.reset();
}

void LogService::uploadToKVRServer() { uploadToKVRServerWithSuccessBlockFailBlock(nullptr, nullptr); }

bool LogService::isCanUploadWithServerId(bool isUploading, const std::string& serverId) {
    if (sharedLogService()->stopped_.load() || isUploading || serverId.empty()) return false;
    if (NetworkHelper::sharedNetworkHelper()->isNetworkKnownUnavailable()) return false;
    const std::string kind = RVDeviceHelper::networkType();
    return kind == "4G" || kind == "Wifi";
}

void LogService::uploadToKVRServerWithSuccessBlockFailBlock(std::function<void()> success,
                                                            std::function<void()> fail) {
    sharedLogService()->uploadPass(std::move(success), std::move(fail));
}

void LogService::uploadPass(std::function<void()> success, std::function<void()> fail) {
    auto self = shared_from_this();
    auto reporter = SysReportModuleData::sharedSysReportModuleData();
    const std::string guid = reporter->getLocalGUID();
    if (guid.empty()) reporter->requestGUIDIfNotExist();
    if (!isCanUploadWithServerId(uploading_.load(), guid)) return;
    // The test above and this claim must be one step, or two passes could overlap.
    bool expected = false;
    if (!uploading_.compare_exchange_strong(expected, true)) return;

    // One-time seeding of the marker from the rows of an older marker scheme.
    if (RVDeviceHelper::appVersion() == "1.2.1") {
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        const std::string key = privateKey("RecordLastUploadLog");
        if (seedFlag_.load() < 0) seedFlag_.store(defaults.boolForKey(key) ? 1 : 0);
        if (seedFlag_.load() == 0) {
            auto rows = KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogId(
                0, 0, kUploadLogToServerKey, 1, 0);
            KeyValueService::saveWithKeyIntVal(kUploadLogToServerKey,
                                               rows.empty() ? 0 : std::int64_t(rows.front()->logId()));
            defaults.setBoolForKey(true, key);
            seedFlag_.store(1);
        }
    }

    const auto marker = static_cast<std::uint64_t>(std::max<std::int64_t>(
        0, KeyValueService::getNSIntegerWithKey(kUploadLogToServerKey)));
    auto rows = KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogIdAsc(
        minLevel_.load(), 0, "", kUploadBatchSize, marker, true);
    if (rows.empty()) {
        uploading_.store(false);
        std::fprintf(stderr, "%s[行号:%d] 没有日志需要上传\n", __func__, __LINE__);
        return;
    }
    std::fprintf(stderr, "%s[行号:%d] 日志上传中(%ld条)\n", __func__, __LINE__, long(rows.size()));
    std::uint64_t last = 0;
    for (auto& row : rows) last = std::max(last, row->logId());
    saveMarker(marker, std::to_string(last));

    // The marker belongs to the database the rows came from; after a switch of user
    // it must not land in another user's table, whose rows it would skip.
    std::weak_ptr<void> database = currentLogDatabase();
    reporter->pushReportContentServerUDIDStartSuccessFailure(
        rows, guid, nullptr,
        [self, success, last, database](const json&) {
            std::fprintf(stderr, "%s[行号:%d] 日志上传成功\n", __func__, __LINE__);
            auto now = currentLogDatabase();
            if (now && now == database.lock()) {
                saveMarker(last, std::nullopt);
                KVRLogModelDataAdapter::removeLogsUpToLogIdKeepingNewest(
                    last, pf::Config::shared().integer("log.keepUploadedRows", kDefaultKeepUploadedRows));
            }
            self->uploading_.store(false);
            if (success) success();
        },
        [self, fail](const std::string&) {
            self->uploading_.store(false);
            std::fprintf(stderr, "%s[行号:%d] 上传日志到服务端失败\n", __func__, __LINE__);
            if (fail) fail();
        });
}

void LogService::stopUploadLog() { sharedLogService()->stopped_.store(true); }
void LogService::resumeUploadLog() { sharedLogService()->stopped_.store(false); }
void LogService::setUpladMinLevel() { sharedLogService()->minLevel_.store(0); }
bool LogService::isUploading() { return sharedLogService()->uploading_.load(); }

void LogService::testForUploadLogs() {
    for (int i = 0; i < 1000; ++i)
        saveLocalLogWithLevelReportIdModuleKeywordText(1, 20000001, 0, "PRESSSURE_TEST",
                                                       "压力测试_" + std::to_string(i));
    pf::DispatchQueue::global()->after(5, [] { uplaodTest(); });
}

void LogService::uplaodTest() {
    uploadToKVRServerWithSuccessBlockFailBlock(
        [] {
            int n = ++sharedLogService()->testSuccesses_;
            std::fprintf(stderr, "%s[行号:%d] 压力测试上传成功_%d\n", __func__, __LINE__, n);
            uplaodTest();
        },
        [] {
            int n = ++sharedLogService()->testFailures_;
            std::fprintf(stderr, "%s[行号:%d] 压力测试上传失败_%d\n", __func__, __LINE__, n);
        });
}

}  // namespace kvr

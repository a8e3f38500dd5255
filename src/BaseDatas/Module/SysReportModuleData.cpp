#include "BaseDatas/Module/SysReportModuleData.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Model/GUIDParam.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/UserDefaults.h"

namespace kvr {

using nlohmann::json;

std::string SysReportModuleData::modulePath() const { return DataConfig::GET_REPORT_PATH(); }

std::string SysReportModuleData::guidKeyFor(bool production) { return production ? "guid_1" : "guid_0"; }

void SysReportModuleData::requestSysGUIDStartSuccessFailure(StartBlock start, ReportSuccessBlock success,
                                                            FailureBlock failure) {
    if (start) start();
    json fields = GUIDParam::getGUIDParam()->toDictionary();
    auto self = sharedSysReportModuleData();
    NetworkHelper::sharedNetworkHelper()->reportForModuleParamsSuccessFailure(
        getRequstPath("init"), fields,
        [self, success](const json& reply) {
            auto& defaults = pf::UserDefaults::standardUserDefaults();
            const std::string key = guidKeyFor(DataConfig::isProduction());
            std::string guid;
            if (auto it = reply.find("guid"); it != reply.end()) {
                if (it->is_string())
                    guid = it->get<std::string>();
                else if (it->is_number())
                    guid = it->dump();
            }
            if (guid.empty()) {
                defaults.removeObjectForKey(key);
            } else {
                defaults.setStringForKey(guid, key);
                std::lock_guard<std::mutex> lock(self->mutex_);
                self->guid_ = guid;
            }
            defaults.synchronize();
            std::fprintf(stderr, "%s[行号:%d] get serverId:%s\n", __func__, __LINE__, guid.c_str());
            if (success) success(reply);
        },
        [failure](const std::string& message) {
            if (failure) failure(message);
        });
}

void SysReportModuleData::requestGUIDIfNotExist() {
    if (getLocalGUID().empty()) requestSysGUIDStartSuccessFailure(nullptr, nullptr, nullptr);
}

std::string SysReportModuleData::getLocalGUID() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (guid_.empty())
        guid_ = pf::UserDefaults::standardUserDefaults().stringForKey(guidKeyFor(DataConfig::isProduction()));
    return guid_;
}

void SysReportModuleData::resetCachedGUID() {
    std::lock_guard<std::mutex> lock(mutex_);
    guid_.clear();
}

void SysReportModuleData::pushReportContentServerUDIDStartSuccessFailure(
    const std::vector<std::shared_ptr<KVRLogModel>>& rows, const std::string& serverUDID, StartBlock start,
    ReportSuccessBlock success, FailureBlock failure) {
    json body = KVRLogModel::uploadLogsAndReportsParamWithModelsServerUDID(rows, serverUDID);
    // Nothing sent still ends in the failure: the caller waits for one callback.
    auto notSent = [failure] {
        if (failure) pf::dispatchAsyncMain([failure] { failure(""); });
    };
    if (body.is_null()) return notSent();
    if (start) start();
    if (serverUDID.empty()) return notSent();
    NetworkHelper::sharedNetworkHelper()->reportForModuleParamsSuccessFailure(
        getRequstPath("push"), body,
        [success](const json& reply) {
            std::fprintf(stderr, "%s[行号:%d] 上传日志到自己服务器成功\n", __func__, __LINE__);
            if (success) success(reply);
        },
        [failure](const std::string& message) {
            std::fprintf(stderr, "%s[行号:%d] 上传日志到自己服务器失败\n", __func__, __LINE__);
            if (failure) failure(message);
        });
}

}  // namespace kvr

#include "BaseDatas/Model/KVRLogModel.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "RVUtils/RVDeviceHelper.h"
#include "Platform/Foundation/Json.h"

namespace kvr {

using nlohmann::json;

const ModelSchema& KVRLogModel::schema() {
    using M = KVRLogModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("KVRLogModel", {
        {"logId", &M::logId_, kOptional | kPrimaryKey | kAutoIncrement},
        {"logLevel", &M::logLevel_, kOptional},
        {"moduleType", &M::moduleType_, kOptional},
        {"reportId", &M::reportId_, kOptional},
        {"keyword", &M::keyword_, kOptional},
        {"content", &M::content_, kOptional},
        {"verCode", &M::verCode_, kOptional},
        {"netType", &M::netType_, kOptional},
        {"deviceInfo", &M::deviceInfo_, kOptional},
        {"data", &M::data_, kOptional | kJson},
        {"agoraUId", &M::agoraUId_, kOptional},
        {"userId", &M::userId_, kOptional},
        {"userName", &M::userName_, kOptional},
        {"level", &M::level_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"createTime", &M::createTime_, kOptional},
        {"isProduct", &M::isProduct_, kOptional},
    }, TableHooks::named("LogModelTable")));
    return s;
}

std::int64_t KVRLogModel::convertNetWorkType(const std::string& networkType) {
    if (networkType == "Wifi") return 1;
    if (networkType == "2G") return 2;
    if (networkType == "3G") return 3;
    if (networkType == "4G") return 4;
    return 0;
}

std::string KVRLogModel::getDeviceInfo() {
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    std::string appId = RVDeviceHelper::appId();
    if (!appId.empty()) info["appId"] = appId;
    std::string versionBuild = RVDeviceHelper::versionBuild();
    if (!versionBuild.empty()) info["versionBuild"] = versionBuild;
    info["disk"] = RVDeviceHelper::getFreeDiskSpace();
    // The helper answers the largest 64-bit number when memory cannot be read.
    constexpr double kUnknown = double(std::numeric_limits<std::int64_t>::max());
    double available = RVDeviceHelper::availableMemory();
    if (available < kUnknown) info["availableMemory"] = available;
    double used = RVDeviceHelper::usedMemory();
    if (used < kUnknown) info["usedMemory"] = used;
    info["cpu_usage"] = RVDeviceHelper::cpu_usage();
    return info.dump(2);
}

json KVRLogModel::dataDictionary() const {
    if (!data_) return json::object();
    json parsed = pf::Json::parse(*data_).value_or(json(json::value_t::discarded));
    return parsed.is_object() ? parsed : json::object();
}

void KVRLogModel::setDataDictionary(const json& data) {
    if (data.is_object() && !data.empty())
        data_ = data.dump();
    else
        data_.reset();
}

namespace {

json uploadDictionary(const KVRLogModel& row, const std::string& serverUDID) {
    json item = row.toDictionary();
    item["platform"] = 2;
    if (!serverUDID.empty()) item["guid"] = serverUDID;
    if (row.createTime())
        item["createTime"] = static_cast<std::int64_t>(std::llround(row.createTime()->timeIntervalSince1970 * 1000.0));
    else
        item.erase("createTime");
    return item;
}

}  // namespace

json KVRLogModel::uploadLogsAndReportsParamWithModelsServerUDID(const std::vector<std::shared_ptr<KVRLogModel>>& rows,
                                                                const std::string& serverUDID) {
    json logs = json::array();
    json reports = json::array();
    bool any = false;
    for (auto& row : rows) {
        if (!row) continue;
        any = true;
        (row->reportId() != 0 ? reports : logs).push_back(uploadDictionary(*row, serverUDID));
    }
    if (!any) return nullptr;
    return json{{"logs", std::move(logs)}, {"reports", std::move(reports)}};
}

json KVRLogModel::uploadParametersWithModelsServerUDID(const std::vector<std::shared_ptr<KVRLogModel>>& rows,
                                                       const std::string& serverUDID) {
    json list = json::array();
    for (auto& row : rows)
        if (row) list.push_back(uploadDictionary(*row, serverUDID));
    if (list.empty()) return nullptr;
    return list;
}

std::shared_ptr<KVRLogModel> KVRLogModel::createLogWithUser() {
    auto row = create();
    auto session = VNTGlobal::sharedVNTGlobal();
    if (session->getIsLogin()) {
        if (auto user = session->userModel()) {
            row->userId_ = user->getUserId();
            row->userName_ = user->getDisplayName();
            row->agoraUId_ = user->agoraUId();
            row->level_ = user->level();
            row->schoolCode_ = user->schoolCode();
        }
    }
    row->netType_ = convertNetWorkType(RVDeviceHelper::networkType());
    row->deviceInfo_ = getDeviceInfo();
    row->verCode_ = RVDeviceHelper::appVersion();
    row->createTime_ = pf::Date::now();
    row->isProduct_ = DataConfig::isProduction();
    return row;
}

}  // namespace kvr

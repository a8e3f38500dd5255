#pragma once
// One row of the operational log ("LogModelTable" of the current user's database):
// a routine step, notable event or error, or a numbered report event.

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class KVRLogModel : public BaseModel {
public:
    static std::shared_ptr<KVRLogModel> create() { return std::make_shared<KVRLogModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // A new row with the signed-in user's facts (when somebody is signed in), the
    // network kind, device facts, app version, creation time and production flag.
    static std::shared_ptr<KVRLogModel> createLogWithUser();
    // Pretty-printed JSON text of the device facts, in their fixed key order.
    static std::string getDeviceInfo();
    // "Wifi" 1, "2G" 2, "3G" 3, "4G" 4, anything else 0.
    static std::int64_t convertNetWorkType(const std::string& networkType);

    // The push body {"logs": [...], "reports": [...]}: rows with a report id go to
    // "reports"; each carries "platform" 2, "guid" (unless empty) and "createTime" in
    // milliseconds since 1970. Null for no rows.
    static nlohmann::json uploadLogsAndReportsParamWithModelsServerUDID(
        const std::vector<std::shared_ptr<KVRLogModel>>& rows, const std::string& serverUDID);
    // The same per-row dictionaries in one flat array; null for no rows.
    static nlohmann::json uploadParametersWithModelsServerUDID(const std::vector<std::shared_ptr<KVRLogModel>>& rows,
                                                               const std::string& serverUDID);

    // The extra fields as a dictionary (an empty object when none).
    nlohmann::json dataDictionary() const;
    // Stores a non-empty object; anything else clears the extra fields.
    void setDataDictionary(const nlohmann::json& data);

    KVR_PROPERTY(std::uint64_t, logId, setLogId);
    KVR_PROPERTY(std::uint64_t, logLevel, setLogLevel);
    KVR_PROPERTY(std::uint64_t, moduleType, setModuleType);
    KVR_PROPERTY(std::uint64_t, reportId, setReportId);
    KVR_PROPERTY(OptText, keyword, setKeyword);
    KVR_PROPERTY(OptText, content, setContent);
    // The app version the row was written under.
    KVR_PROPERTY(OptText, verCode, setVerCode);
    KVR_PROPERTY(std::int64_t, netType, setNetType);
    KVR_PROPERTY(OptText, deviceInfo, setDeviceInfo);
    // JSON text of the extra fields.
    KVR_PROPERTY(OptText, data, setData);
    KVR_PROPERTY(std::int64_t, agoraUId, setAgoraUId);
    KVR_PROPERTY(OptText, userId, setUserId);
    KVR_PROPERTY(OptText, userName, setUserName);
    KVR_PROPERTY(std::int64_t, level, setLevel);
    KVR_PROPERTY(OptText, schoolCode, setSchoolCode);
    KVR_PROPERTY(OptDate, createTime, setCreateTime);
    KVR_PROPERTY(bool, isProduct, setIsProduct);
};

}  // namespace kvr

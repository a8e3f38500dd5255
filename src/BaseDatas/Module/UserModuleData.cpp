#include "BaseDatas/Module/UserModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

std::string UserModuleData::modulePath() const { return DataConfig::GET_USER_MODUL_PATH(); }

std::string UserModuleData::getSignWithUsernamePasswordAppIdTsSecretKey(const std::string& username,
                                                                       const std::string& password,
                                                                       const std::string& appId, std::int64_t ts,
                                                                       const std::string& secretKey) {
    return pf::Crypto::md5Hex(username + password + appId + std::to_string(ts) + secretKey);
}

std::string UserModuleData::appId() { return pf::Config::shared().string("app.appId", "kvr"); }

void UserModuleData::requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
    const std::string& uid, const std::string& password, std::int64_t role, bool willRequestInfo, StartBlock start,
    TokenBlock success, FailureBlock failure) {
    if (start) start();
    std::string path = getRequstPath("loginByUid");
    auto onTime = [this, uid, password, role, willRequestInfo, path, success,
                   failure](std::int64_t serverTime) {
        nlohmann::json fields = nlohmann::json::object();
        fields["username"] = uid;
        fields["password"] = password;
        fields["appId"] = appId();
        fields["ts"] = serverTime;
        fields["role"] = role;
        fields["sign"] =
            getSignWithUsernamePasswordAppIdTsSecretKey(uid, password, appId(), serverTime, DataConfig::GET_APP_SECERT());
        fields["requestStyle"] = 3;
        auto handle = [](const nlohmann::json& bizData) -> ResultList {
            if (!NSDictionaryCategory::ContainsKey(bizData, "result")) return {false};
            return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "result")};
        };
        auto onSuccess = [this, success, willRequestInfo](const ResultList& results) {
            std::string token;
            if (!results.empty())
                if (auto p = std::any_cast<std::string>(&results[0])) token = *p;
            if (success) success(token);
            if (willRequestInfo) refreshUserInfoAfterLogin();
        };
        NetworkHelper::requestForModuleParamsHandleSuccessFailure(path, fields, handle, onSuccess, failure);
    };
    CommonalityModuleData::sharedCommonalityModuleData()->requestSystemTimeSuccessFailure(nullptr, onTime, failure);
}

void UserModuleData::refreshUserInfoAfterLogin() {
    // The user detail and level requests belong with the account requests of this
    // client; until they are here a sign-in by uid refreshes nothing further.
}

}  // namespace kvr

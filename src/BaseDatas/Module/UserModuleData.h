#pragma once
// The user-service client ("user/"): sign-in requests and their signatures.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class UserModuleData : public BaseModuleData {
public:
    using TokenBlock = std::function<void(const std::string& accessToken)>;

    static std::shared_ptr<UserModuleData> sharedUserModuleData() { return sharedInstance<UserModuleData>(); }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<UserModuleData> create() { return allocInstance<UserModuleData>(); }
    std::string modulePath() const override;

    // Lower-case hex MD5 of username, password, appId, ts (decimal) and secret, joined.
    static std::string getSignWithUsernamePasswordAppIdTsSecretKey(const std::string& username,
                                                                   const std::string& password,
                                                                   const std::string& appId, std::int64_t ts,
                                                                   const std::string& secretKey);
    // The application identifier the sign-ins send as "appId".
    static std::string appId();

    // Sign-in again by uid and long-lived token: asks the server time, then posts
    // "loginByUid" in the encrypted style. Success receives the new access token.
    void requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(const std::string& uid,
                                                                            const std::string& password,
                                                                            std::int64_t role, bool willRequestInfo,
                                                                            StartBlock start, TokenBlock success,
                                                                            FailureBlock failure);

protected:
    UserModuleData() = default;
    friend class BaseModuleData;

private:
    // The detail and level refresh that follows a sign-in when asked for.
    void refreshUserInfoAfterLogin();
};

}  // namespace kvr

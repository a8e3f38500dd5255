#pragma once
// The user-service client ("user/"): sign-ins and their signatures, the token renewal
// by user id, user detail and level, SMS codes, sign-out, the account and profile
// calls, feedback and account records; and the stored account (account name,
// remembered password, role records, current record, social parameters).
//
// Tokens and the remembered password live in the secure store only; the archives in
// user defaults are written from copies without tokens.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class BaseModel;
class UserModel;
class UserDetailInfoModel;
class ThirdLoginParam;
class RegisterParams;
class EditUserParams;
class BindAccountParam;
class CompleteUserInfoParam;
class SuggestParam;
class SysServiceModel;
class MyBalanceModel;
class PayRecordModel;
class CoinsRecordModel;
class TeacherFollowedModel;

class UserModuleData : public BaseModuleData {
public:
    using TokenBlock = std::function<void(const std::string& accessToken)>;
    using UsersBlock = std::function<void(const VNTGlobal::UserList& users)>;
    using TextBlock = std::function<void(const std::string& text)>;
    using LevelBlock = std::function<void(std::int64_t level)>;
    using VerifyCodeBlock = std::function<void(const std::string& alert, std::int64_t phoneExist)>;
    using DetailBlock = std::function<void(const std::shared_ptr<UserDetailInfoModel>& detail)>;
    // A reply value passed on as the server gave it ("isExist", "result").
    using ValueBlock = std::function<void(const nlohmann::json& value)>;
    using ServiceBlock = std::function<void(const std::shared_ptr<SysServiceModel>& service)>;
    using BalanceBlock = std::function<void(const std::shared_ptr<MyBalanceModel>& balance)>;
    using PayRecordsBlock = std::function<void(const std::vector<std::shared_ptr<PayRecordModel>>& records)>;
    using CoinsRecordsBlock = std::function<void(const std::vector<std::shared_ptr<CoinsRecordModel>>& records)>;
    using TeachersBlock = std::function<void(const std::vector<std::shared_ptr<TeacherFollowedModel>>& teachers)>;

    // Names of what this client posts and keeps.
    static constexpr const char* kLogoutJusTalkSuccessNotification = "cn.brelo.kvr.logoutJusTalkSuccess";
    static constexpr const char* kLogoutSuccessNotification = "cn.brelo.kvr.logoutSuccess";
    static constexpr const char* kUserLevelChangeNotification = "cn.brelo.UserLevelChange";
    static constexpr const char* kEditUserInfoSuccessNotification = "cn.brelo.kvr.EditUserInfoSuccess";
    static constexpr const char* kUserNameKey = "userName";
    static constexpr const char* kLoginUserKey = "LoginUserKey";
    static constexpr const char* kSelectedUserKey = "SelectedUserKey";
    static constexpr const char* kThirdLoginParamKey = "ThirdLoginParamKey";
    // Secure-store service of the remembered password.
    static constexpr const char* kPasswordService = "password";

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
    // UTF-8 percent-escaping that also escapes !*'();:@&=+$,/?%#[]
    static std::string encodeToPercentEscapeString(const std::string& text);

    // --- Sign-in ---------------------------------------------------------------------
    // "login": stores the account name, remembers the password and the role records.
    void requestLoginWithUsernamePasswordStartSuccessFailure(const std::string& username,
                                                             const std::string& password, StartBlock start,
                                                             UsersBlock success, FailureBlock failure);
    // "3rdLogin": signed over its own four fields, no server time.
    void requestLoginWithThirdInfoStartSuccessFailure(const std::shared_ptr<ThirdLoginParam>& param,
                                                      StartBlock start, UsersBlock success, FailureBlock failure);
    // "verifyLogin": the code goes as password too; forgets the remembered password.
    void requestVerifyLoginWithUsernameVerifyCodeStartSuccessFailure(const std::string& phone,
                                                                     const std::string& verifyCode,
                                                                     StartBlock start, UsersBlock success,
                                                                     FailureBlock failure);
    // "loginByUid": success receives the new access token; with `willRequestInfo` the
    // detail and level follow.
    void requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(const std::string& uid,
                                                                            const std::string& password,
                                                                            std::int64_t role, bool willRequestInfo,
                                                                            StartBlock start, TokenBlock success,
                                                                            FailureBlock failure);
    void requestLoginWithUidPasswordRoleStartSuccessFailure(const std::string& uid, const std::string& password,
                                                            std::int64_t role, StartBlock start, TokenBlock success,
                                                            FailureBlock failure);
    // "getLevel"; nothing at all (no start either) while signed out.
    void requestUserLeverStartSuccessFailure(StartBlock start, LevelBlock success, FailureBlock failure);
    // "getVerifyCode": purpose 0 phone binding, 1 recovery and code sign-in, 2 registration.
    void requestVerifyCodeWithPhoneTypeStartSuccessFailure(const std::string& phone, std::int64_t type,
                                                           StartBlock start, VerifyCodeBlock success,
                                                           FailureBlock failure);
    void requestVerifyCodeWithPhoneStartSuccessFailure(const std::string& phone, StartBlock start,
                                                       VerifyCodeBlock success, FailureBlock failure);
    // "safeout": the local account is cleared whatever the server answers.
    void requestLogoutSuccessFailure(TextBlock success, FailureBlock failure);
    // "detail": merged into the current record, which is stored.
    void requestUserDetailInfoStartSuccessFailure(StartBlock start, DetailBlock success, FailureBlock failure);

    // Level refresh and signalling login of a signed-in session (launch, foreground).
    static void restoreLoginStatus();

    // --- Account and profile ---------------------------------------------------------
    void requestStudentRegisterWithParamsStartSuccessFailure(const std::shared_ptr<RegisterParams>& params,
                                                             StartBlock start, TextBlock success,
                                                             FailureBlock failure);
    void requestFindPasswordWithPhonePasswordVerifyCodeStartSuccessFailure(const std::string& phone,
                                                                           const std::string& password,
                                                                           const std::string& verifyCode,
                                                                           StartBlock start, TextBlock success,
                                                                           FailureBlock failure);
    // Sends the second argument as "oldPassword" and the third as "password".
    void requestEditPasswordWithPhonePasswordVerifyCodeStartSuccessFailure(const std::string& phone,
                                                                           const std::string& oldPassword,
                                                                           const std::string& newPassword,
                                                                           StartBlock start, TextBlock success,
                                                                           FailureBlock failure);
    void requestIsExistPhoneVerifyCodeStartSuccessFailure(const std::string& phone, const std::string& verifyCode,
                                                          StartBlock start, ValueBlock success,
                                                          FailureBlock failure);
    // "changeProfile"; a new avatar (kind 1) is uploaded first on a global queue.
    void requestSaveUserInfoStartSuccessFailure(const std::shared_ptr<EditUserParams>& params, StartBlock start,
                                                TextBlock success, FailureBlock failure);
    // "bindPhone": success receives "绑定成功"; the new tokens go to the current record.
    void requestBindUserAccountStartSuccessFailure(const std::shared_ptr<BindAccountParam>& param, StartBlock start,
                                                   TextBlock success, FailureBlock failure);
    void requestCompleteUserInfoWithParamStartSuccessFailure(const std::shared_ptr<CompleteUserInfoParam>& param,
                                                             StartBlock start, ValueBlock success,
                                                             FailureBlock failure);

    // --- Feedback, service information, account records -----------------------------
    // Photos are uploaded first, one after another, on a global queue.
    void requestSaveSuggestStartSuccessFailure(const std::shared_ptr<SuggestParam>& param, StartBlock start,
                                               TextBlock success, FailureBlock failure);
    void requestSysIntroductionUrlStartSuccessFailure(StartBlock start, TextBlock success, FailureBlock failure);
    void requestSysServiceInfoStartSuccessFailure(StartBlock start, ServiceBlock success, FailureBlock failure);
    void requestAccountBalanceStartSuccessFailure(StartBlock start, BalanceBlock success, FailureBlock failure);
    RequestTaskPtr requestStudentPayListStartSuccessFailure(const std::shared_ptr<BaseModel>& param,
                                                            StartBlock start, PayRecordsBlock success,
                                                            FailureBlock failure);
    void requestCoinsRecordsWithParamStartSuccessFailure(const std::shared_ptr<BaseModel>& param, StartBlock start,
                                                         CoinsRecordsBlock success, FailureBlock failure);
    void requestMyFollowedTeacherListStartSuccessFailure(const std::shared_ptr<BaseModel>& param, StartBlock start,
                                                         TeachersBlock success, FailureBlock failure);

    // --- Stored account --------------------------------------------------------------
    // A present name goes to "userName"; a present password is remembered ("" forgets).
    void saveAccountNoPassword(const std::optional<std::string>& accountNo, const std::optional<std::string>& password);
    std::optional<std::string> getPassword() const;
    bool isRemeberPassword() const;
    void saveLoginUserToDisk(const VNTGlobal::UserList& users);
    void saveSelectedUserToDisk(const std::shared_ptr<UserModel>& user);
    // Also made the session's list / current record when one is read.
    std::optional<VNTGlobal::UserList> getLoginUserFromDisk();
    std::shared_ptr<UserModel> getSelectedUserFromDisk();
    // Replaces the session list's entry of the same uid and role, and stores the list.
    void updateCurrentUserInArray(const std::shared_ptr<UserModel>& user);
    void cleanUserFromDisk();
    void saveThirdLoginParamToDisk(const std::shared_ptr<ThirdLoginParam>& param);
    std::shared_ptr<ThirdLoginParam> getThirdLoginParamFromDisk() const;
    // Signs out on this device; the two sign-out notifications follow in a later turn.
    void logoutLocalAccount();

protected:
    UserModuleData() = default;
    friend class BaseModuleData;

private:
    // The detail and level refresh that follows a sign-in when asked for.
    void refreshUserInfoAfterLogin();
    // Server time, then the signed, encrypted sign-in request.
    void signInWithServerTime(const std::string& endpoint, std::function<nlohmann::json(std::int64_t ts)> fields,
                              HandleBlock handle, SuccessBlock success, FailureBlock failure);
    // Records the account's role list after a sign-in.
    void storeRoleList(const VNTGlobal::UserList& users);
};

}  // namespace kvr

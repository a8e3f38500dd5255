/*
 * Sends the user requests (sign-in, profile, feedback, account records) and keeps the signed-in
 * records in step across the session object VNTGlobal, user defaults and the keychain store. A
 * request goes out with a parse step that turns the reply into a ResultList, and a success handler
 * that updates the session, saves it and then calls the caller's block. The password, code and uid
 * sign-ins ask for the server time first, because it is part of their signature. Records are
 * archived without tokens; these lie in keychain entries whose names are derived from the archived
 * records, so old entries have to be deleted before an archive is replaced or removed. Handlers
 * hold a bare `this`, so the module has to outlive its requests.
 */
#include "BaseDatas/Module/UserModuleData.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/ModuleReply.h"
#include "BaseDatas/Model/BindAccountParam.h"
#include "BaseDatas/Model/CoinsRecordModel.h"
#include "BaseDatas/Model/CompleteUserInfoParam.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/LoginParams.h"
#include "BaseDatas/Model/MyBalanceModel.h"
#include "BaseDatas/Model/PayRecordModel.h"
#include "BaseDatas/Model/RegisterParams.h"
#include "BaseDatas/Model/SuggestParam.h"
#include "BaseDatas/Model/SysServiceModel.h"
#include "BaseDatas/Model/TeacherFollowedModel.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "BaseDatas/Model/UserDetailInfoModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SecureStore.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"
#include "RVUtils/RVKeyChainStore.h"

namespace kvr {

using nlohmann::json;

namespace {

constexpr const char* kNoRoles = "角色信息获取失败";
constexpr const char* kBindSucceeded = "绑定成功";
constexpr const char* kTokenServicePrefix = "cn.brelo.kvr.token.";

pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }

// Keeps "no text" apart from an empty text: an unset optional stays unset, while "" becomes the
// JSON string "".
std::optional<json> optionalText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return json(*text);
}

// --- Token entries: one per archive and record identity -----------------------------

std::string tokenService(const std::string& archiveKey, const std::string& identity) {
    // The archive key is part of the name, so the selected user and the same user in the role list
    // have separate entries. Archive "K" and identity "7" give the prefix followed by "K.7".
    return kTokenServicePrefix + archiveKey + "." + identity;
}

// Replaces the whole entry with the tokens the record has now. A record with neither token deletes
// the entry, so tokens from an earlier save cannot come back with the next readTokens.
void writeTokens(const std::string& archiveKey, const UserModel& user) {
    json tokens = json::object();
    if (user.access_token()) tokens["access_token"] = *user.access_token();
    if (user.validToken()) tokens["validToken"] = *user.validToken();
    const std::string service = tokenService(archiveKey, user.getUserId());
    // An unset token is left out of the object instead of being stored as null, so an empty object
    // means that both are unset.
    if (tokens.empty())
        RVKeyChainStore::deleteKeyData(service);
    else
        RVKeyChainStore::saveData(service, tokens);
}

// Counterpart of writeTokens, called after a record was decoded from its archive. The record needs
// its identity by then, because the entry's name is built from it.
void readTokens(const std::string& archiveKey, UserModel& user) {
    auto tokens = RVKeyChainStore::load(tokenService(archiveKey, user.getUserId()));
    // No entry, or one that is not an object, leaves the record as decoded. Below, each token is
    // taken on its own, so one that is missing or not text does not keep the other from being
    // restored.
    if (!tokens || !tokens->is_object()) return;
    if (auto it = tokens->find("access_token"); it != tokens->end() && it->is_string())
        user.setAccess_token(it->get<std::string>());
    if (auto it = tokens->find("validToken"); it != tokens->end() && it->is_string())
        user.setValidToken(it->get<std::string>());
}

// The record's archive, written from a copy without its tokens.
json archiveWithoutTokens(const UserModel& user) {
    // The tokens are cleared on a copy because the record passed in is usually the live one of the
    // session, which has to keep them for the requests that follow.
    UserModel copy(user);
    copy.setAccess_token(std::nullopt);
    copy.setValidToken(std::nullopt);
    json coder = json::object();
    copy.encodeWithCoder(coder);
    return coder;
}

// Records of an archive as stored (no tokens); none when it does not read.
std::optional<VNTGlobal::UserList> decodeList(const json& archive) {
    // An empty array is a valid archive and gives an empty list; a value that is not an array
    // gives none. getLoginUserFromDisk relies on the difference: it puts an empty list into the
    // session but leaves the session alone for none.
    if (!archive.is_array()) return std::nullopt;
    VNTGlobal::UserList users;
    for (const auto& coder : archive) {
        auto user = UserModel::initWithCoder(coder);
        // One unreadable record rejects the whole list, so callers get either every stored role or
        // nothing.
        if (!user) return std::nullopt;
        users.push_back(user);
    }
    return users;
}

// Finds the entries to delete through the archive that is stored at this moment, the one place
// that tells which identities have entries. It therefore has to run before that archive is
// overwritten or removed; afterwards the old names could not be rebuilt.
void forgetTokensOfArchive(const std::string& archiveKey) {
    json stored = defaults().objectForKey(archiveKey);
    // This archive holds a single record, the list archive an array of them, so the two are
    // decoded differently.
    if (archiveKey == UserModuleData::kSelectedUserKey) {
        if (auto user = UserModel::initWithCoder(stored))
            RVKeyChainStore::deleteKeyData(tokenService(archiveKey, user->getUserId()));
        return;
    }
    if (auto users = decodeList(stored))
        for (auto& user : *users) RVKeyChainStore::deleteKeyData(tokenService(archiveKey, user->getUserId()));
}

// --- Parse steps ----------------------------------------------------------------------

// "items" of a sign-in reply as records; `skipBroken` for the social sign-in.
ResultList parseRoleList(const json& bizData, bool skipBroken) {
    VNTGlobal::UserList users;
    // A reply without "items" is treated like an empty list, so it ends in the "no roles" failure
    // below and not in a parse failure.
    json items = bizData.is_object() && bizData.contains("items") ? bizData["items"] : json::array();
    if (items.is_array()) {
        for (const auto& item : items) {
            auto user = BaseModel::modelWithJson<UserModel>(item);
            if (!user) {
                // With one good and one broken item, skipBroken returns the good record alone,
                // while the strict mode fails the whole sign-in with kParseFailed.
                if (skipBroken) continue;
                return {false, std::string(ModuleReply::kParseFailed)};
            }
            users.push_back(user);
        }
    }
    // A success thus carries at least one role. In the result the first element is the success
    // flag; the handlers count the values after it from 0, so the list is read with
    // resultAt(results, 0).
    if (users.empty()) return {false, std::string(kNoRoles)};
    return {true, users};
}

// A reply without data maps as an empty object.
template <class T>
HandleBlock modelHandle() {
    return ModuleReply::modelHandle<T>(ModuleReply::kParseFailed, true);
}

std::shared_ptr<UserModel> currentUser() { return VNTGlobal::sharedVNTGlobal()->userModel(); }

// The identity of the user a request is sent for; empty while signed out.
std::string askerOf(const std::shared_ptr<UserModel>& user) { return user ? user->getUserId() : std::string(); }

// The current user when it is still the one that asked, else none.
std::shared_ptr<UserModel> askerStillCurrent(const std::string& asker) {
    auto user = currentUser();
    // An empty asker matches no one, so a request sent while signed out is not credited to a user
    // who signs in before the reply. The record returned is the session's own object, so callers
    // change it in place and have to save it afterwards.
    return user && !asker.empty() && user->getUserId() == asker ? user : nullptr;
}

}  // namespace

std::string UserModuleData::modulePath() const { return DataConfig::GET_USER_MODUL_PATH(); }

// MD5 over the plain concatenation in this fixed order, with no separators and the time in
// decimal. For example "a", "b", "kvr", 5 and key "k" hash the text "abkvr5k". Requests that lack
// a field pass "", which adds nothing to the text, and other values may take a slot as long as the
// order is the one the server expects.
std::string UserModuleData::getSignWithUsernamePasswordAppIdTsSecretKey(const std::string& username,
                                                                       const std::string& password,
                                                                       const std::string& appId, std::int64_t ts,
                                                                       const std::string& secretKey) {
    return pf::Crypto::md5Hex(username + password + appId + std::to_string(ts) + secretKey);
}

// The same value goes into the "appId" field and into the signature, so both have to come from
// here; "kvr" is used when the configuration has no entry.
std::string UserModuleData::appId() { return pf::Config::shared().string("app.appId", "kvr"); }

std::string UserModuleData::encodeToPercentEscapeString(const std::string& text) { return pf::Text::percentEncode(text); }

// --- Sign-in ---------------------------------------------------------------------------

void UserModuleData::signInWithServerTime(const std::string& endpoint,
                                          std::function<json(std::int64_t ts)> fields, HandleBlock handle,
                                          SuccessBlock success, FailureBlock failure) {
    // Resolved before the time request, so the callback below needs only captured values and not
    // the module itself.
    std::string path = getRequstPath(endpoint);
    auto onTime = [path, fields, handle, success, failure](std::int64_t serverTime) {
        // The fields are built only now because they contain the server time and a signature over
        // it. `fields` therefore has to own what it uses, since it runs after the calling method
        // has returned.
        json params = fields(serverTime);
        // Added after the signature was computed; it is not part of the signed text.
        params["requestStyle"] = 3;
        NetworkHelper::requestForModuleParamsHandleSuccessFailure(path, params, handle, success, failure);
    };
    // The caller's failure block serves both steps: if the time cannot be fetched, the sign-in
    // request is not sent and the caller still hears about it. The start argument is null because
    // the callers have already run their own start block.
    CommonalityModuleData::sharedCommonalityModuleData()->requestSystemTimeSuccessFailure(nullptr, onTime, failure);
}

// Updates the list in memory first and then its archive. It selects no one: the session's current
// user stays as it is until something else sets it.
void UserModuleData::storeRoleList(const VNTGlobal::UserList& users) {
    VNTGlobal::sharedVNTGlobal()->setUsers(users);
    saveLoginUserToDisk(users);
}

void UserModuleData::requestLoginWithUsernamePasswordStartSuccessFailure(const std::string& username,
                                                                         const std::string& password,
                                                                         StartBlock start, UsersBlock success,
                                                                         FailureBlock failure) {
    // Called here and not by the network helper, since the sign-in consists of two requests and
    // the caller should see a single start.
    if (start) start();
    auto fields = [username, password](std::int64_t ts) {
        auto params = LoginParams::create();
        params->setUsername(username);
        params->setPassword(password);
        params->setAppId(appId());
        params->setTs(ts);
        // Signed with the same ts that is sent in the field above; a second reading of the time
        // would make the two disagree.
        params->setSign(getSignWithUsernamePasswordAppIdTsSecretKey(username, password, appId(), ts,
                                                                    DataConfig::GET_APP_SECERT()));
        return params->toDictionary();
    };
    // Account, password and role list are stored before the caller's block runs, so it can already
    // read them back.
    auto onSuccess = [this, username, password, success](const ResultList& results) {
        auto users = ModuleReply::resultAt<VNTGlobal::UserList>(results, 0);
        saveAccountNoPassword(username, password);
        storeRoleList(users);
        if (success) success(users);
    };
    signInWithServerTime("login", fields, [](const json& data) { return parseRoleList(data, false); }, onSuccess,
                         failure);
}

void UserModuleData::requestLoginWithThirdInfoStartSuccessFailure(const std::shared_ptr<ThirdLoginParam>& param,
                                                                  StartBlock start, UsersBlock success,
                                                                  FailureBlock failure) {
    if (start) start();
    // Without a param an empty one is used, so the request is still sent and the server decides
    // about it.
    auto account = param ? param : ThirdLoginParam::create();
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "openId", optionalText(account->openId()));
    NSMutableDictionaryCategory::setKeyValue(fields, "nickname", optionalText(account->nickname()));
    NSMutableDictionaryCategory::setKeyValue(fields, "headImg", optionalText(account->headImg()));
    // The type is a plain number and is sent even when the three texts are unset. In the signature
    // it fills the slot of the time, so this sign-in needs no server time and goes out in one
    // request.
    fields["type"] = account->type();
    // The server signs the four fields in its own order, an absent one as "".
    fields["sign"] = getSignWithUsernamePasswordAppIdTsSecretKey(
        account->openId().value_or(""), account->nickname().value_or(""), account->headImg().value_or(""),
        account->type(), DataConfig::GET_APP_SECERT());
    fields["requestStyle"] = 3;
    auto onSuccess = [this, account, success](const ResultList& results) {
        auto users = ModuleReply::resultAt<VNTGlobal::UserList>(results, 0);
        // Kept so that getThirdLoginParamFromDisk can return the same account later. The
        // remembered account name and password are not touched by this way of signing in.
        saveThirdLoginParamToDisk(account);
        storeRoleList(users);
        if (success) success(users);
    };
    NetworkHelper::requestForModuleParamsHandleSuccessFailure(
        getRequstPath("3rdLogin"), fields, [](const json& data) { return parseRoleList(data, true); }, onSuccess,
        failure);
}

void UserModuleData::requestVerifyLoginWithUsernameVerifyCodeStartSuccessFailure(const std::string& phone,
                                                                                 const std::string& verifyCode,
                                                                                 StartBlock start,
                                                                                 UsersBlock success,
                                                                                 FailureBlock failure) {
    if (start) start();
    auto fields = [phone, verifyCode](std::int64_t ts) {
        auto params = LoginParams::create();
        params->setUsername(phone);
        params->setVerifyCode(verifyCode);
        // The code is sent as the password too, because the signature below has it in the password
        // slot; the two fields have to stay equal.
        params->setPassword(verifyCode);
        params->setAppId(appId());
        params->setTs(ts);
        params->setSign(getSignWithUsernamePasswordAppIdTsSecretKey(phone, verifyCode, appId(), ts,
                                                                    DataConfig::GET_APP_SECERT()));
        return params->toDictionary();
    };
    auto onSuccess = [this, phone, success](const ResultList& results) {
        auto users = ModuleReply::resultAt<VNTGlobal::UserList>(results, 0);
        // The empty password is deliberate input for saveAccountNoPassword: it deletes a
        // remembered password, while an unset one would leave it in place.
        saveAccountNoPassword(phone, std::string());
        storeRoleList(users);
        if (success) success(users);
    };
    signInWithServerTime("verifyLogin", fields, [](const json& data) { return parseRoleList(data, false); },
                         onSuccess, failure);
}

void UserModuleData::requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
    const std::string& uid, const std::string& password, std::int64_t role, bool willRequestInfo, StartBlock start,
    TokenBlock success, FailureBlock failure) {
    if (start) start();
    // Builds the object by hand because it carries a role besides the usual fields; the role is
    // not covered by the signature.
    auto fields = [uid, password, role](std::int64_t ts) {
        json params = json::object();
        params["username"] = uid;
        params["password"] = password;
        params["appId"] = appId();
        params["ts"] = ts;
        params["role"] = role;
        params["sign"] =
            getSignWithUsernamePasswordAppIdTsSecretKey(uid, password, appId(), ts, DataConfig::GET_APP_SECERT());
        return params;
    };
    // This reply holds a single text under "result" and no records, so nothing is stored here and
    // the caller's block has to take care of the token. A reply without the key fails without a
    // message of its own.
    auto handle = [](const json& bizData) -> ResultList {
        if (!NSDictionaryCategory::ContainsKey(bizData, "result")) return {false};
        return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "result")};
    };
    auto onSuccess = [this, success, willRequestInfo](const ResultList& results) {
        // The caller's block runs before the refresh, so whatever it puts into the session, such
        // as the token or the current user, is in place when the two follow-up requests are sent.
        if (success) success(ModuleReply::resultAt<std::string>(results, 0));
        if (willRequestInfo) refreshUserInfoAfterLogin();
    };
    signInWithServerTime("loginByUid", fields, handle, onSuccess, failure);
}

void UserModuleData::requestLoginWithUidPasswordRoleStartSuccessFailure(const std::string& uid,
                                                                        const std::string& password,
                                                                        std::int64_t role, StartBlock start,
                                                                        TokenBlock success, FailureBlock failure) {
    requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(uid, password, role, true, std::move(start),
                                                                      std::move(success), std::move(failure));
}

void UserModuleData::refreshUserInfoAfterLogin() {
    // No callbacks are needed: both requests merge their replies into the session's current user
    // and save it themselves.
    requestUserDetailInfoStartSuccessFailure(nullptr, nullptr, nullptr);
    requestUserLeverStartSuccessFailure(nullptr, nullptr, nullptr);
}

void UserModuleData::requestUserLeverStartSuccessFailure(StartBlock start, LevelBlock success,
                                                         FailureBlock failure) {
    auto user = currentUser();
    // Signed out, nothing is sent and none of the three blocks is called; a caller cannot count on
    // a callback in that case.
    if (!user) return;
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "phone", optionalText(user->phone()));
    auto handle = [](const json& bizData) -> ResultList {
        // A level is a whole number (or its decimal text); "gold", 1e300 or -7 is a broken
        // reply, not level 0, the largest integer or a level below every row.
        const json* level = NSDictionaryCategory::ContainsKey(bizData, "level") ? &bizData.at("level") : nullptr;
        // The JSON library reports parsed non-negative integers as unsigned and negative ones as
        // signed, hence two numeric branches. 12 and "12" both give 12. An unsigned value above
        // 9223372036854775807 is not converted, since it would not fit, and a fraction such as 3.5
        // matches no branch; both leave `value` unset and end as a parse failure.
        std::optional<std::int64_t> value;
        if (level && level->is_number_integer() && !level->is_number_unsigned())
            value = level->get<std::int64_t>();
        else if (level && level->is_number_unsigned() && level->get<std::uint64_t>() <= std::uint64_t(INT64_MAX))
            value = static_cast<std::int64_t>(level->get<std::uint64_t>());
        else if (level && level->is_string())
            value = pf::Text::wholeInteger(level->get_ref<const std::string&>());
        // Levels are never negative (-99 stands for "signed out" on the device).
        if (!value || *value < 0) return {false, std::string(ModuleReply::kParseFailed)};
        return {true, *value};
    };
    auto onSuccess = [this, success](const ResultList& results) {
        auto level = ModuleReply::resultAt<std::int64_t>(results, 0);
        auto current = currentUser();
        // An unchanged level costs no write and posts nothing: with level 3 stored and 3 in the
        // reply, only the caller's block is called.
        if (current && current->level() != level) {
            current->setLevel(level);
            {
                // One write of the keychain file for the user and the list.
                pf::SecureStore::Batch batch(pf::SecureStore::shared());
                // Each of the two saves opens a batch of its own; the outer one is what joins
                // them. The record is changed before either runs, so both archives get the new
                // level.
                saveSelectedUserToDisk(current);
                updateCurrentUserInArray(current);
            }
            // Posted after both saves, so observers find the new level in the session and on disk.
            pf::NotificationCenter::defaultCenter().postNotificationName(kUserLevelChangeNotification);
        }
        if (success) success(level);
    };
    request(getRequstPath("getLevel"), fields, handle, start, onSuccess, std::move(failure));
}

void UserModuleData::requestVerifyCodeWithPhoneTypeStartSuccessFailure(const std::string& phone, std::int64_t type,
                                                                       StartBlock start, VerifyCodeBlock success,
                                                                       FailureBlock failure) {
    if (start) start();
    std::string path = getRequstPath("getVerifyCode");
    auto handle = [](const json& bizData) -> ResultList {
        if (!NSDictionaryCategory::ContainsKey(bizData, "alert")) return {false};
        // The order matters: the success handler takes the alert text from position 0 and the
        // phoneExist number from position 1.
        return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "alert"),
                NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "phoneExist")};
    };
    // Stays empty when the caller passed no success block, so the lambda below does not have to
    // test for it.
    SuccessBlock onSuccess;
    if (success)
        onSuccess = [success](const ResultList& results) {
            success(ModuleReply::resultAt<std::string>(results, 0), ModuleReply::resultAt<std::int64_t>(results, 1));
        };
    auto onTime = [path, phone, type, handle, onSuccess, failure](std::int64_t ts) {
        json fields = json::object();
        fields["phone"] = phone;
        fields["type"] = type;
        fields["ts"] = ts;
        // Password and appId are passed as "", so the signed text is just phone, time and key:
        // "1", 5 and "k" give "15k". The type is sent but not signed.
        fields["sign"] = getSignWithUsernamePasswordAppIdTsSecretKey(phone, "", "", ts, DataConfig::GET_APP_SECERT());
        NetworkHelper::requestForModuleParamsHandleSuccessFailure(path, fields, handle, onSuccess, failure);
    };
    CommonalityModuleData::sharedCommonalityModuleData()->requestSystemTimeSuccessFailure(nullptr, onTime, failure);
}

void UserModuleData::requestVerifyCodeWithPhoneStartSuccessFailure(const std::string& phone, StartBlock start,
                                                                   VerifyCodeBlock success, FailureBlock failure) {
    requestVerifyCodeWithPhoneTypeStartSuccessFailure(phone, 0, std::move(start), std::move(success),
                                                      std::move(failure));
}

void UserModuleData::requestLogoutSuccessFailure(TextBlock success, FailureBlock failure) {
    // Has to come first: it needs the current user, which logoutLocalAccount removes from the
    // session once the server has answered.
    SignalLoginFront::shared()->logoutWithUserAndSuccessFailed(currentUser(), nullptr, nullptr);
    auto onSuccess = [this, success](const ResultList& results) {
        logoutLocalAccount();
        if (success) success(ModuleReply::resultAt<std::string>(results, 0));
    };
    // A failed request signs out on the device as well, so without a network the user does not
    // stay signed in. In both outcomes the caller's block runs after the cleanup and finds no
    // current user.
    auto onFailure = [this, failure](const std::string& message) {
        logoutLocalAccount();
        if (failure) failure(message);
    };
    request(getRequstPath("safeout"), json::object(), ModuleReply::alertHandle(std::nullopt), nullptr, onSuccess,
            onFailure);
}

void UserModuleData::requestUserDetailInfoStartSuccessFailure(StartBlock start, DetailBlock success,
                                                              FailureBlock failure) {
    // A reply belongs to the user that asked: after a switch or a sign-out it is merged
    // into no one.
    const std::string asker = askerOf(currentUser());
    auto onSuccess = [this, asker, success](const ResultList& results) {
        auto detail = ModuleReply::resultAt<std::shared_ptr<UserDetailInfoModel>>(results, 0);
        if (auto user = askerStillCurrent(asker)) {
            user->setDetailInfoValue(detail);
            {
                // One write of the keychain file for the user and the list.
                pf::SecureStore::Batch batch(pf::SecureStore::shared());
                saveSelectedUserToDisk(user);
                updateCurrentUserInArray(user);
            }
        }
        // Delivered even when the asker is no longer current: the caller gets its answer, only the
        // merge and the saves are left out.
        if (success) success(detail);
    };
    request(getRequstPath("detail"), json::object(), modelHandle<UserDetailInfoModel>(), start, onSuccess,
            std::move(failure));
}

void UserModuleData::restoreLoginStatus() {
    auto session = VNTGlobal::sharedVNTGlobal();
    if (!session->getIsLogin()) return;
    // The level request doubles as a check that the stored session still works. The signal login
    // starts only from its success block; a failure leaves the user as restored, without going
    // online.
    sharedUserModuleData()->requestUserLeverStartSuccessFailure(
        nullptr,
        [](std::int64_t) {
            // Everything is read again because the reply comes later: by then the user may have
            // signed out, the front may be online already, or the session may be a parent's. In
            // each of these cases no login is started.
            auto session = VNTGlobal::sharedVNTGlobal();
            auto front = SignalLoginFront::shared();
            auto user = session->userModel();
            if (!user || front->isOnline() || session->getIsParent()) return;
            // Set before the login call so that the flag is already in place while that call runs.
            front->setLoginFromAppDelegate(true);
            front->loginWithUserAndSuccessFailed(user, nullptr, nullptr);
        },
        nullptr);
}

// --- Account and profile ---------------------------------------------------------------

void UserModuleData::requestStudentRegisterWithParamsStartSuccessFailure(const std::shared_ptr<RegisterParams>& params,
                                                                         StartBlock start, TextBlock success,
                                                                         FailureBlock failure) {
    request(getRequstPath("register"), ModuleReply::fieldsOf(params), ModuleReply::alertHandle(std::nullopt), start,
            ModuleReply::text(std::move(success)), std::move(failure));
}

void UserModuleData::requestFindPasswordWithPhonePasswordVerifyCodeStartSuccessFailure(
    const std::string& phone, const std::string& password, const std::string& verifyCode, StartBlock start,
    TextBlock success, FailureBlock failure) {
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "phone", json(phone));
    NSMutableDictionaryCategory::setKeyValue(fields, "password", json(password));
    NSMutableDictionaryCategory::setKeyValue(fields, "verifyCode", json(verifyCode));
    request(getRequstPath("findPwd"), fields, ModuleReply::alertHandle(std::nullopt), start,
            ModuleReply::text(std::move(success)), std::move(failure));
}

void UserModuleData::requestEditPasswordWithPhonePasswordVerifyCodeStartSuccessFailure(
    const std::string& phone, const std::string& oldPassword, const std::string& newPassword, StartBlock start,
    TextBlock success, FailureBlock failure) {
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "phone", json(phone));
    NSMutableDictionaryCategory::setKeyValue(fields, "oldPassword", json(oldPassword));
    // The new password is sent as "password" and the old one as "oldPassword". Both go out as
    // given and no verification code is part of this request.
    NSMutableDictionaryCategory::setKeyValue(fields, "password", json(newPassword));
    request(getRequstPath("changePwd"), fields, ModuleReply::alertHandle(std::nullopt), start,
            ModuleReply::text(std::move(success)), std::move(failure));
}

void UserModuleData::requestIsExistPhoneVerifyCodeStartSuccessFailure(const std::string& phone,
                                                                      const std::string& verifyCode,
                                                                      StartBlock start, ValueBlock success,
                                                                      FailureBlock failure) {
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "phone", json(phone));
    NSMutableDictionaryCategory::setKeyValue(fields, "verifyCode", json(verifyCode));
    // The "isExist" value reaches the caller as raw JSON, so the caller has to interpret its type.
    request(getRequstPath("getAccountByPhone"), fields, ModuleReply::valueHandle("isExist", std::nullopt), start,
            ModuleReply::deliver<json>(std::move(success)), std::move(failure));
}

void UserModuleData::requestSaveUserInfoStartSuccessFailure(const std::shared_ptr<EditUserParams>& params,
                                                            StartBlock start, TextBlock success,
                                                            FailureBlock failure) {
    if (start) start();
    // The object is shared, not copied: it is read on a background queue and again when the reply
    // arrives. The caller should not change it before a callback has run, or the record would be
    // updated with values that were never sent.
    auto edit = params ? params : EditUserParams::create();
    std::string path = getRequstPath("changeProfile");
    // Taken before the work moves to the background, since an upload may take long enough for the
    // user to switch in the meantime.
    const std::string asker = askerOf(currentUser());
    // The upload call returns its result directly and so blocks its thread; running it on the
    // global queue keeps the calling thread free.
    pf::dispatchAsyncGlobal([this, edit, path, asker, success, failure] {
        json fields = ModuleReply::fieldsOf(edit);
        std::string headImage;
        // Type 1 is the head picture, which has to be uploaded before the edit can refer to it. A
        // missing picture and a failed upload end the same way: the failure is reported on the
        // main queue and no edit is sent.
        if (edit->type() == 1) {
            auto image = edit->headImg() ? NetworkHelper::requestUploadImageToVivoSync(edit->headImg()) : nullptr;
            if (!image) {
                ModuleReply::failOnMain(failure, ModuleReply::kUploadImageFailed);
                return;
            }
            headImage = image->original();
            // Set after fieldsOf, so the address of the uploaded picture is what the server
            // receives under this key.
            fields["headImage"] = headImage;
        }
        auto onSuccess = [this, edit, headImage, asker, success](const ResultList& results) {
            // Saved for the user that asked; a switch since then leaves the new user as it is.
            auto user = askerStillCurrent(asker);
            if (user) {
                // Only the fields that belong to the edited type are copied; other values set in
                // the params do not reach the local record. Type 2, for instance, changes the
                // nickname and nothing else. A type not listed changes no field, but the record is
                // still saved and the notification posted.
                switch (edit->type()) {
                    case 1: user->setHeadImg(headImage); break;
                    case 2: user->setNickname(edit->nickname()); break;
                    case 3:
                        user->setProvinceCode(edit->provinceCode());
                        user->setProvinceName(edit->provinceName());
                        // The record keeps under "area" what the params call "city".
                        user->setAreaCode(edit->cityCode());
                        user->setAreaName(edit->cityName());
                        break;
                    case 4: user->setSex(edit->sex()); break;
                    case 5: user->setMobile(edit->phone()); break;
                    case 6: user->setQq(edit->qq()); break;
                    case 7:
                        user->setSchoolCode(edit->schoolCode());
                        user->setSchoolName(edit->schoolName());
                        break;
                    case 8:
                        user->setSectionId(edit->sectionId());
                        user->setGradeCode(edit->gradeCode());
                        user->setGradeName(edit->gradeName());
                        break;
                    default: break;
                }
                {
                    // One write of the keychain file for the user and the list.
                    pf::SecureStore::Batch batch(pf::SecureStore::shared());
                    saveSelectedUserToDisk(user);
                    updateCurrentUserInArray(user);
                }
            }
            // Posted after the saves and only if the asker is still current. The type goes along
            // so that observers can tell which part of the profile changed; the caller's block
            // below runs in either case.
            if (user)
                pf::NotificationCenter::defaultCenter().postNotificationName(kEditUserInfoSuccessNotification,
                                                                             std::int64_t(edit->type()));
            if (success) success(ModuleReply::resultAt<std::string>(results, 0));
        };
        NetworkHelper::requestForModuleParamsHandleSuccessFailure(path, fields, ModuleReply::alertHandle(std::nullopt),
                                                                  onSuccess, failure);
    });
}

void UserModuleData::requestBindUserAccountStartSuccessFailure(const std::shared_ptr<BindAccountParam>& param,
                                                               StartBlock start, TextBlock success,
                                                               FailureBlock failure) {
    auto bind = param ? param : BindAccountParam::create();
    json fields = json::object();
    NSMutableDictionaryCategory::setKeyValue(fields, "openId", optionalText(bind->openId()));
    NSMutableDictionaryCategory::setKeyValue(fields, "phone", optionalText(bind->phone()));
    NSMutableDictionaryCategory::setKeyValue(fields, "password", optionalText(bind->password()));
    fields["type"] = bind->type();
    auto handle = [](const json& bizData) -> ResultList {
        // An answered request is not yet a successful one: "success" has to be present and equal
        // to 1, otherwise the reply counts as broken and the stored tokens stay as they are.
        if (!NSDictionaryCategory::ContainsKey(bizData, "success") ||
            NSDictionaryCategory::getNSIntegerValueWithKey(bizData, "success") != 1)
            return {false, std::string(ModuleReply::kParseFailed)};
        return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "access_token"),
                NSDictionaryCategory::getNSStringValueWithKey(bizData, "validToken")};
    };
    auto onSuccess = [this, bind, success](const ResultList& results) {
        if (auto user = currentUser()) {
            user->setPhone(bind->phone());
            // The new tokens have to be on the record before the saves below, which write them to
            // the keychain entries and let the session know that the record changed.
            user->setAccess_token(ModuleReply::resultAt<std::string>(results, 0));
            user->setValidToken(ModuleReply::resultAt<std::string>(results, 1));
            {
                // One write of the keychain file for the user and the list.
                pf::SecureStore::Batch batch(pf::SecureStore::shared());
                saveSelectedUserToDisk(user);
                auto session = VNTGlobal::sharedVNTGlobal();
                // The list in memory is updated before it is archived, so its entry gets the same
                // phone and tokens as the selected record.
                session->replaceUsersWithUserModel(user);
                saveLoginUserToDisk(session->users());
            }
        }
        if (success) success(kBindSucceeded);
    };
    request(getRequstPath("bindPhone"), fields, handle, start, onSuccess, std::move(failure));
}

void UserModuleData::requestCompleteUserInfoWithParamStartSuccessFailure(
    const std::shared_ptr<CompleteUserInfoParam>& param, StartBlock start, ValueBlock success,
    FailureBlock failure) {
    auto onSuccess = [this, param, success](const ResultList& results) {
        if (auto user = currentUser()) {
            // Filled from what was sent, not from the reply, which brings only the "result" value
            // passed on to the caller.
            user->setCompleteUserInfoValue(param);
            {
                // One write of the keychain file for the user and the list.
                pf::SecureStore::Batch batch(pf::SecureStore::shared());
                saveSelectedUserToDisk(user);
                auto session = VNTGlobal::sharedVNTGlobal();
                session->replaceUsersWithUserModel(user);
                saveLoginUserToDisk(session->users());
            }
        }
        if (success) success(ModuleReply::resultAt<json>(results, 0));
    };
    request(getRequstPath("completeUserInfo"), ModuleReply::fieldsOf(param),
            ModuleReply::valueHandle("result", ModuleReply::kParseFailed), start, onSuccess, std::move(failure));
}

// --- Feedback, service information, account records -----------------------------------

void UserModuleData::requestSaveSuggestStartSuccessFailure(const std::shared_ptr<SuggestParam>& param,
                                                           StartBlock start, TextBlock success,
                                                           FailureBlock failure) {
    if (start) start();
    auto suggest = param ? param : SuggestParam::create();
    std::string path = getRequstPath("suggest");
    pf::dispatchAsyncGlobal([suggest, path, success, failure] {
        json images = json::array();
        // Pictures are uploaded one after another, so their order is kept. The first one that is
        // null or fails ends the whole feedback: if the second of three fails, the third is not
        // uploaded and no text is sent.
        for (const auto& picture : suggest->images()) {
            auto uploaded = picture ? NetworkHelper::requestUploadImageToVivoSync(picture) : nullptr;
            if (!uploaded) {
                ModuleReply::failOnMain(failure, ModuleReply::kUploadImageFailed);
                return;
            }
            // The JSON library turns a list of pairs that each begin with a text into an object,
            // so every picture adds one object with two addresses to the array.
            images.push_back({{"original", uploaded->original()}, {"thumbnail", uploaded->thumb()}});
        }
        json fields = json::object();
        NSMutableDictionaryCategory::setKeyValue(fields, "content", optionalText(suggest->content()));
        NSMutableDictionaryCategory::setKeyValue(fields, "contact", optionalText(suggest->contact()));
        // Passed as an empty array when there are no pictures, unlike content and contact, which
        // may be unset.
        NSMutableDictionaryCategory::setKeyValue(fields, "images", images);
        NetworkHelper::requestForModuleParamsHandleSuccessFailure(path, fields, ModuleReply::alertHandle(std::nullopt),
                                                                  ModuleReply::text(success), failure);
    });
}

void UserModuleData::requestSysIntroductionUrlStartSuccessFailure(StartBlock start, TextBlock success,
                                                                  FailureBlock failure) {
    auto handle = [](const json& bizData) -> ResultList {
        // A reply without the address is a failure, so the caller is not handed an empty link as a
        // success.
        if (!NSDictionaryCategory::ContainsKey(bizData, "url")) return {false, std::string(ModuleReply::kParseFailed)};
        return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "url")};
    };
    request(getRequstPath("intro"), json::object(), handle, start, ModuleReply::text(std::move(success)),
            std::move(failure));
}

void UserModuleData::requestSysServiceInfoStartSuccessFailure(StartBlock start, ServiceBlock success,
                                                              FailureBlock failure) {
    request(getRequstPath("sysService"), json::object(), modelHandle<SysServiceModel>(), start,
            ModuleReply::deliver<std::shared_ptr<SysServiceModel>>(std::move(success)), std::move(failure));
}

void UserModuleData::requestAccountBalanceStartSuccessFailure(StartBlock start, BalanceBlock success,
                                                              FailureBlock failure) {
    request(getRequstPath("balance"), json::object(), modelHandle<MyBalanceModel>(), start,
            ModuleReply::deliver<std::shared_ptr<MyBalanceModel>>(std::move(success)), std::move(failure));
}

RequestTaskPtr UserModuleData::requestStudentPayListStartSuccessFailure(const std::shared_ptr<BaseModel>& param,
                                                                        StartBlock start, PayRecordsBlock success,
                                                                        FailureBlock failure) {
    // The task is handed back to the caller; the two list requests below drop theirs.
    return request(
        getRequstPath("payLogs"), ModuleReply::fieldsOf(param), ModuleReply::listHandle<PayRecordModel>(true), start,
        ModuleReply::deliver<std::vector<std::shared_ptr<PayRecordModel>>>(std::move(success)), std::move(failure));
}

void UserModuleData::requestCoinsRecordsWithParamStartSuccessFailure(const std::shared_ptr<BaseModel>& param,
                                                                     StartBlock start, CoinsRecordsBlock success,
                                                                     FailureBlock failure) {
    request(getRequstPath("coinsPayLogs"), ModuleReply::fieldsOf(param),
            ModuleReply::listHandle<CoinsRecordModel>(false), start,
            ModuleReply::deliver<std::vector<std::shared_ptr<CoinsRecordModel>>>(std::move(success)),
            std::move(failure));
}

void UserModuleData::requestMyFollowedTeacherListStartSuccessFailure(const std::shared_ptr<BaseModel>& param,
                                                                     StartBlock start, TeachersBlock success,
                                                                     FailureBlock failure) {
    request(getRequstPath("teafollow"), ModuleReply::fieldsOf(param),
            ModuleReply::listHandle<TeacherFollowedModel>(false), start,
            ModuleReply::deliver<std::vector<std::shared_ptr<TeacherFollowedModel>>>(std::move(success)),
            std::move(failure));
}

// --- Stored account --------------------------------------------------------------------

void UserModuleData::saveAccountNoPassword(const std::optional<std::string>& accountNo,
                                           const std::optional<std::string>& password) {
    // An unset argument means "leave as stored", for the name and the password alike. An empty
    // password means "forget it": ("a", unset) changes only the name, ("a", "") also deletes the
    // keychain entry.
    if (accountNo) defaults().setStringForKey(*accountNo, kUserNameKey);
    if (password) {
        if (password->empty())
            RVKeyChainStore::deleteKeyData(kPasswordService);
        else
            RVKeyChainStore::saveData(kPasswordService, json(*password));
    }
}

std::optional<std::string> UserModuleData::getPassword() const {
    auto stored = RVKeyChainStore::load(kPasswordService);
    // The password is stored as a JSON text; an entry of another kind counts as no password.
    if (!stored || !stored->is_string()) return std::nullopt;
    return stored->get<std::string>();
}

bool UserModuleData::isRemeberPassword() const {
    auto password = getPassword();
    return password && !password->empty();
}

void UserModuleData::saveLoginUserToDisk(const VNTGlobal::UserList& users) {
    // The tokens of every role reach the keychain file in one write.
    pf::SecureStore::Batch batch(pf::SecureStore::shared());
    // Deletes the entries of the list stored so far, which is why it comes before the new archive
    // is written at the end. If roles A and B are stored and the new list has only A, both entries
    // go and A's is written again; without this step B's tokens would stay behind with no archive
    // naming them.
    forgetTokensOfArchive(kLoginUserKey);
    json archive = json::array();
    for (const auto& user : users) {
        // A null entry is left out of the archive, because decodeList would reject the whole list
        // over a record it cannot read.
        if (!user) continue;
        writeTokens(kLoginUserKey, *user);
        archive.push_back(archiveWithoutTokens(*user));
    }
    defaults().setObjectForKey(archive, kLoginUserKey);
}

void UserModuleData::saveSelectedUserToDisk(const std::shared_ptr<UserModel>& user) {
    // Saving no user is not a way to clear the archive: what is stored stays. cleanUserFromDisk is
    // the method that removes it.
    if (!user) return;
    // Every change of the current record in place ends here: requests see it from now.
    auto session = VNTGlobal::sharedVNTGlobal();
    // Compares the objects, not their contents: another record with the same uid is saved without
    // the session being told of a change.
    if (session->userModel() == user) session->userModelChanged();
    pf::SecureStore::Batch batch(pf::SecureStore::shared());
    // Same order as for the list: the user stored so far may be a different one, and its entry can
    // be found only while the old archive is still there.
    forgetTokensOfArchive(kSelectedUserKey);
    writeTokens(kSelectedUserKey, *user);
    defaults().setObjectForKey(archiveWithoutTokens(*user), kSelectedUserKey);
}

std::optional<VNTGlobal::UserList> UserModuleData::getLoginUserFromDisk() {
    auto users = decodeList(defaults().objectForKey(kLoginUserKey));
    // Returns before the session is touched, so an unreadable or absent archive does not wipe a
    // list already in memory.
    if (!users) return std::nullopt;
    // The archive itself has no tokens, so they are put back before the records enter the session,
    // where requests may use them.
    for (auto& user : *users) readTokens(kLoginUserKey, *user);
    VNTGlobal::sharedVNTGlobal()->setUsers(*users);
    return users;
}

std::shared_ptr<UserModel> UserModuleData::getSelectedUserFromDisk() {
    // Creates a record of its own, separate from the one getLoginUserFromDisk builds for the same
    // user. A change to one does not show in the other until updateCurrentUserInArray puts the
    // selected record into the list.
    auto user = UserModel::initWithCoder(defaults().objectForKey(kSelectedUserKey));
    if (!user) return nullptr;
    readTokens(kSelectedUserKey, *user);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    return user;
}

void UserModuleData::updateCurrentUserInArray(const std::shared_ptr<UserModel>& user) {
    if (!user || !user->uid()) return;
    auto session = VNTGlobal::sharedVNTGlobal();
    auto users = session->users();
    for (auto& entry : users) {
        if (!entry || !entry->uid()) continue;
        // The same uid may be listed once per role, so both have to match. With uid 7 as roles 1
        // and 2, a user 7 of role 2 replaces only the second entry. If nothing matches, the list
        // is neither extended nor saved.
        if (*entry->uid() == *user->uid() && entry->role() == user->role()) {
            // Puts the record itself into the list, so from here on the entry and the user passed
            // in are the same object.
            entry = user;
            session->setUsers(users);
            saveLoginUserToDisk(users);
            return;
        }
    }
}

void UserModuleData::cleanUserFromDisk() {
    auto session = VNTGlobal::sharedVNTGlobal();
    session->setUsers({});
    session->setUserModel(nullptr);
    {
        // The tokens go first because forgetTokensOfArchive reads the two archives to learn the
        // names of the entries; after the removals below it would find nothing to delete. The
        // account name, the remembered password and the third-party account are kept.
        pf::SecureStore::Batch batch(pf::SecureStore::shared());
        forgetTokensOfArchive(kLoginUserKey);
        forgetTokensOfArchive(kSelectedUserKey);
    }
    defaults().removeObjectForKey(kLoginUserKey);
    defaults().removeObjectForKey(kSelectedUserKey);
    // Flushes the removals at once, so that the archives do not reappear if the process ends soon
    // afterwards.
    defaults().synchronize();
}

void UserModuleData::saveThirdLoginParamToDisk(const std::shared_ptr<ThirdLoginParam>& param) {
    if (!param) return;
    json coder = json::object();
    param->encodeWithCoder(coder);
    defaults().setObjectForKey(coder, kThirdLoginParamKey);
}

std::shared_ptr<ThirdLoginParam> UserModuleData::getThirdLoginParamFromDisk() const {
    return ThirdLoginParam::initWithCoder(defaults().objectForKey(kThirdLoginParamKey));
}

void UserModuleData::logoutLocalAccount() {
    auto session = VNTGlobal::sharedVNTGlobal();
    // The session loses its user below, but the signal logout and the notification still have to
    // say who left. This record carries just uid and role for them, so no tokens or profile data
    // travel along; with no current user both stay unset.
    auto leaving = UserModel::create();
    if (auto user = session->userModel()) {
        leaving->setUid(user->uid());
        leaving->setRole(user->role());
    }
    session->setUserModel(nullptr);
    session->setUsers({});
    cleanUserFromDisk();
    // Runs after the session and the archives have been cleared, so code reading the current user
    // from the session at this point finds none.
    UserManagerHelper::sharedUserManagerHelper()->changeUserRole();
    SignalLoginFront::shared()->logoutWithUserAndSuccessFailed(leaving, nullptr, nullptr);
    // Queued on the main queue, so observers run there whatever thread the reply came in on, and
    // only after the account data has been cleared. The lambda holds `leaving`, which keeps the
    // record alive until both notifications are posted.
    pf::dispatchAsyncMain([leaving] {
        auto& center = pf::NotificationCenter::defaultCenter();
        center.postNotificationName(kLogoutJusTalkSuccessNotification);
        center.postNotificationName(kLogoutSuccessNotification, leaving);
    });
}

}  // namespace kvr

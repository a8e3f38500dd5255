/*
 * Keeps one signalling session: it signs the current user in, joins a channel, tracks its members,
 * and carries text messages out and in. A login runs as a chain of callbacks (refresh the user,
 * fetch a key, log in), and the client's answers come back through the handlers set in
 * installHandlers, which update the state and then tell the delegate. Two member lists are kept in
 * step: userLists_ holds account texts as soon as they are known, usersArray_ holds models once
 * their attributes have arrived. Services of the application are reached through env_, so they can
 * be replaced one by one. A client must exist before a join, a leave or a query has any effect,
 * and resetData ends a lesson without dropping the client.
 */
#include "DataTransfer/DorezAzaZoridad.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Signalling/SignalClient.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVDatas/Model/DynamicKeyModel.h"
#include "TAVDatas/Model/DynamicKeyParam.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

constexpr std::uint64_t kSessionLogLevel = 1;
constexpr std::uint64_t kSessionLogModule = 12;
constexpr std::uint64_t kSessionGeneralModule = 0;
// The reconnect attempt at which a session without a delegate stops waiting, logs out and asks the
// user.
constexpr std::uint32_t kSessionOutOfLessonRetry = 5;
// Posted as soon as the account is found signed in elsewhere, while kSessionLogoutSuccess waits
// for the user to confirm. Cancelling the reconnect prompt posts both, in this order.
constexpr const char* kSessionLogoutJusTalk = "cn.brelo.kvr.logoutJusTalkSuccess";
constexpr const char* kSessionLogoutSuccess = "cn.brelo.kvr.logoutSuccess";

// Cuts at every underscore and keeps empty fields, so positions hold: "7_1_30" gives "7", "1",
// "30" and "7__30" gives "7", "", "30". Empty input gives one empty field, so the result has at
// least one entry. Callers read the role at index 1, so the first field must not contain an
// underscore.
std::vector<std::string> sessionAccountFields(const std::string& account) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        auto cut = account.find('_', start);
        fields.push_back(account.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return fields;
}

// True at the first account whose role field is exactly `role`.
const std::string* sessionFindRole(const std::vector<std::string>& accounts, const char* role) {
    // The role is compared as text, so "01" does not match "1". The returned pointer points into
    // the caller's vector and is valid just until that vector changes; null means no such account.
    for (const auto& account : accounts) {
        auto fields = sessionAccountFields(account);
        if (fields.size() >= 2 && fields[1] == role) return &account;
    }
    return nullptr;
}

// An empty `other` leaves the alert with its cancel button alone, and onOther is then not used.
// The sign-in-elsewhere notice relies on this to offer a single way out.
void sessionFullAlert(const std::string& text, const std::string& cancel, std::function<void()> onCancel,
                      const std::string& other, std::function<void()> onOther) {
    const ui::Color theme = ThemeColorHelper::currentThemeColor();
    auto cancelItem = KVRFullAlertViewItem::initWithTextAndColorAndAction(cancel, theme, std::move(onCancel));
    std::vector<KVRFullAlertViewItemPtr> others;
    if (!other.empty()) others.push_back(KVRFullAlertViewItem::initWithTextAndColorAndAction(other, theme, std::move(onOther)));
    KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(text, cancelItem, others)->show();
}

}  // namespace

std::shared_ptr<DorezAzaZoridad> DorezAzaZoridad::shareInstance() {
    static std::once_flag once;
    static std::shared_ptr<DorezAzaZoridad> session;
    // call_once makes the creation and the vendor key one step, so no caller can get the shared
    // session before its key is set. The configuration is read this one time.
    std::call_once(once, [] {
        session = create();
        session->setVendorKey(pf::Config::shared().string("signalling.appId"));
    });
    return session;
}

// The session has to be owned by a shared_ptr: its callbacks are built from weak_from_this, and on
// an object not owned that way the weak pointer would be empty and those callbacks would do
// nothing.
std::shared_ptr<DorezAzaZoridad> DorezAzaZoridad::create(SignalSessionEnvironment environment) {
    return std::shared_ptr<DorezAzaZoridad>(new DorezAzaZoridad(std::move(environment)));
}

// Fills in the functions the caller left empty, so a caller may replace one service and keep the
// others. Later code calls most of them without testing for null and depends on this.
DorezAzaZoridad::DorezAzaZoridad(SignalSessionEnvironment environment) : env_(std::move(environment)) {
    if (!env_.makeClient)
        env_.makeClient = [](const std::string&) {
            // The vendor key is not needed to make this client; loginInWithName passes it at
            // login. The retry interval falls back to 1.0 when the configuration has none.
            pf::SignalClientOptions options;
            options.retryInterval = pf::Config::shared().number("signalling.retryInterval", 1.0);
            return pf::makeWebSocketSignalClient(options);
        };
    if (!env_.currentUser) env_.currentUser = [] { return VNTGlobal::sharedVNTGlobal()->userModel(); };
    if (!env_.refreshUser)
        env_.refreshUser = [](std::function<void()> done) {
            // Success and failure both call done: a refresh that fails still goes on to the login,
            // with the user model already held.
            UserModuleData::sharedUserModuleData()->requestUserDetailInfoStartSuccessFailure(
                nullptr, [done](const auto&) { done(); }, [done](const auto&...) { done(); });
        };
    if (!env_.fetchSignalingKey)
        env_.fetchSignalingKey = [](const std::string& account, std::int64_t agoraUId,
                                    std::function<void(std::optional<std::string>)> done) {
            auto param = DynamicKeyParam::create();
            param->setAgoraUId(agoraUId);
            param->setAccount(account);
            // A failed request and an answer without keys both become nullopt, which
            // getSingalKeyAndLogin takes as "keep the key we have".
            TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAgoraDynamicKeyStartSuccessFailure(
                param, nullptr,
                [done](const std::shared_ptr<DynamicKeyModel>& keys) {
                    done(keys ? keys->signalingKey() : std::nullopt);
                },
                [done](const auto&...) { done(std::nullopt); });
        };
    if (!env_.showReconnectPrompt)
        env_.showReconnectPrompt = [](std::function<void()> retry, std::function<void()> cancel) {
            sessionFullAlert("重新连接", "取消", std::move(cancel), "确定", std::move(retry));
        };
    if (!env_.clearSessionUser)
        env_.clearSessionUser = [] {
            auto global = VNTGlobal::sharedVNTGlobal();
            global->setUserModel(nullptr);
            global->setUsers({});
            UserManagerHelper::sharedUserManagerHelper()->changeUserRole();
        };
    if (!env_.showSignedInElsewhere)
        env_.showSignedInElsewhere = [](std::function<void()> confirmed) {
            sessionFullAlert("您的账号已在其他设备登录", "确 定", std::move(confirmed), "", nullptr);
        };
}

// Asked anew at each call and not stored, so a user changed or cleared in the meantime is seen at
// once. Callers must expect null.
std::shared_ptr<UserModel> DorezAzaZoridad::user() const { return env_.currentUser ? env_.currentUser() : nullptr; }

bool DorezAzaZoridad::userIsTeacher() const {
    auto current = user();
    return current && current->role() == 1;
}

std::string DorezAzaZoridad::currentAccountText() const {
    auto current = user();
    // Without a user or a uid there is no account to build, and the text is empty.
    if (!current || !current->uid() || current->uid()->empty()) return "";
    return ParticipantDisplayModel::accountTextOf(*current->uid(), static_cast<std::int64_t>(current->role()),
                                                  current->agoraUId());
}

// --- Login ----------------------------------------------------------------------------

void DorezAzaZoridad::requestKeyAndLoginAgroaSucessFailed(Done success, Done failed) {
    // A null callback leaves the earlier one in place. The reconnect prompt logs in with two
    // nulls, so a success callback from the first login runs again unless resetData dropped it; a
    // failure callback is used up by its first failure.
    if (success) loginSuccessBlock_ = std::move(success);
    if (failed) loginFailedBlock_ = std::move(failed);
    // A weak pointer, so a pending request does not keep the session alive; if the session is gone
    // when the answer comes, the login stops there.
    std::weak_ptr<DorezAzaZoridad> weak = weak_from_this();
    env_.refreshUser([weak] {
        if (auto self = weak.lock()) self->getSingalKeyAndLogin();
    });
}

void DorezAzaZoridad::getSingalKeyAndLogin() {
    // Read after the refresh, so it reflects the refreshed user. The callback captures this text,
    // and so logs in with the same account the key was requested for.
    const std::string account = currentAccountText();
    auto current = user();
    std::weak_ptr<DorezAzaZoridad> weak = weak_from_this();
    env_.fetchSignalingKey(account, current ? current->agoraUId() : 0, [weak, account](std::optional<std::string> key) {
        auto self = weak.lock();
        if (!self) return;
        // A failed request still logs in, with the key held before (none at first).
        if (key) self->signalingKey_ = std::move(key);
        self->loginInWithName(account);
    });
}

void DorezAzaZoridad::loginInWithName(const std::string& account) {
    // A teacher is the teacher of the session, so the name is set here;
    // lookforTeacherNameWithAccountWithIsIn returns early for teachers and would not set it.
    if (userIsTeacher()) teacherName_ = account;
    // onMessageChannelReceive compares senders with this name to drop our own echoed messages, so
    // it must be the exact account used for the login.
    name_ = account;
    // Must come before the login: it makes the client on first use and sets the handlers that
    // receive the login's result.
    getInst();
    inst_->login(vendorKey_, account, signalingKey_.value_or(""), 0, "");
    LogService::saveLocalLogWithLevelModuleText(kSessionLogLevel, kSessionGeneralModule, "登陆信令");
}

void DorezAzaZoridad::getInst() {
    // The client is made once and kept through logouts and later logins, while the handlers are
    // set again on every call.
    if (!inst_) inst_ = env_.makeClient(vendorKey_);
    installHandlers();
}

void DorezAzaZoridad::installHandlers() {
    std::weak_ptr<DorezAzaZoridad> weak = weak_from_this();
    // Each handler runs on the main queue (the client delivers there).
    auto on = [weak](auto member) {
        return [weak, member](auto... args) {
            if (auto self = weak.lock()) ((*self).*member)(args...);
        };
    };
    pf::SignalEvents events;
    events.onLoginSuccess = [weak](std::uint32_t uid, int) {
        if (auto self = weak.lock()) self->onLoginSuccess(uid);
    };
    events.onLoginFailed = on(&DorezAzaZoridad::onLoginFailed);
    events.onChannelJoined = on(&DorezAzaZoridad::onChannelJoined);
    events.onChannelJoinFailed = on(&DorezAzaZoridad::onChannelJoinFailed);
    events.onChannelUserJoined = [weak](const std::string& account, std::uint32_t) {
        if (auto self = weak.lock()) self->onChannelUserJoined(account);
    };
    events.onChannelUserLeaved = [weak](const std::string& account, std::uint32_t) {
        if (auto self = weak.lock()) self->onChannelUserLeaved(account);
    };
    events.onChannelUserList = [weak](const std::vector<std::string>& accounts, const std::vector<std::uint32_t>&) {
        if (auto self = weak.lock()) self->onChannelUserList(accounts);
    };
    events.onUserAttrAllResult = on(&DorezAzaZoridad::onUserAttrAllResult);
    // The count is not stored; it goes straight to the delegate and is lost when there is none.
    events.onChannelQueryUserNumResult = [weak](const std::string& channel, int code, std::int32_t count) {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate())
            d->msgChannelQueryUserNumResultAndStatusCodeAndResult(channel, static_cast<std::uint32_t>(code), count);
    };
    events.onMessageSendSuccess = on(&DorezAzaZoridad::onMessageSendSuccess);
    events.onMessageSendError = on(&DorezAzaZoridad::onMessageSendError);
    events.onMessageChannelReceive = on(&DorezAzaZoridad::onMessageChannelReceive);
    events.onMessageInstantReceive = [weak](const std::string& account, std::uint32_t, const std::string& text) {
        if (auto self = weak.lock()) self->onMessageInstantReceive(account, text);
    };
    events.onReconnecting = on(&DorezAzaZoridad::onReconnecting);
    events.onReconnected = on(&DorezAzaZoridad::onReconnected);
    events.onLogout = on(&DorezAzaZoridad::onLogout);
    inst_->setEvents(std::move(events));
}

void DorezAzaZoridad::logoutSuccessFailed(Done success, Done failed) {
    // The callbacks are stored before the logout so the event finds them. The success callback
    // stays until resetData, so it also runs after the logout that onReconnecting starts by
    // itself. Without a client nothing is called back.
    if (success) logoutSuccessBlock_ = std::move(success);
    if (failed) logoutFailedBlock_ = std::move(failed);
    if (inst_) inst_->logout();
}

// Asks the client for its present state. isLogin_ is a different thing: it records the last login
// or logout event and stays true while the client is reconnecting.
bool DorezAzaZoridad::isOnline() const { return inst_ && inst_->isOnline(); }

void DorezAzaZoridad::setVoIPSocketId(std::int32_t fd) {
    // No platform service keeps a socket alive in the background here.
    (void)fd;
}

void DorezAzaZoridad::resetData() {
    // Drops what belongs to a lesson: members, callbacks and the delegate. The client, isLogin_,
    // the account, the key and the channel name stay, so the user remains signed in. With the
    // delegate gone, onReconnecting treats the session as outside a lesson.
    userLists_.clear();
    usersArray_.clear();
    isLoginAndJoinsucceed_ = false;
    isNonClassReconnected_ = false;
    loginSuccessBlock_ = nullptr;
    loginFailedBlock_ = nullptr;
    logoutSuccessBlock_ = nullptr;
    logoutFailedBlock_ = nullptr;
    loginCompletionBlock_ = nullptr;
    // Messages still waiting for an answer lose their callbacks: neither success nor failure is
    // reported for them.
    sendResults_.clear();
    delegate_.reset();
}

void DorezAzaZoridad::channelEnded() {
    // The leave is sent first; events that arrive after the reset find no delegate to tell.
    leaveMsgChannelName(channelName_);
    resetData();
}

void DorezAzaZoridad::saveLogWithKeywordTextExtendDicBlock(const std::string& keyword, const std::string& text,
                                                           const std::function<void(nlohmann::json&)>& fill) {
    nlohmann::json extra = {{"courseId", channelName_}};
    // Runs after courseId is set, so a caller can add fields or replace that one.
    if (fill) fill(extra);
    LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(kSessionLogLevel, kSessionLogModule, keyword, text,
                                                                extra);
}

// --- Login events -----------------------------------------------------------------------

void DorezAzaZoridad::onLoginSuccess(std::uint32_t uid) {
    isLogin_ = true;
    if (loginSuccessBlock_) {
        // Called through a copy because the callback may call resetData, which empties the member
        // while it would still be running.
        Done success = loginSuccessBlock_;  // stays until reset
        success();
    }
    if (loginCompletionBlock_) {
        LoginCompletion completion = loginCompletionBlock_;
        completion(true, "登录成功");
    }
    if (auto d = delegate()) d->msgLoginSuccess(static_cast<std::int32_t>(uid));
    isLoginFromAppDelegate_ = false;
    saveLogWithKeywordTextExtendDicBlock("login", "信令登录成功");
}

void DorezAzaZoridad::onLoginFailed(int code) {
    // A refused login leaves no login behind.
    isLogin_ = false;
    saveLogWithKeywordTextExtendDicBlock("loginFail", "信令登录失败", [code](nlohmann::json& extra) {
        extra["errorcode"] = code;
    });
    // Unlike the success callback this one runs once. The member is emptied before the call, so a
    // callback that starts a new login with a new failure handler does not have that handler wiped
    // afterwards.
    if (Done failed = std::move(loginFailedBlock_)) {
        loginFailedBlock_ = nullptr;
        failed();
    }
    if (loginCompletionBlock_) {
        LoginCompletion completion = loginCompletionBlock_;
        completion(false, "登录失败");
    }
    if (auto d = delegate()) d->msgLoginFail(static_cast<std::uint32_t>(code));
    // Applies when the failed login follows an out-of-lesson reconnect, no delegate is there and
    // the application did not start it. The last flag is cleared just below, so this test has to
    // come first.
    if (isNonClassReconnected_ && !delegate() && !isLoginFromAppDelegate_)
        saveLogWithKeywordTextExtendDicBlock("reconnectError", "重连失败,退回登陆页面");
    isLoginFromAppDelegate_ = false;
}

void DorezAzaZoridad::onReconnecting(std::uint32_t retry) {
    // Attempts made before any login, or after a logout, are ignored.
    if (!isLogin_) return;
    // A delegate means a lesson page is showing: it hears of each attempt and the client goes on
    // retrying.
    if (auto d = delegate()) {
        saveLogWithKeywordTextExtendDicBlock("onReconnecting", "授课页正在重连",
                                             [retry](nlohmann::json& extra) { extra["nretry"] = retry; });
        d->msgReconnecting();
        return;
    }
    // Tested for equality so the logout and prompt happen once in a run of attempts: counts 1 to 4
    // wait, 5 acts, 6 and above do nothing.
    if (retry != kSessionOutOfLessonRetry || isCoursePlay_) return;
    saveLogWithKeywordTextExtendDicBlock("onReconnecting", "非授课页正在重连",
                                         [retry](nlohmann::json& extra) { extra["nretry"] = retry; });
    isNonClassReconnected_ = true;
    if (inst_) inst_->logout();
    std::weak_ptr<DorezAzaZoridad> weak = weak_from_this();
    // The prompt is held back until onLogout reports our own logout, so a retry starts from a
    // client that is signed out. The block must be stored by the time that event is handled.
    reConnectFailBlock_ = [weak] {
        if (auto self = weak.lock()) self->showReconnectPrompt();
    };
}

void DorezAzaZoridad::showReconnectPrompt() {
    std::weak_ptr<DorezAzaZoridad> weak = weak_from_this();
    env_.showReconnectPrompt(
        [weak] {
            // Checked when the user answers, not when the prompt appears, since the connection may
            // have come back in between; a second login is then not started.
            auto self = weak.lock();
            if (self && !self->isOnline()) self->requestKeyAndLoginAgroaSucessFailed(nullptr, nullptr);
        },
        [] {
            pf::NotificationCenter::defaultCenter().postNotificationName(kSessionLogoutJusTalk);
            pf::NotificationCenter::defaultCenter().postNotificationName(kSessionLogoutSuccess);
        });
}

void DorezAzaZoridad::onReconnected(int fd) {
    saveLogWithKeywordTextExtendDicBlock("onReconnected", "已经重连", [fd](nlohmann::json& extra) { extra["fd"] = fd; });
    setVoIPSocketId(fd);
    if (auto d = delegate()) d->msgReconnected();
}

void DorezAzaZoridad::onLogout(int reason) {
    // Cleared for every reason, including those not named below, so that later reconnect attempts
    // are ignored.
    isLogin_ = false;
    auto ecode = [reason](nlohmann::json& extra) { extra["ecode"] = reason; };
    // Covers a logout asked for by the caller as well as the one onReconnecting starts; a stored
    // reConnectFailBlock_ tells the second case apart.
    if (reason == pf::kSignalLogoutOwn) {
        saveLogWithKeywordTextExtendDicBlock("onLogout", "用户退出", ecode);
        if (logoutSuccessBlock_) {
            Done success = logoutSuccessBlock_;  // stays until reset
            success();
        }
        // Taken out and emptied before it runs, so a later ordinary logout does not bring the
        // prompt up again.
        if (Done prompt = std::move(reConnectFailBlock_)) {
            reConnectFailBlock_ = nullptr;
            prompt();
        }
    } else if (reason == pf::kSignalLogoutReconnectGivenUp) {
        // The limit behind this reason belongs to the client; the number in the log text is not
        // checked here.
        saveLogWithKeywordTextExtendDicBlock("onLogout", "重连83次连不上会触发登出", ecode);
        if (auto d = delegate()) d->msgLogoutReasonByReconnectFailed();
    } else if (reason == pf::kSignalLogoutElsewhere) {
        saveLogWithKeywordTextExtendDicBlock("onLogout", "相同账号在其他地方登陆", ecode);
        signedInElsewhere();
        LogService::saveLocalLogWithLevelModuleText(kSessionLogLevel, kSessionGeneralModule,
                                                    "您的账号已在其他设备登录==" + std::to_string(reason));
    }
}

void DorezAzaZoridad::signedInElsewhere() {
    // Works in two stages: the first notice goes out and the user is cleared at once, while the
    // second notice waits until the user confirms the alert.
    pf::NotificationCenter::defaultCenter().postNotificationName(kSessionLogoutJusTalk);
    env_.clearSessionUser();
    // Copied so the alert's callback does not depend on the session still existing. The user is
    // cleared a second time on confirmation, which also covers a user model set while the alert
    // was open.
    auto clearUser = env_.clearSessionUser;
    env_.showSignedInElsewhere([clearUser] {
        clearUser();
        pf::NotificationCenter::defaultCenter().postNotificationName(kSessionLogoutSuccess);
    });
}

// --- Channel and members ------------------------------------------------------------------

void DorezAzaZoridad::joinChannelWithChannelName(const std::string& channel) {
    // Attributes go first because members ask for them as soon as they see the join. channelName_
    // is not set here, although queries, channel messages and logs use it, so it has to be set to
    // the same channel separately.
    setUserAttr();
    if (inst_) inst_->channelJoin(channel);
    LogService::saveLocalLogWithLevelModuleKeywordText(kSessionLogLevel, kSessionLogModule, "join",
                                                       "加入信令channel:" + channel);
}

void DorezAzaZoridad::leaveMsgChannelName(const std::string& channel) {
    if (inst_) inst_->channelLeave(channel);
}

void DorezAzaZoridad::setUserAttr() {
    if (!inst_) return;
    auto current = user();
    std::optional<std::string> displayName, headImg, level, schoolCode;
    if (current) {
        // An empty nickname counts as none and the display name is used. With no user at all, the
        // four attributes are passed on as empty optionals.
        displayName = current->nickname() && !current->nickname()->empty() ? current->nickname() : current->getDisplayName();
        headImg = current->headImg();
        // Sent as text, which is why setValueWithModelAndValueDic also accepts a level given as a
        // string.
        level = std::to_string(current->level());
        schoolCode = current->schoolCode();
    }
    inst_->setAttr("name", displayName);
    inst_->setAttr("headImg", headImg);
    inst_->setAttr("level", level);
    inst_->setAttr("schoolCode", schoolCode);
}

void DorezAzaZoridad::getUserAttrWithAccount(const std::string& account) {
    if (inst_) inst_->getUserAttrAll(account);
}

void DorezAzaZoridad::setValueWithModelAndValueDic(const std::shared_ptr<ParticipantModel>& model,
                                                   const nlohmann::json& values) {
    if (!model || !model->displayModel()) return;
    auto display = model->displayModel();
    auto text = [&](const char* key) { return pf::Json::textAt(values, key).value_or(""); };
    // A picture address from a peer passes the same rule as every other.
    const std::string headImg = text("headImg");
    // With no rule set, no address is accepted: the picture is left empty unless a rule exists and
    // approves it.
    display->setHeadImg(!headImg.empty() && imageAddressRule_ && imageAddressRule_(headImg) ? headImg : std::string());
    display->setSchoolCode(text("schoolCode"));
    display->setName(text("name"));
    std::int64_t level = 0;
    if (const auto* value = pf::Json::find(values, "level")) {
        if (value->is_number_integer()) {
            level = value->get<std::int64_t>();
        } else if (value->is_string()) {
            const std::string& s = value->get_ref<const std::string&>();
            char* end = nullptr;
            // strtoll reports an overflow through errno but does not clear it on success, so it is
            // reset first. "12" and "12abc" give 12; "abc" and a number too large for the type
            // leave the level at 0.
            errno = 0;
            long long parsed = std::strtoll(s.c_str(), &end, 10);
            if (errno == 0 && end != s.c_str()) level = parsed;
        }
    }
    display->setLevel(level);
}

std::shared_ptr<ParticipantModel> DorezAzaZoridad::lookforTeacherNameWithAccountWithIsIn(const std::string& account,
                                                                                        bool isIn) {
    // Until the attributes come, the account text stands in as the display name. Besides building
    // the model, the method updates teacherName_ and assistantName_, so it must be called with the
    // right isIn.
    auto model = ParticipantModel::create();
    model->setUserUri(account);
    model->setDisplayName(account);
    if (userIsTeacher()) return model;
    // Needs three fields: "7_1_30" gives role 1, while "7_1" gives 0 and changes no name.
    const std::int64_t role = sessionAccountFields(account).size() >= 3 ? getRoleWithAccount(account) : 0;
    if (role == 1) teacherName_ = isIn ? account : "";
    if (role == 3) assistantName_ = isIn ? account : "";
    // Tests the stored name, not this account: once the teacher is known, a student joining or
    // leaving sends the message again, so the delegate must accept repeats.
    if (teacherName_ && !teacherName_->empty())
        if (auto d = delegate()) d->msgFindTeacherNameSecuess();
    return model;
}

std::int64_t DorezAzaZoridad::getRoleWithAccount(const std::string& account) {
    auto fields = sessionAccountFields(account);
    if (fields.size() < 2) return 0;
    const std::string& field = fields[1];
    std::size_t digits = 0;
    while (digits < field.size() && digits < 18 && field[digits] >= '0' && field[digits] <= '9') ++digits;
    // Reads the leading digits of the second field: "7_12x_3" gives 12, "7_x_3" gives 0. Stopping
    // at 18 digits keeps stoll within 64 bits, so a long field sent by a peer cannot make it
    // throw.
    if (digits == 0) return 0;
    return std::stoll(field.substr(0, digits));
}

// These checks read the account texts, so they are right as soon as a member is listed, before its
// attributes arrive.
bool DorezAzaZoridad::isTeacherIn() const { return sessionFindRole(userLists_, "1") != nullptr; }
bool DorezAzaZoridad::isParentIn() const { return sessionFindRole(userLists_, "2") != nullptr; }
bool DorezAzaZoridad::isStudentIn() const { return sessionFindRole(userLists_, "4") != nullptr; }

bool DorezAzaZoridad::isAssitantIn() {
    const std::string* found = sessionFindRole(userLists_, "3");
    // Asking also records the assistant's account. When none is found, the name held before is
    // left as it is.
    if (found) assistantName_ = *found;
    return found != nullptr;
}

void DorezAzaZoridad::meetingMemberChangeWithUsersAndUserIsLeave(const Members& users,
                                                                 const std::shared_ptr<ParticipantModel>& user,
                                                                 bool isLeave) {
    // Callers change usersArray_ before calling, so the delegate receives the list as it is after
    // the join or leave.
    auto d = delegate();
    if (!d) return;
    if (isLeave)
        d->msgChannelUserLeavedAndUsers(user, users);
    else
        d->msgChannelUserJoinedAndUsers(user, users);
}

void DorezAzaZoridad::meetingMembersWithMenbers(const std::vector<std::string>& members) {
    if (auto d = delegate()) d->msgChannelUserListUsers(members);
}

void DorezAzaZoridad::queryUserNum() {
    if (inst_) inst_->channelQueryUserNum(channelName_);
}

void DorezAzaZoridad::onChannelJoined(const std::string& channel) {
    saveLogWithKeywordTextExtendDicBlock("ChannelJoined", "加入频道成功");
    isLoginAndJoinsucceed_ = true;
    queryUserNum();
    if (channelJoinedHook_) {
        // Copied before the call, so the hook may replace itself while it runs. It runs before the
        // delegate hears of the join, and resetData does not remove it.
        Done hook = channelJoinedHook_;  // stays for the next join
        hook();
    }
    if (auto d = delegate()) d->msgChannelJoinedSuccess(channel);
}

void DorezAzaZoridad::onChannelJoinFailed(const std::string& channel, int code) {
    saveLogWithKeywordTextExtendDicBlock("onChannelJoinFailed", "加入频道失败");
    if (auto d = delegate()) d->msgChannelJoinFailedAndFailedCode(channel, static_cast<std::uint32_t>(code));
}

void DorezAzaZoridad::onChannelUserList(const std::vector<std::string>& accounts) {
    // The list of a (re)join is the whole channel: it replaces the one before, and a
    // member no longer in it is gone.
    userLists_.clear();
    // Keeps the first of any repeated account and the order of the list.
    for (const auto& account : accounts)
        if (std::find(userLists_.begin(), userLists_.end(), account) == userLists_.end()) userLists_.push_back(account);
    // Leavers are collected first and reported after the erase, so the delegate gets the shortened
    // list and is not called while the vector is being changed. With A and B held and a new list
    // of B and C, A is reported as gone, and C is added when its attributes arrive.
    Members gone;
    std::erase_if(usersArray_, [this, &gone](const std::shared_ptr<ParticipantModel>& member) {
        const bool left =
            !member || std::find(userLists_.begin(), userLists_.end(), member->userUri()) == userLists_.end();
        if (left && member) gone.push_back(member);
        return left;
    });
    for (const auto& member : gone) meetingMemberChangeWithUsersAndUserIsLeave(usersArray_, member, true);
    for (const auto& account : userLists_) getUserAttrWithAccount(account);
    if (auto d = delegate()) d->msgChannelUserListUsers(userLists_);
}

void DorezAzaZoridad::onChannelUserJoined(const std::string& account) {
    queryUserNum();
    // Must be listed before the attributes are requested, because onUserAttrAllResult ignores
    // accounts that are not in userLists_.
    if (std::find(userLists_.begin(), userLists_.end(), account) == userLists_.end()) userLists_.push_back(account);
    // The first of two notices for a newcomer: this model has just the account as its name. The
    // second comes with the full member list once the attributes have arrived.
    if (auto d = delegate()) d->msgChannelUserJoinedWithUser(lookforTeacherNameWithAccountWithIsIn(account, true));
    getUserAttrWithAccount(account);
}

void DorezAzaZoridad::onUserAttrAllResult(const std::string& account, const std::string& json) {
    // Anything but a JSON object counts as an empty one.
    auto parsed = pf::Json::parse(json, nullptr, 16);
    nlohmann::json values = parsed && parsed->is_object() ? *parsed : nlohmann::json::object();
    // Attributes of an account no longer in the channel (it left before they came) add no one.
    if (std::find(userLists_.begin(), userLists_.end(), account) == userLists_.end()) return;
    auto model = lookforTeacherNameWithAccountWithIsIn(account, true);
    setValueWithModelAndValueDic(model, values);
    // A member's newer attributes replace its entry.
    auto same = [&account](const std::shared_ptr<ParticipantModel>& m) { return m && m->userUri() == account; };
    auto found = std::find_if(usersArray_.begin(), usersArray_.end(), same);
    if (found != usersArray_.end())
        *found = model;
    else
        usersArray_.push_back(model);
    // An update of a known member is reported as a join too, so the delegate may hear of the same
    // member more than once.
    meetingMemberChangeWithUsersAndUserIsLeave(usersArray_, model, false);
}

void DorezAzaZoridad::onChannelUserLeaved(const std::string& account) {
    queryUserNum();
    // Removed first, so that attributes still on their way cannot bring the member back.
    std::erase(userLists_, account);
    // A fresh model without attributes, built for its account; the call also clears the stored
    // teacher or assistant name if that is who left.
    auto model = lookforTeacherNameWithAccountWithIsIn(account, false);
    std::erase_if(usersArray_, [&model](const std::shared_ptr<ParticipantModel>& m) {
        return !m || m->userUri() == model->userUri();
    });
    meetingMemberChangeWithUsersAndUserIsLeave(usersArray_, model, true);
}

// --- Messages ------------------------------------------------------------------------------

std::string DorezAzaZoridad::sendMessage(bool toChannel, const std::string& target, const std::string& text,
                                         SendResult result) {
    const std::string id = pf::SignalClient::newMessageId();
    // Stored before the message is sent, so an answer finds its entry however quickly it comes.
    // Messages without callbacks take no entry.
    if (result.success || result.fail || result.result) sendResults_[id] = std::move(result);
    if (!inst_) getInst();
    // The queued work holds its own reference to the client and not the session, so a message
    // already queued can still be handed over if the session goes away.
    auto client = inst_;
    // Handed to the client off the main queue, on one serial queue: a clear must not
    // overtake the stroke before it.
    if (!sendQueue_) sendQueue_ = pf::DispatchQueue::serial("cn.brelo.kvr.signalSend");
    sendQueue_->async([client, toChannel, target, text, id] {
        if (toChannel)
            client->messageChannelSend(target, text, id);
        else
            client->messageInstantSend(target, text, id);
    });
    return id;
}

std::string DorezAzaZoridad::sendChannelMessageSuccessFail(const std::string& text, Done success, Done fail) {
    return sendMessage(true, channelName_, text, SendResult{std::move(success), std::move(fail), nullptr});
}

// One callback for both outcomes: 0 means sent, any other value is an error code.
std::string DorezAzaZoridad::sendChannelMessageResult(const std::string& text, Result result) {
    return sendMessage(true, channelName_, text, SendResult{nullptr, nullptr, std::move(result)});
}

std::string DorezAzaZoridad::sendPeerMessageToAccountResult(const std::string& account, const std::string& text,
                                                            Result result) {
    return sendMessage(false, account, text, SendResult{nullptr, nullptr, std::move(result)});
}

std::string DorezAzaZoridad::sendPeerMessageToAccountSuccessFail(const std::string& account, const std::string& text,
                                                                 Done success, Done fail) {
    return sendMessage(false, account, text, SendResult{std::move(success), std::move(fail), nullptr});
}

void DorezAzaZoridad::onMessageSendSuccess(const std::string& id) {
    // The delegate hears of every message, with or without callbacks. The lookup comes after this
    // call because the delegate may send or reset, and either changes sendResults_.
    if (auto d = delegate()) d->msgMessageSendSuccess(id);
    auto found = sendResults_.find(id);
    if (found == sendResults_.end()) return;
    // The callbacks are moved out and the entry erased before they run, since they may send
    // another message or reset the session and so change the map.
    Done success = std::move(found->second.success);
    Result result = std::move(found->second.result);
    sendResults_.erase(found);
    if (success) success();
    if (result) result(0);
}

void DorezAzaZoridad::onMessageSendError(const std::string& id, int code) {
    saveLogWithKeywordTextExtendDicBlock("onMessageSendError", "消息发送失败",
                                         [code](nlohmann::json& extra) { extra["ecode"] = code; });
    if (auto d = delegate()) d->msgMessageSendErrorAndStatusCode(id, static_cast<std::uint32_t>(code));
    auto found = sendResults_.find(id);
    if (found == sendResults_.end()) return;
    // Handled like a success: the entry is gone before the callbacks run, so a callback that sends
    // the message again gets a new entry under a new id.
    Done fail = std::move(found->second.fail);
    Result result = std::move(found->second.result);
    sendResults_.erase(found);
    if (fail) fail();
    // A code of 0 would read as sent.
    if (result) result(code != 0 ? code : pf::kSignalSendBadRequest);
}

void DorezAzaZoridad::onMessageChannelReceive(const std::string& channel, const std::string& account,
                                              std::uint32_t uid, const std::string& text) {
    if (account == name_) return;  // our own message, echoed by the service
    if (auto d = delegate()) d->msgMessageChannelReceiveAndAccountAndUidAndContent(channel, account, uid, text);
    doDetailActionWithMessageAndAccount(text, account);
}

void DorezAzaZoridad::onMessageInstantReceive(const std::string& account, const std::string& text) {
    // Holds the sender of the latest direct message. Unlike a channel message, a direct one is not
    // compared with our own account and is not shown to the delegate; it goes just to the
    // receiver.
    remoteUserName_ = account;
    doDetailActionWithMessageAndAccount(text, account);
}

void DorezAzaZoridad::doDetailActionWithMessageAndAccount(const std::string& text, const std::string& account) {
    // Both kinds of message end here with their sender. Without a receiver the text is dropped and
    // not kept for later, so the receiver has to be set before messages are expected.
    if (messageReceiver_) messageReceiver_(text, account);
}

}  // namespace kvr

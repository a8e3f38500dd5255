#pragma once
// The app-wide signalling session: logs the signed-in user into the signalling service
// under the account text "uid_role_mediaUid", joins and leaves the lesson channel and
// keeps its members, carries lesson messages with a result per message, and watches
// reconnects and logouts. Everything runs on the main queue; the client delivers its
// events there. Keys are held in memory only and never logged.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "DataTransfer/AgoreMsgDelegate.h"

namespace pf {
class DispatchQueue;
class SignalClient;
}

namespace kvr {

class ParticipantModel;
class UserModel;

// Where the session reaches the rest of the application; each slot left empty takes the
// application's own (the session user, the user and key requests, the alerts).
struct SignalSessionEnvironment {
    std::function<std::shared_ptr<pf::SignalClient>(const std::string& appId)> makeClient;
    std::function<std::shared_ptr<UserModel>()> currentUser;
    // Refreshes the user's details; `done` runs after success and failure alike.
    std::function<void(std::function<void()> done)> refreshUser;
    // Asks the app server for a signalling key of the account; none when it failed.
    std::function<void(const std::string& account, std::int64_t agoraUId,
                       std::function<void(std::optional<std::string>)> done)>
        fetchSignalingKey;
    // The "重新连接" prompt: `retry` starts a login, `cancel` signs the application out.
    std::function<void(std::function<void()> retry, std::function<void()> cancel)> showReconnectPrompt;
    // The "signed in elsewhere" alert; `confirmed` runs on its button.
    std::function<void(std::function<void()> confirmed)> showSignedInElsewhere;
    // Forgets the session user and opens the signed-out database.
    std::function<void()> clearSessionUser;
};

class DorezAzaZoridad : public std::enable_shared_from_this<DorezAzaZoridad> {
public:
    using Done = std::function<void()>;
    using LoginCompletion = std::function<void(bool succeeded, const std::string& message)>;
    using Members = AgoreMsgDelegate::Members;
    using MessageReceiver = std::function<void(const std::string& text, const std::string& account)>;

    // The shared session, made on first use with the app id of the settings.
    static std::shared_ptr<DorezAzaZoridad> shareInstance();
    // A session of its own (tests run two side by side).
    static std::shared_ptr<DorezAzaZoridad> create(SignalSessionEnvironment environment = {});

    // Login.
    void requestKeyAndLoginAgroaSucessFailed(Done success, Done failed);
    void getSingalKeyAndLogin();
    void loginInWithName(const std::string& account);
    void getInst();
    void logoutSuccessFailed(Done success, Done failed);
    bool isOnline() const;
    // The signed-in user the session speaks for.
    std::shared_ptr<UserModel> currentUser() const { return user(); }
    // The own account text of the current user ("" while signed out).
    std::string currentAccountText() const;
    // Adopting the client's socket for background service is a phone platform's; here
    // the descriptor is only checked.
    void setVoIPSocketId(std::int32_t fd);
    void resetData();
    void channelEnded();
    void saveLogWithKeywordTextExtendDicBlock(const std::string& keyword, const std::string& text,
                                              const std::function<void(nlohmann::json&)>& fill = nullptr);

    // Channel and members.
    void joinChannelWithChannelName(const std::string& channel);
    void leaveMsgChannelName(const std::string& channel);
    void setUserAttr();
    void getUserAttrWithAccount(const std::string& account);
    void setValueWithModelAndValueDic(const std::shared_ptr<ParticipantModel>& model, const nlohmann::json& values);
    std::shared_ptr<ParticipantModel> lookforTeacherNameWithAccountWithIsIn(const std::string& account, bool isIn);
    static std::int64_t getRoleWithAccount(const std::string& account);
    bool isTeacherIn() const;
    bool isParentIn() const;
    bool isAssitantIn();
    bool isStudentIn() const;
    void meetingMemberChangeWithUsersAndUserIsLeave(const Members& users, const std::shared_ptr<ParticipantModel>& user,
                                                    bool isLeave);
    void meetingMembersWithMenbers(const std::vector<std::string>& members);

    // Messages. Each send gets a message id of its own, returned; its result runs the
    // matching callback once (success or failure) on the main queue.
    std::string sendChannelMessageSuccessFail(const std::string& text, Done success = nullptr, Done fail = nullptr);
    std::string sendPeerMessageToAccountSuccessFail(const std::string& account, const std::string& text,
                                                    Done success = nullptr, Done fail = nullptr);
    // The same with the client's result code: 0 once the service took it, else its error.
    using Result = std::function<void(int code)>;
    std::string sendChannelMessageResult(const std::string& text, Result result);
    std::string sendPeerMessageToAccountResult(const std::string& account, const std::string& text, Result result);
    // Runs after every join of the lesson channel (a rejoin after a lost connection too),
    // before the delegate hears of it: the command side sends what waited meanwhile.
    void setChannelJoinedHook(Done hook) { channelJoinedHook_ = std::move(hook); }
    // The receive path of lesson messages: text and the relay-stamped sender.
    void doDetailActionWithMessageAndAccount(const std::string& text, const std::string& account);
    void setMessageReceiver(MessageReceiver receiver) { messageReceiver_ = std::move(receiver); }
    // The one rule for picture addresses that come from peers (the command side's); a
    // member's "headImg" that fails it is not kept. Without a rule none is kept.
    void setImageAddressRule(std::function<bool(const std::string&)> rule) { imageAddressRule_ = std::move(rule); }

    // Fields.
    bool isLogin() const { return isLogin_; }
    bool isLoginFromAppDelegate() const { return isLoginFromAppDelegate_; }
    void setIsLoginFromAppDelegate(bool value) { isLoginFromAppDelegate_ = value; }
    bool isCoursePlay() const { return isCoursePlay_; }
    void setIsCoursePlay(bool value) { isCoursePlay_ = value; }
    bool isNonClassReconnected() const { return isNonClassReconnected_; }
    bool isLoginAndJoinsucceed() const { return isLoginAndJoinsucceed_; }
    std::shared_ptr<AgoreMsgDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<AgoreMsgDelegate>& delegate) { delegate_ = delegate; }
    const std::string& vendorKey() const { return vendorKey_; }
    void setVendorKey(const std::string& key) { vendorKey_ = key; }
    // The app certificate is not carried: setting it keeps nothing.
    void setSignKey(const std::string&) {}
    const std::string& channelName() const { return channelName_; }
    void setChannelName(const std::string& name) { channelName_ = name; }
    void setLoginCompletionBlock(LoginCompletion completion) { loginCompletionBlock_ = std::move(completion); }
    void setSignalingKey(const std::optional<std::string>& key) { signalingKey_ = key; }
    bool hasSignalingKey() const { return signalingKey_.has_value(); }
    std::vector<std::string>& userLists() { return userLists_; }
    Members& usersArray() { return usersArray_; }
    const std::string& name() const { return name_; }
    const std::optional<std::string>& teacherName() const { return teacherName_; }
    const std::optional<std::string>& assistantName() const { return assistantName_; }
    const std::string& remoteUserName() const { return remoteUserName_; }
    std::shared_ptr<pf::SignalClient> inst() const { return inst_; }
    bool hasReconnectPrompt() const { return static_cast<bool>(reConnectFailBlock_); }

private:
    struct SendResult {
        Done success, fail;
        Result result;
    };
    explicit DorezAzaZoridad(SignalSessionEnvironment environment);
    std::shared_ptr<UserModel> user() const;
    bool userIsTeacher() const;
    void installHandlers();
    std::string sendMessage(bool toChannel, const std::string& target, const std::string& text, SendResult result);
    void queryUserNum();
    void showReconnectPrompt();
    void signedInElsewhere();

    // Events.
    void onLoginSuccess(std::uint32_t uid);
    void onLoginFailed(int code);
    void onChannelJoined(const std::string& channel);
    void onChannelJoinFailed(const std::string& channel, int code);
    void onChannelUserJoined(const std::string& account);
    void onChannelUserLeaved(const std::string& account);
    void onChannelUserList(const std::vector<std::string>& accounts);
    void onUserAttrAllResult(const std::string& account, const std::string& json);
    void onMessageSendSuccess(const std::string& id);
    void onMessageSendError(const std::string& id, int code);
    void onMessageChannelReceive(const std::string& channel, const std::string& account, std::uint32_t uid,
                                 const std::string& text);
    void onMessageInstantReceive(const std::string& account, const std::string& text);
    void onReconnecting(std::uint32_t retry);
    void onReconnected(int fd);
    void onLogout(int reason);

    SignalSessionEnvironment env_;
    bool isLogin_ = false;
    bool isLoginFromAppDelegate_ = false;
    bool isCoursePlay_ = false;
    bool isNonClassReconnected_ = false;
    bool isLoginAndJoinsucceed_ = false;
    std::weak_ptr<AgoreMsgDelegate> delegate_;
    std::string vendorKey_;
    std::string channelName_;
    LoginCompletion loginCompletionBlock_;
    std::optional<std::string> signalingKey_;
    std::vector<std::string> userLists_;
    std::string name_;
    std::shared_ptr<pf::SignalClient> inst_;
    Members usersArray_;
    std::optional<std::string> teacherName_;
    std::optional<std::string> assistantName_;
    std::string remoteUserName_;
    Done logoutSuccessBlock_, logoutFailedBlock_;
    Done loginSuccessBlock_, loginFailedBlock_;
    std::map<std::string, SendResult> sendResults_;
    Done reConnectFailBlock_;
    MessageReceiver messageReceiver_;
    Done channelJoinedHook_;
    std::function<bool(const std::string&)> imageAddressRule_;
    // Messages leave one after another, in the order they were sent.
    std::shared_ptr<pf::DispatchQueue> sendQueue_;
};

}  // namespace kvr

/*
 * Drives a signalling session without a network, or builds one over a relay. In SessionTest the
 * session's requests end up as text lines or sends in the scripted client, the test raises the
 * answers through that client's stored events, and what the session makes of them shows in the
 * delegate's log, the counters and the held callbacks. The client answers nothing by itself, so a
 * test has to log in, and set the online flag, before it raises events that depend on them. The
 * free functions build the same kind of session around a client factory and wait on the run loop
 * for real answers.
 */
#pragma once
// A signalling session over a client stand-in whose calls are written down and whose
// events the test raises itself, and a delegate that writes down what it heard.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/Testing/Testing.h"
#include "TAVDatas/Model/DynamicKeyModel.h"
#include "TAVDatas/Model/DynamicKeyParam.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace sessiontest {

// Requests are only written down: login does not make it online and logout does not make it
// offline. A test sets `online` and raises the matching event itself, which lets it hold the two
// apart.
class ScriptedSignalClient : public pf::SignalClient {
public:
    void setEvents(pf::SignalEvents events) override { events_ = std::move(events); }
    void login(const std::string& appId, const std::string& account, const std::string& token, std::uint32_t,
               const std::string&) override {
        // The token comes last, so a login without a key leaves a line ending in a blank after the
        // account. Expected lines must keep that blank, since they are compared whole.
        calls.push_back("login " + appId + " " + account + " " + token);
    }
    void logout() override { calls.push_back("logout"); }
    bool isOnline() const override { return online; }
    void setAttr(const std::string& name, const std::optional<std::string>& value) override {
        calls.push_back("setAttr " + name + "=" + value.value_or("<none>"));
    }
    void channelJoin(const std::string& channel) override { calls.push_back("join " + channel); }
    void channelLeave(const std::string& channel) override { calls.push_back("leave " + channel); }
    void channelQueryUserNum(const std::string& channel) override { calls.push_back("count " + channel); }
    void getUserAttrAll(const std::string& account) override { calls.push_back("attrs " + account); }
    void messageChannelSend(const std::string& channel, const std::string& text, const std::string& id) override {
        // Tests read `sends` from their own thread while the session may still be adding to it, so
        // both sides take this mutex. Channel and peer messages share one list, which keeps the
        // order between the two kinds visible.
        std::lock_guard<std::mutex> lock(sendMutex);
        sends.push_back({channel, text, id});
    }
    void messageInstantSend(const std::string& account, const std::string& text, const std::string& id) override {
        std::lock_guard<std::mutex> lock(sendMutex);
        sends.push_back({account, text, id});
    }

    const pf::SignalEvents& events() const { return events_; }
    // Compares whole lines and tells neither how often nor when a call was made. Clear `calls`
    // before a step to be sure that the match comes from that step.
    bool callsHave(const std::string& call) const {
        for (auto& c : calls)
            if (c == call) return true;
        return false;
    }

    struct Sent {
        std::string target, text, id;
    };
    std::vector<std::string> calls;
    std::mutex sendMutex;
    std::vector<Sent> sends;  // handed over off the main queue
    bool online = false;

private:
    pf::SignalEvents events_;
};

// Turns each overridden callback into one text line, in the order heard, so a test can compare a
// whole sequence or look for a single line.
class RecordingDelegate : public kvr::AgoreMsgDelegate {
public:
    void msgLoginSuccess(std::int32_t) override { heard.push_back("loginSuccess"); }
    void msgLoginFail(std::uint32_t code) override { heard.push_back("loginFail " + std::to_string(code)); }
    void msgChannelJoinedSuccess(const std::string& c) override { heard.push_back("joined " + c); }
    void msgChannelUserJoinedWithUser(const std::shared_ptr<kvr::ParticipantModel>& user) override {
        // A user without a URI still leaves a line, "userJoined " with nothing behind the blank,
        // so the event is not lost from the log.
        heard.push_back("userJoined " + user->userUri().value_or(""));
    }
    void msgChannelUserListUsers(const std::vector<std::string>& accounts) override {
        heard.push_back("list " + std::to_string(accounts.size()));
    }
    void msgChannelUserJoinedAndUsers(const std::shared_ptr<kvr::ParticipantModel>& user, const Members& users) override {
        // The number is the size of the member list handed over with the event, not a count kept
        // here.
        heard.push_back("attrsOf " + user->userUri().value_or("") + " of " + std::to_string(users.size()));
    }
    void msgChannelUserLeavedAndUsers(const std::shared_ptr<kvr::ParticipantModel>& user, const Members& users) override {
        heard.push_back("left " + user->userUri().value_or("") + " of " + std::to_string(users.size()));
    }
    void msgFindTeacherNameSecuess() override { heard.push_back("teacherKnown"); }
    void msgMessageSendSuccess(const std::string& id) override { heard.push_back("sent " + id); }
    void msgMessageSendErrorAndStatusCode(const std::string& id, std::uint32_t) override {
        heard.push_back("notSent " + id);
    }
    void msgMessageChannelReceiveAndAccountAndUidAndContent(const std::string&, const std::string& account,
                                                            std::uint32_t, const std::string& content) override {
        heard.push_back("channelMsg " + account + " " + content);
    }
    void msgReconnecting() override { heard.push_back("reconnecting"); }
    void msgReconnected() override { heard.push_back("reconnected"); }
    void msgLogoutReasonByReconnectFailed() override { heard.push_back("reconnectGivenUp"); }

    // Needs the full line, including any count at its end: "left 10001_1_610001" does not match
    // "left 10001_1_610001 of 1".
    bool has(const std::string& line) const {
        for (auto& l : heard)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> heard;
};

// Uid, role and agoraUId are what the session joins into its account text: "40001", 4 and 640001
// give "40001_4_640001". Changing one of them changes the account that the tests expect in calls
// and messages.
inline std::shared_ptr<kvr::UserModel> sampleUser(const std::string& uid, std::uint64_t role, std::int64_t agoraUId) {
    auto user = kvr::UserModel::create();
    user->setUid(uid);
    user->setRole(role);
    user->setAgoraUId(agoraUId);
    user->setNickname("nick" + uid);
    user->setHeadImg("https://img.example/" + uid + ".png");
    user->setLevel(2);
    user->setSchoolCode("S1001");
    return user;
}

// One session with a scripted client; the signed-in user is a student unless changed.
class SessionTest : public ::testing::Test {
protected:
    // Tables of cases call it again for each case: everything starts afresh.
    void SetUp() override {
        client_ = std::make_shared<ScriptedSignalClient>();
        delegate_ = std::make_shared<RecordingDelegate>();
        // An empty key makes the next key request answer as a failed one. A test sets a value here
        // to have a key handed out.
        nextKey_.reset();
        keyRequests_.clear();
        refreshes_ = prompts_ = elsewhereAlerts_ = userClears_ = 0;
        // Cleared so that a callback kept from an earlier case cannot be taken for one of this
        // case; a test may check them for null to see whether a prompt or alert came.
        promptRetry_ = elsewhereConfirm_ = nullptr;
        // The one member that survives a repeated SetUp: a user changed by the test stays for the
        // following cases.
        if (!user_) user_ = sampleUser("40001", 4, 640001);
        kvr::SignalSessionEnvironment env;
        // Hands out the same client however often the session asks, so `client_` stays the one the
        // session talks to.
        env.makeClient = [this](const std::string&) { return client_; };
        env.currentUser = [this] { return user_; };
        // Finishes inside the call, as the key request below does. The login line is therefore
        // already recorded when the session's login method returns, and tests check it without
        // running the loop.
        env.refreshUser = [this](std::function<void()> done) {
            ++refreshes_;
            done();
        };
        env.fetchSignalingKey = [this](const std::string& account, std::int64_t,
                                       std::function<void(std::optional<std::string>)> done) {
            keyRequests_.push_back(account);
            done(nextKey_);
        };
        // The retry is kept for the test to run when it chooses, as if the user had pressed the
        // button; the second callback is dropped.
        env.showReconnectPrompt = [this](std::function<void()> retry, std::function<void()>) {
            ++prompts_;
            promptRetry_ = std::move(retry);
        };
        env.showSignedInElsewhere = [this](std::function<void()> confirmed) {
            ++elsewhereAlerts_;
            elsewhereConfirm_ = std::move(confirmed);
        };
        env.clearSessionUser = [this] { ++userClears_; };
        session_ = kvr::DorezAzaZoridad::create(env);
        session_->setVendorKey("0123456789abcdef0123456789abcdef");
        session_->setChannelName("CR1004");
    }
    void TearDown() override { pf::RunLoop::main().reset(); }

    // Logs in through the session and answers with a login success.
    void logIn() {
        // Goes straight to the login by name, without a user refresh or a key request, so
        // `refreshes_` and `keyRequests_` are still untouched afterwards.
        session_->loginInWithName(session_->currentAccountText());
        // Set before the event, because the session may ask the client whether it is online while
        // it handles the success.
        client_->online = true;
        client_->events().onLoginSuccess(1001, 7);
    }
    // Having a delegate is what makes the session count as in a lesson: with one, a fifth
    // reconnect attempt is reported to it; without one, the session logs out.
    void inLesson() { session_->setDelegate(delegate_); }

    std::shared_ptr<ScriptedSignalClient> client_;
    std::shared_ptr<RecordingDelegate> delegate_;
    std::shared_ptr<kvr::UserModel> user_;
    std::shared_ptr<kvr::DorezAzaZoridad> session_;
    std::optional<std::string> nextKey_;
    std::vector<std::string> keyRequests_;
    int refreshes_ = 0, prompts_ = 0, elsewhereAlerts_ = 0, userClears_ = 0;
    std::function<void()> promptRetry_, elsewhereConfirm_;
};

// A lesson session on `channel` signed in as `user`, its clients made by `makeClient`:
// prompts and sign-outs do nothing, the user's refresh ends at once, and the signalling
// key comes from `fetchKey` (when none is given, the app's own key request for the
// lesson `channel`, as the classroom hands it over: only that key opens the channel).
inline std::shared_ptr<kvr::DorezAzaZoridad> relaySession(
    std::function<std::shared_ptr<pf::SignalClient>()> makeClient, std::shared_ptr<kvr::UserModel> user,
    const std::string& vendorKey, const std::string& channel,
    decltype(kvr::SignalSessionEnvironment::fetchSignalingKey) fetchKey = nullptr) {
    kvr::SignalSessionEnvironment env;
    env.makeClient = [makeClient](const std::string&) { return makeClient(); };
    env.currentUser = [user] { return user; };
    env.refreshUser = [](std::function<void()> done) { done(); };
    // Checked before the move into the environment. The replacement captures the channel by value
    // because it runs long after this function has returned.
    if (!fetchKey)
        fetchKey = [channel](const std::string& account, std::int64_t agoraUId,
                             std::function<void(std::optional<std::string>)> done) {
            auto param = kvr::DynamicKeyParam::create();
            param->setAgoraUId(agoraUId);
            param->setAccount(account);
            param->setCourseId(channel);
            kvr::TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAgoraDynamicKeyStartSuccessFailure(
                param, nullptr,
                [done](const std::shared_ptr<kvr::DynamicKeyModel>& keys) {
                    // A success without a model, a model without a key and a failed request all
                    // reach the session as "no key", so `done` runs on either path.
                    done(keys ? keys->signalingKey() : std::nullopt);
                },
                [done](const auto&...) { done(std::nullopt); });
        };
    env.fetchSignalingKey = std::move(fetchKey);
    env.showReconnectPrompt = [](std::function<void()>, std::function<void()>) {};
    env.showSignedInElsewhere = [](std::function<void()>) {};
    env.clearSessionUser = [] {};
    auto session = kvr::DorezAzaZoridad::create(env);
    session->setVendorKey(vendorKey);
    session->setChannelName(channel);
    return session;
}

// Nobody muted, and mute changes go nowhere.
inline kvr::LessonMuteStore openMuteStore() {
    // All three callbacks get a body, so code that calls one never meets an empty function.
    kvr::LessonMuteStore mutes;
    mutes.isSelfMuted = [](const std::string&) { return false; };
    mutes.storeAll = [](const std::string&, bool) {};
    mutes.storeUser = [](const std::string&, const std::string&, bool) {};
    return mutes;
}

// Clients of the relay at `url` that retry quickly and give up after three tries.
inline std::function<std::shared_ptr<pf::SignalClient>()> quickRelayClients(const std::string& url) {
    // Captures the address by value and builds new options and a new client on each call, so
    // sessions sharing this factory do not share a connection.
    return [url] {
        pf::SignalClientOptions options;
        options.relayUrl = url;
        options.retryInterval = 0.05;
        options.maxRetries = 3;
        return pf::makeWebSocketSignalClient(options);
    };
}

// Logs the session in with the app's key request and joins `channel`; `joined` tells when
// the session's delegate heard the join.
inline bool logInAndJoin(kvr::DorezAzaZoridad& session, const std::string& channel,
                         const std::function<bool()>& joined) {
    bool loggedIn = false;
    session.requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
    if (!pf::testing::runUntil([&] { return loggedIn; })) return false;
    // Joins only after the login has succeeded. A login that fails has no callback here and shows
    // as the wait above running out, which returns false without a join.
    session.joinChannelWithChannelName(channel);
    return pf::testing::runUntil(joined);
}

}  // namespace sessiontest

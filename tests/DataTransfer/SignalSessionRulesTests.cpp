// The signalling session's rules over a scripted client: login callbacks and keys,
// reconnect counts in and out of a lesson, echoes of the own account, logout reasons,
// send results by message id, reset.

#include "DataTransfer/AgoraMsgLoginHandler.h"
#include "DataTransfer/LoginHandler.h"
#include "SessionFixture.h"

namespace sessiontest {
namespace {

TEST_F(SessionTest, LoginCallbacksAndKeys) {
    EXPECT_FALSE(session_->isOnline());  // no client before the first login
    int successes = 0, failures = 0;
    // First login: the key request fails, so the login carries no key.
    session_->requestKeyAndLoginAgroaSucessFailed([&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(refreshes_, 1);
    // The account is already the full text built from the user, and it was asked for once. The
    // refresh comes first in this path, which the count above shows.
    EXPECT_EQ(keyRequests_, std::vector<std::string>{"40001_4_640001"});
    // The blank at the end stands before an empty token: the login goes out even though no key
    // came.
    EXPECT_TRUE(client_->callsHave("login 0123456789abcdef0123456789abcdef 40001_4_640001 "));
    client_->events().onLoginFailed(1);
    EXPECT_EQ(failures, 1);

    // A key arrives; a later failed request keeps it.
    nextKey_ = "k1";
    // Passing null does not remove callbacks given earlier: the successes counted further down
    // still come from the very first request.
    session_->requestKeyAndLoginAgroaSucessFailed(nullptr, nullptr);
    nextKey_.reset();
    // The login just made with "k1" left the same line, so without clearing it the check below
    // would pass whatever the next login sent.
    client_->calls.clear();
    session_->getSingalKeyAndLogin();
    EXPECT_TRUE(client_->callsHave("login 0123456789abcdef0123456789abcdef 40001_4_640001 k1"));

    // The failure callback went with the first failure; the success one stays.
    client_->events().onLoginFailed(1);
    EXPECT_EQ(failures, 1);
    client_->events().onLoginSuccess(5, 3);
    client_->events().onLoginSuccess(5, 3);
    // Two success events, two runs: the success callback is kept after it has run, unlike the
    // failure one.
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(session_->isLogin());
    session_->resetData();
    client_->events().onLoginSuccess(5, 3);
    // Still 2 after a third success event, so the reset has dropped the kept callback.
    EXPECT_EQ(successes, 2);
}

TEST_F(SessionTest, LoginCheckReportsNowWhenOnlineElseOnEveryLoginResult) {
    std::vector<std::string> heard;
    auto completion = [&](bool ok, const std::string& text) { heard.push_back((ok ? "yes " : "no ") + text); };
    int loadings = 0;
    // Offline, the check shows the loading state and starts a login, but has no answer yet. The
    // completion is kept and runs for each later login result, here first for the failure and then
    // for the success.
    kvr::AgoraMsgLoginHandler::agoraMsgVerifyLoginStatusWithLoadingAndCompletion(session_, [&] { ++loadings; },
                                                                                completion);
    EXPECT_EQ(loadings, 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(keyRequests_.empty());  // the held key is used, none is fetched
    client_->events().onLoginFailed(2);
    client_->online = true;
    client_->events().onLoginSuccess(5, 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"no 登录失败", "yes 登录成功"}));

    heard.clear();
    kvr::AgoraMsgLoginHandler::agoraMsgVerifyLoginStatusWithLoadingAndCompletion(session_, [&] { ++loadings; },
                                                                                completion);
    // Online, the completion runs before the call returns, with a text of its own for "already
    // logged in" instead of the one for a fresh login. The loading callback runs in both cases.
    EXPECT_EQ(heard, std::vector<std::string>{"yes 已登录"});
    EXPECT_EQ(loadings, 2);
}

// Outside a lesson only the fifth attempt logs out, and it must be exactly the fifth: 4 and 6 do
// nothing. A replay or a lost login holds it back, and in a lesson the delegate is told of the
// attempt instead.
TEST_F(SessionTest, ReconnectCounts) {
    struct Case {
        bool lesson, replay, loggedIn;
        std::uint32_t retry;
        bool logsOut, delegateHears;
    } cases[] = {
        {false, false, true, 1, false, false}, {false, false, true, 4, false, false},
        {false, false, true, 5, true, false},  {false, false, true, 6, false, false},
        {false, true, true, 5, false, false},  {true, false, true, 1, false, true},
        {true, false, true, 5, false, true},   {false, false, false, 5, false, false},
        {true, false, false, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lesson " << c.lesson << " replay " << c.replay << " loggedIn "
                                          << c.loggedIn << " retry " << c.retry);
        // Gives the row a new session and zeroed counters; otherwise the reconnect flag and the
        // prompt count of one row would leak into the next.
        SetUp();
        logIn();
        // Reason 100 takes the login away with no other effect, which gives a session that is
        // known to the client but not logged in.
        if (!c.loggedIn) client_->events().onLogout(100);
        if (c.lesson) inLesson();
        session_->setIsCoursePlay(c.replay);
        client_->calls.clear();
        client_->events().onReconnecting(c.retry);
        EXPECT_EQ(client_->callsHave("logout"), c.logsOut);
        EXPECT_EQ(session_->isNonClassReconnected(), c.logsOut);
        EXPECT_EQ(delegate_->has("reconnecting"), c.delegateHears);
        // The prompt is only pending here. It is shown when the logout that the session asked for
        // is confirmed with reason 101.
        EXPECT_EQ(session_->hasReconnectPrompt(), c.logsOut);
        // The prompt shows once the own logout arrives.
        client_->events().onLogout(101);
        EXPECT_EQ(prompts_, c.logsOut ? 1 : 0);
        delegate_->heard.clear();
    }
}

TEST_F(SessionTest, TheReconnectPromptLogsInAgainOnlyWhileOffline) {
    logIn();
    client_->events().onReconnecting(5);
    // The scripted logout leaves the flag alone, so the test takes the client offline itself; the
    // retry checks it.
    client_->online = false;
    client_->events().onLogout(101);
    // Stops the test here if no prompt came, since calling an empty std::function throws.
    ASSERT_TRUE(promptRetry_);
    client_->calls.clear();
    promptRetry_();
    // The first login did not refresh the user, so this one refresh belongs to the retry. It stays
    // at 1 after the second retry, made while online.
    EXPECT_EQ(refreshes_, 1);
    EXPECT_TRUE(client_->callsHave("login 0123456789abcdef0123456789abcdef 40001_4_640001 "));
    client_->online = true;
    client_->calls.clear();
    promptRetry_();
    EXPECT_EQ(refreshes_, 1);
}

// Each reason has its own outcome: 101 runs the logout's success callback, 102 tells the delegate
// that reconnecting was given up, 103 alerts that the user signed in elsewhere. With 100 and 0
// nothing is reported, yet the login is gone in all five.
TEST_F(SessionTest, LogoutReasons) {
    struct Case {
        int reason;
        int logoutSuccesses;
        bool delegateHearsGivenUp;
        int elsewhereAlerts;
    } cases[] = {
        {101, 1, false, 0}, {102, 0, true, 0}, {103, 0, false, 1}, {100, 0, false, 0}, {0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        SetUp();
        logIn();
        inLesson();
        int successes = 0;
        session_->logoutSuccessFailed([&] { ++successes; }, nullptr);
        EXPECT_TRUE(client_->callsHave("logout"));
        client_->events().onLogout(c.reason);
        EXPECT_FALSE(session_->isLogin());
        EXPECT_EQ(successes, c.logoutSuccesses);
        EXPECT_EQ(delegate_->has("reconnectGivenUp"), c.delegateHearsGivenUp);
        EXPECT_EQ(elsewhereAlerts_, c.elsewhereAlerts);
        // With reason 103 the user is cleared as soon as the alert is raised, and once more when
        // it is confirmed, which makes 2.
        EXPECT_EQ(userClears_, c.elsewhereAlerts);
        if (elsewhereConfirm_) {
            elsewhereConfirm_();
            EXPECT_EQ(userClears_, 2);
        }
        delegate_->heard.clear();
    }
}

TEST_F(SessionTest, OwnChannelMessagesAreDroppedPeerOnesHandedOn) {
    logIn();
    inLesson();
    std::vector<std::string> received;
    session_->setMessageReceiver([&](const std::string& text, const std::string& account) {
        received.push_back(account + ":" + text);
    });
    const std::string own = "40001_4_640001", teacher = "10001_1_610001";
    client_->events().onMessageChannelReceive("CR1004", own, 1, "echo");
    client_->events().onMessageChannelReceive("CR1004", teacher, 2, "stroke");
    // Only the channel echoes a sender's own messages, so the own account is filtered there and
    // not here: a peer message from the own account is delivered.
    client_->events().onMessageInstantReceive(own, 1, "to myself");
    client_->events().onMessageInstantReceive(teacher, 2, "photo");
    EXPECT_EQ(received, (std::vector<std::string>{teacher + ":stroke", own + ":to myself", teacher + ":photo"}));
    // The peer messages went to the receiver alone; the delegate's log holds just the teacher's
    // channel message.
    EXPECT_EQ(delegate_->heard, std::vector<std::string>{"channelMsg " + teacher + " stroke"});
    EXPECT_EQ(session_->remoteUserName(), teacher);
}

TEST_F(SessionTest, SendResultsRunTheCallbacksOfTheirOwnMessage) {
    logIn();
    std::vector<std::string> results;
    std::string a = session_->sendChannelMessageSuccessFail(
        "first", [&] { results.push_back("a ok"); }, [&] { results.push_back("a fail"); });
    std::string b = session_->sendPeerMessageToAccountSuccessFail(
        "10001_1_610001", "second", [&] { results.push_back("b ok"); }, [&] { results.push_back("b fail"); });
    EXPECT_NE(a, b);
    // The ids are returned at once, but the messages reach the client off the main queue. Both
    // must have arrived before their results are raised.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        return client_->sends.size() == 2;
    }));
    // The results arrive in the other order; each finds its own callbacks, once.
    client_->events().onMessageSendError(b, 3);
    client_->events().onMessageSendSuccess(a);
    // The callbacks of a message go with its first result, so a repeated result does nothing, and
    // neither does one for an id that was never sent.
    client_->events().onMessageSendSuccess(a);
    client_->events().onMessageSendSuccess("unknown");
    EXPECT_EQ(results, (std::vector<std::string>{"b fail", "a ok"}));
}

// Alternates channel and peer messages, 100 of each, so that the order is checked across both
// kinds and not just within one.
TEST_F(SessionTest, MessagesLeaveInTheOrderTheyWereSent) {
    logIn();
    constexpr int kSends = 200;
    for (int i = 0; i < kSends; ++i) {
        if (i % 2)
            session_->sendChannelMessageSuccessFail("stroke " + std::to_string(i));
        else
            session_->sendPeerMessageToAccountSuccessFail("10001_1_610001", "stroke " + std::to_string(i));
    }
    ASSERT_TRUE(pf::testing::runUntil([&] {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        return client_->sends.size() == kSends;
    }));
    std::vector<std::string> sent, expected;
    for (int i = 0; i < kSends; ++i) expected.push_back("stroke " + std::to_string(i));
    // Taken only after the wait: the condition above locks the same mutex on this thread, and
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(client_->sendMutex);
    for (const auto& s : client_->sends) sent.push_back(s.text);
    EXPECT_EQ(sent, expected);
}

TEST_F(SessionTest, ResetDropsTheDelegateButKeepsTheLogin) {
    logIn();
    inLesson();
    session_->joinChannelWithChannelName("CR1004");
    client_->events().onChannelJoined("CR1004");
    // Asking to join is not enough; this turns true with the channel's join event on top of the
    // login.
    EXPECT_TRUE(session_->isLoginAndJoinsucceed());
    client_->events().onChannelUserList({"40001_4_640001"}, {2});
    client_->events().onChannelUserJoined("10001_1_610001", 1);
    client_->calls.clear();
    // Ends the lesson without ending the login: the channel is left, the member list emptied and
    // the delegate let go, while isLogin stays true.
    session_->channelEnded();
    EXPECT_TRUE(client_->callsHave("leave CR1004"));
    EXPECT_TRUE(session_->userLists().empty());
    EXPECT_FALSE(session_->isLoginAndJoinsucceed());
    EXPECT_TRUE(session_->isLogin());
    delegate_->heard.clear();
    // The same event was reported during the lesson. The log was cleared just before, so a line in
    // it now could only come from a delegate still attached.
    client_->events().onChannelUserJoined("10001_1_610001", 1);
    EXPECT_TRUE(delegate_->heard.empty());
    // Remembered across the lesson on a student's device.
    EXPECT_EQ(session_->teacherName(), std::optional<std::string>("10001_1_610001"));
}

TEST_F(SessionTest, TheFrontLogsInOnlyOfflineAndOutOnlyOnline) {
    auto front = kvr::LoginHandler::create(session_);
    int runs = 0;
    // Offline, the logout is dropped without a word: no call to the client and neither callback,
    // which is why `runs` is 1 and not 2 after the login below.
    front->logoutWithUserAndSuccessFailed(nullptr, [&] { ++runs; }, [&] { ++runs; });
    EXPECT_TRUE(client_->calls.empty());
    front->loginWithUserAndSuccessFailed(nullptr, [&] { ++runs; }, nullptr);
    EXPECT_EQ(refreshes_, 1);
    client_->online = true;
    client_->events().onLoginSuccess(1, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(front->isOnline());
    EXPECT_TRUE(front->isLogin());
    front->loginWithUserAndSuccessFailed(nullptr, [&] { ++runs; }, nullptr);
    // Already online, so the second login starts nothing and the refresh count stays where the
    // first one left it.
    EXPECT_EQ(refreshes_, 1);

    std::vector<std::string> order;
    front->verifyLoginStatusWithLoadingAndCompletion([&] { order.push_back("loading"); },
                                                     [&](bool ok, const std::string& text) {
                                                         order.push_back(std::string(ok ? "yes " : "no ") + text);
                                                     });
    EXPECT_EQ(order, (std::vector<std::string>{"loading", "yes 已登录"}));

    front->setLoginFromAppDelegate(true);
    EXPECT_TRUE(session_->isLoginFromAppDelegate());
    bool left = false;
    // No channel was joined in this test, and the operation still runs before the call returns.
    front->leaveClassWithCourseIdAndOperation("any", [&] { left = true; });
    EXPECT_TRUE(left);
}

}  // namespace
}  // namespace sessiontest

// The signalling client against the sandbox's relay: keys checked at login, the 103
// kick, own logout, sends with results by id, drops and reconnects, giving up, and the
// limit on received frames, a join's one answer, and a relay frozen under its clients.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Platform/Signalling/SignalRelayFixture.h"

namespace signaltest {
namespace {

constexpr const char* kStudentAccount = "40001_4_640001";
constexpr const char* kTeacherAccount = "10001_1_610001";

using SignalClientRelay = SignalRelayTest;

TEST_F(SignalClientRelay, LoginIsRefusedWithoutTheKeyIssuedToThatAccount) {
    const std::string studentKey = signalKey("student01", "40001", kStudentAccount);
    // A key asked for an account of another user is not recorded for anybody.
    const std::string foreignKey = signalKey("student01", "40001", kTeacherAccount);
    // Only the whole own account text gets a key: uid, role and the own media user id.
    const std::string otherMediaKey = signalKey("student01", "40001", "40001_4_610001");
    const std::string longerKey = signalKey("student01", "40001", "40001_4_640001_1");
    struct Case {
        const char* what;
        std::string appId, account, key;
        std::string expected;
    } cases[] = {
        {"own key", kRelayAppId, kStudentAccount, studentKey, "loginOk"},
        {"made-up key", kRelayAppId, kStudentAccount, "0123456789abcdef0123456789abcdef", "loginFail 1"},
        {"key of another account", kRelayAppId, kTeacherAccount, studentKey, "loginFail 1"},
        {"key asked for a foreign account", kRelayAppId, kTeacherAccount, foreignKey, "loginFail 1"},
        {"key asked for the own uid and role with another media id", kRelayAppId, "40001_4_610001", otherMediaKey,
         "loginFail 1"},
        {"key asked for the own account with a field more", kRelayAppId, "40001_4_640001_1", longerKey, "loginFail 1"},
        {"no key", kRelayAppId, kStudentAccount, "", "loginFail 4"},
        {"wrong app id", "ffffffffffffffffffffffffffffffff", kStudentAccount, studentKey, "loginFail 3"},
    };
    for (const auto& c : cases) {
        EventLog log;
        auto client = pf::makeWebSocketSignalClient(clientOptions());
        client->setEvents(log.events());
        client->login(c.appId, c.account, c.key, 0, "");
        EXPECT_TRUE(pf::testing::runUntil([&] { return !log.lines().empty(); })) << c.what;
        EXPECT_EQ(log.dump(), c.expected + "\n") << c.what;
        EXPECT_EQ(client->isOnline(), c.expected == "loginOk") << c.what;
    }
}

TEST_F(SignalClientRelay, AnExpiredKeyIsRefused) {
    const std::string key = signalKey("student01", "40001", kStudentAccount, 0);
    EventLog log;
    auto client = pf::makeWebSocketSignalClient(clientOptions());
    client->setEvents(log.events());
    client->login(kRelayAppId, kStudentAccount, key, 0, "");
    ASSERT_TRUE(log.waitFor("loginFail 2")) << log.dump();
    EXPECT_FALSE(client->isOnline());
}

TEST_F(SignalClientRelay, ASecondLoginOfTheAccountEndsTheFirstWith103) {
    EventLog first, second;
    auto a = loggedIn(first, "student01", "40001", kStudentAccount);
    auto b = loggedIn(second, "student01", "40001", kStudentAccount);
    ASSERT_TRUE(first.waitFor("logout 103")) << first.dump();
    pf::testing::runFor(0.3);
    // The kicked client does not come back by itself.
    EXPECT_EQ(first.dump(), "loginOk\nlogout 103\n");
    EXPECT_FALSE(a->isOnline());
    EXPECT_TRUE(b->isOnline());
    EXPECT_EQ(relay_->onlineAccounts(), std::vector<std::string>{kStudentAccount});
}

TEST_F(SignalClientRelay, OwnLogoutIs101AndSendsAfterItFail) {
    EventLog log;
    auto client = loggedIn(log, "student01", "40001", kStudentAccount);
    client->logout();
    ASSERT_TRUE(log.waitFor("logout 101")) << log.dump();
    EXPECT_FALSE(client->isOnline());
    client->messageInstantSend(kTeacherAccount, "hi", "after-logout");
    EXPECT_TRUE(log.waitFor("sendFail after-logout 5")) << log.dump();
}

TEST_F(SignalClientRelay, ALoginRightAfterTheOwnLogoutGoesThrough) {
    // As a role switch does: the new login starts from the logout's callback.
    EventLog log;
    auto client = loggedIn(log, "multi01", "10002", "10002_1_610002");
    const std::string parentKey = signalKey("multi01", "20002", "20002_2_620002");
    auto events = log.events();
    auto onLogout = events.onLogout;
    events.onLogout = [&, onLogout](int reason) {
        onLogout(reason);
        client->login(kRelayAppId, "20002_2_620002", parentKey, 0, "");
    };
    client->setEvents(events);
    log.clear();
    client->logout();
    ASSERT_TRUE(log.waitFor("loginOk")) << log.dump();
    EXPECT_EQ(log.dump(), "logout 101\nloginOk\n");
    EXPECT_EQ(relay_->onlineAccounts(), std::vector<std::string>{"20002_2_620002"});
}

TEST_F(SignalClientRelay, SendResultsAreMatchedByMessageId) {
    EventLog student, teacher;
    auto s = loggedIn(student, "student01", "40001", kStudentAccount);
    s->messageChannelSend("CR1004", "not joined", "m-nochannel");
    s->messageInstantSend(kTeacherAccount, "nobody there", "m-offline");
    ASSERT_TRUE(student.waitFor("sendFail m-offline 3")) << student.dump();
    ASSERT_TRUE(student.waitFor("sendFail m-nochannel 2")) << student.dump();

    auto t = loggedIn(teacher, "teacher01", "10001", kTeacherAccount);
    s->messageInstantSend(kTeacherAccount, "hello teacher", "m-peer");
    ASSERT_TRUE(student.waitFor("sent m-peer")) << student.dump();
    ASSERT_TRUE(teacher.waitFor(std::string("peerMsg ") + kStudentAccount + " hello teacher")) << teacher.dump();
}

TEST_F(SignalClientRelay, ADroppedConnectionReconnectsAndRejoins) {
    EventLog student, teacher;
    auto s = loggedIn(student, "student01", "40001", kStudentAccount, {}, "CR1004");
    auto t = loggedIn(teacher, "teacher01", "10001", kTeacherAccount, {}, "CR1004");
    s->setAttr("name", "小明");
    s->channelJoin("CR1004");
    ASSERT_TRUE(student.waitFor("joined CR1004")) << student.dump();
    t->channelJoin("CR1004");
    ASSERT_TRUE(teacher.waitFor(std::string("members ") + kStudentAccount + " " + kTeacherAccount)) << teacher.dump();
    // The student hears of the teacher's join before the drop, so nothing of it is left to come.
    ASSERT_TRUE(student.waitFor(std::string("memberJoined ") + kTeacherAccount)) << student.dump();

    student.clear();
    teacher.clear();
    relay_->dropClient(kStudentAccount);
    ASSERT_TRUE(student.waitFor("reconnected")) << student.dump();
    EXPECT_EQ(student.lines().front(), "reconnecting 1");
    ASSERT_TRUE(student.waitFor("joined CR1004")) << student.dump();
    ASSERT_TRUE(teacher.waitFor(std::string("memberJoined ") + kStudentAccount)) << teacher.dump();
    EXPECT_TRUE(teacher.has(std::string("memberLeft ") + kStudentAccount)) << teacher.dump();
    EXPECT_TRUE(s->isOnline());

    // The attributes set before the drop are there again, and messages flow.
    t->getUserAttrAll(kStudentAccount);
    ASSERT_TRUE(teacher.waitFor(std::string("attrs ") + kStudentAccount + " {\"name\":\"小明\"}")) << teacher.dump();
    t->messageChannelSend("CR1004", "back?", "m-back");
    ASSERT_TRUE(student.waitFor(std::string("channelMsg CR1004 ") + kTeacherAccount + " back?")) << student.dump();
}

// A join has one answer whatever the login is doing: sent once the login is there, refused
// at once where no login will come or the name cannot go on the wire.
TEST_F(SignalClientRelay, EveryJoinEndsInOneAnswer) {
    auto answers = [](const EventLog& log, const std::string& channel) {
        int n = 0;
        for (auto& l : log.lines()) n += l == "joined " + channel || l.rfind("joinFail " + channel + " ", 0) == 0;
        return n;
    };
    {
        SCOPED_TRACE("never logged in");
        EventLog log;
        auto client = pf::makeWebSocketSignalClient(clientOptions());
        client->setEvents(log.events());
        client->channelJoin("CR1004");
        ASSERT_TRUE(log.waitFor("joinFail CR1004 5")) << log.dump();
    }
    {
        SCOPED_TRACE("asked before the login was answered");
        EventLog log;
        auto client = pf::makeWebSocketSignalClient(clientOptions());
        client->setEvents(log.events());
        client->login(kRelayAppId, kStudentAccount, signalKey("student01", "40001", kStudentAccount, -1, "CR1004"), 0, "");
        client->channelJoin("CR1004");
        ASSERT_TRUE(log.waitFor("joined CR1004")) << log.dump();
        // One round trip more: a second answer would have come before its reply.
        client->channelQueryUserNum("CR1004");
        ASSERT_TRUE(log.waitFor("count CR1004 1")) << log.dump();
        EXPECT_EQ(answers(log, "CR1004"), 1) << log.dump();
        client->logout();
        ASSERT_TRUE(log.waitFor("logout 101")) << log.dump();
        SCOPED_TRACE("after the own logout");
        client->channelJoin("CR1005");
        ASSERT_TRUE(log.waitFor("joinFail CR1005 5")) << log.dump();
    }
    {
        SCOPED_TRACE("a name that is not UTF-8");
        EventLog log;
        auto client = loggedIn(log, "student01", "40001", kStudentAccount);
        client->channelJoin("CR\xff");
        ASSERT_TRUE(log.waitFor("joinFail CR\xff 1")) << log.dump();
        SCOPED_TRACE("after reconnecting gave up");
        relay_->stop();
        ASSERT_TRUE(log.waitFor("logout 102")) << log.dump();
        client->channelJoin("CR1004");
        ASSERT_TRUE(log.waitFor("joinFail CR1004 5")) << log.dump();
        EXPECT_EQ(answers(log, "CR1004"), 1) << log.dump();
    }
}

// A connection the network forgot raises no error and no close: the client notices the
// silence by its heartbeat and comes back as after a drop, and the other side hears it
// leave and return.
TEST_F(SignalClientRelay, ASilentConnectionIsNoticedAndTheClientComesBack) {
    EventLog student, teacher;
    auto options = clientOptions();
    options.heartbeatInterval = 0.3;
    options.heartbeatTimeout = 1.2;
    auto s = loggedIn(student, "student01", "40001", kStudentAccount, options, "CR1004");
    auto t = loggedIn(teacher, "teacher01", "10001", kTeacherAccount, {}, "CR1004");
    s->channelJoin("CR1004");
    ASSERT_TRUE(student.waitFor("joined CR1004")) << student.dump();
    t->channelJoin("CR1004");
    ASSERT_TRUE(student.waitFor(std::string("memberJoined ") + kTeacherAccount)) << student.dump();
    ASSERT_TRUE(teacher.waitFor(std::string("members ") + kStudentAccount + " " + kTeacherAccount)) << teacher.dump();

    student.clear();
    teacher.clear();
    relay_->silenceClient(kStudentAccount);
    ASSERT_TRUE(student.waitFor("reconnected")) << student.dump();
    EXPECT_EQ(student.lines().front(), "reconnecting 1");
    ASSERT_TRUE(student.waitFor("joined CR1004")) << student.dump();
    ASSERT_TRUE(teacher.waitFor(std::string("memberJoined ") + kStudentAccount)) << teacher.dump();
    EXPECT_TRUE(teacher.has(std::string("memberLeft ") + kStudentAccount)) << teacher.dump();
    EXPECT_EQ(relay_->loginsOf(kStudentAccount), 2u);
    t->messageChannelSend("CR1004", "page 2", "m-page");
    ASSERT_TRUE(student.waitFor(std::string("channelMsg CR1004 ") + kTeacherAccount + " page 2")) << student.dump();
}

// A member whose connection went silent and that does not come back leaves its channels
// at the relay's own time-out.
TEST_F(SignalClientRelay, TheRelayLetsASilentMemberGo) {
    kvr::sandbox::SignalRelayOptions relayOptions;
    relayOptions.keyDatabase = server_->dataDirectory() + "/sandbox.db";
    relayOptions.appId = kRelayAppId;
    relayOptions.idlePingSeconds = 1;
    relayOptions.idleHangupSeconds = 2;
    auto relay = kvr::sandbox::SignalRelay::create(relayOptions);
    std::string error;
    ASSERT_TRUE(relay->start(0, &error)) << error;
    auto options = clientOptions();
    options.relayUrl = relay->url();
    auto quiet = options;
    quiet.heartbeatInterval = 0;

    EventLog student, teacher;
    auto s = loggedIn(student, "student01", "40001", kStudentAccount, quiet, "CR1004");
    auto t = loggedIn(teacher, "teacher01", "10001", kTeacherAccount, options, "CR1004");
    s->channelJoin("CR1004");
    ASSERT_TRUE(student.waitFor("joined CR1004")) << student.dump();
    t->channelJoin("CR1004");
    ASSERT_TRUE(teacher.waitFor(std::string("members ") + kStudentAccount + " " + kTeacherAccount)) << teacher.dump();

    // The teacher, quiet but alive, stays through several of the relay's time-outs.
    pf::testing::runFor(3.5);
    EXPECT_EQ(relay->loginsOf(kTeacherAccount), 1u);
    EXPECT_TRUE(t->isOnline());

    relay->silenceClient(kStudentAccount);
    ASSERT_TRUE(teacher.waitFor(std::string("memberLeft ") + kStudentAccount)) << teacher.dump();
    relay->stop();
}

TEST_F(SignalClientRelay, ReconnectingGivesUpWith102) {
    EventLog log;
    auto client = loggedIn(log, "student01", "40001", kStudentAccount);
    relay_->stop();
    ASSERT_TRUE(log.waitFor("logout 102")) << log.dump();
    EXPECT_EQ(log.dump(), "loginOk\nreconnecting 1\nreconnecting 2\nreconnecting 3\nlogout 102\n");
    EXPECT_FALSE(client->isOnline());
}

TEST_F(SignalClientRelay, AFrameOverTheLimitIsNotDelivered) {
    EventLog small, teacher;
    auto options = clientOptions();
    options.maxFrameBytes = 512;
    auto s = loggedIn(small, "student01", "40001", kStudentAccount, options);
    auto t = loggedIn(teacher, "teacher01", "10001", kTeacherAccount);
    t->messageInstantSend(kStudentAccount, std::string(2000, 'x'), "m-big");
    ASSERT_TRUE(small.waitFor("reconnected")) << small.dump();
    t->messageInstantSend(kStudentAccount, "small", "m-small");
    ASSERT_TRUE(small.waitFor(std::string("peerMsg ") + kTeacherAccount + " small")) << small.dump();
    for (const auto& line : small.lines()) EXPECT_EQ(line.find("xxxx"), std::string::npos);
}

// Messages flow, in order, whoever drives the connection: the main thread waiting on the
// sockets itself, the client's own thread while the main thread waits elsewhere (the
// window shell's loop), and sends made on another thread.
TEST_F(SignalClientRelay, MessagesFlowInOrderWhetherOrNotTheMainThreadWaitsOnTheSocket) {
    EventLog student, teacher;
    auto s = loggedIn(student, "student01", "40001", kStudentAccount);
    auto t = loggedIn(teacher, "teacher01", "10001", kTeacherAccount);
    const std::string from = std::string("peerMsg ") + kTeacherAccount + " ";
    auto expectInOrder = [&](const std::string& tag) {
        std::vector<std::string> expected, heard;
        for (int i = 0; i < 20; ++i) expected.push_back(from + tag + std::to_string(i));
        for (const auto& line : student.lines())
            if (line.rfind(from + tag, 0) == 0) heard.push_back(line);
        EXPECT_EQ(heard, expected) << student.dump();
        for (int i = 0; i < 20; ++i) EXPECT_TRUE(teacher.has("sent " + tag + std::to_string(i))) << teacher.dump();
    };

    // The main thread waits in its run loop.
    for (int i = 0; i < 20; ++i) t->messageInstantSend(kStudentAccount, "w" + std::to_string(i), "w" + std::to_string(i));
    ASSERT_TRUE(student.waitFor(from + "w19")) << student.dump();
    ASSERT_TRUE(teacher.waitFor("sent w19")) << teacher.dump();
    expectInOrder("w");

    // The main thread only runs what is queued and sleeps: the events still come.
    for (int i = 0; i < 20; ++i) t->messageInstantSend(kStudentAccount, "b" + std::to_string(i), "b" + std::to_string(i));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(student.has(from + "b19") && teacher.has("sent b19")) && std::chrono::steady_clock::now() < until) {
        pf::testing::drainMain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    expectInOrder("b");

    // Sends made on another thread leave in their order.
    std::thread sender([&] {
        for (int i = 0; i < 20; ++i) t->messageInstantSend(kStudentAccount, "o" + std::to_string(i), "o" + std::to_string(i));
    });
    ASSERT_TRUE(student.waitFor(from + "o19")) << student.dump();
    sender.join();
    ASSERT_TRUE(teacher.waitFor("sent o19")) << teacher.dump();
    expectInOrder("o");
}


// The relay in a child process of its own, so that it can be frozen (SIGSTOP) as a service
// the system stopped or swapped out: the kernel still takes connections and bytes for it,
// and nothing of it answers. The child is this program started afresh (a fork of a process
// with threads could inherit a lock held by one of them), which serves from its static
// set-up below and never reaches the tests.
constexpr const char* kFrozenRelayDbVariable = "KVR_FROZEN_RELAY_DB";
constexpr int kFrozenRelayPortFd = 200;

[[maybe_unused]] const bool frozenRelayChildServes = [] {
    const char* db = std::getenv(kFrozenRelayDbVariable);
    if (!db) return false;
    // Gone with the test, even one that crashed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    kvr::sandbox::SignalRelayOptions options;
    options.keyDatabase = db;
    options.appId = kRelayAppId;
    // The relay's own idle time-outs, shorter than the freeze.
    options.idlePingSeconds = 1;
    options.idleHangupSeconds = 2;
    auto relay = kvr::sandbox::SignalRelay::create(options);
    int port = relay->start(0) ? relay->port() : 0;
    [[maybe_unused]] auto written = ::write(kFrozenRelayPortFd, &port, sizeof port);
    ::close(kFrozenRelayPortFd);
    for (;;) ::pause();
}();

class FrozenRelayChild {
public:
    explicit FrozenRelayChild(const std::string& keyDatabase) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kFrozenRelayPortFd);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kFrozenRelayDbVariable) + "=" + keyDatabase);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        if (posix_spawn(&pid_, self, &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (pid_ > 0 && ::read(fds[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        ::close(fds[0]);
    }
    ~FrozenRelayChild() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    bool running() const { return pid_ > 0 && port_ > 0; }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    void freeze() { ::kill(pid_, SIGSTOP); }
    void thaw() { ::kill(pid_, SIGCONT); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A relay frozen for longer than the client's heartbeat, the time-out of a connection's
// handshake and the relay's own idle time-outs: the client's attempts into the frozen
// service fail and it goes on trying, comes back once the relay runs again, and every
// login and logout asked meanwhile is answered.
TEST_F(SignalClientRelay, AFrozenRelayLeavesNoLoginUnanswered) {
    FrozenRelayChild relay(server_->dataDirectory() + "/sandbox.db");
    ASSERT_TRUE(relay.running());
    auto options = clientOptions();
    options.relayUrl = relay.url();
    options.heartbeatInterval = 0.3;
    options.heartbeatTimeout = 1.2;
    options.maxRetries = 83;
    const double wait = 40;

    EventLog log;
    auto client = loggedIn(log, "student01", "40001", kStudentAccount, options, "CR1004");
    client->channelJoin("CR1004");
    ASSERT_TRUE(log.waitFor("joined CR1004")) << log.dump();

    // Frozen: the connection goes silent, and the attempt after it waits for a handshake
    // that never comes, until its time-out, and another follows.
    log.clear();
    relay.freeze();
    ASSERT_TRUE(log.waitFor("reconnecting 2", wait)) << log.dump();
    relay.thaw();
    ASSERT_TRUE(log.waitFor("reconnected", wait)) << log.dump();
    ASSERT_TRUE(log.waitFor("joined CR1004", wait)) << log.dump();
    EXPECT_TRUE(client->isOnline());

    // Frozen again: a logout asked on the silent connection ends with it, a login asked
    // then fails for want of a connection, and the next one after the thaw goes through.
    log.clear();
    relay.freeze();
    client->logout();
    ASSERT_TRUE(log.waitFor("logout 101", wait)) << log.dump();
    const std::string key = signalKey("student01", "40001", kStudentAccount, -1, "CR1004");
    client->login(kRelayAppId, kStudentAccount, key, 0, "");
    ASSERT_TRUE(log.waitFor("loginFail 5", wait)) << log.dump();
    relay.thaw();
    log.clear();
    client->login(kRelayAppId, kStudentAccount, key, 0, "");
    ASSERT_TRUE(log.waitFor("loginOk", wait)) << log.dump();
    EXPECT_TRUE(client->isOnline());

    // A login asked while logged in starts afresh too, and is answered.
    log.clear();
    client->login(kRelayAppId, kStudentAccount, key, 0, "");
    ASSERT_TRUE(log.waitFor("loginOk", wait)) << log.dump();
    EXPECT_FALSE(log.has("loginFail 4")) << log.dump();
    client->channelJoin("CR1004");
    ASSERT_TRUE(log.waitFor("joined CR1004", wait)) << log.dump();
}

}  // namespace
}  // namespace signaltest

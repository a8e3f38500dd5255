#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <vector>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"

using pf::NetworkStatus;
using pf::Reachability;

namespace {

TEST(Reachability, ChangesAreAnnouncedOnTheMainQueue) {
    auto reach = Reachability::reachabilityWithHostName("example.invalid");
    std::vector<NetworkStatus> callbacks;
    std::vector<NetworkStatus> notified;
    reach->setChangeCallback([&](NetworkStatus s) { callbacks.push_back(s); });
    auto& center = pf::NotificationCenter::defaultCenter();
    auto id = center.addObserver(pf::kReachabilityChangedNotification, [&](const pf::Notification& n) {
        auto who = n.objectAs<std::shared_ptr<Reachability>>();
        ASSERT_EQ(who, reach);
        notified.push_back(who->currentReachabilityStatus());
    });

    EXPECT_EQ(reach->currentReachabilityStatus(), NetworkStatus::NotReachable);
    struct Step {
        NetworkStatus set;
        bool announced;
    };
    const std::vector<Step> steps = {
        {NetworkStatus::NotReachable, false},  // unchanged
        {NetworkStatus::ReachableViaWiFi, true},
        {NetworkStatus::ReachableViaWiFi, false},
        {NetworkStatus::ReachableViaWWAN, true},
        {NetworkStatus::NotReachable, true},
    };
    for (const auto& step : steps) {
        std::size_t before = callbacks.size();
        reach->setStatus(step.set);
        EXPECT_EQ(callbacks.size(), before) << "announced before the main queue ran";
        pf::testing::drainMain();
        EXPECT_EQ(callbacks.size(), before + (step.announced ? 1 : 0));
        EXPECT_EQ(reach->currentReachabilityStatus(), step.set);
    }
    EXPECT_EQ(callbacks, (std::vector<NetworkStatus>{NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWWAN,
                                                     NetworkStatus::NotReachable}));
    EXPECT_EQ(notified, callbacks);
    EXPECT_FALSE(reach->isReachable());
    center.removeObserver(id);
}

TEST(Reachability, HostAndPortOfTheSetting) {
    struct Case {
        std::string text, host;
        int port;
    };
    for (const auto& c : std::vector<Case>{{"probe.example", "probe.example", 80},
                                           {"probe.example:8443", "probe.example", 8443},
                                           {"[::1]:9000", "::1", 9000},
                                           {"probe.example:x", "probe.example", 80}}) {
        SCOPED_TRACE(c.text);
        auto reach = Reachability::reachabilityWithHostName(c.text);
        EXPECT_EQ(reach->host(), c.host);
        EXPECT_EQ(reach->port(), c.port);
    }
    auto& config = pf::Config::shared();
    std::string saved = config.string("reachability.host");
    config.setString("reachability.host", "configured.example:81");
    auto reach = Reachability::reachabilityForInternetConnection();
    EXPECT_EQ(reach->host(), "configured.example");
    EXPECT_EQ(reach->port(), 81);
    config.setString("reachability.host", saved);
}

TEST(Reachability, ARefusalIsAnAnswerAndTheProbeRunsOnItsClock) {
    if (!pf::HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    pf::testing::VirtualClockScope clock;
    auto server = pf::HttpServer::create();
    ASSERT_TRUE(server->start());
    auto reach = Reachability::reachabilityWithHostName("127.0.0.1:" + std::to_string(server->port()));
    std::vector<NetworkStatus> changes;
    reach->setChangeCallback([&](NetworkStatus s) { changes.push_back(s); });

    ASSERT_TRUE(reach->startNotifier());
    ASSERT_TRUE(pf::testing::runUntil([&] { return reach->isReachableViaWiFi(); }));

    // The host is there but nothing listens: it still answers, so the network is there.
    server->stop();
    reach->stopNotifier();
    EXPECT_FALSE(reach->isNotifying());
    std::optional<NetworkStatus> result;
    reach->probe([&](NetworkStatus s) { result = s; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, NetworkStatus::ReachableViaWiFi);
    pf::testing::drainMain();
    EXPECT_EQ(changes, std::vector<NetworkStatus>{NetworkStatus::ReachableViaWiFi});
}

// A connect whose first tries are lost (here: a listener whose queue is full drops them,
// as a lossy line does) and that gets through on a later try is an answer.
TEST(Reachability, AProbeThatSucceedsLateIsASuccess) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    auto reach = Reachability::reachabilityWithHostName("127.0.0.1:" + std::to_string(port));
    std::optional<NetworkStatus> first;
    reach->probe([&](NetworkStatus s) { first = s; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return first.has_value(); }));
    ASSERT_EQ(*first, NetworkStatus::ReachableViaWiFi);
    std::vector<NetworkStatus> changes;
    reach->setChangeCallback([&](NetworkStatus s) { changes.push_back(s); });

    // The queue is full with the first probe's connection: a new connect's first tries
    // are dropped until it is taken off.
    std::optional<NetworkStatus> late;
    const auto started = std::chrono::steady_clock::now();
    reach->probe([&](NetworkStatus s) { late = s; });
    pf::testing::runUntil([] { return false; }, 2.5);
    ::fcntl(listener, F_SETFL, O_NONBLOCK);
    int taken = ::accept(listener, nullptr, nullptr);
    EXPECT_GE(taken, 0);
    if (taken >= 0) ::close(taken);
    ASSERT_TRUE(pf::testing::runUntil([&] { return late.has_value(); }));
    EXPECT_EQ(*late, NetworkStatus::ReachableViaWiFi);
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500)) << "the connect was not held up";
    pf::testing::drainMain();
    EXPECT_TRUE(changes.empty()) << "the late probe was told as a loss";
    ::close(listener);
}

// A probe waits out its time-out on a host that does not answer, and a cut has several in
// flight at once: they must not hold the shared worker pool, whose threads also drain every
// serial queue. More probes than the pool has threads wait on a silent host; a task on the
// global queue then opens the host's queue, which only a task that runs at once does in
// time for the probes' next connect tries.
TEST(Reachability, ProbesOnASilentHostLeaveTheWorkerPoolFree) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // One connection fills the queue: the host drops every connect after it.
    int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    auto& config = pf::Config::shared();
    const std::int64_t savedTimeout = config.integer("reachability.timeout", 4);
    config.setInteger("reachability.timeout", 2);
    auto reach = Reachability::reachabilityWithHostName("127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    const int probes = static_cast<int>(std::max(4u, std::thread::hardware_concurrency())) + 2;
    std::vector<NetworkStatus> results;
    for (int i = 0; i < probes; ++i) reach->probe([&](NetworkStatus s) { results.push_back(s); });
    // The socket is closed only after the task that opened its queue is seen done.
    auto opened = std::make_shared<std::atomic<bool>>(false);
    pf::runOnMainAfter(0.2, [listener, opened] {
        pf::dispatchAsyncGlobal([listener, opened] {
            ::listen(listener, 4096);
            opened->store(true);
        });
    });
    EXPECT_TRUE(pf::testing::runUntil([&] { return results.size() == static_cast<std::size_t>(probes); }, 10));
    for (NetworkStatus s : results) EXPECT_EQ(s, NetworkStatus::ReachableViaWiFi);
    EXPECT_TRUE(pf::testing::runUntil([&] { return opened->load(); }, 10));
    config.setInteger("reachability.timeout", savedTimeout);
    ::close(filler);
    ::close(listener);
}

// The rule on the clock, with probes answered as a script says.
class ScriptedProbes {
public:
    // `delay(n)`: seconds after its start the n-th probe (from 0) is answered, or < 0 for never.
    explicit ScriptedProbes(std::function<double(int)> delay) : delay_(std::move(delay)) {}
    Reachability::Prober prober() {
        return [this](std::function<void(Reachability::ProbeAnswer)> done) {
            const double after = delay_(started_++);
            if (after < 0) return;
            pf::runOnMainAfter(after, [done] {
                done({Reachability::ProbeAnswer::Kind::Answered, NetworkStatus::ReachableViaWiFi});
            });
        };
    }
    int started() const { return started_; }

private:
    std::function<double(int)> delay_;
    int started_ = 0;
};

TEST(Reachability, OnlySeveralProbesInARowUnansweredMakeTheNetworkGone) {
    struct Case {
        const char* what;
        std::function<double(int)> delay;
        // When the network goes (seconds after the start), or < 0 for never, and the
        // first probe that goes unanswered.
        double cutAt;
    } cases[] = {
        {"every answer late, within the time-out", [](int) { return 3.9; }, -1},
        {"one probe in two never answered", [](int n) { return n % 2 ? -1.0 : 0.5; }, -1},
        {"two in a row never answered, then late answers", [](int n) { return n % 3 == 2 ? 3.5 : -1.0; }, -1},
        {"a cut at 40 s", [](int n) { return n < 10 ? 0.01 : -1.0; }, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pf::testing::VirtualClockScope clock;
        ScriptedProbes probes(c.delay);
        auto reach = Reachability::reachabilityWithHostName("probe.invalid");
        reach->setProber(probes.prober());
        reach->setStatus(NetworkStatus::ReachableViaWiFi);
        pf::testing::drainMain();
        std::vector<std::pair<double, NetworkStatus>> changes;
        const double start = pf::Clock::monotonic();
        reach->setChangeCallback([&](NetworkStatus s) { changes.push_back({pf::Clock::monotonic() - start, s}); });
        ASSERT_TRUE(reach->startNotifier());
        pf::testing::runFor(100);
        reach->stopNotifier();
        if (c.cutAt < 0) {
            EXPECT_TRUE(changes.empty()) << "told gone at " << changes.front().first << " s";
            continue;
        }
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].second, NetworkStatus::NotReachable);
        // The cut was at most one probe interval before the first probe that got no answer.
        EXPECT_LE(changes[0].first, c.cutAt + 10) << "told late";
        EXPECT_LE(probes.started(), 40) << "probes while the network was gone";
        pf::testing::runFor(10);
    }
}

TEST(Reachability, AnAnswerAfterTheLossBringsTheNetworkBack) {
    pf::testing::VirtualClockScope clock;
    bool cut = true;
    ScriptedProbes probes([&](int) { return cut ? -1.0 : 5.0; });
    auto reach = Reachability::reachabilityWithHostName("probe.invalid");
    reach->setProber(probes.prober());
    reach->setStatus(NetworkStatus::ReachableViaWiFi);
    ASSERT_TRUE(reach->startNotifier());
    pf::testing::runFor(12);
    EXPECT_FALSE(reach->isReachable());
    // Answers come back, each after the probe's own time-out: late is still an answer.
    cut = false;
    pf::testing::runFor(12);
    EXPECT_TRUE(reach->isReachableViaWiFi());
    reach->stopNotifier();
    pf::testing::runFor(10);
}

// Probes answered out of turn: what a probe found counts only against probes started
// earlier, so a late answer of an older probe does not undo a newer probe's finding.
TEST(Reachability, AnAnswerIsOrderedByWhenItsProbeStarted) {
    using Kind = Reachability::ProbeAnswer::Kind;
    struct Case {
        const char* what;
        Kind older, newer;
        bool olderLast;  // the older probe's answer comes after the newer one's
        bool reachable;
    } cases[] = {
        {"the older answers late after the newer found no route", Kind::Answered, Kind::NoRoute, true, false},
        {"the older finds no route late after the newer answered", Kind::NoRoute, Kind::Answered, true, true},
        {"the newer answers after the older found no route", Kind::NoRoute, Kind::Answered, false, true},
        {"the newer finds no route after the older answered", Kind::Answered, Kind::NoRoute, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pf::testing::VirtualClockScope clock;
        std::vector<std::function<void(Reachability::ProbeAnswer)>> pending;
        auto reach = Reachability::reachabilityWithHostName("probe.invalid");
        reach->setProber([&](std::function<void(Reachability::ProbeAnswer)> done) { pending.push_back(std::move(done)); });
        reach->setStatus(NetworkStatus::ReachableViaWiFi);
        reach->probe();
        reach->probe();
        ASSERT_EQ(pending.size(), 2u);
        auto answer = [&](std::size_t which, Kind kind) {
            Reachability::ProbeAnswer a;
            a.kind = kind;
            a.link = kind == Kind::Answered ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
            pending[which](a);
            pf::testing::drainMain();
        };
        if (c.olderLast) {
            answer(1, c.newer);
            answer(0, c.older);
        } else {
            answer(0, c.older);
            answer(1, c.newer);
        }
        EXPECT_EQ(reach->isReachable(), c.reachable);
        pf::testing::runFor(10);
    }
}

// In a network namespace of its own the loopback link is down: no route at all, which is
// told at the first probe; once the link is up, a closed port's refusal is an answer.
TEST(Reachability, NoRouteIsToldAtOnce) {
    int status = 0;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNET) != 0) ::_exit(2);
        if (Reachability::probeHost("127.0.0.1", 9, 1).kind != Reachability::ProbeAnswer::Kind::NoRoute) ::_exit(3);
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        request.ifr_flags = IFF_UP;
        if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0) ::_exit(4);
        auto up = Reachability::probeHost("127.0.0.1", 9, 1);
        ::_exit(up.kind == Reachability::ProbeAnswer::Kind::Answered && up.link == NetworkStatus::ReachableViaWiFi ? 0 : 5);
    }
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no network namespace of its own here (needs root): unshare failed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: probe failed, 3: a route was found with the link down, 4: lo not set up, 5: no answer once up";
}

}  // namespace

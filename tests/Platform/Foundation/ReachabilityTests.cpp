#include <gtest/gtest.h>

#include <vector>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Reachability.h"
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

TEST(Reachability, ProbeFollowsALoopbackListener) {
    if (!pf::HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    pf::testing::VirtualClockScope clock;
    auto server = pf::HttpServer::create();
    ASSERT_TRUE(server->start());
    auto reach = Reachability::reachabilityWithHostName("127.0.0.1:" + std::to_string(server->port()));
    std::vector<NetworkStatus> changes;
    reach->setChangeCallback([&](NetworkStatus s) { changes.push_back(s); });

    ASSERT_TRUE(reach->startNotifier());
    ASSERT_TRUE(pf::testing::runUntil([&] { return reach->isReachableViaWiFi(); }));

    // The next timed probe finds the listener gone.
    server->stop();
    pf::testing::runFor(pf::Config::shared().number("reachability.probeInterval", 10));
    ASSERT_TRUE(pf::testing::runUntil([&] { return !reach->isReachable(); }));
    pf::testing::drainMain();
    EXPECT_EQ(changes, (std::vector<NetworkStatus>{NetworkStatus::ReachableViaWiFi, NetworkStatus::NotReachable}));

    reach->stopNotifier();
    EXPECT_FALSE(reach->isNotifying());
    bool probed = false;
    NetworkStatus result = NetworkStatus::ReachableViaWWAN;
    reach->probe([&](NetworkStatus s) {
        probed = true;
        result = s;
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return probed; }));
    EXPECT_EQ(result, NetworkStatus::NotReachable);
}

}  // namespace

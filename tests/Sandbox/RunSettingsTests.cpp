// The settings a client run by hand against the sandbox gets.

#include "Platform/Foundation/Reachability.h"
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

class RunSettingsTest : public SandboxTest {};

TEST_F(RunSettingsTest, TheNetworkWatcherReachesTheSandboxAsWifi) {
    auto run = json::parse(server_->runClientConfigText());
    EXPECT_EQ(run["server"], json::parse(server_->clientConfigText())["server"]);
    EXPECT_EQ(run["fileTransfer"]["port"], 0) << "a free port, not one another program may hold";

    pf::Config settings;
    ASSERT_TRUE(settings.loadText(run.dump()));
    auto watcher = pf::Reachability::reachabilityWithHostName(settings.string("reachability.host"));
    ASSERT_FALSE(watcher->host().empty()) << "without a host the watcher says there is no network";
    pf::testing::VirtualClockScope clock;
    std::optional<pf::NetworkStatus> probed;
    watcher->probe([&](pf::NetworkStatus s) { probed = s; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return probed.has_value(); }));
    EXPECT_EQ(*probed, pf::NetworkStatus::ReachableViaWiFi);
}

}  // namespace
}  // namespace sandboxtest

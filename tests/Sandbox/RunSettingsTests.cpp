// The settings a client run by hand against the sandbox gets.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Reachability.h"
#include "SandboxFixture.h"
#include "sandbox/lib/LargeFileService.h"
#include "sandbox/lib/MediaRelay.h"
#include "sandbox/lib/SignalRelay.h"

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

// A sandbox a second machine can reach: every server listens on the address given, and every
// address the sandbox hands out names the host the devices dial. 127.0.0.2 is loopback too,
// where nothing else of this machine listens.
class OtherAddressTest : public SandboxTest {
protected:
    void adjustOptions(kvr::sandbox::SandboxOptions& options) const override {
        options.listenAddress = "127.0.0.2";
        options.host = "127.0.0.2";
    }
    // Whether a TCP connection to ADDRESS:PORT is taken.
    static bool takes(const char* address, int port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, address, &addr.sin_addr);
        const bool taken = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (fd >= 0) ::close(fd);
        return taken;
    }
};

TEST_F(OtherAddressTest, EveryServerListensThereAndEveryAddressNamesItsHost) {
    const int port = server_->port();
    EXPECT_EQ(server_->baseUrl(), "http://127.0.0.2:" + std::to_string(port));
    auto relay = kvr::sandbox::SignalRelay::createForSandbox(*server_);
    auto media = kvr::sandbox::MediaRelay::createForSandbox(*server_);
    std::string error;
    ASSERT_TRUE(relay->start(0, &error)) << error;
    ASSERT_TRUE(media->start(0, &error)) << error;
    EXPECT_EQ(relay->url(), "ws://127.0.0.2:" + std::to_string(relay->port()));
    EXPECT_EQ(media->address(), "127.0.0.2:" + std::to_string(media->port()));
    const int largeFilePort = server_->largeFileService()->port();
    for (int p : {port, relay->port(), largeFilePort}) {
        EXPECT_TRUE(takes("127.0.0.2", p)) << p;
        EXPECT_FALSE(takes("127.0.0.1", p)) << p << " listens on 127.0.0.1 too";
    }

    // What the devices are told: the settings, the sample data's addresses (courseware,
    // banners, notices, replays) and a reply that hands one out.
    std::string handedOut = server_->runClientConfigText() + relay->clientConfigText() + media->clientConfigText();
    for (const char* file : {"/sandbox.db", "/sandbox.db-wal"})
        if (auto bytes = pf::FileManager::contentsAtPath(server_->dataDirectory() + file))
            handedOut += std::string(bytes->begin(), bytes->end());
    Reply ads = app("baseData/adlist", plain({{"type", 1}}));
    EXPECT_NE(ads.raw.find("http://127.0.0.2:" + std::to_string(port) + "/"), std::string::npos) << ads.raw;
    handedOut += ads.raw;
    EXPECT_EQ(handedOut.find("127.0.0.1"), std::string::npos);
    EXPECT_NE(handedOut.find("\"pingHost\":\"127.0.0.2\""), std::string::npos);
    EXPECT_NE(handedOut.find("\"host\":\"127.0.0.2:" + std::to_string(port) + "\""), std::string::npos);
    media->stop();
    relay->stop();
}

}  // namespace
}  // namespace sandboxtest

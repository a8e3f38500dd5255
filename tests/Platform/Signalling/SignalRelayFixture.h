#pragma once
// The sandbox with its signalling relay on free loopback ports, signalling keys issued
// by the sandbox's app server, and a client whose events are written down as text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sandbox/lib/SignalRelay.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Signalling/SignalClient.h"
#include "Sandbox/SandboxFixture.h"

namespace signaltest {

using sandboxtest::json;

inline constexpr const char* kRelayAppId = "0123456789abcdef0123456789abcdef";

// Every event of a client as one line of text, in the order they arrived.
class EventLog {
public:
    pf::SignalEvents events() {
        pf::SignalEvents e;
        e.onLoginSuccess = [this](std::uint32_t, int) { add("loginOk"); };
        e.onLoginFailed = [this](int code) { add("loginFail " + std::to_string(code)); };
        e.onChannelJoined = [this](const std::string& c) { add("joined " + c); };
        e.onChannelJoinFailed = [this](const std::string& c, int code) { add("joinFail " + c + " " + std::to_string(code)); };
        e.onChannelUserJoined = [this](const std::string& a, std::uint32_t) { add("memberJoined " + a); };
        e.onChannelUserLeaved = [this](const std::string& a, std::uint32_t) { add("memberLeft " + a); };
        e.onChannelUserList = [this](const std::vector<std::string>& accounts, const std::vector<std::uint32_t>&) {
            std::string line = "members";
            for (auto& a : accounts) line += " " + a;
            add(line);
        };
        e.onUserAttrAllResult = [this](const std::string& a, const std::string& j) { add("attrs " + a + " " + j); };
        e.onChannelQueryUserNumResult = [this](const std::string& c, int, std::int32_t n) {
            add("count " + c + " " + std::to_string(n));
        };
        e.onMessageSendSuccess = [this](const std::string& id) { add("sent " + id); };
        e.onMessageSendError = [this](const std::string& id, int code) { add("sendFail " + id + " " + std::to_string(code)); };
        e.onMessageChannelReceive = [this](const std::string& c, const std::string& a, std::uint32_t, const std::string& t) {
            add("channelMsg " + c + " " + a + " " + t);
        };
        e.onMessageInstantReceive = [this](const std::string& a, std::uint32_t, const std::string& t) {
            add("peerMsg " + a + " " + t);
        };
        e.onReconnecting = [this](std::uint32_t n) { add("reconnecting " + std::to_string(n)); };
        e.onReconnected = [this](int) { add("reconnected"); };
        e.onLogout = [this](int reason) { add("logout " + std::to_string(reason)); };
        return e;
    }

    void add(const std::string& line) { lines_.push_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool has(const std::string& line) const {
        for (auto& l : lines_)
            if (l == line) return true;
        return false;
    }
    // Waits (pumping the main queue) until the line has arrived.
    bool waitFor(const std::string& line, double seconds = 10) {
        return pf::testing::runUntil([&] { return has(line); }, seconds);
    }
    std::string dump() const {
        std::string out;
        for (auto& l : lines_) out += l + "\n";
        return out;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

class SignalRelayTest : public sandboxtest::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        relay_ = kvr::sandbox::SignalRelay::createForSandbox(*server_, kRelayAppId);
        std::string error;
        ASSERT_TRUE(relay_->start(0, &error)) << error;
    }
    void TearDown() override {
        relay_->stop();
        // Events the clients of the test posted and nobody ran any more.
        pf::RunLoop::main().reset();
        SandboxTest::TearDown();
    }

    // A signalling key the app server issued to `account` for the signed-in `uid`, valid
    // for `lifetime` seconds (negative: the sandbox's own lifetime); with a lesson id, the
    // key of that lesson, which also lets the account into the lesson's channel.
    std::string signalKey(const std::string& username, const std::string& uid, const std::string& account,
                          double lifetime = -1, const std::string& courseId = "") {
        std::string token = signIn(username, uid);
        if (lifetime >= 0) server_->setTokenLifetime(lifetime);
        json fields = {{"agoraUId", 1}, {"account", account}, {"sign", sandboxtest::md5(std::string(sandboxtest::kPrefix) + sandboxtest::kSecret)}};
        if (!courseId.empty()) fields["courseId"] = courseId;
        sandboxtest::Reply r = app("course/getdynamickey", plain(fields), token);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        return r.code() == "0000000" ? r.biz().value("signalingKey", "") : "";
    }

    // A client logged in as `account` with a key of its own user (of the lesson
    // `courseId`, when given), its events in `log`.
    std::shared_ptr<pf::SignalClient> loggedIn(EventLog& log, const std::string& username, const std::string& uid,
                                               const std::string& account, pf::SignalClientOptions options = {},
                                               const std::string& courseId = "") {
        if (options.relayUrl.empty()) options = clientOptions();
        auto client = pf::makeWebSocketSignalClient(options);
        client->setEvents(log.events());
        client->login(kRelayAppId, account, signalKey(username, uid, account, -1, courseId), 0, "");
        EXPECT_TRUE(log.waitFor("loginOk")) << log.dump();
        return client;
    }

    pf::SignalClientOptions clientOptions() const {
        pf::SignalClientOptions options;
        options.relayUrl = relay_->url();
        options.retryInterval = 0.05;
        options.maxRetries = 3;
        return options;
    }

    std::shared_ptr<kvr::sandbox::SignalRelay> relay_;
};

}  // namespace signaltest

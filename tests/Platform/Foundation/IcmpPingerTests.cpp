// ICMP echo to the loopback address, the only host a test may ping: replies arrive with
// their records in order; no host fails the set-up.
#include <gtest/gtest.h>

#include "Platform/Foundation/IcmpPinger.h"
#include "Platform/Testing/Testing.h"

namespace {

class PingLog : public pf::IcmpPingerDelegate {
public:
    std::vector<pf::PingRecord> sent, replies, failures;
    void pingerDidSendRecord(pf::IcmpPinger&, const pf::PingRecord& r) override { sent.push_back(r); }
    void pingerDidReceiveReplyRecord(pf::IcmpPinger&, const pf::PingRecord& r) override { replies.push_back(r); }
    void pingerDidReceiveUnexpectedReplyRecord(pf::IcmpPinger&, const pf::PingRecord& r) override {
        failures.push_back(r);
    }
    void pingerDidTimeoutRecord(pf::IcmpPinger&, const pf::PingRecord& r) override { failures.push_back(r); }
};

struct PingSetup {
    bool done = false, ok = false;
    std::string error;
};

PingSetup setUp(const std::shared_ptr<pf::IcmpPinger>& pinger) {
    PingSetup s;
    pinger->setupWithBlock([&](bool ok, const std::string& error) {
        s.done = true;
        s.ok = ok;
        s.error = error;
    });
    EXPECT_TRUE(pf::testing::runUntil([&] { return s.done; }));
    return s;
}

TEST(IcmpPinger, LoopbackAnswersEveryRequestInOrder) {
    pf::testing::VirtualClockScope clock;
    auto log = std::make_shared<PingLog>();
    auto pinger = pf::IcmpPinger::create();
    pinger->setHostName("127.0.0.1");
    pinger->setDelegate(log);
    pinger->setTimeout(1);
    pinger->setPingPeriod(0.5);
    const PingSetup s = setUp(pinger);
    if (!s.ok) GTEST_SKIP() << "this machine opens no echo socket: " << s.error;
    pinger->startPing();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pf::testing::runUntil([&] { return log->replies.size() == log->sent.size(); })) << i;
        pf::testing::runFor(0.5);
    }
    pinger->stop();
    ASSERT_GE(log->replies.size(), 3u);
    for (std::size_t i = 0; i < log->replies.size(); ++i) {
        EXPECT_EQ(log->replies[i].sequence, log->sent[i].sequence);
        EXPECT_EQ(log->replies[i].state, pf::PingRecord::Replied);
        EXPECT_GE(log->replies[i].roundTrip(), 0);
    }
    EXPECT_TRUE(log->failures.empty());
    // Stopped: nothing more is sent or reported, time-outs included.
    const auto sent = log->sent.size();
    pf::testing::runFor(3);
    EXPECT_EQ(log->sent.size(), sent);
    EXPECT_TRUE(log->failures.empty());
}

// (A name that does not resolve would ask the network's name server; tests stay on this
// machine.)
TEST(IcmpPinger, NoHostFailsTheSetUp) {
    auto pinger = pf::IcmpPinger::create();
    const PingSetup s = setUp(pinger);
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.error.empty());
}

}  // namespace

#pragma once
// ICMP echo to one host, as the device test uses it: set up (the name resolved, an echo
// socket opened), then one echo request every period until stopped, each answered, timed
// out, refused or met with a reply that is not its echo. Every event reaches the delegate
// on the main queue with the request's record.
//
// The socket is an ICMP datagram socket where the system allows it, else a raw ICMP
// socket (which needs the right to open one); with neither the set-up fails. IPv4 only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "Platform/Foundation/Clock.h"

namespace pf {

class Timer;

// One echo request.
struct PingRecord {
    enum State { Pending = 0, Replied = 1, Failed = 2 };
    std::uint16_t sequence = 0;
    TimeInterval sendTime = 0;     // pf::Clock::monotonic() at sending
    TimeInterval receiveTime = 0;  // at the reply; 0 without one
    State state = Pending;
    TimeInterval roundTrip() const { return receiveTime - sendTime; }
    std::string description() const;
};

class IcmpPinger;

class IcmpPingerDelegate {
public:
    virtual ~IcmpPingerDelegate() = default;
    virtual void pingerDidSendRecord(IcmpPinger& pinger, const PingRecord& record) { (void)pinger, (void)record; }
    virtual void pingerDidReceiveReplyRecord(IcmpPinger& pinger, const PingRecord& record) {
        (void)pinger, (void)record;
    }
    virtual void pingerDidReceiveUnexpectedReplyRecord(IcmpPinger& pinger, const PingRecord& record) {
        (void)pinger, (void)record;
    }
    virtual void pingerDidTimeoutRecord(IcmpPinger& pinger, const PingRecord& record) { (void)pinger, (void)record; }
    virtual void pingerDidFailToSendRecordError(IcmpPinger& pinger, const PingRecord& record,
                                                const std::string& error) {
        (void)pinger, (void)record, (void)error;
    }
    virtual void pingerDidFailWithError(IcmpPinger& pinger, const std::string& error) { (void)pinger, (void)error; }
};

class IcmpPinger : public std::enable_shared_from_this<IcmpPinger> {
public:
    static std::shared_ptr<IcmpPinger> create();
    virtual ~IcmpPinger();

    void setHostName(std::string host) { host_ = std::move(host); }
    const std::string& hostName() const { return host_; }
    void setDelegate(std::weak_ptr<IcmpPingerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setTimeout(TimeInterval seconds) { timeout_ = seconds; }
    TimeInterval timeout() const { return timeout_; }
    void setPingPeriod(TimeInterval seconds) { period_ = seconds; }
    TimeInterval pingPeriod() const { return period_; }

    // Resolves the name and opens the socket off the main queue; `done` runs on the
    // main queue with the outcome (the error text when it failed).
    virtual void setupWithBlock(std::function<void(bool ok, const std::string& error)> done);
    // Sends the first request now and one every period.
    virtual void startPing();
    // No further requests or events; requests without an answer stay so.
    virtual void stop();

protected:
    IcmpPinger() = default;
    std::shared_ptr<IcmpPingerDelegate> delegate() const { return delegate_.lock(); }

private:
    void sendOne();
    void receiveLoop(int fd, std::weak_ptr<std::atomic<bool>> alive);
    void handlePacket(const std::string& bytes, TimeInterval at);
    void closeSocket();

    std::string host_;
    std::weak_ptr<IcmpPingerDelegate> delegate_;
    TimeInterval timeout_ = 1;
    TimeInterval period_ = 1;
    int fd_ = -1;
    bool raw_ = false;
    std::uint32_t address_ = 0;  // network order
    std::uint16_t identifier_ = 0;
    std::uint16_t nextSequence_ = 0;
    std::map<std::uint16_t, PingRecord> pending_;
    std::shared_ptr<Timer> sendTimer_;
    std::thread receiver_;
    // Shared with the receiving thread, which stops when stop() clears it. Only the main
    // queue touches the pointer itself; the thread gets its own weak copy.
    std::shared_ptr<std::atomic<bool>> running_;
};

}  // namespace pf

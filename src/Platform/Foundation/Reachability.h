#pragma once
// Network reachability: the current status (settable, for tests and the window shell)
// and a real probe of a host by TCP connect, run off the main thread. Status changes
// are announced on the main queue: the change callback, then the notification
// kReachabilityChangedNotification with the Reachability (shared_ptr) as its object.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Clock.h"

namespace pf {

class Timer;

enum class NetworkStatus : std::int64_t {
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

extern const char* const kReachabilityChangedNotification;

class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using ChangeCallback = std::function<void(NetworkStatus)>;

    // Watches "host" or "host:port" (port 80 when none is given).
    static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& host);
    // Watches the host of the setting "reachability.host".
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();

    ~Reachability();

    NetworkStatus currentReachabilityStatus() const { return status_.load(); }
    bool isReachable() const { return currentReachabilityStatus() != NetworkStatus::NotReachable; }
    bool isReachableViaWiFi() const { return currentReachabilityStatus() == NetworkStatus::ReachableViaWiFi; }
    bool isReachableViaWWAN() const { return currentReachabilityStatus() == NetworkStatus::ReachableViaWWAN; }

    // Sets the status from any thread; a change is announced on the main queue.
    void setStatus(NetworkStatus status);

    // Runs on the main queue after each change.
    void setChangeCallback(ChangeCallback callback);

    // Probes now and then every "reachability.probeInterval" seconds (default 10) on
    // the main run loop's clock. Call on the main thread.
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const { return timer_ != nullptr; }

    // One probe: a TCP connect to the host with a short time-out
    // ("reachability.timeout", default 2 s) on a background queue; the result becomes
    // the status: the kind of the link the connection left by (a mobile-data device is
    // WWAN; loopback, Ethernet and wireless count as Wi-Fi). `done` runs on the main queue.
    void probe(std::function<void(NetworkStatus)> done = nullptr);

    const std::string& host() const { return host_; }
    int port() const { return port_; }

    // The blocking connect test itself (for callers already off the main thread).
    static bool canConnect(const std::string& host, int port, TimeInterval timeout);

private:
    Reachability(std::string host, int port);
    void announce(NetworkStatus status);

    std::string host_;
    int port_ = 80;
    std::atomic<NetworkStatus> status_{NetworkStatus::NotReachable};
    ChangeCallback callback_;  // main thread
    std::shared_ptr<Timer> timer_;
};

}  // namespace pf

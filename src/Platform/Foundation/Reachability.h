#pragma once
// Network reachability: the current status (settable, for tests and the window shell)
// and a real probe of a host, run off the main thread. Status changes are announced on
// the main queue: the change callback, then the notification
// kReachabilityChangedNotification with the Reachability (shared_ptr) as its object.
//
// The status says whether the device has a network, not whether one packet came back
// in time: it turns NotReachable at once when there is no route to the host, and
// otherwise only after several probes in a row went unanswered, each given the time a
// lossy line needs. Any answer, late or a refusal, is an answer.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // What one probe found: the host answered (over the link `link`), nothing came back
    // (yet), or the device has no route to the host.
    struct ProbeAnswer {
        enum class Kind { Answered, Unanswered, NoRoute } kind = Kind::Unanswered;
        NetworkStatus link = NetworkStatus::NotReachable;
    };
    // Starts one probe and calls `done` (from any thread) once with what it found.
    using Prober = std::function<void(std::function<void(ProbeAnswer)> done)>;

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

    // Probes now and then every "reachability.probeInterval" seconds (default 4) on
    // the main run loop's clock. A probe unanswered after "reachability.followUp"
    // seconds (default 1) has the next start at once, so that a lost network is told
    // within a few seconds; a probe unanswered after "reachability.timeout" seconds
    // (default 4: a lossy line's connect retries) is a miss, and "reachability.misses"
    // (default 3) misses in a row make the status NotReachable. Call on the main thread.
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const { return timer_ != nullptr; }

    // One probe, under the rule above: by default a route look-up and a TCP connect to
    // the host on a thread of its own. An answer sets the status to the kind of the link
    // (a mobile-data device is WWAN; loopback, Ethernet and wireless count as Wi-Fi).
    // `done` runs on the main queue with the link, or NotReachable for a probe that had
    // no answer within the time-out or found no route. Call on the main thread.
    void probe(std::function<void(NetworkStatus)> done = nullptr);

    // Replaces the default probe (tests). Call on the main thread.
    void setProber(Prober prober);

    // The default probe itself, blocking: no route to any of the host's addresses is
    // NoRoute; a connection made or refused within `timeout` is Answered.
    static ProbeAnswer probeHost(const std::string& host, int port, TimeInterval timeout);

    const std::string& host() const { return host_; }
    int port() const { return port_; }

private:
    Reachability(std::string host, int port);
    void announce(NetworkStatus status);
    void startProbe(std::function<void(NetworkStatus)> done);
    void settle(std::uint64_t seq, ProbeAnswer answer);

    struct Pending {
        std::uint64_t seq;
        std::function<void(NetworkStatus)> done;
    };

    std::string host_;
    int port_ = 80;
    std::atomic<NetworkStatus> status_{NetworkStatus::NotReachable};
    ChangeCallback callback_;  // main thread
    std::shared_ptr<Timer> timer_;
    // Main thread: the probe schedule and the misses in a row.
    Prober prober_;
    std::uint64_t nextSeq_ = 0;
    // The newest probes (by their start) that got an answer and that found no route.
    std::uint64_t lastAnswered_ = 0;
    std::uint64_t lastNoRoute_ = 0;
    int misses_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace pf

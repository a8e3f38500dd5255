#include "Platform/Foundation/Reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"

namespace pf {

const char* const kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

namespace {

// "host", "host:port" or "[v6]:port".
void splitHostPort(const std::string& text, std::string& host, int& port) {
    host = text;
    port = 80;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close != std::string::npos) {
            host = text.substr(1, close - 1);
            if (close + 1 < text.size() && text[close + 1] == ':') portText = text.substr(close + 2);
        }
    } else if (auto colon = text.rfind(':'); colon != std::string::npos && text.find(':') == colon) {
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    if (!portText.empty()) {
        try {
            int p = std::stoi(portText);
            if (p > 0 && p < 65536) port = p;
        } catch (...) {
        }
    }
}

bool sameAddress(const sockaddr* a, const sockaddr_storage& b) {
    if (!a || a->sa_family != b.ss_family) return false;
    if (a->sa_family == AF_INET)
        return std::memcmp(&reinterpret_cast<const sockaddr_in*>(a)->sin_addr,
                           &reinterpret_cast<const sockaddr_in*>(&b)->sin_addr, sizeof(in_addr)) == 0;
    if (a->sa_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(&b)->sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

// The kind of the link a connection left by, from its local address: a mobile-data
// device is WWAN; loopback (a server on this machine), Ethernet and wireless links are
// not metered and count as Wi-Fi.
NetworkStatus linkKindOf(const sockaddr_storage& local) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkStatus::ReachableViaWiFi;
    std::string name;
    bool loopback = false;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_name && sameAddress(a->ifa_addr, local)) {
            name = a->ifa_name;
            loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
            break;
        }
    ::freeifaddrs(list);
    if (loopback || name.empty() || name.find('/') != std::string::npos) return NetworkStatus::ReachableViaWiFi;
    std::ifstream uevent("/sys/class/net/" + name + "/uevent");
    for (std::string line; std::getline(uevent, line);)
        if (line == "DEVTYPE=wwan") return NetworkStatus::ReachableViaWWAN;
    return NetworkStatus::ReachableViaWiFi;
}

// Whether the kernel has a route to the address (no packet leaves: a datagram socket's
// connect only picks the route), and the local address it would leave from.
bool routeTo(const addrinfo* ai, sockaddr_storage& local) {
    int fd = ::socket(ai->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool routed = ::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0;
    socklen_t length = sizeof(local);
    if (routed && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) local = {};
    ::close(fd);
    return routed;
}

// A connection made, or refused by the host (which answered all the same), within the time.
bool answersConnect(const addrinfo* ai, int timeoutMs) {
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return false;
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool answered = false;
    int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (rc == 0 || errno == ECONNREFUSED) {
        answered = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) == 1) {
            int err = 0;
            socklen_t len = sizeof(err);
            answered = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && (err == 0 || err == ECONNREFUSED);
        }
    }
    ::close(fd);
    return answered;
}

}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& host) {
    std::string name;
    int port = 80;
    splitHostPort(host, name, port);
    return std::shared_ptr<Reachability>(new Reachability(name, port));
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    return reachabilityWithHostName(Config::shared().string("reachability.host"));
}

Reachability::Reachability(std::string host, int port) : host_(std::move(host)), port_(port) {}

Reachability::~Reachability() {
    if (timer_) timer_->invalidate();
}

void Reachability::setStatus(NetworkStatus status) {
    NetworkStatus old = status_.exchange(status);
    if (old != status) announce(status);
}

void Reachability::announce(NetworkStatus status) {
    std::weak_ptr<Reachability> weak = weak_from_this();
    dispatchAsyncMain([weak, status] {
        auto self = weak.lock();
        if (!self) return;
        if (self->callback_) {
            auto callback = self->callback_;
            callback(status);
        }
        NotificationCenter::defaultCenter().postNotificationName(kReachabilityChangedNotification, self);
    });
}

void Reachability::setChangeCallback(ChangeCallback callback) { callback_ = std::move(callback); }

bool Reachability::startNotifier() {
    if (timer_) return true;
    if (host_.empty() && !prober_) return false;
    double interval = Config::shared().number("reachability.probeInterval", 4);
    if (interval <= 0) interval = 4;
    std::weak_ptr<Reachability> weak = weak_from_this();
    timer_ = Timer::scheduledTimerWithTimeInterval(interval, true, [weak](Timer&) {
        if (auto self = weak.lock()) self->probe();
    });
    probe();
    return true;
}

void Reachability::stopNotifier() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void Reachability::setProber(Prober prober) { prober_ = std::move(prober); }

void Reachability::probe(std::function<void(NetworkStatus)> done) { startProbe(std::move(done)); }

void Reachability::startProbe(std::function<void(NetworkStatus)> done) {
    const std::uint64_t seq = ++nextSeq_;
    pending_.push_back({seq, std::move(done)});
    auto& config = Config::shared();
    double timeout = config.number("reachability.timeout", 4);
    if (timeout <= 0) timeout = 4;
    double followUp = config.number("reachability.followUp", 1);
    std::weak_ptr<Reachability> weak = weak_from_this();
    auto answered = [weak, seq](ProbeAnswer answer) {
        dispatchAsyncMain([weak, seq, answer] {
            if (auto self = weak.lock()) self->settle(seq, answer);
        });
    };
    // Counted as a miss at the time-out on the main clock; an answer after it still counts.
    runOnMainAfter(timeout, [weak, seq] {
        if (auto self = weak.lock()) self->settle(seq, ProbeAnswer{});
    });
    // A probe still unanswered soon has the next one start now, while a network that is
    // still there is only slow: several misses are then known within seconds.
    if (followUp > 0 && followUp < timeout)
        runOnMainAfter(followUp, [weak, seq] {
            auto self = weak.lock();
            if (!self || !self->timer_ || seq != self->nextSeq_ || !self->isReachable()) return;
            for (const auto& p : self->pending_)
                if (p.seq == seq) return self->startProbe(nullptr);
        });
    if (prober_) {
        prober_(answered);
        return;
    }
    std::string host = host_;
    int port = port_;
    // A thread of its own: a probe can block for its whole time-out, and a cut has several
    // in flight, which on the shared pool would hold up every queue the pool drains.
    // One that cannot start stays unanswered, and its time-out counts it.
    try {
        std::thread([host, port, timeout, answered] { answered(probeHost(host, port, timeout)); }).detach();
    } catch (const std::system_error&) {
    }
}

void Reachability::settle(std::uint64_t seq, ProbeAnswer answer) {
    std::function<void(NetworkStatus)> done;
    bool wasPending = false;
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->seq == seq) {
            done = std::move(it->done);
            pending_.erase(it);
            wasPending = true;
            break;
        }
    NetworkStatus result = NetworkStatus::NotReachable;
    switch (answer.kind) {
    case ProbeAnswer::Kind::Answered:
        // A probe started after this one found no route: that is the newer news.
        if (seq < lastNoRoute_) break;
        // Late or not, the host answered: the network is there.
        lastAnswered_ = std::max(lastAnswered_, seq);
        misses_ = 0;
        result = answer.link == NetworkStatus::NotReachable ? NetworkStatus::ReachableViaWiFi : answer.link;
        setStatus(result);
        break;
    case ProbeAnswer::Kind::NoRoute:
        if (seq < lastAnswered_) break;
        lastNoRoute_ = std::max(lastNoRoute_, seq);
        setStatus(NetworkStatus::NotReachable);
        break;
    case ProbeAnswer::Kind::Unanswered: {
        if (!wasPending) return;
        // A probe started after this one has already got through.
        if (seq < lastAnswered_) break;
        int needed = static_cast<int>(Config::shared().number("reachability.misses", 3));
        if (++misses_ >= std::max(needed, 1)) setStatus(NetworkStatus::NotReachable);
        break;
    }
    }
    if (wasPending && done) done(result);
}

Reachability::ProbeAnswer Reachability::probeHost(const std::string& host, int port, TimeInterval timeout) {
    ProbeAnswer answer;
    if (host.empty()) return answer;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list) return answer;
    const int timeoutMs = static_cast<int>((timeout > 0 ? timeout : 4) * 1000);
    bool routed = false;
    for (const addrinfo* ai = list; ai && answer.kind != ProbeAnswer::Kind::Answered; ai = ai->ai_next) {
        sockaddr_storage local{};
        if (!routeTo(ai, local)) continue;
        routed = true;
        if (answersConnect(ai, timeoutMs)) {
            answer.kind = ProbeAnswer::Kind::Answered;
            answer.link = local.ss_family ? linkKindOf(local) : NetworkStatus::ReachableViaWiFi;
        }
    }
    ::freeaddrinfo(list);
    if (!routed) answer.kind = ProbeAnswer::Kind::NoRoute;
    return answer;
}

}  // namespace pf

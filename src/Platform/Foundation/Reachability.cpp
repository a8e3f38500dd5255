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
#include <cstring>
#include <fstream>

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

NetworkStatus connectOne(const addrinfo* ai, int timeoutMs) {
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return NetworkStatus::NotReachable;
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool ok = false;
    int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (rc == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) == 1) {
            int err = 0;
            socklen_t len = sizeof(err);
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    NetworkStatus status = NetworkStatus::NotReachable;
    if (ok) {
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        status = ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 ? linkKindOf(local)
                                                                                       : NetworkStatus::ReachableViaWiFi;
    }
    ::close(fd);
    return status;
}

NetworkStatus probeStatus(const std::string& host, int port, TimeInterval timeout) {
    if (host.empty()) return NetworkStatus::NotReachable;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list)
        return NetworkStatus::NotReachable;
    int timeoutMs = static_cast<int>((timeout > 0 ? timeout : 2) * 1000);
    NetworkStatus status = NetworkStatus::NotReachable;
    for (const addrinfo* ai = list; ai && status == NetworkStatus::NotReachable; ai = ai->ai_next)
        status = connectOne(ai, timeoutMs);
    ::freeaddrinfo(list);
    return status;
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
    if (host_.empty()) return false;
    double interval = Config::shared().number("reachability.probeInterval", 10);
    if (interval <= 0) interval = 10;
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

void Reachability::probe(std::function<void(NetworkStatus)> done) {
    std::weak_ptr<Reachability> weak = weak_from_this();
    std::string host = host_;
    int port = port_;
    double timeout = Config::shared().number("reachability.timeout", 2);
    dispatchAsyncGlobal([weak, host, port, timeout, done = std::move(done)] {
        const NetworkStatus status = probeStatus(host, port, timeout);
        dispatchAsyncMain([weak, status, done] {
            if (auto self = weak.lock()) self->setStatus(status);
            if (done) done(status);
        });
    });
}

bool Reachability::canConnect(const std::string& host, int port, TimeInterval timeout) {
    return probeStatus(host, port, timeout) != NetworkStatus::NotReachable;
}

}  // namespace pf

#include "Platform/Foundation/IcmpPinger.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Timer.h"

namespace pf {

namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kPayloadBytes = 56;
constexpr std::size_t kMaxPacketBytes = 2048;

std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xffff);
}

std::uint16_t readBE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

// The first IPv4 address of a name; 0 when it does not resolve.
std::uint32_t resolveIPv4(const std::string& host, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        *error = "cannot resolve " + host + ": " + gai_strerror(rc);
        return 0;
    }
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

}  // namespace

std::string PingRecord::description() const {
    static const char* const names[] = {"pending", "replied", "failed"};
    std::string text = "#" + std::to_string(sequence) + " " + names[state];
    if (state == Replied) text += " " + std::to_string(static_cast<long long>(roundTrip() * 1000)) + " ms";
    return text;
}

std::shared_ptr<IcmpPinger> IcmpPinger::create() { return std::shared_ptr<IcmpPinger>(new IcmpPinger()); }

IcmpPinger::~IcmpPinger() { stop(); }

void IcmpPinger::setupWithBlock(std::function<void(bool ok, const std::string& error)> done) {
    std::weak_ptr<IcmpPinger> weak = weak_from_this();
    const std::string host = host_;
    dispatchAsyncGlobal([weak, host, done = std::move(done)] {
        std::string error;
        bool raw = false;
        int fd = -1;
        const std::uint32_t address = host.empty() ? 0 : resolveIPv4(host, &error);
        if (host.empty()) error = "no host to ping";
        if (address) {
            fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
            if (fd < 0) {
                fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
                raw = fd >= 0;
            }
            if (fd < 0) error = std::string("no echo socket: ") + std::strerror(errno);
        }
        dispatchAsyncMain([weak, fd, raw, address, error, done] {
            auto self = weak.lock();
            if (!self) {
                if (fd >= 0) close(fd);
                return;
            }
            if (fd >= 0) {
                self->closeSocket();
                self->fd_ = fd;
                self->raw_ = raw;
                self->address_ = address;
                self->identifier_ = static_cast<std::uint16_t>(std::random_device{}());
            }
            if (done) done(fd >= 0, error);
        });
    });
}

void IcmpPinger::startPing() {
    if (fd_ < 0 || running_) return;
    running_ = std::make_shared<std::atomic<bool>>(true);
    receiver_ = std::thread([this, fd = fd_, alive = std::weak_ptr<std::atomic<bool>>(running_)] {
        receiveLoop(fd, alive);
    });
    sendOne();
    std::weak_ptr<IcmpPinger> weak = weak_from_this();
    sendTimer_ = Timer::scheduledTimerWithTimeInterval(period_, true, [weak](Timer&) {
        if (auto self = weak.lock()) self->sendOne();
    });
}

void IcmpPinger::stop() {
    if (sendTimer_) sendTimer_->invalidate();
    sendTimer_.reset();
    if (running_) *running_ = false;
    running_.reset();
    if (receiver_.joinable()) receiver_.join();
    closeSocket();
}

void IcmpPinger::closeSocket() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void IcmpPinger::sendOne() {
    if (fd_ < 0) return;
    PingRecord record;
    record.sequence = nextSequence_++;
    std::uint8_t packet[kHeaderBytes + kPayloadBytes] = {};
    packet[0] = kEchoRequest;
    packet[4] = static_cast<std::uint8_t>(identifier_ >> 8);
    packet[5] = static_cast<std::uint8_t>(identifier_);
    packet[6] = static_cast<std::uint8_t>(record.sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(record.sequence);
    for (std::size_t i = 0; i < kPayloadBytes; ++i) packet[kHeaderBytes + i] = static_cast<std::uint8_t>('a' + i % 26);
    const std::uint16_t sum = internetChecksum(packet, sizeof packet);
    packet[2] = static_cast<std::uint8_t>(sum >> 8);
    packet[3] = static_cast<std::uint8_t>(sum);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address_;
    record.sendTime = Clock::monotonic();
    const ssize_t sent = sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    auto target = delegate();
    if (sent != static_cast<ssize_t>(sizeof packet)) {
        record.state = PingRecord::Failed;
        if (target) target->pingerDidFailToSendRecordError(*this, record, std::strerror(errno));
        return;
    }
    pending_[record.sequence] = record;
    if (target) target->pingerDidSendRecord(*this, record);
    std::weak_ptr<IcmpPinger> weak = weak_from_this();
    std::weak_ptr<std::atomic<bool>> alive = running_;
    const std::uint16_t sequence = record.sequence;
    DispatchQueue::main()->after(timeout_, [weak, alive, sequence] {
        auto self = weak.lock();
        auto running = alive.lock();
        if (!self || !running || !*running) return;
        auto it = self->pending_.find(sequence);
        if (it == self->pending_.end()) return;
        PingRecord late = it->second;
        self->pending_.erase(it);
        late.state = PingRecord::Failed;
        if (auto d = self->delegate()) d->pingerDidTimeoutRecord(*self, late);
    });
}

void IcmpPinger::receiveLoop(int fd, std::weak_ptr<std::atomic<bool>> alive) {
    std::weak_ptr<IcmpPinger> weak = weak_from_this();
    for (;;) {
        {
            auto running = alive.lock();
            if (!running || !*running) return;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 50);
        if (ready < 0 && errno != EINTR) {
            const std::string error = std::strerror(errno);
            dispatchAsyncMain([weak, error] {
                if (auto self = weak.lock(); self && self->running_)
                    if (auto d = self->delegate()) d->pingerDidFailWithError(*self, error);
            });
            return;
        }
        if (ready <= 0 || !(p.revents & POLLIN)) continue;
        std::string bytes(kMaxPacketBytes, '\0');
        const ssize_t got = recv(fd, bytes.data(), bytes.size(), 0);
        if (got <= 0) continue;
        bytes.resize(static_cast<std::size_t>(got));
        dispatchAsyncMain([weak, alive, bytes] {
            auto self = weak.lock();
            auto running = alive.lock();
            if (self && running && *running) self->handlePacket(bytes, Clock::monotonic());
        });
    }
}

void IcmpPinger::handlePacket(const std::string& bytes, TimeInterval at) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t size = bytes.size();
    if (raw_) {
        // A raw socket hands over the IP header too, and every ICMP packet of the host.
        if (size < 20) return;
        const std::size_t ipHeader = static_cast<std::size_t>(data[0] & 0x0f) * 4;
        if (ipHeader < 20 || size < ipHeader + kHeaderBytes) return;
        data += ipHeader;
        size -= ipHeader;
        if (data[0] == kEchoRequest || readBE16(data + 4) != identifier_) return;
    } else if (size < kHeaderBytes) {
        return;
    }
    const std::uint16_t sequence = readBE16(data + 6);
    // A datagram socket's kernel fills the checksum in on the way out but leaves replies as
    // they came, so both kinds check it.
    const bool valid = data[0] == kEchoReply && data[1] == 0 && internetChecksum(data, size) == 0 &&
                       size == kHeaderBytes + kPayloadBytes;
    auto it = pending_.find(sequence);
    const bool known = it != pending_.end();
    PingRecord record;
    if (known) {
        record = it->second;
        pending_.erase(it);
    } else {
        record.sequence = sequence;
    }
    record.receiveTime = at;
    auto target = delegate();
    if (valid && known) {
        record.state = PingRecord::Replied;
        if (target) target->pingerDidReceiveReplyRecord(*this, record);
    } else {
        record.state = PingRecord::Failed;
        if (target) target->pingerDidReceiveUnexpectedReplyRecord(*this, record);
    }
}

}  // namespace pf

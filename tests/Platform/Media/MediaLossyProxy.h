#pragma once
// A mobile line between one engine and the relay, on loopback: a UDP proxy that, while its
// faults are on, loses, repeats and reorders datagrams both ways by a fixed pattern, so a
// run sees the same faults on a loaded machine as on an idle one.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mediatest {

class MediaLossyProxy {
public:
    struct Faults {
        bool lose = false;     // one in 30, and a burst of 3 in every 100
        bool reorder = false;  // every fifth datagram held back behind the next
        bool repeat = false;   // one in 40 sent twice
    };

    // In front of the relay at 127.0.0.1:`relayPort`.
    explicit MediaLossyProxy(int relayPort) {
        front_ = bound();
        back_ = bound();
        relay_.sin_family = AF_INET;
        relay_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        relay_.sin_port = htons(static_cast<std::uint16_t>(relayPort));
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(front_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~MediaLossyProxy() {
        stopping_ = true;
        thread_.join();
        ::close(front_);
        ::close(back_);
    }
    MediaLossyProxy(const MediaLossyProxy&) = delete;
    MediaLossyProxy& operator=(const MediaLossyProxy&) = delete;

    // What an engine dials instead of the relay.
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    void setFaults(Faults f) {
        lose_ = f.lose;
        reorder_ = f.reorder;
        repeat_ = f.repeat;
    }
    // Datagrams lost, held back and repeated so far, both ways.
    std::uint64_t lost() const { return lost_; }
    std::uint64_t reordered() const { return reordered_; }

private:
    struct Way {
        std::uint64_t count = 0;
        std::optional<std::vector<std::uint8_t>> held;
    };

    static int bound() {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return fd;
    }

    void pass(Way& way, int fd, const sockaddr_in& to, std::vector<std::uint8_t> bytes) {
        auto send = [&](const std::vector<std::uint8_t>& b) {
            ::sendto(fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        };
        const std::uint64_t n = way.count++;
        if (lose_ && (n % 30 == 17 || n % 100 < 3)) {
            ++lost_;
            return;
        }
        if (reorder_ && !way.held && n % 5 == 2) {
            way.held = std::move(bytes);
            ++reordered_;
            return;
        }
        send(bytes);
        if (repeat_ && n % 40 == 9) send(bytes);
        flush(way, fd, to);
    }
    void flush(Way& way, int fd, const sockaddr_in& to) {
        if (!way.held) return;
        ::sendto(fd, way.held->data(), way.held->size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        way.held.reset();
    }

    void run() {
        std::uint8_t buffer[2048];
        Way up, down;
        while (!stopping_) {
            pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            if (::poll(fds, 2, 50) <= 0) {
                // A quiet line lets what it held go.
                flush(up, back_, relay_);
                if (hasEngine_) flush(down, front_, engine_);
                continue;
            }
            if (fds[0].revents & POLLIN) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n = ::recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n >= 0) {
                    engine_ = from;
                    hasEngine_ = true;
                    pass(up, back_, relay_, std::vector<std::uint8_t>(buffer, buffer + n));
                }
            }
            if (fds[1].revents & POLLIN) {
                const ssize_t n = ::recv(back_, buffer, sizeof buffer, 0);
                if (n >= 0 && hasEngine_) pass(down, front_, engine_, std::vector<std::uint8_t>(buffer, buffer + n));
            }
        }
    }

    int front_ = -1, back_ = -1, port_ = 0;
    sockaddr_in relay_{}, engine_{};
    bool hasEngine_ = false;
    std::atomic<bool> stopping_{false}, lose_{false}, reorder_{false}, repeat_{false};
    std::atomic<std::uint64_t> lost_{0}, reordered_{0};
    std::thread thread_;
};

}  // namespace mediatest

/*
 * Plays a fixed reply to each client from a background thread. The constructor opens the listening
 * socket and starts the thread, which takes one connection at a time, reads the request head,
 * writes the reply and closes. The loops check the stop flag and the deadline between short waits,
 * so the destructor can end the thread soon after setting the flag.
 */
#include "Platform/Testing/RawReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pf::testing {

namespace {

// Waits up to `ms` for the socket to be readable.
bool rawReplyReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace

RawReplyServer::RawReplyServer(std::string reply, std::chrono::milliseconds pause, std::chrono::milliseconds limit) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The zeroed address asks for port 0, so the system picks a free one; getsockname then writes
    // the real port back into addr.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listener_);
        // Marks the failure for baseUrl, which then returns an empty string, and keeps the
        // destructor from closing the descriptor again.
        listener_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    const auto end = std::chrono::steady_clock::now() + limit;
    // Started last, once listener_ and port_ are set; after a failed setup there is no thread to
    // join.
    thread_ = std::thread([this, reply = std::move(reply), pause, end] { serve(reply, pause, end); });
}

RawReplyServer::~RawReplyServer() {
    stop_.store(true);
    // Joined before the listener is closed, so serve never polls a closed descriptor.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string RawReplyServer::baseUrl() const {
    return listener_ < 0 ? std::string() : "http://127.0.0.1:" + std::to_string(port_);
}

void RawReplyServer::serve(std::string reply, std::chrono::milliseconds pause,
                           std::chrono::steady_clock::time_point end) {
    auto running = [&] { return !stop_.load() && std::chrono::steady_clock::now() < end; };
    while (running()) {
        if (!rawReplyReadable(listener_, 20)) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        connections_.fetch_add(1);
        // The request is read as it comes, up to its blank line; its content is not looked at.
        std::string request;
        char buffer[4096];
        while (running() && request.find("\r\n\r\n") == std::string::npos && rawReplyReadable(fd, 200)) {
            const auto got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        if (pause.count() == 0) {
            (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        } else {
            // Ten bytes with a pause of 100 ms take about a second; the pause is slept in 5 ms
            // slices so that a stop is noticed within it.
            for (std::size_t i = 0; i < reply.size() && running(); ++i) {
                const auto wake = std::chrono::steady_clock::now() + pause;
                while (running() && std::chrono::steady_clock::now() < wake) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // MSG_NOSIGNAL turns a client that has hung up into an error that ends the reply,
                // instead of a SIGPIPE that would kill the test process.
                if (::send(fd, reply.data() + i, 1, MSG_NOSIGNAL) <= 0) break;
            }
        }
        ::close(fd);
    }
}

}  // namespace pf::testing

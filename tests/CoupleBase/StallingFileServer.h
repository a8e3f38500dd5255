/*
 * Serves one in-memory body over loopback with one accepting thread and one thread for each
 * connection. serve() reads request heads, notes each GET's range in ranges_, and lets the GET
 * that finds the list empty be the one that goes wrong. mutex_ guards what the threads share with
 * the test, and stop_ ends their loops. The destructor joins the threads, so clients should be
 * done with the server before it goes.
 */
#pragma once
// A loopback server of one file whose first GET goes wrong part way: it sends the head
// and the first `sent` bytes of the body, then nothing (stall) or one byte every `pause`
// (trickle) until the server is destroyed. HEAD and later GETs are answered properly,
// a GET with "Range: bytes=N-" by 206 with the rest. Raw sockets, so the body can stop
// mid-way with the connection left open.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvr::testing {

class StallingFileServer {
public:
    enum class Mode { Stall, Trickle };

    StallingFileServer(std::string body, std::size_t sent, Mode mode,
                       std::chrono::milliseconds pause = std::chrono::milliseconds(1000))
        : body_(std::move(body)), sent_(sent), mode_(mode), pause_(pause) {
        // Port 0 in the zeroed address lets the system pick a free port, which getsockname then
        // reads back. If a step fails, port_ stays 0 and no thread is started.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~StallingFileServer() {
        // stop_ is set before the listener is shut down, so the loops end once accept is woken.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // The acceptor ends first, so no connection can be added after the swap. It is not
        // joinable if the constructor returned early.
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> connections;
        {
            // The threads are moved out under the lock but joined without it: serve() takes the
            // same mutex, and joining while holding it could deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            connections.swap(connections_);
        }
        for (auto& t : connections) t.join();
    }
    StallingFileServer(const StallingFileServer&) = delete;
    StallingFileServer& operator=(const StallingFileServer&) = delete;

    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/r/" + name;
    }
    // The Range header of each GET, "" for none.
    std::vector<std::string> ranges() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ranges_;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }
    bool send(int fd, const std::string& bytes) {
        // MSG_NOSIGNAL turns a connection closed by the client into an error return; otherwise
        // SIGPIPE could end the test process.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Waits `d` unless the server is stopping.
    void rest(std::chrono::milliseconds d) {
        // Sleeps in slices of 10 ms, so a long pause does not hold up the destructor.
        const auto until = std::chrono::steady_clock::now() + d;
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void serve(int fd) {
        // A receive timeout of 100 ms: an idle connection returns to the loop and looks at stop_
        // again.
        timeval tick{0, 100000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
        std::string pending;
        while (!stop_) {
            const auto end = pending.find("\r\n\r\n");
            if (end == std::string::npos) {
                char buffer[4096];
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got == 0) return;
                if (got > 0) pending.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            const std::string head = pending.substr(0, end);
            // Removes the head and its blank line (4 bytes); what remains belongs to the next
            // request on this connection.
            pending.erase(0, end + 4);
            const bool isHead = head.rfind("HEAD ", 0) == 0;
            std::string range;
            // The value starts 9 characters on: 2 for the line break and 7 for "Range: ". If it is
            // the last header, no line break follows and substr runs to the end.
            if (auto at = head.find("\r\nRange: "); at != std::string::npos)
                range = head.substr(at + 9, head.find("\r\n", at + 2) - at - 9);
            if (isHead) {
                if (!send(fd, "HTTP/1.1 200 OK\r\nETag: \"stall-1\"\r\nContent-Length: " + std::to_string(body_.size()) +
                                  "\r\n\r\n"))
                    return;
                continue;
            }
            // Testing and recording happen under one lock, so two GETs at once cannot both be
            // first. HEAD requests never get here.
            bool first;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                first = ranges_.empty();
                ranges_.push_back(range);
            }
            std::size_t from = 0;
            // stoull stops at the dash, so "bytes=400-" gives 400; the limit keeps substr within
            // the body.
            if (range.rfind("bytes=", 0) == 0) from = std::min<std::size_t>(std::stoull(range.substr(6)), body_.size());
            const std::string rest_ = body_.substr(from);
            const std::string status = from > 0 ? "206 Partial Content" : "200 OK";
            // One version for good, named as file servers name theirs.
            std::string reply = "HTTP/1.1 " + status + "\r\nETag: \"stall-1\"\r\nContent-Length: " +
                                std::to_string(rest_.size()) + "\r\n";
            // For a body of 1000 bytes and an offset of 400, the length is 600 and the range
            // "bytes 400-999/1000".
            if (from > 0)
                reply += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body_.size() - 1) + "/" +
                         std::to_string(body_.size()) + "\r\n";
            reply += "\r\n";
            if (!first) {
                if (!send(fd, reply + rest_)) return;
                continue;
            }
            // The head promises the full length but only sent_ bytes follow, so the client keeps
            // waiting for the rest.
            if (!send(fd, reply + rest_.substr(0, sent_))) return;
            for (std::size_t i = sent_; !stop_ && i < rest_.size(); ++i) {
                rest(pause_);
                // Stall leaves after one pause without sending; Trickle goes on with byte sent_,
                // then the next.
                if (mode_ == Mode::Stall || stop_) break;
                if (!send(fd, rest_.substr(i, 1))) return;
            }
            while (!stop_) rest(std::chrono::milliseconds(100));
            return;
        }
    }

    std::string body_;
    std::size_t sent_;
    Mode mode_;
    std::chrono::milliseconds pause_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<std::string> ranges_;
};

}  // namespace kvr::testing

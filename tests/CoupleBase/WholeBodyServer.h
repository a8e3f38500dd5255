/*
 * Serves in-memory files to a client in the same process, over real HTTP on a port the kernel
 * picks. A test registers bodies or scripted replies, calls start(), and hands url() to the code
 * under test; one background thread then accepts a connection, reads one request, replies and
 * closes. The maps of bodies, scripts and GET counts are shared between that thread and the test
 * under one mutex, so entries can be added or changed while the server runs. Destruction stops the
 * thread.
 */
#pragma once
// A loopback server that ignores Range, as some file servers do: every GET of "/w/<name>"
// gets the whole file with status 200, whatever it asked for. Written on a bare socket,
// since the project's server library answers a Range by itself.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace kvr::testing {

class WholeBodyServer {
public:
    // The thread is joined before the listener closes, so run() never polls a closed descriptor.
    // The wait is up to one 50 ms poll, or longer while a request is being answered.
    ~WholeBodyServer() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    void put(const std::string& name, std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[name] = std::move(bytes);
    }
    // A reply of the test's own, written verbatim (status line, headers and body), for a
    // server that lies; it is given the request's "Range" value and the number of the GET.
    using Script = std::function<std::string(const std::string& range, int get)>;
    // A script takes precedence over a file put under the same name. It runs on the server's
    // thread, so whatever it captures must outlive the server or be guarded.
    void script(const std::string& name, Script reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        scripts_[name] = std::move(reply);
    }
    // Counts GETs only, not HEADs; a name not yet asked for gives 0.
    int getsOf(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return gets_[name];
    }
    // Call it once: assigning over a running thread would terminate the program. After a failure
    // the destructor still closes the socket.
    bool start() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port is left at 0, so the kernel chooses a free one and getsockname reads it back
        // for url().
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        port_ = ntohs(address.sin_port);
        // Started last, once listener_ and port_ are set, since run() reads the listener without a
        // lock.
        thread_ = std::thread([this] { run(); });
        return true;
    }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/w/" + name;
    }

private:
    void run() {
        while (!stopping_) {
            pollfd wait{listener_, POLLIN, 0};
            // The short timeout lets the loop notice stopping_ even when no client connects.
            if (::poll(&wait, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // Clients are served one after another; a slow one holds up the next.
            answer(client);
            ::close(client);
        }
    }
    void answer(int client) {
        std::string request;
        char buffer[4096];
        // A request may arrive in pieces, so reading goes on to the blank line that ends the
        // headers, with a cap on size and a 2 s limit on each wait.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const auto space = request.find(' ');
        const auto end = request.find(' ', space + 1);
        if (space == std::string::npos || end == std::string::npos) return;
        const std::string method = request.substr(0, space);
        const std::string path = request.substr(space + 1, end - space - 1);
        // "GET /w/a.mp4 HTTP/1.1" gives the name "a.mp4"; a path without the prefix gives an empty
        // name.
        const std::string name = path.rfind("/w/", 0) == 0 ? path.substr(3) : "";
        std::string body;
        bool found = false;
        Script scripted;
        int get = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (method == "GET") get = ++gets_[name];
            // The script is copied so that it runs after the lock is released and may itself call
            // put() or getsOf() without a deadlock.
            if (auto s = scripts_.find(name); s != scripts_.end()) scripted = s->second;
            auto it = files_.find(name);
            if (it != files_.end()) {
                found = true;
                body = it->second;
            }
        }
        if (scripted) {
            std::string range;
            const auto at = request.find("\r\nRange: ");
            // The 9 skips "\r\nRange: ", leaving for example "bytes=0-99"; without the header the
            // script gets an empty string.
            if (at != std::string::npos) range = request.substr(at + 9, request.find("\r\n", at + 9) - at - 9);
            sendAll(client, scripted(range, get));
            return;
        }
        std::string reply = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        if (!found) body = "no such file";
        reply += "Content-Type: video/mp4\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\n\r\n";
        // A HEAD still announces the full body's length but gets no body.
        if (method != "HEAD") reply += body;
        sendAll(client, reply);
    }
    static void sendAll(int client, const std::string& reply) {
        for (std::size_t sent = 0; sent < reply.size();) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error return instead of a SIGPIPE that would kill the test
            // process.
            const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // Guards the three maps below.
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> gets_;
    std::map<std::string, Script> scripts_;
};

}  // namespace kvr::testing

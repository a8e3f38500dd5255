#pragma once
// A loopback TCP proxy that stands for a line between a client and a server: each byte,
// each close and each reset reaches the other side `oneWay` later, in order, as on a long
// line, and a new connection's first bytes wait a round trip more (its handshake); chosen
// connections can be cut (reset both ways) when their first bytes arrive, as a lossy line
// drops them. No root needed: it is a plain socket program.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pf::testing {

class LineProxy {
public:
    // Forwards 127.0.0.1:<port()> to 127.0.0.1:<targetPort>.
    explicit LineProxy(int targetPort, std::chrono::milliseconds oneWay = std::chrono::milliseconds(0));
    ~LineProxy();
    LineProxy(const LineProxy&) = delete;
    LineProxy& operator=(const LineProxy&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string baseUrl() const;
    // Connections accepted so far.
    int connections() const { return connections_.load(); }
    // Called with each connection's number (from 1) as its client's first bytes arrive:
    // true cuts the connection there (both sides reset, nothing forwarded).
    void setCut(std::function<bool(int connection)> cut);
    // Cuts every open connection now (both sides reset), as a line that goes down.
    void cutOpenConnections();
    // Connections cut so far.
    int cuts() const { return cuts_.load(); }
    // While holding, a new connection is taken and never answered (nothing of it goes on),
    // as a server that hangs; connections taken after are forwarded again.
    void setHolding(bool holding) { holding_ = holding; }
    // Held connections whose client has sent something (its request waits there).
    int heldAsking() const;
    // Times a client sent on a connection its server had already closed (the close still on
    // its way back): a request lost to the race of a kept connection.
    int sentAfterServerClosed() const { return late_.load(); }

    struct Pipe;

private:
    void acceptLoop();

    int listener_ = -1;
    int port_ = 0;
    int targetPort_;
    std::chrono::milliseconds oneWay_;
    std::atomic<bool> stop_{false}, holding_{false};
    std::atomic<int> connections_{0}, cuts_{0}, late_{0};
    mutable std::mutex mutex_;
    std::function<bool(int)> cut_;
    std::vector<std::shared_ptr<Pipe>> pipes_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace pf::testing

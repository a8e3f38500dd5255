#pragma once
// A loopback server that answers every connection with the same raw bytes, as a hostile
// server would write them: framing of its own choosing, or one byte at a time. It stops by
// itself after its time limit, and when it goes.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace pf::testing {

class RawReplyServer {
public:
    // `pause` comes before each byte (none: the reply goes at once); a connection is
    // closed when its reply is written. Nothing is served after `limit`.
    explicit RawReplyServer(std::string reply, std::chrono::milliseconds pause = std::chrono::milliseconds(0),
                            std::chrono::milliseconds limit = std::chrono::seconds(10));
    ~RawReplyServer();
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    // "http://127.0.0.1:<port>" (no slash at the end); empty when the socket failed.
    std::string baseUrl() const;
    // Connections taken so far.
    int connections() const { return connections_.load(); }

private:
    void serve(std::string reply, std::chrono::milliseconds pause, std::chrono::steady_clock::time_point end);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace pf::testing

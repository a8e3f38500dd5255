// A kept connection's later request against servers that answer part of it and close, and
// against hostile Keep-Alive values: a request is never sent again once a whole line of its
// answer came back, and no announced idle time breaks reuse or the client.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Testing/LoopbackListener.h"
#include "Platform/Testing/Testing.h"

using pf::HttpClient;
using pf::HttpRequest;
using pf::HttpResponse;

namespace {

// What the server does with one request: the bytes it writes back, then whether it closes.
struct ScriptedReply {
    std::string bytes;
    bool close = false;
    // Read the request's body before answering (false: answer after the head).
    bool readBody = true;
    // Written after the head and before the body is read (a 100 Continue).
    std::string interim;
};

// A loopback server whose answer to the n-th request of each connection comes from a script.
class ScriptedServer {
public:
    using Script = std::function<ScriptedReply(int n)>;
    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        listener_ = pf::testing::listenOnLoopback(64, port_);
        if (listener_ < 0) return;
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~ScriptedServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& t : workers_) t.join();
        if (listener_ >= 0) ::close(listener_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int connections() const { return connections_.load(); }
    // Requests whose head (and body, where read) reached the server.
    int requests() const { return requests_.load(); }
    // Request bodies read whole: requests the server acted on.
    int bodies() const { return bodies_.load(); }

private:
    void acceptLoop() {
        while (!stop_) {
            if (!pf::testing::readableWithin(listener_, 20)) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            connections_.fetch_add(1);
            std::lock_guard<std::mutex> lock(mutex_);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }
    bool fill(int fd, std::string& pending) {
        while (!stop_ && !pf::testing::readableWithin(fd, 20)) {
        }
        if (stop_) return false;
        char buffer[16384];
        const auto got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    void serve(int fd) {
        std::string pending;
        for (int n = 0; !stop_; ++n) {
            std::size_t end;
            while ((end = pending.find("\r\n\r\n")) == std::string::npos)
                if (!fill(fd, pending)) return finish(fd);
            std::size_t length = 0;
            const auto at = pending.find("Content-Length: ");
            if (at != std::string::npos && at < end) length = std::stoul(pending.substr(at + 16));
            requests_.fetch_add(1);
            const ScriptedReply reply = script_(n);
            if (!reply.interim.empty()) (void)::send(fd, reply.interim.data(), reply.interim.size(), MSG_NOSIGNAL);
            if (reply.readBody) {
                while (pending.size() < end + 4 + length)
                    if (!fill(fd, pending)) return finish(fd);
                bodies_.fetch_add(1);
                pending.erase(0, end + 4 + length);
            }
            (void)::send(fd, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
            if (reply.close) break;
        }
        finish(fd);
    }
    static void finish(int fd) { ::close(fd); }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0}, requests_{0}, bodies_{0};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

std::string okReply(const std::string& extraHeaders = "") {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n" + extraHeaders + "\r\nok";
}

HttpResponse scriptedRoundTrip(HttpRequest request) {
    std::optional<HttpResponse> got;
    HttpClient::shared()->send(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
}

}  // namespace

TEST(HttpResendHostile, APostAnsweredInPartIsNeverSentAgain) {
    // The server took the POST whole and acted on it; then a line or more of an answer came
    // back and the connection closed. Sending it again would do its work twice. (Less than
    // a whole line, libcurl takes for no answer and sends again, as browsers do.)
    struct Case {
        const char* name;
        ScriptedReply later;
        bool fails = true;
    };
    const Case cases[] = {
        // An answer with no length ends with its connection: an empty 200.
        {"a status line and no header", {"HTTP/1.1 200 OK\r\n", true}, false},
        {"a head and no chunk", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", true}},
        {"a head and a chunk cut short", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true}},
        // 100 Continue, then the body read and the connection closed.
        {"100 Continue then closed", {"", true, true, "HTTP/1.1 100 Continue\r\n\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server([&](int n) { return n == 0 ? ScriptedReply{okReply()} : c.later; });
        ASSERT_TRUE(scriptedRoundTrip(HttpRequest::post(server.url("/first"), "{}", "application/json")).isSuccessStatus());
        auto pay = HttpRequest::post(server.url("/pay"), std::string(64, 'x'), "application/json");
        pay.headers.set("Expect", "100-continue");
        const auto cut = scriptedRoundTrip(pay);
        if (c.fails) {
            EXPECT_FALSE(cut.isSuccessStatus()) << cut.statusCode;
            EXPECT_NE(cut.error, pf::HttpErrorKind::Cancelled) << cut.errorText;
        }
        EXPECT_EQ(server.bodies(), 2) << "the POST was acted on more than once";
        EXPECT_EQ(server.requests(), 2);
    }
}

TEST(HttpResendHostile, AServerThatActedAndAnsweredNothingGetsTheRequestOnceMore) {
    // Nothing of an answer came back on a reused connection: sent again once, as browsers
    // and libcurl do, although this server did act on it. Once only.
    ScriptedServer server([](int n) { return n == 0 ? ScriptedReply{okReply()} : ScriptedReply{"", true}; });
    ASSERT_TRUE(scriptedRoundTrip(HttpRequest::post(server.url("/first"), "{}", "application/json")).isSuccessStatus());
    const auto second = scriptedRoundTrip(HttpRequest::post(server.url("/pay"), "{}", "application/json"));
    EXPECT_TRUE(second.isSuccessStatus()) << second.errorText;
    EXPECT_EQ(server.bodies(), 3);
    EXPECT_EQ(server.connections(), 2);
}

TEST(HttpResendHostile, HostileKeepAliveValuesNeitherBreakNorStopReuse) {
    struct Case {
        const char* name;
        const char* headers;
        bool reused;
    };
    const Case cases[] = {
        {"negative", "Keep-Alive: timeout=-1\r\n", true},
        {"past any integer", "Keep-Alive: timeout=99999999999999999999\r\n", true},
        {"not a number", "Keep-Alive: timeout=abc\r\n", true},
        {"empty", "Keep-Alive: timeout=\r\n", true},
        {"no requests left", "Keep-Alive: max=0\r\n", true},
        {"a huge one", "Keep-Alive: timeout=9223372036854775807\r\n", true},
        {"two fields", "Keep-Alive: timeout=600\r\nKeep-Alive: timeout=abc\r\n", true},
        {"a name ending in timeout", "Keep-Alive: xtimeout=0\r\n", true},
        {"a long idle time", "Keep-Alive: timeout=600, max=100\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server([&](int) { return ScriptedReply{okReply(c.headers)}; });
        for (int i = 0; i < 3; ++i) {
            const auto r = scriptedRoundTrip(HttpRequest::get(server.url("/k")));
            EXPECT_EQ(r.statusCode, 200) << r.errorText;
        }
        EXPECT_EQ(server.connections() == 1, c.reused) << server.connections();
        EXPECT_EQ(server.requests(), 3);
    }
}

TEST(HttpResendHostile, ManyBlockingSendsAtOnceFromWorkersAndTheMainThread) {
    ScriptedServer server([](int) { return ScriptedReply{okReply()}; });
    constexpr int kSenders = 40;
    std::atomic<int> answered{0}, finished{0};
    for (int i = 0; i < kSenders; ++i)
        pf::dispatchAsyncGlobal([&] {
            if (HttpClient::shared()->sendSync(HttpRequest::get(server.url("/s"))).statusCode == 200) ++answered;
            ++finished;
        });
    // The main thread blocks too: the engine does not need it to finish a transfer.
    const auto onMain = HttpClient::shared()->sendSync(HttpRequest::get(server.url("/main")));
    EXPECT_EQ(onMain.statusCode, 200) << onMain.errorText;
    EXPECT_TRUE(pf::testing::runUntil([&] { return finished.load() == kSenders; }));
    EXPECT_EQ(answered.load(), kSenders);
    EXPECT_EQ(server.requests(), kSenders + 1);
}

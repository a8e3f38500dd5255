// A kept connection that the server closes as the next request arrives: the request is sent
// again on a fresh connection, once, when nothing of its answer came back; a connection is
// not used past the idle time the server announced.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Testing/ApacheServer.h"
#include "Platform/Testing/LineProxy.h"
#include "Platform/Testing/LoopbackListener.h"
#include "Platform/Testing/Testing.h"

using pf::HttpClient;
using pf::HttpRequest;
using pf::HttpResponse;

namespace {

// How a kept-connection server treats the request that comes after a connection's first.
enum class Later {
    Answer,       // answered like the first
    CloseRead,    // read whole, then the connection closed unanswered (FIN)
    Reset,        // the connection reset as it arrives, unread (RST)
    HalfAnswer,   // the head of an answer and part of its body, then closed
};

// A loopback server that keeps connections open and treats each connection's later
// requests as `later` says (its first is always answered). Requests that arrive on a kept
// connection after `idleLimit` are dropped as a server past its keep-alive time would.
class KeptConnectionServer {
public:
    explicit KeptConnectionServer(Later later, std::string keepAliveHeader = "",
                                  std::chrono::milliseconds idleLimit = std::chrono::hours(1))
        : later_(later), keepAlive_(std::move(keepAliveHeader)), idleLimit_(idleLimit) {
        listener_ = pf::testing::listenOnLoopback(16, port_);
        if (listener_ < 0) return;
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~KeptConnectionServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (auto& t : workers_) t.join();
        if (listener_ >= 0) ::close(listener_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int connections() const { return connections_.load(); }
    // Requests that reached the server, answered or not.
    int requests() const { return requests_.load(); }
    // Requests that came on a kept connection past its idle limit.
    int late() const { return late_.load(); }
    // Time since the last answer went out.
    std::chrono::steady_clock::duration idle() const {
        return std::chrono::steady_clock::now() - std::chrono::steady_clock::time_point(
                                                      std::chrono::steady_clock::duration(lastAnswer_.load()));
    }

private:
    void acceptLoop() {
        while (!stop_) {
            if (!pf::testing::readableWithin(listener_, 20)) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            connections_.fetch_add(1);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Reads one request (head and Content-Length body); false when the connection ended.
    bool readRequest(int fd, std::string& pending, bool consume) {
        for (;;) {
            const auto end = pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                const auto at = pending.find("Content-Length: ");
                if (at != std::string::npos && at < end) length = std::stoul(pending.substr(at + 16));
                if (pending.size() >= end + 4 + length) {
                    if (consume) pending.erase(0, end + 4 + length);
                    return true;
                }
            }
            if (!consume && !pending.empty()) return true;
            while (!stop_ && !pf::testing::readableWithin(fd, 20)) {
            }
            if (stop_) return false;
            char buffer[16384];
            const auto got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
    }

    void serve(int fd) {
        std::string pending;
        auto lastAnswer = std::chrono::steady_clock::now();
        for (int n = 0; !stop_; ++n) {
            const bool answer = n == 0 || later_ == Later::Answer;
            if (!readRequest(fd, pending, answer || later_ == Later::CloseRead || later_ == Later::HalfAnswer)) break;
            requests_.fetch_add(1);
            if (n > 0 && std::chrono::steady_clock::now() - lastAnswer > idleLimit_) {
                late_.fetch_add(1);
                break;
            }
            if (!answer && later_ == Later::Reset) {
                linger off{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
                break;
            }
            if (!answer && later_ == Later::HalfAnswer) {
                const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 10\r\n\r\nhalf";
                (void)::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
                break;
            }
            if (!answer) break;
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n";
            if (!keepAlive_.empty()) reply += "Keep-Alive: " + keepAlive_ + "\r\n";
            reply += "\r\nok";
            (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            lastAnswer = std::chrono::steady_clock::now();
            lastAnswer_ = lastAnswer.time_since_epoch().count();
        }
        ::close(fd);
    }

    Later later_;
    std::string keepAlive_;
    std::chrono::milliseconds idleLimit_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0}, requests_{0}, late_{0};
    std::atomic<std::chrono::steady_clock::rep> lastAnswer_{0};
    std::thread thread_;
    std::vector<std::thread> workers_;
};

HttpResponse keptRoundTrip(HttpRequest request) {
    std::optional<HttpResponse> got;
    HttpClient::shared()->send(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
}

HttpResponse keptSyncRoundTrip(const HttpRequest& request) {
    std::atomic<bool> done{false};
    HttpResponse got;
    pf::dispatchAsyncGlobal([&] {
        got = HttpClient::shared()->sendSync(request);
        done = true;
    });
    EXPECT_TRUE(pf::testing::runUntil([&] { return done.load(); }));
    return got;
}

}  // namespace

TEST(HttpKeptConnection, ARequestOnAConnectionClosedUnderItGoesAgainOnAFreshOne) {
    struct Case {
        const char* name;
        Later later;
        const char* method;
        bool sync;
        std::size_t bodyBytes = 7;
    };
    const Case cases[] = {
        {"closed after reading, GET", Later::CloseRead, "GET", false},
        {"closed after reading, POST", Later::CloseRead, "POST", false},
        {"reset, POST", Later::Reset, "POST", false},
        {"reset, HEAD", Later::Reset, "HEAD", false},
        {"reset, PUT", Later::Reset, "PUT", false},
        // Still being sent when the reset comes.
        {"reset, 5 MiB PUT", Later::Reset, "PUT", false, 5u << 20},
        // A blocking caller's requests share the kept connections too.
        {"closed after reading, sync POST", Later::CloseRead, "POST", true},
        {"reset, sync GET", Later::Reset, "GET", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeptConnectionServer server(c.later);
        auto make = [&](const std::string& path) {
            HttpRequest r = HttpRequest::post(server.url(path), std::string(c.bodyBytes, 'x'), "text/plain");
            r.method = c.method;
            return r;
        };
        auto send = [&](const HttpRequest& r) { return c.sync ? keptSyncRoundTrip(r) : keptRoundTrip(r); };
        const auto first = send(make("/first"));
        ASSERT_TRUE(first.isSuccessStatus()) << first.errorText;
        // Sent on the kept connection, which the server closes: answered on a new one.
        const auto second = send(make("/second"));
        EXPECT_TRUE(second.isSuccessStatus()) << second.errorText;
        EXPECT_EQ(server.connections(), 2);
        // Once: the same request reached the server twice, not more.
        EXPECT_EQ(server.requests(), 3);
    }
}

TEST(HttpKeptConnection, AnAnswerCutShortIsNotSentAgain) {
    // Something of the answer came back: the request was taken, and asking again could do
    // its work twice.
    KeptConnectionServer server(Later::HalfAnswer);
    auto post = [&] { return HttpRequest::post(server.url("/pay"), "{}", "application/json"); };
    ASSERT_TRUE(keptRoundTrip(post()).isSuccessStatus());
    const auto cut = keptRoundTrip(post());
    EXPECT_FALSE(cut.ok());
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(server.connections(), 1);
}

TEST(HttpKeptConnection, NotUsedPastTheIdleTimeTheServerAnnounced) {
    // The server keeps a connection one second and drops a request that comes later on it,
    // as one whose close is still on its way to the client would.
    KeptConnectionServer server(Later::Answer, "timeout=1, max=100", std::chrono::milliseconds(1000));
    auto get = [&](const char* path) { return keptRoundTrip(HttpRequest::get(server.url(path))); };
    ASSERT_TRUE(get("/a").isSuccessStatus());
    ASSERT_TRUE(get("/b").isSuccessStatus());
    EXPECT_EQ(server.connections(), 1);  // kept while fresh
    ASSERT_TRUE(pf::testing::runUntil([&] { return server.idle() > std::chrono::milliseconds(1100); }));
    const auto late = get("/c");
    EXPECT_TRUE(late.isSuccessStatus()) << late.errorText;
    EXPECT_EQ(server.late(), 0) << "a connection past its announced idle time was used";
    EXPECT_EQ(server.connections(), 2);
}

TEST(HttpKeptConnection, ApachesDefaultOverALongLine) {
    // Debian's Apache keeps an idle connection 5 s and, to HTTP/1.1, says nothing of it. Over
    // a line of 600 ms each way its close takes that long to arrive: a request sent 4.3 s
    // after the last answer reaches it after it closed. The request is not lost for that.
    pf::testing::ApacheServer apache;
    apache.setKeepAliveTimeout(5);
    ASSERT_TRUE(apache.start()) << apache.why();
    ASSERT_TRUE(apache.put("kept.txt", "kept"));
    pf::testing::LineProxy line(apache.port(), std::chrono::milliseconds(600));
    const std::string url = line.baseUrl() + "/files/kept.txt";
    ASSERT_EQ(keptRoundTrip(HttpRequest::get(url)).statusCode, 200);
    ASSERT_EQ(keptRoundTrip(HttpRequest::get(url)).statusCode, 200);
    EXPECT_EQ(line.connections(), 1);
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return std::chrono::steady_clock::now() - answered > std::chrono::milliseconds(4300); }, 10));
    // A POST: sent again only because nothing of an answer came back on a reused connection.
    const auto late = keptRoundTrip(HttpRequest::post(url, "{}", "application/json"));
    EXPECT_EQ(late.statusCode, 200) << late.errorText;
    // It raced the close (once at most) and went again on a fresh connection.
    EXPECT_LE(line.sentAfterServerClosed(), 1);
    EXPECT_EQ(line.connections(), 2);
}

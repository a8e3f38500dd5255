#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Testing.h"

using pf::HttpClient;
using pf::HttpRequest;
using pf::HttpResponse;
using pf::HttpServer;
using pf::HttpServerRequest;
using pf::HttpServerResponse;

namespace {

HttpResponse fetch(HttpRequest request) {
    std::optional<HttpResponse> got;
    HttpClient::shared()->send(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
}

TEST(HttpServer, RoutesQueryHeadersAndStatus) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    HttpServerRequest seen;
    server->get(R"(/items/(\d+))", [&](const HttpServerRequest& req, HttpServerResponse& res) {
        seen = req;
        res.status = 202;
        res.headers.set("ETag", "\"abc\"");
        res.setBody("item", "text/html");
    });
    ASSERT_TRUE(server->start());
    EXPECT_TRUE(server->isRunning());
    EXPECT_GT(server->port(), 0);

    auto request = HttpRequest::get(server->baseUrl() + "/items/42?name=%E5%B0%8F%E6%98%8E&empty=&name=second");
    request.headers.set("X-Kind", "test");
    auto r = fetch(request);
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.statusCode, 202);
    EXPECT_EQ(r.header("etag"), "\"abc\"");
    EXPECT_EQ(r.header("Content-Type"), "text/html");
    EXPECT_EQ(r.body, "item");
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/items/42");
    EXPECT_EQ(seen.param("name"), "小明");
    EXPECT_TRUE(seen.hasParam("empty"));
    EXPECT_FALSE(seen.hasParam("missing"));
    EXPECT_EQ(seen.header("x-kind"), "test");

    // The pattern must match the whole path; nothing else is routed.
    for (const char* path : {"/items/4x", "/items/42/more", "/other"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetch(HttpRequest::get(server->baseUrl() + path)).statusCode, 404);
    }

    server->stop();
    server->stop();
    EXPECT_FALSE(server->isRunning());
}

// A GET route that tells a HEAD only the length: one Content-Length, no body, and the
// kept connection still serves the GET after it.
TEST(HttpServer, HeadToldOnlyTheLength) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    server->get(R"(/len/(\d+))", [](const HttpServerRequest& req, HttpServerResponse& res) {
        const std::size_t length = std::stoul(req.path.substr(5));
        res.contentType = "application/octet-stream";
        if (req.method == "HEAD")
            res.headLength = length;
        else
            res.body.assign(length, 'x');
    });
    ASSERT_TRUE(server->start());
    for (std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{3} << 20}) {
        SCOPED_TRACE(length);
        const std::string url = server->baseUrl() + "/len/" + std::to_string(length);
        auto head = HttpRequest::get(url);
        head.method = "HEAD";
        auto told = fetch(head);
        ASSERT_TRUE(told.ok()) << told.errorText;
        EXPECT_EQ(told.statusCode, 200);
        EXPECT_EQ(told.header("Content-Length"), std::to_string(length));
        EXPECT_EQ(told.header("Content-Type"), "application/octet-stream");
        EXPECT_TRUE(told.body.empty());
        auto got = fetch(HttpRequest::get(url));
        ASSERT_TRUE(got.ok()) << got.errorText;
        EXPECT_EQ(got.body.size(), length);
    }
    EXPECT_EQ(server->connectionCount(), 1u);
    server->stop();
}

TEST(HttpServer, GivenPortAndBusyPort) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto first = HttpServer::create();
    ASSERT_TRUE(first->start());
    auto second = HttpServer::create();
    std::string error;
    EXPECT_FALSE(second->start(first->port(), "127.0.0.1", &error));
    EXPECT_FALSE(error.empty());
    first->stop();
}

// A raw loopback connection, for what the HTTP client hides: reuse and slow senders.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    void endSending() { ::shutdown(fd_, SHUT_WR); }
    bool sendText(const std::string& text) {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // Reads until `count` replies of the form below have arrived, or the peer stops.
    std::string readReplies(int count, const std::string& marker) {
        std::string got;
        char buffer[4096];
        while (occurrences(got, marker) < count) {
            ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    int localPort() const {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }
    static int occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

private:
    int fd_;
    bool connected_ = false;
};

// The server's end of a loopback connection lives in this process: find it by its peer.
std::optional<int> serverSocketFor(int serverPort, int clientPort) {
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t a = sizeof(local), b = sizeof(peer);
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &a) != 0 || local.sin_family != AF_INET) continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &b) != 0) continue;
        if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == clientPort) return fd;
    }
    return std::nullopt;
}

TEST(HttpServer, KeepsAConnectionForFurtherRequestsWithNoDelay) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    std::atomic<int> served{0};
    std::atomic<int> noDelay{-1};
    RawConnection* current = nullptr;
    server->get("/ping", [&](const HttpServerRequest&, HttpServerResponse& res) {
        if (auto fd = current ? serverSocketFor(server->port(), current->localPort()) : std::nullopt) {
            int value = 0;
            socklen_t length = sizeof(value);
            if (::getsockopt(*fd, IPPROTO_TCP, TCP_NODELAY, &value, &length) == 0) noDelay = value;
        }
        res.setBody("pong" + std::to_string(++served), "text/plain");
    });
    ASSERT_TRUE(server->start());

    RawConnection connection(server->port());
    ASSERT_TRUE(connection.connected());
    current = &connection;
    const std::string request = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_TRUE(connection.sendText(request));
    std::string first = connection.readReplies(1, "pong");
    ASSERT_TRUE(connection.sendText(request));
    std::string second = connection.readReplies(1, "pong");
    EXPECT_NE(first.find("pong1"), std::string::npos) << first;
    EXPECT_NE(second.find("pong2"), std::string::npos) << second;
    EXPECT_EQ(server->connectionCount(), 1u);
    EXPECT_GT(noDelay.load(), 0);
    // It says how long it keeps an idle connection: as long as common servers do (5 s and up).
    const auto at = second.find("Keep-Alive: timeout=");
    ASSERT_NE(at, std::string::npos) << second;
    EXPECT_GE(std::atoi(second.c_str() + at + 20), 5) << second;
    server->stop();
}

TEST(HttpServer, IdleKeptConnectionsGiveWayToNewOnes) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    server->get("/ping", [](const HttpServerRequest&, HttpServerResponse& res) { res.setBody("pong", "text/plain"); });
    ASSERT_TRUE(server->start());
    // More idle kept connections than the server has workers: a newcomer is still served,
    // long before their idle time is over.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 80; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(idle.back()->connected());
        ASSERT_TRUE(idle.back()->sendText("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_NE(idle.back()->readReplies(1, "pong").find("pong"), std::string::npos);
    }
    auto request = HttpRequest::get(server->baseUrl() + "/ping");
    request.timeout = 4;
    const auto r = fetch(request);
    EXPECT_EQ(r.body, "pong") << r.errorText;
    server->stop();
}

TEST(HttpServer, SlowSendersDoNotHoldEveryWorker) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    server->get("/ping", [](const HttpServerRequest&, HttpServerResponse& res) { res.setBody("pong", "text/plain"); });
    ASSERT_TRUE(server->start());

    // More slow senders than the library's fixed pool has threads; each sends part of a
    // request and then a byte now and then, never pausing long enough to time out.
    const unsigned slowCount = std::max(8u, std::thread::hardware_concurrency()) + 8;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (unsigned i = 0; i < slowCount; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->sendText("GET /ping HTTP/1.1\r\nX-Slow: ");
    }
    std::atomic<bool> done{false};
    std::thread dribbler([&] {
        for (int round = 0; round < 60 && !done; ++round) {
            for (auto& c : slow) c->sendText("a");
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    EXPECT_TRUE(pf::testing::runUntil([&] { return server->connectionCount() >= slowCount; }));
    auto request = HttpRequest::get(server->baseUrl() + "/ping");
    request.timeout = 10;
    auto r = fetch(request);
    done = true;
    dribbler.join();
    EXPECT_EQ(r.body, "pong") << r.errorText;
    server->stop();
}

// Every worker busy, then new connections whose first bytes come only once workers have
// taken them up (as on a long line, a round trip after the connection): each is answered.
TEST(HttpServer, NewConnectionsWaitForTheirFirstBytesInACrowd) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> holding{0};
    server->get("/hold", [&](const HttpServerRequest&, HttpServerResponse& res) {
        ++holding;
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return release; });
        res.setBody("held", "text/plain");
    });
    server->get("/ping", [](const HttpServerRequest&, HttpServerResponse& res) { res.setBody("pong", "text/plain"); });
    ASSERT_TRUE(server->start());

    constexpr int kWorkers = 64;
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < kWorkers; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(held.back()->connected());
        ASSERT_TRUE(held.back()->sendText("GET /hold HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    }
    ASSERT_TRUE(pf::testing::runUntil([&] { return holding.load() == kWorkers; }));
    // More silent newcomers than workers, so that some still wait while the others are taken.
    std::vector<std::unique_ptr<RawConnection>> late;
    for (int i = 0; i < kWorkers + 16; ++i) {
        late.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(late.back()->connected());
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    for (auto& c : held) EXPECT_NE(c->readReplies(1, "held").find("held"), std::string::npos);
    // Every worker has taken up a newcomer before any of them sends.
    ASSERT_TRUE(pf::testing::runUntil([&] { return server->connectionCount() >= 2u * kWorkers; }));
    for (auto& c : late) ASSERT_TRUE(c->sendText("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    int answered = 0;
    for (auto& c : late) answered += c->readReplies(1, "pong").find("pong") != std::string::npos;
    EXPECT_EQ(answered, static_cast<int>(late.size()));
    server->stop();
}

// A crowd of requests at once from the app's own client, far more than the server's
// workers: every one is answered.
TEST(HttpServer, ACrowdOfRequestsAtOnceIsAllAnswered) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    // Both ends of each connection are in this process.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    constexpr rlim_t kNeeded = 2 * 1000 + 256;
    if (files.rlim_cur < kNeeded) {
        if (files.rlim_max < kNeeded) GTEST_SKIP() << "the open-file limit " << files.rlim_max << " is too low";
        files.rlim_cur = kNeeded;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    }
    auto server = HttpServer::create();
    std::atomic<int> busy{0}, busiest{0};
    server->get("/item/([0-9]+)", [&](const HttpServerRequest& req, HttpServerResponse& res) {
        const int now = ++busy;
        for (int seen = busiest; now > seen && !busiest.compare_exchange_weak(seen, now);) {}
        // A little work per request, so that the workers are all busy while more arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --busy;
        res.setBody(req.path.substr(6), "text/plain");
    });
    ASSERT_TRUE(server->start());

    for (const int crowd : {200, 1000}) {
        SCOPED_TRACE(crowd);
        std::vector<std::optional<HttpResponse>> got(static_cast<std::size_t>(crowd));
        for (int i = 0; i < crowd; ++i) {
            auto request = HttpRequest::get(server->baseUrl() + "/item/" + std::to_string(i));
            request.timeout = 120;
            HttpClient::shared()->send(std::move(request), [&got, i](const HttpResponse& r) { got[static_cast<std::size_t>(i)] = r; });
        }
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return std::all_of(got.begin(), got.end(), [](const auto& r) { return r.has_value(); }); }, 150));
        int answered = 0;
        std::string failures;
        for (int i = 0; i < crowd; ++i) {
            const auto& r = *got[static_cast<std::size_t>(i)];
            if (r.statusCode == 200 && r.body == std::to_string(i)) ++answered;
            else if (failures.size() < 400) failures += std::to_string(i) + ": " + r.errorText + "; ";
        }
        EXPECT_EQ(answered, crowd) << failures;
    }
    EXPECT_GT(busiest.load(), 1);
    server->stop();
}

// A request head of `fields` header fields of `fieldBytes` bytes each (line end included).
std::string requestHead(std::size_t fields, std::size_t fieldBytes) {
    std::string head = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    head.reserve(head.size() + fields * fieldBytes + 2);
    for (std::size_t i = 0; i < fields; ++i) {
        std::string name = "X-F" + std::to_string(i) + ": ";
        head += name + std::string(fieldBytes - name.size() - 2, 'v') + "\r\n";
    }
    return head + "\r\n";
}

// The status of the answer to `request` sent whole on a connection of its own (0: none).
int statusOfRaw(int port, const std::string& request) {
    RawConnection connection(port);
    if (!connection.connected()) return 0;
    std::thread sender([&] {
        connection.sendText(request);
        connection.endSending();
    });
    const std::string reply = connection.readReplies(1, "\r\n");
    sender.join();
    return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

TEST(HttpServer, AHeadPastItsBoundsIsRefusedAtOnce) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    std::atomic<int> served{0};
    server->get("/ping", [&](const HttpServerRequest&, HttpServerResponse& res) {
        ++served;
        res.setBody("pong", "text/plain");
    });
    ASSERT_TRUE(server->start());
    const auto refused = [](int status) { return status == 400 || status == 431; };
    // Within the bounds of common servers: 100 fields (one is Host), 32 KB in all.
    EXPECT_EQ(statusOfRaw(server->port(), requestHead(99, 40)), 200);
    EXPECT_EQ(statusOfRaw(server->port(), requestHead(3, 8000)), 200);
    EXPECT_TRUE(refused(statusOfRaw(server->port(), requestHead(100, 40))));
    EXPECT_TRUE(refused(statusOfRaw(server->port(), requestHead(5, 8000))));
    EXPECT_EQ(served.load(), 2);

    // 9.4 MB of headers in 160,000 short lines, once and from eight senders at once: each
    // refused, none served, and the server still answers afterwards.
    const std::string flood = requestHead(160000, 59);
    EXPECT_TRUE(refused(statusOfRaw(server->port(), flood)));
    std::vector<std::thread> senders;
    std::atomic<int> refusals{0};
    for (int i = 0; i < 8; ++i)
        senders.emplace_back([&] {
            if (refused(statusOfRaw(server->port(), flood))) ++refusals;
        });
    for (auto& t : senders) t.join();
    EXPECT_EQ(refusals.load(), 8);
    EXPECT_EQ(served.load(), 2);
    EXPECT_EQ(fetch(HttpRequest::get(server->baseUrl() + "/ping")).body, "pong");
    server->stop();
}

// A request head of exactly `total` bytes (its blank line included), in fields of 8000 bytes
// at most.
std::string headOfBytes(std::size_t total) {
    std::string head = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; head.size() + 2 < total; ++i) {
        const std::string name = "X-B" + std::to_string(i) + ": ";
        const std::size_t left = total - head.size() - 2;
        // A field of its name, one value byte and its line end at least.
        const std::size_t line = left > 8000 + name.size() + 3 ? 8000 : left;
        head += name + std::string(line - name.size() - 2, 'v') + "\r\n";
    }
    return head + "\r\n";
}

TEST(HttpServer, AHeadAtItsBoundsExactlyAndPastThemInEveryShape) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto server = HttpServer::create();
    std::atomic<int> served{0};
    server->get("/ping", [&](const HttpServerRequest&, HttpServerResponse& res) {
        ++served;
        res.setBody("pong", "text/plain");
    });
    ASSERT_TRUE(server->start());
    const auto refused = [](int status) { return status == 400 || status == 431 || status == 414; };
    ASSERT_EQ(headOfBytes(32 * 1024).size(), 32u * 1024);
    EXPECT_EQ(statusOfRaw(server->port(), headOfBytes(32 * 1024)), 200);
    EXPECT_TRUE(refused(statusOfRaw(server->port(), headOfBytes(32 * 1024 + 1))));

    // The head in 1-byte sends: counted the same.
    for (const std::size_t total : {std::size_t{1000}, std::size_t{32 * 1024 + 1}}) {
        SCOPED_TRACE(total);
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected());
        for (const char c : headOfBytes(total)) {
            if (!connection.sendText(std::string(1, c))) break;  // refused part-way: the server closed
        }
        const std::string reply = connection.readReplies(1, "\r\n");
        const int status = reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
        if (total == 1000)
            EXPECT_EQ(status, 200) << reply;
        else
            EXPECT_TRUE(refused(status)) << reply;
    }

    // The second request on a kept connection is bounded as its first.
    {
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(connection.sendText("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_NE(connection.readReplies(1, "pong").find("pong"), std::string::npos);
        std::thread sender([&] {
            connection.sendText(requestHead(160000, 59));
            connection.endSending();
        });
        const std::string reply = connection.readReplies(1, "\r\n");
        sender.join();
        EXPECT_TRUE(refused(reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0)) << reply.substr(0, 80);
    }

    // A request line past the bounds on its own is answered too, not dropped unanswered.
    EXPECT_TRUE(refused(statusOfRaw(server->port(), "GET /" + std::string(40000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n")));
    EXPECT_EQ(served.load(), 3);
    server->stop();
}

TEST(HttpServer, TlsNeedsReadableCertificateAndKey) {
    EXPECT_EQ(HttpServer::createTls("no-such-cert.pem", "no-such-key.pem"), nullptr);
}

}  // namespace

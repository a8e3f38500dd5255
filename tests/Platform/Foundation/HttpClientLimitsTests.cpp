// The client's limits against a server that misbehaves: bodies past the cap, bodies
// streamed to a file, and transfers that are slow but never silent for long.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/RawReplyServer.h"
#include "Platform/Testing/Testing.h"

using pf::HttpClient;
using pf::HttpErrorKind;
using pf::HttpRequest;
using pf::HttpResponse;

namespace {

HttpResponse roundTrip(HttpRequest request) {
    std::optional<HttpResponse> got;
    HttpClient::shared()->send(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }, 20));
    return got.value_or(HttpResponse{});
}

// One connection on loopback, answered with a chunked body: `chunks` pieces of `chunkSize`
// bytes with `pause` between them. No length is announced, so only the client's own
// count can stop it.
class TrickleServer {
public:
    TrickleServer(int chunks, std::size_t chunkSize, std::chrono::milliseconds pause) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, chunks, chunkSize, pause] {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            char buffer[4096];
            (void)::recv(fd, buffer, sizeof buffer, 0);
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
            bool ok = ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", chunkSize);
            const std::string chunk = std::string(size) + std::string(chunkSize, 'x') + "\r\n";
            for (int i = 0; ok && i < chunks; ++i) {
                std::this_thread::sleep_for(pause);
                ok = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
            }
            if (ok) (void)::send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
            ::close(fd);
        });
    }
    ~TrickleServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST(HttpClientLimits, SlowButSteadyTransferOutlivesItsTimeout) {
    // Ten pieces 150 ms apart: 1.5 s in all, far beyond the 0.5 s time-out, never silent that long.
    TrickleServer server(10, 100, std::chrono::milliseconds(150));
    auto request = HttpRequest::get(server.url());
    request.timeout = 0.5;
    auto r = roundTrip(request);
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.body.size(), 1000u);
}

TEST(HttpClientLimits, SilenceOrTheTotalLimitEndsATransfer) {
    {
        TrickleServer server(2, 10, std::chrono::milliseconds(1500));
        auto request = HttpRequest::get(server.url());
        request.timeout = 0.3;
        auto r = roundTrip(request);
        EXPECT_EQ(r.error, HttpErrorKind::Timeout) << r.errorText;
    }
    {
        // Never silent for long, but 1.5 s in all against a total limit of 0.6 s.
        TrickleServer server(10, 100, std::chrono::milliseconds(150));
        auto request = HttpRequest::get(server.url());
        request.timeout = 5;
        request.totalTimeout = 0.6;
        EXPECT_EQ(roundTrip(request).error, HttpErrorKind::Timeout);
    }
}

TEST(HttpClientLimits, HeadersTrickledAByteAtATimeMeetTheTotalLimit) {
    // A byte every 50 ms is never silent for the 1 s time-out; the whole head would take 4 s.
    pf::testing::RawReplyServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Pad: " + std::string(60, 'p') +
                                           "\r\n\r\nok",
                                       std::chrono::milliseconds(50));
    auto request = HttpRequest::get(server.baseUrl() + "/");
    request.timeout = 1;
    request.totalTimeout = 0.5;
    auto r = roundTrip(request);
    EXPECT_EQ(r.error, HttpErrorKind::Timeout) << r.errorText;
}

TEST(HttpClientLimits, ConflictingContentLengthsFail) {
    struct Case {
        std::string head;
        bool ok;
    } cases[] = {
        {"Content-Length: 5\r\nContent-Length: 6", false},
        {"Content-Length: 6\r\nContent-Length: 5", false},
        {"Content-Length: 5, 6", false},
        {"Content-Length: 5\r\ncontent-length: 05", true},
        {"Content-Length: 5, 5", true},
        {"Content-Length: 5", true},
    };
    for (const auto& c : cases) {
        pf::testing::RawReplyServer server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + c.head +
                                           "\r\nConnection: close\r\n\r\nhello!");
        auto r = roundTrip(HttpRequest::get(server.baseUrl() + "/"));
        EXPECT_EQ(r.ok(), c.ok) << c.head << ": " << r.errorText;
        if (c.ok) {
            EXPECT_EQ(r.body, "hello");
        } else {
            EXPECT_EQ(r.error, HttpErrorKind::Other) << c.head;
            EXPECT_EQ(r.statusCode, 0) << c.head;
            EXPECT_TRUE(r.body.empty()) << c.head;
        }
    }
}

TEST(HttpClientLimits, BodyPastTheCapFailsWithTheEngineText) {
    {
        // Chunked: no length announced, the count of received bytes stops it.
        TrickleServer server(4, 300 * 1024, std::chrono::milliseconds(1));
        auto request = HttpRequest::get(server.url());
        request.maxBodyBytes = 1 << 20;
        auto r = roundTrip(request);
        EXPECT_EQ(r.error, HttpErrorKind::Other);
        EXPECT_EQ(r.errorText, "Maximum file size exceeded");
        EXPECT_TRUE(r.body.empty());
    }
    if (!pf::HttpServer::isAvailable()) return;
    auto server = pf::HttpServer::create();
    server->get("/big", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
        res.setBody(std::string(HttpRequest::kDefaultMaxBodyBytes + 1, 'b'), "text/plain");
    });
    std::string error;
    ASSERT_TRUE(server->start(0, "127.0.0.1", &error)) << error;
    // The default cap, with the length announced.
    auto r = roundTrip(HttpRequest::get(server->baseUrl() + "/big"));
    EXPECT_EQ(r.error, HttpErrorKind::Other);
    EXPECT_EQ(r.errorText, "Maximum file size exceeded");

    // A download to a file has no cap and keeps nothing in memory.
    const std::string path = pf::testing::freshDirectory("http-limits") + "/big.bin";
    auto download = HttpRequest::get(server->baseUrl() + "/big");
    download.bodyFilePath = path;
    auto saved = roundTrip(download);
    ASSERT_TRUE(saved.ok()) << saved.errorText;
    EXPECT_TRUE(saved.body.empty());
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), HttpRequest::kDefaultMaxBodyBytes + 1);
    server->stop();
}

}  // namespace

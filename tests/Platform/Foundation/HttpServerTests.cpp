#include <gtest/gtest.h>

#include <optional>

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

TEST(HttpServer, TlsNeedsReadableCertificateAndKey) {
    EXPECT_EQ(HttpServer::createTls("no-such-cert.pem", "no-such-key.pem"), nullptr);
}

}  // namespace

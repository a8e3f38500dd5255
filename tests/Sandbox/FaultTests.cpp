/*
 * Sets faults on the running server and checks what a client then gets: a bad status, a broken
 * body, a cut connection or a late reply. A fault set on a path takes the place of the earlier one
 * there, and clearFaults brings the normal replies back. The server's request log and its count of
 * requests in flight show what the client alone cannot see.
 */
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

using kvr::sandbox::Fault;

TEST_F(SandboxTest, FaultsReplaceTheReplyOfTheirPathOnly) {
    struct Case {
        const char* name;
        Fault fault;
    };
    // The fields are, in order, the delay in seconds, the HTTP status, broken JSON, a cut
    // connection and the number of requests to hit, with -1 for no count.
    const Case cases[] = {
        {"status 500", {0, 500, false, false, -1}},
        {"malformed JSON", {0, 0, true, false, -1}},
        {"cut connection", {0, 0, false, true, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->setFault("system/time", c.fault);
        Reply r = app("system/time", plain(json::object()));
        if (c.fault.httpStatus) {
            EXPECT_EQ(r.status, 500);
        } else if (c.fault.malformedJson) {
            EXPECT_EQ(r.status, 200);
            EXPECT_TRUE(r.body.is_discarded()) << r.raw;
        } else {
            EXPECT_NE(r.error, pf::HttpErrorKind::None) << r.status << " " << r.raw;
        }
        // Other paths answer as usual.
        EXPECT_EQ(app("user/sysService", plain(json::object())).code(), "0000000");
    }
    // This holds only while the cut connection is the last row of the table.
    EXPECT_EQ(server_->requestsTo("system/time").back().httpStatus, 0);  // the cut one
    server_->clearFaults();
    EXPECT_EQ(app("system/time", plain(json::object())).code(), "0000000");
}

TEST_F(SandboxTest, CountedFaultHitsThatManyRequests) {
    // The count is shared by all paths: with 2, one request to each of two paths uses it up and
    // the third is answered.
    server_->setFault("*", {0, 500, false, false, 2});
    EXPECT_EQ(app("system/time", plain(json::object())).status, 500);
    EXPECT_EQ(postJson("/rest/report/init", json::object()).status, 500);
    EXPECT_EQ(app("system/time", plain(json::object())).status, 200);
}

TEST_F(SandboxTest, DelayedReplyOutlastsAShortClientTimeout) {
    server_->setFault("system/time", {0.5, 0, false, false, -1});
    Reply late = postJson("/v1.0.3/rest/system/time", plain(json::object()), "", 0.1);
    EXPECT_EQ(late.error, pf::HttpErrorKind::Timeout);
    Reply waited = postJson("/v1.0.3/rest/system/time", plain(json::object()), "", 5);
    EXPECT_EQ(waited.code(), "0000000") << waited.raw;
}

TEST_F(SandboxTest, StopCutsADelayShort) {
    server_->setFault("system/time", {600, 0, false, false, -1});
    std::optional<pf::HttpResponse> got;
    auto request = pf::HttpRequest::jsonPost(url("/v1.0.3/rest/system/time"), plain(json::object()));
    pf::HttpClient::create()->send(request, [&](const pf::HttpResponse& r) { got = r; });
    // A stop before the request has arrived would not meet the delay, so the test first waits
    // until it is in flight.
    ASSERT_TRUE(pf::testing::runUntil([&] { return server_->requestsInFlight() == 1; }));
    server_->stop();
    EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }, 10));
    EXPECT_FALSE(server_->isRunning());
}

}  // namespace
}  // namespace sandboxtest

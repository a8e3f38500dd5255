/*
 * Runs the HTTP client against the project's own server in the same process, over the loopback
 * address, and checks what each request completes with, on which thread and how often. A fixture
 * test registers its handlers, starts the server, and only then builds addresses, because the port
 * is known once the server is up. Completions meant for the main queue arrive only while the test
 * pumps it, so a test sends, pumps until a captured local changes, then checks. Handlers held at a
 * gate keep a request in flight for the timeout and cancel tests. The last tests need no server of
 * their own: they check the validator and version rules and the refusal of incomplete addresses.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"

using pf::HttpClient;
using pf::HttpErrorKind;
using pf::HttpRequest;
using pf::HttpResponse;
using pf::HttpServer;
using pf::HttpServerRequest;
using pf::HttpServerResponse;

namespace {

// Holds server handlers until the test lets them go (or two seconds pass), so a
// stop() never waits long for a handler.
class Gate {
public:
    // Marks the handler as arrived before it sleeps, so a test that sees entered() knows the
    // request has reached the server. The predicate is checked first, so a gate already open lets
    // the handler straight through. The result of the timed wait is dropped: after two seconds the
    // handler goes on as if it had been let go.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        entered_ = true;
        cv_.wait_for(lock, std::chrono::seconds(2), [this] { return open_; });
    }
    // The flag changes under the mutex, so a handler that has just found it false and is about to
    // sleep cannot miss the wake-up. Notifying after the lock is released spares the woken thread
    // from running into it.
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    // Nothing sets this back to false, close() included. Once one handler has arrived it stays
    // true for the rest of the test, so it cannot tell that a second request has arrived.
    bool entered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return entered_;
    }
    // Holds back handlers that arrive from now on; one already past wait() is not affected.
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }

private:
    // Guards both flags below, which server handlers and the test's thread touch at the same time.
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
    bool entered_ = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Skipping here means the test body does not run, but TearDown() still does, with server_ left
    // null.
    void SetUp() override {
        if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
        server_ = HttpServer::create();
    }
    // The order matters: opening the gate frees a handler still held there, so stop() need not sit
    // out the two seconds. The main queue is drained last, while the fixture's members still
    // exist. server_ is null when SetUp() skipped the test.
    void TearDown() override {
        gate_.open();
        if (server_) server_->stop();
        pf::testing::drainMain();
    }
    // Port 0 lets the system pick a free port, so tests do not collide over a fixed one. The
    // address to ask comes from baseUrl() afterwards.
    void start() {
        std::string error;
        ASSERT_TRUE(server_->start(0, "127.0.0.1", &error)) << error;
    }
    // Call it after start(), when the base address holds the real port. path begins with a slash.
    std::string url(const std::string& path) const { return server_->baseUrl() + path; }

    // Sends and waits for the completion on the main queue.
    HttpResponse roundTrip(HttpRequest request, const std::shared_ptr<HttpClient>& client = HttpClient::shared()) {
        // The completion writes into this local, so the function pumps the main queue until it is
        // set, for at most ten seconds. The check is an EXPECT because an ASSERT cannot be used in
        // a function that returns a value; on a timeout the test is marked failed and the caller
        // gets a default response.
        std::optional<HttpResponse> got;
        client->send(std::move(request), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }, 10));
        return got.value_or(HttpResponse{});
    }

    std::shared_ptr<HttpServer> server_;
    Gate gate_;
};

// Follows one JSON request both ways: body and headers to the handler, then status, headers and
// body back to the completion. The names are looked up in another letter case than they are
// usually written in ("content-type", "x-reply", "CONTENT-TYPE"), so the lookup must ignore case
// on both sides. The Chinese name shows that UTF-8 survives the trip.
TEST_F(HttpClientTest, JsonPostRoundTripOnTheMainQueue) {
    std::string seenType, seenToken;
    server_->post("/echo", [&](const HttpServerRequest& req, HttpServerResponse& res) {
        seenType = req.header("content-type");
        seenToken = req.header("X-Token");
        auto body = nlohmann::json::parse(req.body);
        body["echoed"] = true;
        res.setBody(body.dump(), "application/json");
        res.headers.set("X-Reply", "yes");
    });
    start();

    auto request = HttpRequest::jsonPost(url("/echo"), {{"name", "小明"}, {"n", 3}});
    request.headers.set("X-Token", "t1");
    bool onMain = false;
    std::optional<HttpResponse> got;
    HttpClient::shared()->send(request, [&](const HttpResponse& r) {
        // Recorded inside the callback, since this is the only place where the completing thread
        // can be seen.
        onMain = pf::RunLoop::isMainThread();
        got = r;
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(got->ok()) << got->errorText;
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->header("x-reply"), "yes");
    EXPECT_EQ(got->header("CONTENT-TYPE"), "application/json");
    auto reply = nlohmann::json::parse(got->body);
    EXPECT_EQ(reply["name"], "小明");
    EXPECT_EQ(reply["n"], 3);
    EXPECT_EQ(reply["echoed"], true);
    EXPECT_EQ(seenType, "application/json");
    EXPECT_EQ(seenToken, "t1");
}

TEST_F(HttpClientTest, MethodsCarryTheirBodies) {
    // The handler appends to the list while the test's thread reads it, so both take this lock.
    std::mutex mutex;
    std::vector<std::string> seen;
    auto record = [&](const HttpServerRequest& req, HttpServerResponse& res) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(req.method + " " + req.body);
        res.setBody("reply of " + req.method, "text/plain");
    };
    // There is no route for HEAD. The last case expects the GET route to take it, with req.method
    // still "HEAD": the handler records "HEAD " and sets a body, yet the client must end up with
    // an empty one.
    server_->get("/r", record);
    server_->post("/r", record);
    server_->put("/r", record);
    start();

    struct Case {
        std::string method, body, seen, replyBody;
    };
    const std::vector<Case> cases = {
        {"GET", "", "GET ", "reply of GET"},
        {"POST", "a=1", "POST a=1", "reply of POST"},
        {"PUT", std::string(100000, 'p'), "PUT " + std::string(100000, 'p'), "reply of PUT"},
        {"HEAD", "", "HEAD ", ""},  // answered without a body
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        HttpRequest request;
        request.method = c.method;
        request.url = url("/r");
        request.body = c.body;
        auto r = roundTrip(request);
        ASSERT_TRUE(r.ok()) << r.errorText;
        EXPECT_EQ(r.statusCode, 200);
        EXPECT_EQ(r.body, c.replyBody);
        // The cases run one after another and the round trip is over, so the last entry belongs to
        // the request just made.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.seen);
    }
}

// The handler hands over all ten bytes and leaves the status alone; cutting out the range and
// answering 206 is the server's work. Both ends are inclusive, so 2 to 5 gives the four bytes
// "2345". A last of -1 leaves the range open: "bytes=7-" gives "789".
TEST_F(HttpClientTest, RangedGet) {
    std::string seenRange;
    server_->get("/file", [&](const HttpServerRequest& req, HttpServerResponse& res) {
        seenRange = req.header("Range");
        res.setBody("0123456789", "application/octet-stream");
    });
    start();

    struct Case {
        std::int64_t first, last;
        std::string header, body;
    };
    for (const auto& c : std::vector<Case>{{2, 5, "bytes=2-5", "2345"}, {7, -1, "bytes=7-", "789"}}) {
        SCOPED_TRACE(c.header);
        auto request = HttpRequest::get(url("/file"));
        request.setRange(c.first, c.last);
        auto r = roundTrip(request);
        ASSERT_TRUE(r.ok()) << r.errorText;
        EXPECT_EQ(seenRange, c.header);
        EXPECT_EQ(r.statusCode, 206);
        EXPECT_EQ(r.body, c.body);
    }
}

// The handler stays at the gate for up to two seconds while the client gives up after 0.3. The
// bound of 1.9 seconds lies between the two, so passing it shows which side ended the wait. Status
// 0 means that no answer had arrived.
TEST_F(HttpClientTest, SlowServerTimesOut) {
    server_->get("/slow", [&](const HttpServerRequest&, HttpServerResponse& res) {
        gate_.wait();
        res.setBody("late", "text/plain");
    });
    start();
    auto request = HttpRequest::get(url("/slow"));
    request.timeout = 0.3;
    auto begun = std::chrono::steady_clock::now();
    auto r = roundTrip(request);
    auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_EQ(r.error, HttpErrorKind::Timeout) << r.errorText;
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_LT(took, 1.9);  // ended by the client, not by the server letting go
}

TEST_F(HttpClientTest, CancelCompletesOnceWithCancelled) {
    server_->get("/slow", [&](const HttpServerRequest&, HttpServerResponse& res) {
        gate_.wait();
        res.setBody("late", "text/plain");
    });
    start();

    // A vector rather than an optional, so that a second completion would be counted instead of
    // overwriting the first.
    std::vector<HttpResponse> got;
    auto task = HttpClient::shared()->send(HttpRequest::get(url("/slow")), [&](const HttpResponse& r) { got.push_back(r); });
    // Waits until the handler holds the request, so the cancel meets a transfer in flight and not
    // one still waiting to start.
    ASSERT_TRUE(pf::testing::runUntil([&] { return gate_.entered(); }));
    task->cancel();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].error, HttpErrorKind::Cancelled);
    EXPECT_TRUE(task->isCancelled());
    EXPECT_TRUE(task->isFinished());

    // Neither the server answering later nor a second cancel brings another completion.
    gate_.open();
    task->cancel();
    // The predicate never holds, so this simply pumps the main queue for 0.2 seconds. Without it a
    // stray second completion would stay queued and the count below would prove nothing.
    pf::testing::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(got.size(), 1u);

    // Cancelled before it could start: still exactly one completion. The gate is shut
    // again so the server cannot answer first.
    gate_.close();
    std::vector<HttpResponse> early;
    // The cancel follows at once, with no wait for the handler; entered() would be no help, being
    // still true from the first request.
    auto second = HttpClient::shared()->send(HttpRequest::get(url("/slow")), [&](const HttpResponse& r) { early.push_back(r); });
    second->cancel();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !early.empty(); }));
    pf::testing::runUntil([] { return false; }, 0.1);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].error, HttpErrorKind::Cancelled);
}

// Sends a form of one text field, one file read from disk and one part from memory, then checks
// what the server took apart and how the upload was reported. The image is 1 MiB, 1,048,576 bytes,
// in a pattern that makes lost or moved bytes show in the comparison.
TEST_F(HttpClientTest, MultipartFormWithUploadProgress) {
    std::vector<pf::HttpServerFile> files;
    std::string field;
    server_->post("/upload", [&](const HttpServerRequest& req, HttpServerResponse& res) {
        // Copied out, because the checks run after the handler has returned. The server lists the
        // plain field among the files too, which is why three entries are expected and not two.
        files = req.files;
        if (auto f = req.file("title")) field = f->content;
        res.setBody("{}", "application/json");
    });
    start();

    std::string dir = pf::testing::freshDirectory("http-multipart");
    std::string path = dir + "/photo.jpg";
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the request reads it.
    std::ofstream(path, std::ios::binary) << bytes;

    auto request = HttpRequest::multipart(url("/upload"), {
                                                              pf::HttpFormPart::field("title", "作业"),
                                                              pf::HttpFormPart::file("image", path, "a.jpg", "image/jpeg"),
                                                              pf::HttpFormPart::fileData("note", "hello", "n.txt", "text/plain"),
                                                          });
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    bool progressAfterCompletion = false;
    std::optional<HttpResponse> got;
    HttpClient::shared()->send(
        request, [&](const HttpResponse& r) { got = r; }, nullptr,
        [&](std::int64_t sent, std::int64_t total) {
            // got is set by the completion, so a report that finds it set has come too late.
            if (got) progressAfterCompletion = true;
            progress.emplace_back(sent, total);
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
    ASSERT_TRUE(got->ok()) << got->errorText;
    EXPECT_EQ(got->statusCode, 200);

    EXPECT_EQ(field, "作业");
    ASSERT_EQ(files.size(), 3u);
    // The parts are looked up by name, so the test does not depend on the order in which the
    // server lists them.
    const pf::HttpServerFile* image = nullptr;
    const pf::HttpServerFile* note = nullptr;
    for (const auto& f : files) {
        if (f.name == "image") image = &f;
        if (f.name == "note") note = &f;
    }
    ASSERT_TRUE(image && note);
    EXPECT_EQ(image->fileName, "a.jpg");
    EXPECT_EQ(image->contentType, "image/jpeg");
    EXPECT_TRUE(image->content == bytes);
    EXPECT_EQ(note->fileName, "n.txt");
    EXPECT_EQ(note->content, "hello");

    ASSERT_FALSE(progress.empty());
    EXPECT_FALSE(progressAfterCompletion);
    // Equal neighbours are allowed: the count may stand still between two reports but must not go
    // back.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
    // The total covers the whole multipart body, with its boundaries, part headers and two small
    // parts, so it must exceed the image's 1,048,576 bytes. The last report has to reach that
    // total.
    EXPECT_GT(progress.back().second, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(progress.back().first, progress.back().second);
}

TEST_F(HttpClientTest, CompletionOnAChosenQueue) {
    server_->get("/", [](const HttpServerRequest&, HttpServerResponse& res) { res.setBody("ok", "text/plain"); });
    start();
    auto queue = pf::DispatchQueue::serial("http.test.queue");
    // Atomics, because the callback runs on another thread. onMain starts out true, so the test
    // passes only if the callback really ran and cleared it; done is set last, so the other two
    // are settled once the test sees it.
    std::atomic<bool> done{false}, onQueue{false}, onMain{true};
    HttpClient::shared()->send(
        HttpRequest::get(url("/")),
        [&](const HttpResponse& r) {
            onQueue = queue->isCurrent() && r.body == "ok";
            onMain = pf::RunLoop::isMainThread();
            done = true;
        },
        queue);
    ASSERT_TRUE(pf::testing::runUntil([&] { return done.load(); }));
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(onMain);
}

TEST_F(HttpClientTest, CompletionOnTheTransferThreadComesOnceAndAtOnce) {
    server_->get("/fast", [](const HttpServerRequest&, HttpServerResponse& res) { res.setBody("ok", "text/plain"); });
    server_->get("/slow", [&](const HttpServerRequest&, HttpServerResponse& res) {
        gate_.wait();
        res.setBody("late", "text/plain");
    });
    start();

    // Recorded off the main thread, so the main queue is never pumped while waiting.
    struct Seen {
        std::mutex mutex;
        std::condition_variable cv;
        std::vector<HttpResponse> responses;
        bool anyOnMain = false;
    };
    // Returns false if fewer than n responses have come after ten seconds, which fails the ASSERT
    // around it.
    auto awaitCount = [](Seen& seen, std::size_t n) {
        std::unique_lock<std::mutex> lock(seen.mutex);
        return seen.cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.responses.size() >= n; });
    };
    // The returned callback keeps a reference to the mailbox, so that must outlive the request.
    auto recorder = [](Seen& seen) {
        return [&seen](const HttpResponse& r) {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.anyOnMain = seen.anyOnMain || pf::RunLoop::isMainThread();
            seen.responses.push_back(r);
            seen.cv.notify_all();
        };
    };

    Seen fast;
    HttpClient::shared()->sendCompletingOnTransferThread(HttpRequest::get(url("/fast")), recorder(fast));
    ASSERT_TRUE(awaitCount(fast, 1));
    EXPECT_FALSE(fast.anyOnMain);
    EXPECT_EQ(fast.responses[0].body, "ok");

    Seen slow;
    auto task = HttpClient::shared()->sendCompletingOnTransferThread(HttpRequest::get(url("/slow")), recorder(slow));
    // Here the main queue is pumped, but only until the handler has the request; the cancelled
    // completion is then awaited without pumping.
    ASSERT_TRUE(pf::testing::runUntil([&] { return gate_.entered(); }));
    task->cancel();
    ASSERT_TRUE(awaitCount(slow, 1));
    // The server answering later brings no second completion.
    gate_.open();
    // A plain sleep is enough: a second completion would come on another thread and needs no
    // pumping to be recorded.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> lock(slow.mutex);
    ASSERT_EQ(slow.responses.size(), 1u);
    EXPECT_EQ(slow.responses[0].error, HttpErrorKind::Cancelled);
}

// The requests run strictly in turn, so the connection is idle again when the next one starts.
// With a new client each time, the count of one holds only if open connections are kept somewhere
// the clients share; keeping them inside each client would give three.
TEST_F(HttpClientTest, RequestsInTurnShareOneConnection) {
    server_->post("/", [](const HttpServerRequest& req, HttpServerResponse& res) { res.setBody(req.body, "text/plain"); });
    start();
    // Each from a client of its own, as the app's callers make them.
    for (int i = 0; i < 3; ++i) {
        auto r = roundTrip(HttpRequest::post(url("/"), "n" + std::to_string(i), "text/plain"), HttpClient::create());
        ASSERT_TRUE(r.ok()) << r.errorText;
        EXPECT_EQ(r.body, "n" + std::to_string(i));
    }
    EXPECT_EQ(server_->connectionCount(), 1u);
}

// The blocking call is made on a background thread while the main thread goes on pumping.
TEST_F(HttpClientTest, SyncSendFromABackgroundThread) {
    server_->get("/", [](const HttpServerRequest&, HttpServerResponse& res) {
        res.status = 201;
        res.setBody("made", "text/plain");
    });
    start();
    std::atomic<bool> done{false};
    HttpResponse got;
    // The address is built on the main thread and copied into the task. The answer is a plain
    // variable: it is written before done is set and read after done is seen, so the atomic orders
    // the two.
    std::string target = url("/");
    pf::dispatchAsyncGlobal([&, target] {
        got = HttpClient::shared()->sendSync(HttpRequest::get(target));
        done = true;
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return done.load(); }));
    EXPECT_EQ(got.statusCode, 201);
    EXPECT_EQ(got.body, "made");
}

// Starting and then stopping the server yields a port that was free a moment ago and has no
// listener now. The address must be taken before stop(), while the server still has it.
TEST_F(HttpClientTest, NoListenerIsCannotConnect) {
    start();
    std::string target = url("/");
    server_->stop();
    auto r = roundTrip(HttpRequest::get(target));
    EXPECT_EQ(r.error, HttpErrorKind::CannotConnect) << r.errorText;
    EXPECT_FALSE(r.errorText.empty());
}

// A self-signed certificate for IP 127.0.0.1 written as PEM files.
struct SelfSigned {
    // Both are PEM files in the directory given to makeSelfSigned(). The server needs the pair,
    // while the trusting client is given the certificate alone.
    std::string certPath, keyPath;
};

// Builds a key and a certificate in memory, then writes each to its own file. Subject and issuer
// are the same name and the certificate's own key signs it, so no outside authority vouches for
// it: a client accepts it only when told to trust this very file.
SelfSigned makeSelfSigned(const std::string& dir) {
    SelfSigned out{dir + "/cert.pem", dir + "/key.pem"};
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The version field counts from zero, so 2 stands for X.509 version 3, the one that may carry
    // the extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Offsets in seconds from now: valid from one hour ago until one day ahead, so a slightly late
    // clock does not make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is given as both issuer and subject, as fits one that signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The alternative name holds the address a client compares with the host it asked for. CA:TRUE
    // lets the same certificate stand as the authority in a trusted CA file.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // The certificate takes a copy of the extension, so the original is still this function's
        // to free. The -1 appends it at the end.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers everything set above, so it has to come last; a later change to the
    // certificate would make it invalid.
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(out.certPath.c_str(), "wb");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(out.keyPath.c_str(), "wb");
    // No cipher is given, so the key is written unencrypted and can be loaded without a pass
    // phrase.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    // The certificate holds its own reference to the key, so both are released here.
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

// Two servers run side by side, one with TLS and one without. The plain one starts first, because
// the TLS server's redirect needs its finished address, port included. Its counter is the proof
// that no request went out in the clear.
TEST(HttpClientTls, SelfSignedServerIsRefusedUnlessItsCertificateIsTrusted) {
    if (!HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
    auto files = makeSelfSigned(pf::testing::freshDirectory("http-tls"));
    auto server = HttpServer::createTls(files.certPath, files.keyPath);
    ASSERT_TRUE(server);
    server->get("/", [](const HttpServerRequest&, HttpServerResponse& res) { res.setBody("secret", "text/plain"); });
    auto plainServer = HttpServer::create();
    std::atomic<int> plainAsked{0};
    plainServer->get("/down", [&](const HttpServerRequest&, HttpServerResponse& res) {
        ++plainAsked;
        res.setBody("clear", "text/plain");
    });
    ASSERT_TRUE(plainServer->start());
    const std::string downTo = plainServer->baseUrl() + "/down";
    server->get("/down", [downTo](const HttpServerRequest&, HttpServerResponse& res) {
        res.status = 302;
        res.headers.set("Location", downTo);
    });
    ASSERT_TRUE(server->start());
    ASSERT_EQ(server->baseUrl().rfind("https://127.0.0.1:", 0), 0u);

    // The same round trip as the fixture's, written again because this test has no fixture.
    auto send = [](const std::shared_ptr<HttpClient>& client, const std::string& target) {
        std::optional<HttpResponse> got;
        client->send(HttpRequest::get(target), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
        return got.value_or(HttpResponse{});
    };
    std::string port = std::to_string(server->port());

    // A client that has been told of no extra authority: the handshake must fail, and nothing of
    // the body may reach the caller.
    auto plain = HttpClient::create();
    auto refused = send(plain, server->baseUrl() + "/");
    EXPECT_EQ(refused.error, HttpErrorKind::TlsFailure) << refused.errorText;
    EXPECT_EQ(refused.body, "");

    auto trusting = HttpClient::create();
    // The trust belongs to this one client; the other was created the same way and refused the
    // same certificate.
    trusting->setTrustedCaFile(files.certPath);
    auto accepted = send(trusting, server->baseUrl() + "/");
    ASSERT_TRUE(accepted.ok()) << accepted.errorText;
    EXPECT_EQ(accepted.body, "secret");

    // A hop from https down to http is never taken, with or without a rule of the caller's.
    for (const bool ruled : {false, true}) {
        // Three hops are allowed, and in the second round the rule says yes to everything, so
        // neither the limit nor the rule can be what stops the request. What remains is the step
        // from https to http.
        auto down = HttpRequest::get(server->baseUrl() + "/down");
        down.maxRedirects = 3;
        if (ruled) down.redirectAllowed = [](const std::string&) { return true; };
        std::optional<HttpResponse> got;
        trusting->send(down, [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
        EXPECT_FALSE(got->ok()) << ruled;
        EXPECT_TRUE(got->answerRefused) << ruled;
    }
    EXPECT_EQ(plainAsked.load(), 0);
    plainServer->stop();

    // A trusted certificate still has to name the host that was asked for.
    auto wrongName = send(trusting, "https://localhost:" + port + "/");
    EXPECT_EQ(wrongName.error, HttpErrorKind::TlsFailure) << wrongName.errorText;

    server->stop();
    // Without a fixture there is no TearDown(), so the test empties the main queue itself.
    pf::testing::drainMain();
}

// Redirects through several hops of the project's own server: relative and absolute
// addresses, the rule asked at every hop (the fifth included), a loop ended and refused
// for what it is (asking again loops again), and a HEAD kept a HEAD through a 307/308.
TEST_F(HttpClientTest, RedirectHopsLoopsAndTheRuleAtEveryHop) {
    std::atomic<int> heads{0}, loops{0};
    server_->get("/hop/([0-9])", [&](const HttpServerRequest& req, HttpServerResponse& res) {
        // The route admits a single digit, so the last character is the whole number. Each step
        // asks for n - 1, and 0 is the end of the chain.
        const int n = req.path.back() - '0';
        // Counted before the end is handled, so the final request counts as well: from 5 down to 0
        // makes six. Had any hop turned into a GET, the count would fall short.
        if (req.method == "HEAD") ++heads;
        if (n == 0) {
            res.setBody("end", "text/plain");
            return;
        }
        // Odd numbers answer 307 and even ones 308, so a chain meets both codes. A relative "4"
        // sent from /hop/5 resolves to /hop/4.
        res.status = n % 2 ? 307 : 308;
        // Odd hops relative, even ones absolute.
        res.headers.set("Location", n % 2 ? std::to_string(n - 1) : url("/hop/" + std::to_string(n - 1)));
    });
    server_->get("/loop/(a|b)", [&](const HttpServerRequest& req, HttpServerResponse& res) {
        ++loops;
        res.status = 302;
        res.headers.set("Location", req.path.back() == 'a' ? "b" : "a");
    });
    start();
    struct Case {
        const char* path;
        const char* method;
        const char* refusedHop;  // the rule says no to this address
        int status;              // 0: failed
        bool refused;
        int asked;  // addresses put to the rule
    } cases[] = {
        {"/hop/5", "GET", nullptr, 200, false, 5},
        {"/hop/5", "HEAD", nullptr, 200, false, 5},
        {"/hop/5", "GET", "/hop/0", 0, true, 5},
        {"/hop/6", "GET", nullptr, 0, true, 6},  // a sixth hop is one too many
        {"/loop/a", "GET", nullptr, 0, true, 6},
    };
    // From /hop/5 the rule sees 4, 3, 2, 1 and 0, which are five addresses and just within the
    // limit. From /hop/6 it sees six: the rule is asked about the last one too, before the limit
    // ends the request. The loop runs the same way, with six addresses asked about but only five
    // followed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        heads = 0;
        auto request = HttpRequest::get(url(c.path));
        request.method = c.method;
        request.maxRedirects = 5;
        int asked = 0;
        request.redirectAllowed = [&](const std::string& to) {
            ++asked;
            // The rule is given the full address, even where the server sent only "4" or "b".
            EXPECT_EQ(to.rfind(server_->baseUrl() + "/", 0), 0u) << to;
            return !c.refusedHop || to != url(c.refusedHop);
        };
        const auto answer = roundTrip(request);
        EXPECT_EQ(answer.statusCode, c.status) << answer.errorText;
        EXPECT_EQ(answer.answerRefused, c.refused) << answer.errorText;
        EXPECT_EQ(asked, c.asked);
        if (std::string(c.method) == "HEAD" && c.status == 200) EXPECT_EQ(heads.load(), 6);
    }
    // The first request and five followed hops make six at most; the refused sixth hop must not
    // reach the server.
    EXPECT_LE(loops.load(), 6);
}

// A file's bytes: "identity" named outright is the file itself; any other coding (br,
// one the client cannot even decode) is refused, nothing of it kept.
TEST_F(HttpClientTest, AFileSaysIdentityOrIsRefused) {
    server_->get("/coded/([a-z]+)", [](const HttpServerRequest& req, HttpServerResponse& res) {
        // "/coded/" is seven characters long, so the rest of the path is the coding: "/coded/br"
        // gives "br". The body is the same 5000 plain bytes either way, so only the header can
        // make the client refuse it.
        res.headers.set("Content-Encoding", req.path.substr(7));
        res.setBody(std::string(5000, 'z'), "application/octet-stream");
    });
    start();
    // Both rounds write to the same path and the accepted one comes first. The refused round
    // therefore also shows that the 5000 bytes from before are gone, as the size must then be 0.
    const std::string file = pf::testing::freshDirectory("HttpClientCoded") + "/body.bin";
    for (const auto& [coding, taken] : {std::pair<const char*, bool>{"identity", true}, {"br", false}}) {
        SCOPED_TRACE(coding);
        auto request = HttpRequest::get(url(std::string("/coded/") + coding));
        request.bodyFilePath = file;
        const auto answer = roundTrip(request);
        EXPECT_EQ(answer.ok(), taken) << answer.errorText;
        EXPECT_EQ(answer.answerRefused, !taken);
        EXPECT_EQ(pf::FileManager::fileSizeAtPath(file), taken ? 5000u : 0u);
    }
}

// A body file told as it arrives: on the main queue a report never comes once cancel() has
// returned; on the global (concurrent) queue reports never overlap, never go back, and all
// come before the completion; without the field the request is as before.
TEST_F(HttpClientTest, BodyFileReportsEndWithCancelAndComeInOrderOnAnyQueue) {
    const std::string folder = pf::testing::freshDirectory("HttpClientBodyFileReports");
    std::string served(8u << 20, '\0');
    // 31 * i alone repeats every 256 bytes in a char, so a block written at a wrong multiple of
    // 256 could go unseen. The second term shifts the pattern by one every 4099 bytes: offsets 0
    // and 8192 now differ.
    for (std::size_t i = 0; i < served.size(); ++i) served[i] = static_cast<char>(i * 31 + i / 4099);
    ASSERT_TRUE(pf::FileManager::createFileAtPath(folder + "/big.bin", std::vector<std::uint8_t>(served.begin(), served.end())));
    server_->get("/big", [&](const HttpServerRequest&, HttpServerResponse& res) { res.bodyFilePath = folder + "/big.bin"; });
    start();

    {
        SCOPED_TRACE("cancelled from a report, on the main queue");
        auto request = HttpRequest::get(url("/big"));
        request.bodyFilePath = folder + "/cancelled.bin";
        // Declared before the report callback, which captures it by reference, and filled once
        // send() returns. The callback tests it for null before it cancels.
        std::shared_ptr<pf::HttpTask> task;
        int reports = 0, afterCancel = 0, completions = 0;
        bool cancelled = false;
        request.bodyFileProgress = [&](const HttpResponse&, std::uint64_t) {
            ++reports;
            // Checked before the cancel below, so the report that does the cancelling is not
            // counted, only those after it.
            if (cancelled) ++afterCancel;
            if (task && !cancelled) {
                // More of the body lands meanwhile, and its report is queued.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                task->cancel();
                cancelled = true;
            }
        };
        // The whole body may be in before the cancel: then it completes as it came.
        task = HttpClient::shared()->send(std::move(request), [&](const HttpResponse&) { ++completions; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return completions > 0; }));
        // Gives reports that were already queued at the cancel the time to run and be counted.
        pf::testing::runUntil([] { return false; }, 0.2);
        // On a busy machine the whole body can land before the main queue runs its first
        // report; a report is then not told after the completion, and the file is whole.
        if (reports == 0)
            EXPECT_EQ(pf::FileManager::fileSizeAtPath(folder + "/cancelled.bin"), served.size()) << "no report, and a part";
        EXPECT_EQ(afterCancel, 0) << "reports after cancel()";
        EXPECT_EQ(completions, 1);
    }
    {
        SCOPED_TRACE("on the global queue");
        auto request = HttpRequest::get(url("/big"));
        const std::string file = folder + "/global.bin";
        request.bodyFilePath = file;
        // Reports may run on any of the queue's threads, so all that they count is atomic.
        std::atomic<int> inside{0}, overlaps{0}, backwards{0}, afterCompletion{0}, reports{0};
        std::atomic<std::uint64_t> last{0};
        std::atomic<bool> completed{false};
        std::atomic<std::uint64_t> shortOfFile{0};
        request.bodyFileProgress = [&](const HttpResponse& head, std::uint64_t bytes) {
            // fetch_add returns the count from before, so anything but 0 means that another report
            // is still running.
            if (inside.fetch_add(1) != 0) ++overlaps;
            if (completed.load()) ++afterCompletion;
            // Comparing and then storing are two separate steps, which is enough as long as
            // reports do not overlap, and that is checked above. The same number twice is not
            // counted as going back.
            if (bytes < last.load()) ++backwards;
            last.store(bytes);
            // What is told is in the file already.
            if (pf::FileManager::fileSizeAtPath(file) < bytes || head.statusCode != 200) ++shortOfFile;
            ++reports;
            // Keeps each report busy for a while, so that a second one handed to the concurrent
            // queue too early would be caught inside.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            --inside;
        };
        std::atomic<bool> done{false};
        HttpResponse answer;
        HttpClient::shared()->send(
            std::move(request),
            [&](const HttpResponse& r) {
                // A completion that starts while a report is still running counts as an overlap
                // too.
                if (inside.load() != 0) ++overlaps;
                completed = true;
                answer = r;
                done = true;
            },
            pf::DispatchQueue::global());
        ASSERT_TRUE(pf::testing::runUntil([&] { return done.load(); }, 20));
        pf::testing::runUntil([] { return false; }, 0.2);
        ASSERT_TRUE(answer.ok()) << answer.errorText;
        EXPECT_GE(reports.load(), 1);
        EXPECT_EQ(overlaps.load(), 0);
        EXPECT_EQ(backwards.load(), 0);
        EXPECT_EQ(afterCompletion.load(), 0);
        EXPECT_EQ(shortOfFile.load(), 0u);
        // Only an upper bound: the last report need not tell the full size. That the file is whole
        // is checked on its contents below.
        EXPECT_LE(last.load(), served.size());
        auto got = pf::FileManager::contentsAtPath(file);
        ASSERT_TRUE(got);
        EXPECT_TRUE(std::string(got->begin(), got->end()) == served);
    }
}

// If-Range takes a strong tag, else a date only when the answer has no tag at all: a weak
// tag names the representation, so neither it nor the date beside it may be sent.
TEST(HttpResumeValidator, StrongTagElseDateOnlyWithoutAnyTag) {
    // A null pointer leaves the header out of the response altogether. An empty expected value
    // means that there is nothing fit to send, so a resumed request would go without the
    // condition.
    struct Case {
        const char* etag;
        const char* modified;
        const char* expected;
    } cases[] = {
        {"\"abc\"", "Tue, 01 Dec 2026 10:00:00 GMT", "\"abc\""},
        {nullptr, "Tue, 01 Dec 2026 10:00:00 GMT", "Tue, 01 Dec 2026 10:00:00 GMT"},
        {"W/\"abc\"", "Tue, 01 Dec 2026 10:00:00 GMT", ""},
        {"W/\"abc\"", nullptr, ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        HttpResponse r;
        if (c.etag) r.headers.set("ETag", c.etag);
        if (c.modified) r.headers.set("Last-Modified", c.modified);
        EXPECT_EQ(pf::resumeValidator(r), c.expected) << (c.etag ? c.etag : "-") << " / " << (c.modified ? c.modified : "-");
    }
}

// What a kept part and a later answer name decides whether they are one version: a weak tag
// is compared too (without its mark), any difference is another version, and nothing in
// common to compare is no proof.
TEST(HttpResourceVersion, AnyDifferenceOrNothingToCompareIsAnotherVersion) {
    // The two dates are one second apart, the smallest difference an HTTP date can express.
    const std::string date = "Tue, 01 Dec 2026 10:00:00 GMT", later = "Tue, 01 Dec 2026 10:00:01 GMT";
    // An empty string stands for a header that was not sent and -1 for an unknown length; a field
    // is compared only when both sides have it. In the eighth row the tag and the length are each
    // missing on one side, so the equal dates alone decide, and the two are the same version.
    struct Case {
        pf::ResourceVersion kept, now;
        bool same;
    } cases[] = {
        {{"\"a\"", date, 100}, {"\"a\"", date, 100}, true},
        {{"\"a\"", "", 100}, {"W/\"a\"", "", 100}, true},      // the tag turned weak (or strong) as the file aged
        {{"\"a\"", date, 100}, {"W/\"b\"", date, 100}, false},  // replaced within the second: weak and new
        {{"W/\"a\"", date, 100}, {"W/\"b\"", date, 100}, false},
        {{"W/\"a\"", date, 100}, {"W/\"a\"", later, 100}, false},
        {{"W/\"a\"", date, 100}, {"W/\"a\"", date, 101}, false},
        {{"", date, 100}, {"", date, 100}, true},
        {{"", date, 100}, {"\"a\"", date, -1}, true},            // the length unknown on one side
        {{"", "", 100}, {"", "", 100}, false},                    // a length alone tells nothing
        {{"\"a\"", "", 100}, {"", date, 100}, false},            // nothing named by both
    };
    for (const auto& c : cases)
        EXPECT_EQ(pf::sameVersion(c.kept, c.now), c.same)
            << c.kept.etag << "|" << c.kept.lastModified << " vs " << c.now.etag << "|" << c.now.lastModified;

    // A partial answer has two lengths. Content-Length counts the part, bytes 10 to 19, which is
    // 10; the number after the slash counts the whole resource. The version must take the 5000, or
    // a kept part would never match a later full answer.
    HttpResponse partial;
    partial.statusCode = 206;
    partial.headers.set("ETag", "W/\"x\"");
    partial.headers.set("Content-Range", "bytes 10-19/5000");
    partial.headers.set("Content-Length", "10");
    EXPECT_EQ(pf::resourceVersion(partial).length, 5000);
    EXPECT_EQ(pf::resourceVersion(partial).ifRange(), "") << "a weak tag never goes in If-Range";
    HttpResponse coded;
    coded.statusCode = 200;
    coded.headers.set("Content-Encoding", "gzip");
    coded.headers.set("Content-Length", "10");
    EXPECT_EQ(pf::resourceVersion(coded).length, -1) << "a coded body's length is not the file's";
}

}  // namespace

TEST(HttpClientAddress, NoSchemeAndHostIsRefusedBeforeAnyLookUp) {
    // What an empty base address gives, and its kin: refused at once, never guessed at (a
    // guess takes "v1.0.3" for a host and asks the name server for it).
    for (const std::string url : {"v1.0.3/rest/course/list", "", "/v1.0.3/rest/x", "localhost:80/x", "http:///x",
                                  "https://?q", "ftp://127.0.0.1/x", "http//127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(pf::isAbsoluteHttpUrl(url));
        std::optional<HttpResponse> got;
        // The refusal arrives like any other result, through the completion, so a caller needs no
        // separate path for a bad address.
        HttpClient::shared()->send(HttpRequest::post(url, "{}", "application/json"), [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->error, HttpErrorKind::Other);
        EXPECT_NE(got->errorText.find("no scheme and host"), std::string::npos) << got->errorText;
        // The blocking call must refuse in the same words. It runs on a background thread, and the
        // loop waits for done before url and sync go out of scope.
        std::atomic<bool> done{false};
        HttpResponse sync;
        pf::dispatchAsyncGlobal([&] {
            sync = HttpClient::shared()->sendSync(HttpRequest::get(url));
            done = true;
        });
        ASSERT_TRUE(pf::testing::runUntil([&] { return done.load(); }));
        EXPECT_NE(sync.errorText.find("no scheme and host"), std::string::npos) << sync.errorText;
    }
    // Only the text is examined here and nothing is sent, so neither the host nor the port has to
    // exist. The scheme may be in capitals, and an IPv6 host stands in brackets before its port.
    for (const std::string url : {"http://127.0.0.1:1/x", "HTTPS://example.invalid/", "http://[::1]:8/"})
        EXPECT_TRUE(pf::isAbsoluteHttpUrl(url)) << url;
}

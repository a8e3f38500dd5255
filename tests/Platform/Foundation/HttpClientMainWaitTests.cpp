// Transfers while the main thread waits for work in its run loop: it then waits on the
// transfers' sockets itself, so replies, time-outs, cancels and other threads' requests
// must all end its wait.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"

using pf::HttpClient;
using pf::HttpErrorKind;
using pf::HttpRequest;
using pf::HttpResponse;
using pf::HttpServerRequest;
using pf::HttpServerResponse;

namespace {

// A server handler held until released (or two seconds pass).
class MainWaitGate {
public:
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++entered_;
        cv_.notify_all();
        cv_.wait_for(lock, std::chrono::seconds(2), [this] { return open_; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    bool awaitEntered(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(5), [&] { return entered_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
    int entered_ = 0;
};

double mainWaitSecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Waits as a run loop does with a far timer: one long waitForWork at a time, running what
// it brings, until `done` holds or ten seconds pass. A wait that nothing ends lasts 20 s.
template <class Done>
bool waitLikeATimerWait(Done done) {
    const auto begun = std::chrono::steady_clock::now();
    while (!done() && mainWaitSecondsSince(begun) < 10) {
        pf::RunLoop::main().waitForWork(20);
        pf::testing::drainMain();
    }
    return done() && mainWaitSecondsSince(begun) < 10;
}

class HttpMainWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pf::HttpServer::isAvailable()) GTEST_SKIP() << "this build has no HTTP server library";
        server_ = pf::HttpServer::create();
        server_->get("/fast", [](const HttpServerRequest& req, HttpServerResponse& res) {
            res.setBody("fast" + req.param("n"), "text/plain");
        });
        server_->get("/held", [this](const HttpServerRequest& req, HttpServerResponse& res) {
            gate_.wait();
            res.setBody(req.hasParam("big") ? std::string(200u << 10, 'b') : "held", "text/plain");
        });
        std::string error;
        ASSERT_TRUE(server_->start(0, "127.0.0.1", &error)) << error;
        // A timer far away, as a screen's refresh timer would be.
        timer_ = pf::RunLoop::main().postAfter(60, [] {});
    }
    void TearDown() override {
        gate_.open();
        pf::RunLoop::main().cancel(timer_);
        if (server_) server_->stop();
        pf::testing::drainMain();
    }
    std::string url(const std::string& path) const { return server_->baseUrl() + path; }

    std::shared_ptr<pf::HttpServer> server_;
    MainWaitGate gate_;
    pf::RunLoop::TaskId timer_ = 0;
};

TEST_F(HttpMainWaitTest, ReplyArrivingDuringATimerWaitEndsTheWaitOnce) {
    // The reply comes while the main thread is already blocked: the server lets go from
    // another thread after the wait began.
    for (bool onTransferThread : {false, true}) {
        SCOPED_TRACE(onTransferThread ? "completing where the transfer ends" : "completing on the main queue");
        gate_.close();
        std::atomic<int> calls{0};
        std::optional<HttpResponse> got;
        std::mutex gotMutex;
        auto record = [&](const HttpResponse& r) {
            std::lock_guard<std::mutex> lock(gotMutex);
            got = r;
            ++calls;
        };
        std::shared_ptr<pf::HttpTask> task;
        if (onTransferThread) {
            task = HttpClient::shared()->sendCompletingOnTransferThread(HttpRequest::get(url("/held")), [&](const HttpResponse& r) {
                // A nested wait from such a completion must not hang the thread driving it.
                pf::RunLoop::main().waitForWork(0.01);
                record(r);
            });
        } else {
            task = HttpClient::shared()->send(HttpRequest::get(url("/held")), record);
        }
        std::thread releaser([&] {
            gate_.awaitEntered(onTransferThread ? 2 : 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            gate_.open();
        });
        EXPECT_TRUE(waitLikeATimerWait([&] { return calls.load() > 0; }));
        releaser.join();
        pf::testing::runFor(0.1);
        EXPECT_EQ(calls.load(), 1);
        std::lock_guard<std::mutex> lock(gotMutex);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->ok()) << got->errorText;
        EXPECT_EQ(got->body, "held");
        EXPECT_TRUE(task->isFinished());
    }
}

TEST_F(HttpMainWaitTest, TimeOutAndCancelEndATimerWait) {
    struct Case {
        const char* name;
        double timeout;
        bool cancelFromAnotherThread;
        HttpErrorKind expected;
    };
    const Case cases[] = {
        {"silent server", 0.3, false, HttpErrorKind::Timeout},
        {"cancelled from a worker", 30, true, HttpErrorKind::Cancelled},
    };
    int held = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = HttpRequest::get(url("/held"));
        request.timeout = c.timeout;
        std::vector<HttpResponse> got;
        auto task = HttpClient::shared()->send(request, [&](const HttpResponse& r) { got.push_back(r); });
        ++held;
        std::thread canceller;
        if (c.cancelFromAnotherThread) {
            canceller = std::thread([&, task, held] {
                gate_.awaitEntered(held);
                task->cancel();
            });
        }
        EXPECT_TRUE(waitLikeATimerWait([&] { return !got.empty(); }));
        if (canceller.joinable()) canceller.join();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].error, c.expected) << got[0].errorText;
        EXPECT_EQ(got[0].statusCode, 0);
    }
}

TEST_F(HttpMainWaitTest, RequestsFromOtherThreadsAreServedWhileTheMainThreadDrives) {
    // One transfer keeps the main thread waiting on its socket; requests sent from
    // workers meanwhile, on new connections side by side, all come back.
    std::optional<HttpResponse> heldReply;
    HttpClient::shared()->send(HttpRequest::get(url("/held")), [&](const HttpResponse& r) { heldReply = r; });
    ASSERT_TRUE(gate_.awaitEntered(1));

    constexpr int kCount = 12;
    std::vector<std::string> bodies(kCount);
    int done = 0;
    for (int i = 0; i < kCount; ++i) {
        std::string target = url("/fast?n=" + std::to_string(i));
        pf::dispatchAsyncGlobal([&, i, target] {
            HttpClient::shared()->send(HttpRequest::get(target), [&, i](const HttpResponse& r) {
                bodies[i] = r.ok() ? r.body : r.errorText;
                ++done;
            });
        });
    }
    EXPECT_TRUE(waitLikeATimerWait([&] { return done == kCount; }));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(bodies[i], "fast" + std::to_string(i));
    EXPECT_FALSE(heldReply.has_value());

    gate_.open();
    EXPECT_TRUE(waitLikeATimerWait([&] { return heldReply.has_value(); }));
    EXPECT_EQ(heldReply->body, "held");
}

TEST_F(HttpMainWaitTest, TransferThreadCompletionWaitingOnTheMainQueueDoesNotStallIt) {
    // The transfer thread, inside a completion, waits for the main queue while the main
    // thread begins to wait for work with that transfer still counted as in flight.
    std::atomic<bool> entered{false}, ranOnMain{false}, finished{false};
    HttpClient::shared()->sendCompletingOnTransferThread(HttpRequest::get(url("/fast")), [&](const HttpResponse&) {
        entered = true;
        pf::DispatchQueue::main()->sync([&] { ranOnMain = pf::RunLoop::isMainThread(); });
        pf::dispatchAsyncMain([&] { finished = true; });
    });
    const auto begun = std::chrono::steady_clock::now();
    while (!entered && mainWaitSecondsSince(begun) < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(entered.load());
    EXPECT_TRUE(waitLikeATimerWait([&] { return finished.load(); }));
    EXPECT_TRUE(ranOnMain.load());
}

TEST_F(HttpMainWaitTest, LargeBodyCompletingWhereTheTransferEndsLeavesTheMainThread) {
    // Read while the main thread waits, a large body still goes to its completion on
    // another thread, so that reading it never stalls the main queue.
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    std::atomic<std::size_t> size{0};
    HttpClient::shared()->sendCompletingOnTransferThread(HttpRequest::get(url("/held?big=1")), [&](const HttpResponse& r) {
        onMain = pf::RunLoop::isMainThread();
        size = r.body.size();
        ++calls;
        pf::dispatchAsyncMain([] {});
    });
    std::thread releaser([&] {
        gate_.awaitEntered(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate_.open();
    });
    EXPECT_TRUE(waitLikeATimerWait([&] { return calls.load() > 0; }));
    releaser.join();
    pf::testing::runFor(0.05);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(size.load(), 200u << 10);
}

}  // namespace

TEST_F(HttpMainWaitTest, ARequestTheMainThreadSendsAndNeverWaitsForStillComesBack) {
    // Each round: one request the main thread drives to its end while the transfer thread
    // takes its moment of grace, then one it sends and does not wait for, with a slow
    // answer and workers' requests beside it. Every one is answered, once.
    gate_.open();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int driven = 0;
        HttpClient::shared()->send(HttpRequest::get(url("/fast?n=d")), [&](const HttpResponse&) { ++driven; });
        ASSERT_TRUE(waitLikeATimerWait([&] { return driven > 0; }));
        std::atomic<int> left{0}, answers{0};
        HttpClient::shared()->sendCompletingOnTransferThread(HttpRequest::get(url(round % 2 ? "/held" : "/fast?n=l")),
                                                            [&](const HttpResponse& r) {
                                                                if (r.ok()) ++left;
                                                                ++answers;
                                                            });
        for (int i = 0; i < 3; ++i)
            pf::dispatchAsyncGlobal([&] {
                HttpClient::shared()->sendCompletingOnTransferThread(HttpRequest::get(url("/fast?n=w")),
                                                                    [&](const HttpResponse& r) {
                                                                        if (r.ok()) ++left;
                                                                        ++answers;
                                                                    });
            });
        // Busy elsewhere: the run loop is not run.
        const auto begun = std::chrono::steady_clock::now();
        while (answers < 4 && mainWaitSecondsSince(begun) < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(left.load(), 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(answers.load(), 4);
        EXPECT_EQ(driven, 1);
        pf::testing::drainMain();
        EXPECT_EQ(driven, 1);
    }
}

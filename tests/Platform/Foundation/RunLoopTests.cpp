#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Testing/Testing.h"

using namespace pf;

TEST(RunLoop, DelayedTasksRunInDueOrderOnTheVirtualClock) {
    pf::testing::VirtualClockScope clock;
    std::vector<int> order;
    runOnMainAfter(2.0, [&] { order.push_back(2); });
    runOnMainAfter(0.5, [&] { order.push_back(1); });
    runOnMain([&] { order.push_back(0); });
    auto cancelled = runOnMainAfter(1.0, [&] { order.push_back(99); });
    EXPECT_TRUE(RunLoop::main().cancel(cancelled));
    EXPECT_FALSE(RunLoop::main().cancel(cancelled));

    pf::testing::runFor(1.0);
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    pf::testing::runFor(1.0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_DOUBLE_EQ(Clock::monotonic(), 2.0);
}

TEST(RunLoop, TaskSeesTheClockAtItsDueTime) {
    pf::testing::VirtualClockScope clock(1000);
    double seen = 0;
    runOnMainAfter(0.3, [&] { seen = Clock::now(); });
    pf::testing::runFor(5);
    EXPECT_DOUBLE_EQ(seen, 1000.3);
    EXPECT_DOUBLE_EQ(Clock::now(), 1005);
}

TEST(RunLoop, ASlowRepeatingTimerDoesNotHoldADrain) {
    pf::testing::VirtualClockScope clock;
    int fires = 0;
    // Each run takes twice the interval (for its first 50 runs), so the timer is due
    // again whenever a run ends.
    auto timer = Timer::scheduledTimerWithTimeInterval(0.1, true, [&](Timer&) {
        if (++fires < 50) Clock::advance(0.2);
    });
    std::vector<int> order;
    runOnMain([&] {
        order.push_back(0);
        runOnMain([&] { order.push_back(1); });
    });
    Clock::advance(0.1);
    RunLoop::main().drain();
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1})) << "what a task posts still runs in the same drain";
    // A test's wait sees its condition between the timer's runs.
    EXPECT_TRUE(pf::testing::runUntil([&] { return fires >= 3; }, 5));
    EXPECT_EQ(fires, 3);
    timer->invalidate();
}

TEST(Timer, RepeatsUntilInvalidated) {
    pf::testing::VirtualClockScope clock;
    int fires = 0;
    auto timer = Timer::scheduledTimerWithTimeInterval(1.0, true, [&](Timer& t) {
        if (++fires == 3) t.invalidate();
    });
    pf::testing::runFor(10);
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST(Timer, OneShotFiresOnceAndScheduledTimerOutlivesItsHandle) {
    pf::testing::VirtualClockScope clock;
    int fires = 0;
    Timer::scheduledTimerWithTimeInterval(0.5, false, [&](Timer&) { ++fires; });
    pf::testing::runFor(0.4);
    EXPECT_EQ(fires, 0);
    pf::testing::runFor(3);
    EXPECT_EQ(fires, 1);
}

TEST(Timer, DispatchTimerRunsOnItsQueue) {
    pf::testing::VirtualClockScope clock;
    auto queue = DispatchQueue::serial("timer.queue");
    std::atomic<int> fires{0};
    std::atomic<bool> onQueue{true};
    auto timer = Timer::dispatchTimer(queue, 0, 20, [&](Timer&) {
        if (!queue->isCurrent()) onQueue = false;
        ++fires;
    });
    pf::testing::runFor(45);  // 0, 20, 40
    queue->sync([] {});
    EXPECT_EQ(fires.load(), 3);
    EXPECT_TRUE(onQueue.load());
    timer->invalidate();
}

// A queue timer's handler runs on its queue while the main thread invalidates the timer and
// drops what the handler holds; the handler must never run on a freed copy.
TEST(Timer, DispatchTimerInvalidatedWhileItsHandlerRuns) {
    pf::testing::VirtualClockScope clock;
    auto queue = DispatchQueue::serial("timer.race");
    std::atomic<int> fires{0};
    for (int round = 0; round < 50; ++round) {
        auto held = std::make_shared<std::vector<int>>(64, round);
        std::atomic<bool> started{false};
        auto timer = Timer::dispatchTimer(queue, 0, 0.001, [held, &fires, &started](Timer&) {
            started = true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (held->at(0) >= 0) ++fires;
        });
        held.reset();
        pf::testing::runFor(0.001);  // the first fire goes to the queue
        // Invalidate while the handler runs there.
        for (int i = 0; i < 2000 && !started; ++i) std::this_thread::sleep_for(std::chrono::microseconds(50));
        timer->invalidate();
        queue->sync([] {});
    }
    queue->sync([] {});
    EXPECT_GT(fires.load(), 0);
}

TEST(DispatchQueue, SerialRunsInOrderAndGlobalDeliversToMain) {
    auto serial = DispatchQueue::serial("order");
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i) serial->async([&, i] { seen.push_back(i); });
    serial->sync([] {});
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);

    bool delivered = false, onMain = false;
    dispatchAsyncGlobal([&] { dispatchAsyncMain([&] { onMain = RunLoop::isMainThread(); delivered = true; }); });
    EXPECT_TRUE(pf::testing::runUntil([&] { return delivered; }));
    EXPECT_TRUE(onMain);
}

TEST(DispatchQueue, SyncOnItselfRunsInline) {
    auto serial = DispatchQueue::serial("self");
    bool inner = false;
    serial->sync([&] { serial->sync([&] { inner = true; }); });
    EXPECT_TRUE(inner);
    EXPECT_EQ(DispatchQueue::current(), DispatchQueue::main());
}

TEST(NotificationCenter, DeliversInRegistrationOrderAndRemovalIsHarmless) {
    auto& center = NotificationCenter::defaultCenter();
    int owner = 0;
    std::vector<std::string> got;
    center.addObserver(&owner, "kvr.test.a", [&](const Notification& n) { got.push_back("1:" + n.objectAs<std::string>()); });
    auto second = center.addObserver("kvr.test.a", [&](const Notification&) { got.push_back("2"); });
    center.postNotificationName("kvr.test.a", std::string("x"));
    center.postNotificationName("kvr.test.other");
    EXPECT_EQ(got, (std::vector<std::string>{"1:x", "2"}));

    center.removeObserver(&owner);
    center.removeObserver(&owner);  // twice is harmless
    center.removeObserver(second);
    center.removeObserver(second);
    center.postNotificationName("kvr.test.a");
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(center.observerCount("kvr.test.a"), 0u);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled) {
    auto& center = NotificationCenter::defaultCenter();
    NotificationCenter::ObserverId later = 0;
    int calls = 0;
    auto first = center.addObserver("kvr.test.b", [&](const Notification&) { center.removeObserver(later); });
    later = center.addObserver("kvr.test.b", [&](const Notification&) { ++calls; });
    center.postNotificationName("kvr.test.b");
    EXPECT_EQ(calls, 0);
    center.removeObserver(first);
}

namespace {

// An idle waiter that waits on the loop's wake fd alone and counts its calls; installed
// for one test, the one it replaces put back afterwards.
std::atomic<int> runLoopFdWaiterCalls{0};
std::atomic<bool> runLoopFdWaiterWaits{true};

bool runLoopFdWaiter(TimeInterval seconds, int wakeFd) {
    ++runLoopFdWaiterCalls;
    if (!runLoopFdWaiterWaits) return false;
    pollfd entry{wakeFd, POLLIN, 0};
    ::poll(&entry, 1, static_cast<int>(seconds * 1000));
    return true;
}

struct RunLoopWaiterScope {
    RunLoop::IdleWaiter saved;
    explicit RunLoopWaiterScope(bool waits) : saved(RunLoop::main().setIdleWaiter(&runLoopFdWaiter)) {
        runLoopFdWaiterCalls = 0;
        runLoopFdWaiterWaits = waits;
    }
    ~RunLoopWaiterScope() { RunLoop::main().setIdleWaiter(saved); }
};

}  // namespace

TEST(RunLoop, TaskPostedWhileTheIdleWaiterWaitsEndsTheWait) {
    // A waiter that waits, and one that has nothing to wait on (the plain wait follows).
    for (bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "waiting waiter" : "idle waiter");
        RunLoopWaiterScope scope(waits);
        bool ran = false;
        std::thread poster([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            RunLoop::main().post([&] { ran = true; });
        });
        const auto begun = std::chrono::steady_clock::now();
        RunLoop::main().waitForWork(20);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        poster.join();
        EXPECT_LT(took, 10);
        EXPECT_EQ(runLoopFdWaiterCalls.load(), 1);
        pf::testing::drainMain();
        EXPECT_TRUE(ran);
    }
}

TEST(RunLoop, IdleWaiterServesOnlyTheLoopsOwnThread) {
    RunLoopWaiterScope scope(true);
    // Another thread waiting for work uses the plain wait.
    std::thread other([] { RunLoop::main().waitForWork(0.05); });
    other.join();
    EXPECT_EQ(runLoopFdWaiterCalls.load(), 0);
    // Work already queued: no wait at all.
    RunLoop::main().post([] {});
    RunLoop::main().waitForWork(5);
    EXPECT_EQ(runLoopFdWaiterCalls.load(), 0);
    pf::testing::drainMain();
}

namespace {

// A source over a pipe's read end that writes down what the loop asked and told it.
struct PipeSource final : RunLoop::FdSource {
    int fds[2] = {-1, -1};
    bool offers = true;
    std::atomic<int> begun{0};
    std::vector<short> ended;
    std::vector<bool> onLoopThread;
    PipeSource() { EXPECT_EQ(::pipe(fds), 0); }
    ~PipeSource() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    bool beginWait(int& fd, short& events) override {
        ++begun;
        if (!offers) return false;
        fd = fds[0];
        events = POLLIN;
        return true;
    }
    void endWait(short revents) override {
        ended.push_back(revents);
        onLoopThread.push_back(RunLoop::isMainThread());
        char byte;
        if (revents & POLLIN) EXPECT_EQ(::read(fds[0], &byte, 1), 1);
    }
};

}  // namespace

TEST(RunLoop, FdSourceIsServedOnTheLoopsThreadWhileItWaits) {
    auto source = std::make_shared<PipeSource>();
    RunLoop::main().addFdSource(source);
    // Readable from another thread: the wait ends and the source hears it on this thread.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(::write(source->fds[1], "x", 1), 1);
    });
    const auto begun = std::chrono::steady_clock::now();
    RunLoop::main().waitForWork(20);
    writer.join();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(), 10);
    ASSERT_EQ(source->ended.size(), 1u);
    EXPECT_TRUE(source->ended[0] & POLLIN);
    EXPECT_TRUE(source->onLoopThread[0]);

    // Nothing arrives: the time passes and the source hears that nothing came.
    RunLoop::main().waitForWork(0.02);
    ASSERT_EQ(source->ended.size(), 2u);
    EXPECT_EQ(source->ended[1], 0);

    // A task posted from another thread ends the wait as well.
    bool ran = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RunLoop::main().post([&] { ran = true; });
    });
    RunLoop::main().waitForWork(20);
    poster.join();
    pf::testing::drainMain();
    EXPECT_TRUE(ran);

    // Another thread's wait and a wait with work queued do not ask the source.
    const int asked = source->begun;
    std::thread other([] { RunLoop::main().waitForWork(0.02); });
    other.join();
    RunLoop::main().post([] {});
    RunLoop::main().waitForWork(5);
    pf::testing::drainMain();
    EXPECT_EQ(source->begun.load(), asked);

    // A source with nothing to wait on hears nothing of the wait.
    source->offers = false;
    const std::size_t heard = source->ended.size();
    RunLoop::main().waitForWork(0.02);
    EXPECT_EQ(source->ended.size(), heard);

    // A removed source is not asked again.
    RunLoop::main().removeFdSource(source.get());
    RunLoop::main().removeFdSource(source.get());
    source->offers = true;
    const int before = source->begun;
    RunLoop::main().waitForWork(0.02);
    EXPECT_EQ(source->begun.load(), before);
}

TEST(RunLoop, FdSourceWaitsBlockAgainAfterPostsFromOtherThreads) {
    auto source = std::make_shared<PipeSource>();
    ::fcntl(source->fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(source->fds[1], F_SETFL, O_NONBLOCK);
    RunLoop::main().addFdSource(source);
    // A wake-up that lands after the loop took it back would keep every later wait from
    // blocking: rounds of posts from other threads while one more keeps the source readable,
    // so that waits end for the source just as a post signals the loop.
    for (int round = 0; round < 6 && !::testing::Test::HasFailure(); ++round) {
        std::atomic<bool> stop{false};
        std::thread feeder([&] {
            while (!stop) {
                [[maybe_unused]] auto written = ::write(source->fds[1], "x", 1);  // a full pipe is readable still
                std::this_thread::yield();
            }
        });
        // A thread in the plain wait makes each post's notification slower, and the gap
        // between a post and its wake-up wider.
        std::thread bystander([&] {
            while (!stop) {
                if (RunLoop::main().hasReadyWork()) std::this_thread::yield();
                else RunLoop::main().waitForWork(0.001);
            }
        });
        constexpr int kPosters = 3, kPostsEach = 2000, kPosts = kPosters * kPostsEach;
        std::atomic<int> posted{0};
        int ran = 0;
        std::vector<std::thread> posters;
        for (int p = 0; p < kPosters; ++p)
            posters.emplace_back([&] {
                for (int i = 0; i < kPostsEach; ++i) {
                    RunLoop::main().post([&] { ++ran; });
                    ++posted;
                    std::this_thread::yield();
                }
            });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((posted < kPosts || ran < kPosts) && std::chrono::steady_clock::now() < until) {
            RunLoop::main().waitForWork(0.01);
            RunLoop::main().runReady();
        }
        for (auto& poster : posters) poster.join();
        stop = true;
        feeder.join();
        bystander.join();
        EXPECT_EQ(ran, kPosts);
        char sink[4096];
        while (::read(source->fds[0], sink, sizeof sink) > 0) {
        }
        pf::testing::drainMain();

        // Nothing is posted now: every wait lasts its time instead of ending at once.
        const auto begun = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) RunLoop::main().waitForWork(0.01);
        EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(), 0.025)
            << "round " << round;
    }
    RunLoop::main().removeFdSource(source.get());
}

namespace {
// Reads one byte when readable and hands the main queue a task that notes it.
struct TurnSource final : RunLoop::FdSource {
    int fds[2] = {-1, -1};
    char name;
    std::vector<std::string>* log;
    TurnSource(char n, std::vector<std::string>* l) : name(n), log(l) { EXPECT_EQ(::pipe(fds), 0); }
    ~TurnSource() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    bool beginWait(int& fd, short& events) override {
        fd = fds[0];
        events = POLLIN;
        return true;
    }
    void endWait(short revents) override {
        char byte;
        if (!(revents & POLLIN) || ::read(fds[0], &byte, 1) != 1) return;
        log->push_back(std::string("read ") + name);
        runOnMain([this] { log->push_back(std::string("ran ") + name); });
    }
    void poke() { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
};
}  // namespace

TEST(RunLoop, FdSourcesTakeTurnsBehindTheWorkTheyHandOver) {
    std::vector<std::string> log;
    auto a = std::make_shared<TurnSource>('a', &log);
    auto b = std::make_shared<TurnSource>('b', &log);
    RunLoop::main().addFdSource(a);
    RunLoop::main().addFdSource(b);
    auto wait = [] {
        RunLoop::main().waitForWork(1);
        RunLoop::main().runReady();
    };
    // Both readable: what the first read runs before the second is read, and the next
    // wait, with both readable again, begins with the one that waited.
    a->poke();
    b->poke();
    wait();
    ASSERT_EQ(log.size(), 2u);
    const bool aFirst = log[0] == "read a";
    (aFirst ? a : b)->poke();
    wait();
    wait();
    const std::string first = aFirst ? "a" : "b", second = aFirst ? "b" : "a";
    EXPECT_EQ(log, (std::vector<std::string>{"read " + first, "ran " + first, "read " + second, "ran " + second,
                                             "read " + first, "ran " + first}));
    RunLoop::main().removeFdSource(a.get());
    RunLoop::main().removeFdSource(b.get());
}

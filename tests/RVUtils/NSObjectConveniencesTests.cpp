/*
 * Exercises key-path observation with guarded removal, blocks run after a delay, and timers that
 * can be paused and resumed. The delay and timer tests open a virtual clock before they schedule
 * anything, then advance it with runFor or let due work run with drainMain. That makes exact fire
 * times comparable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/NSCategory/NSObjectKVO.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "RVUtils/NSCategory/NSTimerAddition.h"

using kvr::NSObjectKVO;
using kvr::NSObjectRVPerformBlockAfterDelay;
using kvr::NSTimerAddition;

TEST(NSObjectKVO, GuardedRemoval) {
    NSObjectKVO::load();
    // The test uses these variables as observed object and observer just through their addresses,
    // so they must outlive the registrations.
    int object = 0, observer = 0;
    int seen = 0;
    // any_cast throws if the posted value has another type, so the values posted below must be
    // plain ints.
    NSObjectKVO::addObserverForKeyPath(&object, &observer, "image", [&](const std::string&, const std::any& v) {
        seen += std::any_cast<int>(v);
    });
    NSObjectKVO::didChangeValueForKey(&object, "image", 2);
    // Nobody observes "other"; if key paths were not told apart, the sum would be 7 and not 2.
    NSObjectKVO::didChangeValueForKey(&object, "other", 5);
    EXPECT_EQ(seen, 2);

    ::testing::internal::CaptureStderr();
    NSObjectKVO::removeObserverForKeyPath(&object, &observer, "image");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(NSObjectKVO::isObserving(&object, &observer, "image"));
    NSObjectKVO::didChangeValueForKey(&object, "image", 2);
    EXPECT_EQ(seen, 2);

    // Removed twice, and never added: one line per call, nothing else.
    ::testing::internal::CaptureStderr();
    NSObjectKVO::removeObserverForKeyPath(&object, &observer, "image");
    NSObjectKVO::removeObserverForKeyPath(&object, &seen, "status");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "-[NSObject+KVO] KVO移除异常\n-[NSObject+KVO] KVO移除异常\n");
    // This form reports through its result whether there was a registration to remove.
    EXPECT_FALSE(NSObjectKVO::removeObserverByMeForKeyPath(&object, &observer, "image"));
}

// Registrations of the same object, observer and key path are counted, not merged, so each add
// needs its own removal. No change is posted here, which is why a null handler is enough.
TEST(NSObjectKVO, AddedTwiceNeedsTwoRemovals) {
    int object = 0, observer = 0;
    NSObjectKVO::addObserverForKeyPath(&object, &observer, "k", nullptr);
    NSObjectKVO::addObserverForKeyPath(&object, &observer, "k", nullptr);
    EXPECT_TRUE(NSObjectKVO::removeObserverByMeForKeyPath(&object, &observer, "k"));
    EXPECT_TRUE(NSObjectKVO::isObserving(&object, &observer, "k"));
    EXPECT_TRUE(NSObjectKVO::removeObserverByMeForKeyPath(&object, &observer, "k"));
    EXPECT_FALSE(NSObjectKVO::isObserving(&object, &observer, "k"));
}

TEST(NSObjectRVPerformBlockAfterDelay, RunsLaterAndHoldsTheReceiver) {
    pf::testing::VirtualClockScope clock;
    int runs = 0;
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(nullptr, [&] { ++runs; }, 0);
    EXPECT_EQ(runs, 0);  // never inside the call
    pf::testing::drainMain();
    EXPECT_EQ(runs, 1);

    auto receiver = std::make_shared<int>(7);
    std::weak_ptr<int> weak = receiver;
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(receiver, [&] { ++runs; }, 1.5);
    // From here on the pending block holds the last strong reference, so the receiver must live
    // until the block has run and be released after it.
    receiver.reset();
    EXPECT_FALSE(weak.expired());
    // 1.4 is just short of the 1.5 delay, and the next 0.2 brings the total to 1.6 and past it.
    pf::testing::runFor(1.4);
    EXPECT_EQ(runs, 1);
    pf::testing::runFor(0.2);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(weak.expired());

    const auto id = NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(nullptr, [&] { ++runs; }, 1);
    // The returned id is a run loop handle, so a pending block is cancelled at the main loop
    // itself.
    EXPECT_TRUE(pf::RunLoop::main().cancel(id));
    pf::testing::runFor(2);
    EXPECT_EQ(runs, 2);
}

// Times in this test count from start. The timer has an interval of 2, and each fire time is
// recorded so that missed, extra or shifted fires all show.
TEST(NSTimerAddition, PauseAndResume) {
    pf::testing::VirtualClockScope clock;
    std::vector<double> fires;
    const double start = pf::Clock::monotonic();
    auto timer = pf::Timer::scheduledTimerWithTimeInterval(
        2, true, [&](pf::Timer&) { fires.push_back(pf::Clock::monotonic() - start); });
    pf::testing::runFor(2.5);
    ASSERT_EQ(fires.size(), 1u);

    // A paused timer stays valid, and the 50 intervals that pass meanwhile are not made up for
    // later.
    NSTimerAddition::pauseTimer(timer);
    pf::testing::runFor(100);
    EXPECT_EQ(fires.size(), 1u);
    EXPECT_TRUE(timer->isValid());

    // Fires at the next pass, then keeps its interval from there.
    NSTimerAddition::resumeTimer(timer);
    pf::testing::drainMain();
    ASSERT_EQ(fires.size(), 2u);
    EXPECT_DOUBLE_EQ(fires[1], 102.5);
    // The clock goes from 102.5 to 107, which leaves room for fires at 104.5 and 106.5. Keeping
    // the old rhythm would have given even times.
    pf::testing::runFor(4.5);
    ASSERT_EQ(fires.size(), 4u);
    EXPECT_DOUBLE_EQ(fires[2], 104.5);
    EXPECT_DOUBLE_EQ(fires[3], 106.5);

    NSTimerAddition::pauseTimer(timer);
    NSTimerAddition::resumeTimerAfterTimeInterval(timer, 3);  // at 107
    // The clock reaches 109.9, just before the fire due at 107 + 3 = 110, and the next 0.2 passes
    // it.
    pf::testing::runFor(2.9);
    EXPECT_EQ(fires.size(), 4u);
    pf::testing::runFor(0.2);
    ASSERT_EQ(fires.size(), 5u);
    EXPECT_DOUBLE_EQ(fires[4], 110);
    pf::testing::runFor(2);
    ASSERT_EQ(fires.size(), 6u);
    EXPECT_DOUBLE_EQ(fires[5], 112);

    // A pause before the delayed resume is due wins.
    NSTimerAddition::resumeTimerAfterTimeInterval(timer, 1);
    NSTimerAddition::pauseTimer(timer);
    pf::testing::runFor(10);
    EXPECT_EQ(fires.size(), 6u);

    NSTimerAddition::resumeTimer(timer);
    // The resumed timer is due at the next pass, but invalidating it before the loop runs must
    // suppress that fire as well.
    timer->invalidate();
    pf::testing::runFor(10);
    EXPECT_EQ(fires.size(), 6u);
}

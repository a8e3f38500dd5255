/*
 * Pins down when a frame may be drawn and how long the event loop may sleep. The scheduler tests
 * pass in made-up times in seconds, and didDraw sets the moment later answers are measured from.
 * The last two tests cover the running animation count and the run loop's wake handler, which
 * outlive a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Shell/FrameScheduler.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/AnimationEngine.h"
#include "Platform/UI/Layer.h"

using ui::FrameScheduler;

namespace {
constexpr double kFrame = 0.02;  // a 50 Hz display keeps the numbers round
}

TEST(FrameSchedulerTest, DrawsWhenDirtyOrAnimatingAtMostOncePerRefresh) {
    FrameScheduler s(kFrame);
    EXPECT_TRUE(s.shouldDraw(100, false)) << "the first frame";
    s.didDraw(100);
    EXPECT_FALSE(s.shouldDraw(100.5, false)) << "nothing changed";
    EXPECT_TRUE(s.shouldDraw(100.5, true)) << "an animation runs";
    // No didDraw followed the 100.5 answer, so the last frame is still 100: 0.01 s later is too
    // soon, and the request must survive that refusal to be granted at 100.02.
    s.setNeedsFrame();
    EXPECT_FALSE(s.shouldDraw(100.01, false)) << "within the refresh of the last frame";
    EXPECT_TRUE(s.shouldDraw(100.02, false));
}

TEST(FrameSchedulerTest, WaitsForTheEarliestOfTimerAndFrame) {
    struct Case {
        const char* what;
        bool dirty, animating;
        double nextTimer;  // seconds from the last frame; negative: none
        double now;        // seconds from the last frame
        int ms;
    };
    const Case cases[] = {
        {"idle, no timer: until an event", false, false, -1, 1, -1},
        {"idle with a timer", false, false, 0.3, 0.0, 300},
        {"a timer already due", false, false, 0.3, 0.5, 0},
        {"rounded up, never early", false, false, 0.0101, 0, 11},
        {"animating: the next refresh", false, true, -1, 0.005, 15},
        {"animating, the timer first", false, true, 0.01, 0, 10},
        {"dirty after a long idle: at once", true, false, 5, 3, 0},
        {"a timer days away", false, false, 1e7, 0, 1 << 30},
    };
    for (const auto& c : cases) {
        FrameScheduler s(kFrame);
        const double last = 1000;
        s.didDraw(last);
        if (c.dirty) s.setNeedsFrame();
        // No timer stays -1; adding it to last would give 999, a timer already overdue.
        double timer = c.nextTimer < 0 ? -1 : last + c.nextTimer;
        int ms = s.waitMilliseconds(last + c.now, timer, c.animating);
        // 1 << 30 is a marker, not an expected value: 1e7 s is 1e10 ms, more than a 32-bit int
        // holds, so the test only asks for a long positive wait.
        if (c.ms == 1 << 30) {
            EXPECT_GT(ms, 1000000) << c.what;
        } else {
            EXPECT_EQ(ms, c.ms) << c.what;
        }
    }
}

TEST(FrameSchedulerTest, NonsenseRefreshRateFallsBackToSixtyHertz) {
    for (double interval : {0.0, -1.0, 5.0, std::numeric_limits<double>::infinity()}) {
        FrameScheduler s(interval);
        EXPECT_DOUBLE_EQ(s.frameInterval(), 1.0 / 60) << interval;
    }
}

// What the scheduler's "animating" reads: added animations count until they stop, however
// they stop.
TEST(FrameSchedulerTest, RunningAnimationsCountUntilTheyStop) {
    pf::testing::VirtualClockScope clock;
    const auto before = ui::AnimationEngine::runningCount();
    auto layer = ui::Layer::create();
    auto fade = ui::BasicAnimation::animationWithKeyPath("opacity");
    fade->setDuration(0.3);
    layer->addAnimationForKey(fade, "fade");
    // One animation object under two keys counts twice.
    layer->addAnimationForKey(fade, "again");
    EXPECT_EQ(ui::AnimationEngine::runningCount(), before + 2);
    layer->removeAnimationForKey("again");
    EXPECT_EQ(ui::AnimationEngine::runningCount(), before + 1);
    pf::testing::runFor(0.4);
    EXPECT_EQ(ui::AnimationEngine::runningCount(), before) << "ended on the clock";

    auto forever = ui::BasicAnimation::animationWithKeyPath("opacity");
    forever->setDuration(0.3);
    forever->setRepeatCount(HUGE_VALF);
    {
        // The test still holds the animation when this scope ends, so the count must drop through
        // the layer's destruction alone.
        auto doomed = ui::Layer::create();
        doomed->addAnimationForKey(forever, "spin");
        pf::testing::runFor(10);
        EXPECT_EQ(ui::AnimationEngine::runningCount(), before + 1);
    }
    EXPECT_EQ(ui::AnimationEngine::runningCount(), before) << "its layer went away";
    pf::RunLoop::main().reset();
}

// The shell sleeps in SDL's wait; a task posted from another thread must wake it.
TEST(FrameSchedulerTest, RunLoopWakesItsWaiterOnPostsFromAnyThread) {
    std::atomic<int> wakes{0};
    auto& loop = pf::RunLoop::main();
    loop.setWakeHandler([&] { ++wakes; });
    std::thread([&] {
        loop.post([] {});
        // Due in five seconds, but it must wake the sleeper now so the wait can be worked out
        // again.
        loop.postAfter(5, [] {});
    }).join();
    EXPECT_EQ(wakes.load(), 2);
    // The handler captures the local wakes by reference and the loop outlives this test, so it is
    // removed before returning.
    loop.setWakeHandler({});
    loop.post([] {});
    EXPECT_EQ(wakes.load(), 2);
    loop.reset();
}

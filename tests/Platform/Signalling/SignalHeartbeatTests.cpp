// The rule that tells a live signalling connection from one that went silent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Signalling/SignalHeartbeat.h"

namespace {

using Step = pf::SignalHeartbeat::Step;

// One timeline: at each moment something may be heard first, then the rule is asked.
struct Moment {
    // On the same scale as the interval and time-out given to the heartbeat; moments rise within a
    // timeline.
    double at;
    bool heard;
    Step expected;
};

TEST(SignalHeartbeat, PingsAQuietConnectionOnceAndGivesUpOnASilentOne) {
    struct Case {
        const char* what;
        // Moments share one heartbeat, so earlier ones shape later answers: after the Ping at 5,
        // the check at 6 expects Nothing.
        std::vector<Moment> timeline;
    } cases[] = {
        {"a quiet connection whose pong comes back stays",
         {{4.9, false, Step::Nothing}, {5, false, Step::Ping}, {6, false, Step::Nothing}, {6.25, true, Step::Nothing},
          {11, false, Step::Nothing}, {11.25, false, Step::Ping}, {11.5, true, Step::Nothing}, {16.25, false, Step::Nothing}}},
        {"nothing back after the ping: lost once the time-out has passed too",
         {{5, false, Step::Ping}, {10, false, Step::Nothing}, {13.9, false, Step::Nothing}, {14, false, Step::Lost},
          {15, false, Step::Lost}}},
        {"a late pong is still a pong",
         {{5, false, Step::Ping}, {13.5, true, Step::Nothing}, {18.4, false, Step::Nothing}, {18.5, false, Step::Ping}}},
        {"a busy connection sends no pings",
         {{3, true, Step::Nothing}, {6, true, Step::Nothing}, {9, true, Step::Nothing}, {12, true, Step::Nothing},
          {13.9, false, Step::Nothing}}},
        {"a check that comes late (a busy thread) still gives up, without pinging first",
         {{30, false, Step::Lost}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Silence is counted from the last thing heard: Ping is due at 5, Lost at 5 + 9 = 14.
        // Hearing something at 6.25 moves the next Ping to 11.25. These sums are exact in binary,
        // so checks can sit right on the boundary.
        pf::SignalHeartbeat heartbeat(5, 9);
        // Starts the silence at 0; the lone check at 30 is past 14 and so expects Lost without a
        // Ping before it.
        heartbeat.heard(0);
        for (const auto& m : c.timeline) {
            if (m.heard) heartbeat.heard(m.at);
            EXPECT_EQ(heartbeat.step(m.at), m.expected) << "at " << m.at;
        }
    }
}

TEST(SignalHeartbeat, AnIntervalOfNoneNeverPingsNorGivesUp) {
    // The time-out stays at 9, yet silence up to 1000 must not count as Lost: a zero interval
    // switches off both answers.
    pf::SignalHeartbeat heartbeat(0, 9);
    heartbeat.heard(0);
    for (double at : {1.0, 10.0, 1000.0}) EXPECT_EQ(heartbeat.step(at), Step::Nothing);
}

}  // namespace

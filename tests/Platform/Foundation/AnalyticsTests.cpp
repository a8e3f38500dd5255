/*
 * Checks an event log held in static state: calls append events, recordedEvents returns them
 * oldest first, and clearRecordedEvents empties it. Each test clears the log before it records, so
 * that counts and positions do not depend on earlier events, and again at its end. The second test
 * also fills the log from several threads at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/Foundation/Analytics.h"

namespace {

TEST(AnalyticsTest, RecordsCountedTimedAndPageEvents) {
    pf::Analytics::clearRecordedEvents();
    pf::Analytics::eventAttributesCounter("startup", {{"uid", std::string("7")}, {"n", std::int64_t(3)}}, 1);
    pf::Analytics::eventAttributesDurations("entryBanner", {{"url", std::string("u")}}, 1500);
    pf::Analytics::beginLogPageView("Home");
    pf::Analytics::endLogPageView("Home");

    auto events = pf::Analytics::recordedEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, pf::AnalyticsEvent::Kind::Counted);
    EXPECT_EQ(events[0].name, "startup");
    EXPECT_EQ(events[0].counter, 1);
    EXPECT_EQ(events[0].attribute("uid"), "7");
    // Attributes read back as text whatever type went in: the 64-bit 3 returns as "3".
    EXPECT_EQ(events[0].attribute("n"), "3");
    EXPECT_FALSE(events[0].hasAttribute("missing"));
    EXPECT_EQ(events[1].kind, pf::AnalyticsEvent::Kind::Timed);
    EXPECT_EQ(events[1].durationMs, 1500);
    EXPECT_EQ(events[2].kind, pf::AnalyticsEvent::Kind::PageBegin);
    EXPECT_EQ(events[3].kind, pf::AnalyticsEvent::Kind::PageEnd);
    pf::Analytics::clearRecordedEvents();
    EXPECT_TRUE(pf::Analytics::recordedEvents().empty());
}

TEST(AnalyticsTest, KeepsOnlyTheNewestAndIsThreadSafe) {
    pf::Analytics::clearRecordedEvents();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 400; ++i) pf::Analytics::eventAttributesCounter("e", {}, i);
        });
    // Joining first makes the event added next certainly the newest one.
    for (auto& t : threads) t.join();
    pf::Analytics::eventAttributesCounter("last", {}, 1);
    auto events = pf::Analytics::recordedEvents();
    // 4 threads times 400 events plus one makes 1601 recorded, of which the log holds exactly its
    // limit.
    EXPECT_EQ(events.size(), pf::Analytics::kMaxRecordedEvents);
    EXPECT_EQ(events.back().name, "last");
    pf::Analytics::clearRecordedEvents();
}

}  // namespace

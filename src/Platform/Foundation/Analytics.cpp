/*
 * Keeps analytics events in one process-wide queue guarded by a mutex. The logging calls each fill
 * in an event of their own kind and pass it to a shared helper, which appends it and drops the
 * oldest beyond the limit. Readers get copies, and the client's key and channel live in the same
 * state under the same lock.
 */
#include "Platform/Foundation/Analytics.h"

#include <deque>
#include <mutex>

namespace pf {

namespace {

// The mutex guards the other three members; touch them just while holding it.
struct AnalyticsState {
    std::mutex mutex;
    std::string appKey;
    std::string channel;
    std::deque<AnalyticsEvent> events;
};

// A function-local static is built on first use, with initialisation that is thread-safe, so
// recording also works from other static initialisers.
AnalyticsState& analyticsState() {
    static AnalyticsState s;
    return s;
}

// Takes the lock itself, and std::mutex is not recursive: a caller must not already hold it. The
// event is built beforehand, which keeps the locked part short.
void recordAnalyticsEvent(AnalyticsEvent event) {
    auto& s = analyticsState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.events.push_back(std::move(event));
    // Bounded, as a stand-in that runs for the life of the app must not grow forever.
    while (s.events.size() > Analytics::kMaxRecordedEvents) s.events.pop_front();
}

}  // namespace

// An attribute stored as empty text looks like an absent one here; hasAttribute() tells them
// apart. Doubles come out with six decimals, so 1.5 gives "1.500000", while the integer 5 gives
// "5".
std::string AnalyticsEvent::attribute(const std::string& key) const {
    auto it = attributes.find(key);
    if (it == attributes.end()) return "";
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    if (auto p = std::get_if<std::int64_t>(&it->second)) return std::to_string(*p);
    return std::to_string(std::get<double>(it->second));
}

void Analytics::startWithAppKeyChannel(const std::string& appKey, const std::string& channel) {
    auto& s = analyticsState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.appKey = appKey;
    s.channel = channel;
}

std::string Analytics::appKey() {
    auto& s = analyticsState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.appKey;
}

std::string Analytics::channel() {
    auto& s = analyticsState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.channel;
}

void Analytics::eventAttributesCounter(const std::string& name, const AnalyticsAttributes& attributes,
                                       std::int64_t counter) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Counted;
    e.name = name;
    e.attributes = attributes;
    e.counter = counter;
    recordAnalyticsEvent(std::move(e));
}

void Analytics::eventAttributesDurations(const std::string& name, const AnalyticsAttributes& attributes,
                                         std::int64_t durationMs) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Timed;
    e.name = name;
    e.attributes = attributes;
    e.durationMs = durationMs;
    recordAnalyticsEvent(std::move(e));
}

// Begin and end are recorded as separate events; nothing here pairs them or works out the time
// between.
void Analytics::beginLogPageView(const std::string& page) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::PageBegin;
    e.name = page;
    recordAnalyticsEvent(std::move(e));
}

void Analytics::endLogPageView(const std::string& page) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::PageEnd;
    e.name = page;
    recordAnalyticsEvent(std::move(e));
}

std::vector<AnalyticsEvent> Analytics::recordedEvents() {
    auto& s = analyticsState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Copied under the lock, oldest first, so the caller can go through the result while other
    // threads record.
    return {s.events.begin(), s.events.end()};
}

void Analytics::clearRecordedEvents() {
    auto& s = analyticsState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The key and channel stay as they are.
    s.events.clear();
}

}  // namespace pf

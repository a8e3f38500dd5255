#pragma once
// Usage analytics: named events with flat attributes and a counter or a duration, and
// page views. Nothing leaves the device; events are kept in memory (the newest
// kMaxRecordedEvents) so tests and the developer can read what would have been sent.
// Thread-safe.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace pf {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;
using AnalyticsAttributes = std::map<std::string, AnalyticsValue>;

struct AnalyticsEvent {
    enum class Kind { Counted, Timed, PageBegin, PageEnd };
    Kind kind = Kind::Counted;
    std::string name;  // event name, or the page name of a page view
    AnalyticsAttributes attributes;
    std::int64_t counter = 0;     // Counted
    std::int64_t durationMs = 0;  // Timed

    // The attribute as text ("" when absent; numbers in decimal).
    std::string attribute(const std::string& key) const;
    bool hasAttribute(const std::string& key) const { return attributes.count(key) != 0; }
};

class Analytics {
public:
    static constexpr std::size_t kMaxRecordedEvents = 1000;

    Analytics() = delete;

    // The client's identity; events are recorded whether or not it was started.
    static void startWithAppKeyChannel(const std::string& appKey, const std::string& channel);
    static std::string appKey();
    static std::string channel();

    static void eventAttributesCounter(const std::string& name, const AnalyticsAttributes& attributes,
                                       std::int64_t counter);
    static void eventAttributesDurations(const std::string& name, const AnalyticsAttributes& attributes,
                                         std::int64_t durationMs);
    static void beginLogPageView(const std::string& page);
    static void endLogPageView(const std::string& page);

    static std::vector<AnalyticsEvent> recordedEvents();
    static void clearRecordedEvents();
};

}  // namespace pf

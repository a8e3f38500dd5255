#pragma once
// The server's clock as the lesson clock and the room-close countdown read it: the
// server's time of the lesson-time reply, moved on by the whole seconds that the device's
// monotonic clock has run since. A repeating timer is re-armed from the moment it fired
// and does not fire while the application is suspended, so counting its ticks drifts;
// reading this clock on every tick does not. Without a server time the device's time at
// the anchor stands in (no offset).

#include <cmath>
#include <cstdint>
#include <optional>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Date.h"

namespace kvr {

class CoursePowerButtonClock {
public:
    // Seconds outside this range come only from absurd dates; they are held at its ends
    // so that the sums below never overflow.
    static constexpr std::int64_t kLimit = 1'000'000'000'000'000LL;

    // x truncated toward zero, NaN as 0, held within the limit.
    static std::int64_t truncated(double x) {
        if (std::isnan(x)) return 0;
        if (x >= double(kLimit)) return kLimit;
        if (x <= -double(kLimit)) return -kLimit;
        return std::int64_t(x);
    }

    CoursePowerButtonClock() { anchorNow(); }

    // The server's time now (or the device's, when absent).
    void anchor(const std::optional<pf::Date>& serverTime) {
        if (serverTime) anchorAt(*serverTime);
        else anchorNow();
    }
    void anchorAt(const pf::Date& serverTime) {
        server_ = serverTime;
        startedAt_ = pf::Clock::monotonic();
    }
    void anchorNow() { anchorAt(pf::Date::now()); }
    const pf::Date& anchorTime() const { return server_; }

    // Whole seconds since the anchor. The small allowance keeps a tick due at exactly n
    // seconds at n despite rounding; a timer never fires early.
    std::int64_t wholeSeconds() const {
        const double elapsed = pf::Clock::monotonic() - startedAt_;
        return elapsed > 0 ? truncated(elapsed + 1e-6) : 0;
    }
    // Whole seconds from the server's now to the date, and from the date to it.
    std::int64_t secondsUntil(const pf::Date& date) const {
        return truncated(date.timeIntervalSinceDate(server_)) - wholeSeconds();
    }
    std::int64_t secondsSince(const pf::Date& date) const {
        return truncated(server_.timeIntervalSinceDate(date)) + wholeSeconds();
    }
    // The date lies strictly before the server's now.
    bool hasPassed(const pf::Date& date) const {
        return server_.timeIntervalSinceDate(date) + (pf::Clock::monotonic() - startedAt_) > 0;
    }

private:
    pf::Date server_;
    double startedAt_ = 0;
};

}  // namespace kvr

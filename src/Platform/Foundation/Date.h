#pragma once
// A point in time, as seconds since 1970 (like NSDate). Formatting and calendars
// live in DateFormatter.h and Calendar.h.

#include "Platform/Foundation/Clock.h"

namespace pf {

struct Date {
    TimeInterval timeIntervalSince1970 = 0;

    static Date now() { return Date{Clock::now()}; }
    static Date dateWithTimeIntervalSince1970(TimeInterval t) { return Date{t}; }
    static Date dateWithTimeIntervalSinceNow(TimeInterval t) { return Date{Clock::now() + t}; }
    static Date distantPast() { return Date{-62135769600.0}; }
    static Date distantFuture() { return Date{64092211200.0}; }

    TimeInterval timeIntervalSinceDate(const Date& other) const { return timeIntervalSince1970 - other.timeIntervalSince1970; }
    TimeInterval timeIntervalSinceNow() const { return timeIntervalSince1970 - Clock::now(); }
    Date dateByAddingTimeInterval(TimeInterval t) const { return Date{timeIntervalSince1970 + t}; }

    auto operator<=>(const Date&) const = default;
};

}  // namespace pf

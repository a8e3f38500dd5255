#pragma once
// Shared helpers of the calendar tests: dates in the service's zone, and that zone as the
// device's for one test.

#include <string>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"

namespace coursecalendartest {

inline pf::Date dateAt(int year, int month, int day, int hour, int minute = 0) {
    pf::DateComponents parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    parts.second = 0;
    return pf::Calendar::gregorian("Asia/Shanghai").dateFromComponents(parts).value_or(pf::Date{});
}

class ZoneScope {
public:
    ZoneScope() : previous_(pf::TimeZone::deviceZoneId()) { pf::TimeZone::setDeviceZoneId("Asia/Shanghai"); }
    ~ZoneScope() { pf::TimeZone::setDeviceZoneId(previous_); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::string previous_;
};

}  // namespace coursecalendartest

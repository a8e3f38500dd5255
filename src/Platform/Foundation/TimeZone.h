#pragma once
// Time zones by IANA id ("Asia/Shanghai"). The device zone is a process setting so
// tests can pin it.

#include <string>

#include "Platform/Foundation/Date.h"

namespace pf {

class TimeZone {
public:
    // The zone of the device (the system's own unless set).
    static std::string deviceZoneId();
    // "" restores the system's zone.
    static void setDeviceZoneId(const std::string& zoneId);

    // True when ICU knows the id (or it is "GMT"/"UTC").
    static bool isKnown(const std::string& zoneId);
    // Offset of the zone from GMT at `date`, in seconds; "" means the device zone.
    static int secondsFromGMT(const Date& date, const std::string& zoneId = "");
    // Resolves "" to the device zone.
    static std::string resolve(const std::string& zoneId);
};

// Pins the device zone for one scope.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const std::string& zoneId);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::string previous_;
};

}  // namespace pf

#include "Platform/Foundation/TimeZone.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace pf {

namespace {
std::mutex& zoneMutex() {
    static std::mutex m;
    return m;
}
std::string& zoneOverride() {
    static std::string id;
    return id;
}
std::string systemZoneId() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (zone) zone->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out.empty() ? "UTC" : out;
}
}  // namespace

std::string TimeZone::deviceZoneId() {
    {
        std::lock_guard<std::mutex> lock(zoneMutex());
        if (!zoneOverride().empty()) return zoneOverride();
    }
    static const std::string system = systemZoneId();
    return system;
}

void TimeZone::setDeviceZoneId(const std::string& zoneId) {
    std::lock_guard<std::mutex> lock(zoneMutex());
    zoneOverride() = zoneId;
}

bool TimeZone::isKnown(const std::string& zoneId) {
    if (zoneId.empty()) return false;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)));
    if (!zone) return false;
    // ICU hands back "Etc/Unknown" for ids it does not know.
    return *zone != icu::TimeZone::getUnknown();
}

std::string TimeZone::resolve(const std::string& zoneId) { return zoneId.empty() ? deviceZoneId() : zoneId; }

int TimeZone::secondsFromGMT(const Date& date, const std::string& zoneId) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(resolve(zoneId))));
    if (!zone) return 0;
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(date.timeIntervalSince1970 * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

TimeZoneScope::TimeZoneScope(const std::string& zoneId) {
    {
        std::lock_guard<std::mutex> lock(zoneMutex());
        previous_ = zoneOverride();
    }
    TimeZone::setDeviceZoneId(zoneId);
}

TimeZoneScope::~TimeZoneScope() { TimeZone::setDeviceZoneId(previous_); }

}  // namespace pf

/*
 * Builds display texts for time ranges from optional dates and numeric format codes, and computes
 * a centring offset. The public lesson methods differ only in the weekday flag they pass to one
 * shared routine. Formatting and day tests both read a single process-wide zone, so changing it
 * affects every text built afterwards.
 */
#include "PublicUIClass/Lists/PublicMethodHelp.h"

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/UI/Screen.h"
#include "RVUtils/NSCategory/NSDateCategory.h"

namespace kvr {

namespace {

// Handed out by reference, so the setter assigns straight into the one stored string.
std::string& serviceZone() {
    static std::string zone;
    return zone;
}

std::string text(const pf::Date& date, std::int64_t format) {
    return pf::DateFormatter::format(date, NSDateCategory::patternForFormatCode(format), serviceZone());
}

// Sunday comes first, to match calendar weekdays counted from 1: weekday 4 reads index 3, "周三".
const char* const kShortWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

}  // namespace

bool PublicMethodHelp::setServiceTimeZoneId(const std::string& zoneId) {
    // An empty id skips the lookup because it selects the device zone. A refused id leaves the
    // earlier zone in force.
    if (!zoneId.empty() && !pf::TimeZone::isKnown(zoneId)) return false;
    serviceZone() = zoneId;
    return true;
}

std::string PublicMethodHelp::serviceTimeZoneId() { return serviceZone(); }

// Only the start decides the day label; an end after midnight still shows just in the second
// format.
std::string PublicMethodHelp::assemble(const OptDate& start, const OptDate& end, std::int64_t firstFormat,
                                       std::int64_t secondFormat, bool withWeekday) {
    if (!start || !end) return "";
    std::string s = text(*start, secondFormat), e = text(*end, secondFormat);
    pf::Calendar calendar = pf::Calendar::gregorian(serviceZone());
    // Read once, so both day tests below use the same instant even if midnight passes between
    // them.
    pf::Date now = pf::Date::now();
    if (calendar.isDateInSameDay(*start, now)) return "今天 " + s + "-" + e;
    // Adds a calendar day rather than 24 hours: on a 25-hour day, 00:30 plus 24 hours is 23:30 of
    // the same day.
    auto tomorrow = calendar.dateByAddingUnit(pf::CalendarUnitDay, 1, now);
    if (tomorrow && calendar.isDateInSameDay(*start, *tomorrow)) return "明天 " + s + "-" + e;
    std::string d = text(*start, firstFormat);
    if (!withWeekday) return d + " " + s + "-" + e;
    int weekday = calendar.weekday(*start);
    std::string w = weekday >= 1 && weekday <= 7 ? kShortWeekdays[weekday - 1] : "";
    return d + " " + w + " " + s + "-" + e;
}

std::string PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(const OptDate& start,
                                                                                      const OptDate& end,
                                                                                      std::int64_t firstFormat,
                                                                                      std::int64_t secondFormat) {
    return assemble(start, end, firstFormat, secondFormat, true);
}

std::string PublicMethodHelp::assembleTimeWithStartTimeSpecialCourseEndDateFirstFormatSecondFormat(
    const OptDate& start, const OptDate& end, std::int64_t firstFormat, std::int64_t secondFormat) {
    return assemble(start, end, firstFormat, secondFormat, false);
}

std::string PublicMethodHelp::assembleSeriesCourseDisplayTimeEndDateFirstFormat(const OptDate& start,
                                                                                const OptDate& end,
                                                                                std::int64_t firstFormat) {
    // Equal dates are not merged, so a series within one day shows that day twice.
    if (start && end) return text(*start, firstFormat) + "-" + text(*end, firstFormat);
    if (end) return text(*end, firstFormat);
    if (start) return text(*start, firstFormat);
    return "";
}

std::string PublicMethodHelp::seriesTimeWithStartTimeEndDate(const OptDate& start, const OptDate& end) {
    return assembleSeriesCourseDisplayTimeEndDateFirstFormat(start, end, 6);
}

ui::Float PublicMethodHelp::getUIFrameOffsetX(ui::Float width) {
    // A width of 275 on a screen 375 wide gives 50; a width above the screen's gives a negative x.
    return (ui::Screen::mainScreen().bounds().size.width - width) / 2;
}

}  // namespace kvr

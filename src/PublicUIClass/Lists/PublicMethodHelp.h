#pragma once
// The short time-range texts of lesson headers and rows: "今天" or "明天" for lessons of
// today and tomorrow, otherwise the date (and weekday), then the start and end times.
// One time zone serves the day test, the date, the weekday and the times alike: the
// device zone unless a service zone is set.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

class PublicMethodHelp {
public:
    using OptDate = std::optional<pf::Date>;

    // "" (the default) means the device zone; an unknown zone is refused (false).
    static bool setServiceTimeZoneId(const std::string& zoneId);
    static std::string serviceTimeZoneId();

    // "今天 14:00-15:30", or with the date and weekday "03月05日 周三 14:00-15:00".
    // A missing date gives the empty text.
    static std::string assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(const OptDate& start,
                                                                               const OptDate& end,
                                                                               std::int64_t firstFormat,
                                                                               std::int64_t secondFormat);
    // The same without the weekday.
    static std::string assembleTimeWithStartTimeSpecialCourseEndDateFirstFormatSecondFormat(const OptDate& start,
                                                                                           const OptDate& end,
                                                                                           std::int64_t firstFormat,
                                                                                           std::int64_t secondFormat);
    // Both dates in the format joined by "-"; one present date alone; neither: "".
    static std::string assembleSeriesCourseDisplayTimeEndDateFirstFormat(const OptDate& start, const OptDate& end,
                                                                         std::int64_t firstFormat);
    // Both dates as "MM月dd日" joined by "-".
    static std::string seriesTimeWithStartTimeEndDate(const OptDate& start, const OptDate& end);
    // The x that centres a frame of that width on the main screen.
    static ui::Float getUIFrameOffsetX(ui::Float width);

private:
    static std::string assemble(const OptDate& start, const OptDate& end, std::int64_t firstFormat,
                                std::int64_t secondFormat, bool withWeekday);
};

}  // namespace kvr

/*
 * Holds what one cell of the month grid needs to draw itself and answer a tap: its date parts, its
 * style and the lesson information attached to it. It is plain data without checks, passed around
 * by shared pointer, so the grid, the cell showing a day and the listener told of a tap all see
 * the same object and any change made to it.
 */
#pragma once
// One day cell of the 42-day month grid.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVREventInfoModel.h"
#include "Platform/Foundation/Date.h"

namespace kvr {

// Styles of a grid day.
enum KVRCalendarDayStyle : std::int64_t {
    // The values start at 1, so the 0 of a fresh model matches no style and sends the cell to its
    // default branch.
    KVRCalendarDayStyleToday = 1,
    KVRCalendarDayStyleCurrentMonth = 2,
    // Days of the two neighbouring months fill up the grid; they are drawn grey, and a tap on them
    // does not reach the item view's delegate.
    KVRCalendarDayStylePreviousMonth = 3,
    KVRCalendarDayStyleFollowingMonth = 4,
};

class KVRCalendarModel {
public:
    static std::shared_ptr<KVRCalendarModel> create() { return std::make_shared<KVRCalendarModel>(); }

    std::int64_t dayStyle() const { return dayStyle_; }
    void setDayStyle(std::int64_t style) { dayStyle_ = style; }
    std::uint64_t year() const { return year_; }
    void setYear(std::uint64_t v) { year_ = v; }
    std::uint64_t month() const { return month_; }
    void setMonth(std::uint64_t v) { month_ = v; }
    // 1 Sunday .. 7 Saturday on days of the shown month, 0 on the others.
    std::uint64_t week() const { return week_; }
    void setWeek(std::uint64_t v) { week_ = v; }
    std::uint64_t day() const { return day_; }
    void setDay(std::uint64_t v) { day_ = v; }
    const pf::Date& combinationDate() const { return combinationDate_; }
    void setCombinationDate(const pf::Date& date) { combinationDate_ = date; }
    const std::shared_ptr<KVREventInfoModel>& eventInfoModel() const { return eventInfoModel_; }
    void setEventInfoModel(std::shared_ptr<KVREventInfoModel> model) { eventInfoModel_ = std::move(model); }
    bool isEnable() const { return isEnable_; }
    void setIsEnable(bool on) { isEnable_ = on; }
    const std::string& chinese_Calendar() const { return chinese_Calendar_; }
    void setChinese_Calendar(const std::string& text) { chinese_Calendar_ = text; }
    const std::string& holiday() const { return holiday_; }
    void setHoliday(const std::string& text) { holiday_ = text; }

private:
    std::int64_t dayStyle_ = 0;
    std::uint64_t year_ = 0;
    std::uint64_t month_ = 0;
    std::uint64_t week_ = 0;
    std::uint64_t day_ = 0;
    // The full date behind the cell. The item view compares its day text with that of the selected
    // date, and a tap stores it as the new selection.
    pf::Date combinationDate_;
    // May be null, in which case the cell shows no dot.
    std::shared_ptr<KVREventInfoModel> eventInfoModel_;
    bool isEnable_ = false;
    std::string chinese_Calendar_;
    std::string holiday_;
};

using KVRCalendarDays = std::vector<std::shared_ptr<KVRCalendarModel>>;
using KVREventInfoList = std::vector<std::shared_ptr<KVREventInfoModel>>;

}  // namespace kvr

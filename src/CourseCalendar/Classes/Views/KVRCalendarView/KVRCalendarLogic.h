#pragma once
// Builds the 42-day grid of one month (six Monday-to-Sunday rows: the tail of the previous
// month, the month, the head of the following one) and attaches lesson days to a grid.
// One per month page; the first build of a page runs on a global queue and is delivered
// on the main queue, everything else runs on the main queue.

#include <functional>
#include <memory>
#include <optional>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarModel.h"

namespace kvr {

class KVRCalendarLogic : public std::enable_shared_from_this<KVRCalendarLogic> {
public:
    using CalendarLogicBlock = std::function<void(const KVRCalendarDays& days)>;

    static std::shared_ptr<KVRCalendarLogic> create() { return std::make_shared<KVRCalendarLogic>(); }

    void reloadCurrentCalendarViewIsEnableIsFirstLoadingCalendarLogicBlock(const pf::Date& date, bool isEnable,
                                                                         bool isFirstLoading,
                                                                         CalendarLogicBlock block);
    // nullopt: the current date.
    void reloadCalendarView(const std::optional<pf::Date>& date);
    KVRCalendarDays reloadCurrentCalendarMonthData(const pf::Date& date) const;
    KVRCalendarDays calculateDaysInPreviousMonthWithDate(const pf::Date& date) const;
    KVRCalendarDays calculateDaysInCurrentMonthWithDate(const pf::Date& date) const;
    void calculateDaysInFollowingMonthWithDateAndMonthArray(const pf::Date& date, KVRCalendarDays& days) const;
    std::shared_ptr<KVRCalendarModel> assembliModelWithDateCurrentYearCurrentMonthCurrentDay(
        const pf::Date& date, std::uint64_t year, std::uint64_t month, std::uint64_t day) const;

    // Attaches each lesson day to the grid day it falls on (a later record for the same day
    // wins) and hands the new list to `block`.
    void updateDataMatchWithEventModelArrCalendarLogicBlock(const KVRCalendarDays& days,
                                                           const KVREventInfoList& events,
                                                           const CalendarLogicBlock& block);
    void changCurretnMonthDayStyle(const std::shared_ptr<KVRCalendarModel>& day) const;
    static bool isSameDaySecondlyDate(const std::optional<pf::Date>& first, const std::optional<pf::Date>& second);

    const std::optional<pf::Date>& todayDate() const { return todayDate_; }
    const KVREventInfoList& eventModelArr() const { return eventModelArr_; }
    void setEventModelArr(KVREventInfoList list) { eventModelArr_ = std::move(list); }
    bool isFirstLoad() const { return isFirstLoad_; }
    void setIsFirstLoad(bool on) { isFirstLoad_ = on; }
    bool isEnable() const { return isEnable_; }
    void setIsEnable(bool on) { isEnable_ = on; }
    const CalendarLogicBlock& calendarLogicBlock() const { return calendarLogicBlock_; }
    void setCalendarLogicBlock(CalendarLogicBlock block) { calendarLogicBlock_ = std::move(block); }

private:
    std::optional<pf::Date> todayDate_;
    KVREventInfoList eventModelArr_;
    bool isFirstLoad_ = false;
    bool isEnable_ = false;
    CalendarLogicBlock calendarLogicBlock_;
    // Counts builds (main queue only): a grid built off the main queue is delivered only
    // while no newer build has started, so a late one never lands on the wrong month.
    std::uint64_t buildGeneration_ = 0;
};

}  // namespace kvr

/*
 * Fills a month page with day models and later attaches events to them. A reload gathers the
 * previous month's tail, the month itself and as many following days as are missing, then hands
 * the list to the stored block. A first load does this on a global queue with a separate builder
 * object and posts the result back to the main run loop; other loads finish before the call
 * returns. The generation counter links the two paths, so that a newer reload of either kind makes
 * a pending result obsolete.
 */
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogic.h"

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogicHelper.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"

namespace kvr {

namespace {

// Six rows of seven. This suffices for any month: at most 6 leading days plus 31 is 37.
constexpr std::size_t kCalendarLogicGridDays = 42;
// Weekdays are numbered from Sunday = 1, so 2 means Monday.
constexpr int kCalendarLogicMondayFirst = 2;

// Missing, zero and negative components become 0, which keeps a negative number from turning into
// a huge unsigned one in the cast.
std::uint64_t calendarLogicField(const std::optional<std::int64_t>& value) {
    return value && *value > 0 ? static_cast<std::uint64_t>(*value) : 0;
}

}  // namespace

// The settings and the block are stored before the reload, because reloadCalendarView reads them
// and, when this is not a first load, calls the block before returning.
void KVRCalendarLogic::reloadCurrentCalendarViewIsEnableIsFirstLoadingCalendarLogicBlock(const pf::Date& date,
                                                                                       bool isEnable,
                                                                                       bool isFirstLoading,
                                                                                       CalendarLogicBlock block) {
    isEnable_ = isEnable;
    todayDate_ = date;
    calendarLogicBlock_ = std::move(block);
    isFirstLoad_ = isFirstLoading;
    reloadCalendarView(date);
}

void KVRCalendarLogic::reloadCalendarView(const std::optional<pf::Date>& date) {
    const pf::Date day = date.value_or(pf::Date::now());
    // Advanced for synchronous builds too, so a background build still under way is discarded when
    // it arrives after them.
    const std::uint64_t generation = ++buildGeneration_;
    // The flag is read here and not cleared, so reloads keep taking the background path until it
    // is set to false.
    if (!isFirstLoad_) {
        auto days = reloadCurrentCalendarMonthData(day);
        if (calendarLogicBlock_) calendarLogicBlock_(days);
        return;
    }
    std::weak_ptr<KVRCalendarLogic> weakSelf = weak_from_this();
    // The builder is a private copy of the settings, so the main queue may change this
    // logic meanwhile.
    const bool enable = isEnable_;
    pf::DispatchQueue::global()->async([weakSelf, day, generation, enable] {
        KVRCalendarLogic builder;
        builder.isEnable_ = enable;
        // Held by a shared pointer so that copying the posted closure does not copy the day list.
        auto days = std::make_shared<KVRCalendarDays>(builder.reloadCurrentCalendarMonthData(day));
        pf::RunLoop::main().post([weakSelf, days, generation] {
            auto logic = weakSelf.lock();
            // Checked on the main queue, where the counter is also advanced, so no lock is needed.
            // If reloads 4 and 5 were started and 4 finishes last, its captured 4 differs from the
            // current 5 and the grid is dropped.
            if (!logic || logic->buildGeneration_ != generation) return;
            if (logic->calendarLogicBlock_) logic->calendarLogicBlock_(*days);
        });
    });
}

KVRCalendarDays KVRCalendarLogic::reloadCurrentCalendarMonthData(const pf::Date& date) const {
    KVRCalendarDays days;
    days.reserve(kCalendarLogicGridDays);
    auto tail = calculateDaysInPreviousMonthWithDate(date);
    auto month = calculateDaysInCurrentMonthWithDate(date);
    days.insert(days.end(), tail.begin(), tail.end());
    days.insert(days.end(), month.begin(), month.end());
    // Has to come last: it appends until the list reaches 42, so it relies on the two earlier
    // parts being in place.
    calculateDaysInFollowingMonthWithDateAndMonthArray(date, days);
    return days;
}

KVRCalendarDays KVRCalendarLogic::calculateDaysInPreviousMonthWithDate(const pf::Date& date) const {
    auto helper = KVRCalendarLogicHelper::sharedLogicHelperManager();
    // The position of the 1st in its week, less one, is the number of leading cells. A month
    // starting on Wednesday has position 3 and so needs 2 days from the previous month.
    const int tail = helper->weeklyOrdinalityWithDateFirstWeekdayType(date, kCalendarLogicMondayFirst) - 1;
    // From the 1st, so a 31st never clamps into the wrong month.
    const pf::Date first = helper->firstDayOfCurrentMonthWithDate(date).value_or(date);
    const pf::Date previous = helper->dayInThePreviousMonthWithDate(first);
    const int length = helper->numberOfDaysInCurrentMonth(previous);
    const auto parts = helper->YMDComponentsWithDate(previous);
    KVRCalendarDays days;
    // With a tail of 2 and a previous month of 31 days this yields 30 and 31. For a month starting
    // on Monday the tail is 0, the loop starts past length and the result is empty.
    for (int d = length - tail + 1; d <= length; ++d) {
        auto day = assembliModelWithDateCurrentYearCurrentMonthCurrentDay(
            previous, calendarLogicField(parts.year), calendarLogicField(parts.month), static_cast<std::uint64_t>(d));
        day->setDayStyle(KVRCalendarDayStylePreviousMonth);
        days.push_back(std::move(day));
    }
    return days;
}

KVRCalendarDays KVRCalendarLogic::calculateDaysInCurrentMonthWithDate(const pf::Date& date) const {
    auto helper = KVRCalendarLogicHelper::sharedLogicHelperManager();
    const int length = helper->numberOfDaysInCurrentMonth(date);
    const auto parts = helper->YMDComponentsWithDate(date);
    KVRCalendarDays days;
    days.reserve(static_cast<std::size_t>(length));
    for (int d = 1; d <= length; ++d) {
        auto day = assembliModelWithDateCurrentYearCurrentMonthCurrentDay(
            date, calendarLogicField(parts.year), calendarLogicField(parts.month), static_cast<std::uint64_t>(d));
        // The weekday is derived from the model's own date, so it has to follow the assembling
        // call. The tail and following-month days do not get one here.
        day->setWeek(static_cast<std::uint64_t>(helper->getWeekIntValueWithDate(day->combinationDate())));
        const auto today = helper->YMDComponentsWithDate(pf::Date::now());
        // Year, month and day are compared together, so the same day number in another month is
        // not marked as today.
        const bool isToday = calendarLogicField(today.year) == day->year() &&
                             calendarLogicField(today.month) == day->month() &&
                             calendarLogicField(today.day) == day->day();
        day->setDayStyle(isToday ? KVRCalendarDayStyleToday : KVRCalendarDayStyleCurrentMonth);
        days.push_back(std::move(day));
    }
    return days;
}

void KVRCalendarLogic::calculateDaysInFollowingMonthWithDateAndMonthArray(const pf::Date& date,
                                                                       KVRCalendarDays& days) const {
    auto helper = KVRCalendarLogicHelper::sharedLogicHelperManager();
    const pf::Date first = helper->firstDayOfCurrentMonthWithDate(date).value_or(date);
    const pf::Date following = helper->dayInTheFollowingMonthWithDate(first);
    const auto parts = helper->YMDComponentsWithDate(following);
    // The size of the list being filled is the loop's limit. With 2 leading days and a 30-day
    // month, 32 cells are taken and days 1 to 10 are added; a list that already has 42 entries
    // gets none.
    for (std::uint64_t d = 1; days.size() < kCalendarLogicGridDays; ++d) {
        auto day = assembliModelWithDateCurrentYearCurrentMonthCurrentDay(following, calendarLogicField(parts.year),
                                                                          calendarLogicField(parts.month), d);
        day->setDayStyle(KVRCalendarDayStyleFollowingMonth);
        days.push_back(std::move(day));
    }
}

// The model is made from the three numbers; the date argument is not used.
std::shared_ptr<KVRCalendarModel> KVRCalendarLogic::assembliModelWithDateCurrentYearCurrentMonthCurrentDay(
    const pf::Date& date, std::uint64_t year, std::uint64_t month, std::uint64_t day) const {
    (void)date;
    auto model = KVRCalendarModel::create();
    model->setYear(year);
    model->setMonth(month);
    model->setDay(day);
    model->setIsEnable(isEnable_);
    pf::DateComponents parts;
    parts.year = static_cast<std::int64_t>(year);
    parts.month = static_cast<std::int64_t>(month);
    parts.day = static_cast<std::int64_t>(day);
    // Midnight is set explicitly so the combined date depends on the day alone. If the calendar
    // cannot form a date, the model keeps its year, month and day and no combination date is set.
    parts.hour = 0;
    parts.minute = 0;
    parts.second = 0;
    if (auto combined = KVRCalendarLogicHelper::sharedLogicHelperManager()->getDateFromDateComponents(parts))
        model->setCombinationDate(*combined);
    return model;
}

// The resulting list is new but holds the same day objects, so the changes are visible to whoever
// else shares them. Null days are skipped, which can make the result shorter than the input. The
// events are kept and replace the earlier ones.
void KVRCalendarLogic::updateDataMatchWithEventModelArrCalendarLogicBlock(const KVRCalendarDays& days,
                                                                        const KVREventInfoList& events,
                                                                        const CalendarLogicBlock& block) {
    eventModelArr_ = events;
    KVRCalendarDays matched;
    matched.reserve(days.size());
    for (const auto& day : days) {
        if (!day) continue;
        changCurretnMonthDayStyle(day);
        matched.push_back(day);
    }
    if (block) block(matched);
}

void KVRCalendarLogic::changCurretnMonthDayStyle(const std::shared_ptr<KVRCalendarModel>& day) const {
    day->setIsEnable(isEnable_);
    // The loop does not stop at a match, which is what lets a later event for the same day replace
    // an earlier one. Null events are skipped.
    for (const auto& event : eventModelArr_) {
        if (event && isSameDaySecondlyDate(day->combinationDate(), event->eventDate())) day->setEventInfoModel(event);
    }
}

bool KVRCalendarLogic::isSameDaySecondlyDate(const std::optional<pf::Date>& first,
                                             const std::optional<pf::Date>& second) {
    // A missing date matches nothing, not even another missing date.
    if (!first || !second) return false;
    const auto calendar = pf::Calendar::current();
    // Comparing calendar fields ignores the time of day: 00:10 and 23:50 on one date match, while
    // 23:50 and 00:10 of the next day do not, though they lie 20 minutes apart.
    const unsigned units = pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay;
    const auto a = calendar.components(units, *first);
    const auto b = calendar.components(units, *second);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace kvr

// Month switch of the course calendar: one turn of the three month pages (three 42-day
// grids built and the shown page's cells configured), with a month of lesson days matched.
// links: CourseCalendar

#include <benchmark/benchmark.h>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarLogic.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarView.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Screen.h"

namespace {

kvr::KVREventInfoList benchLessonDays(const pf::Date& month) {
    kvr::KVREventInfoList days;
    for (int d = 0; d < 20; ++d) {
        auto e = kvr::KVREventInfoModel::create();
        e->setHasEvent(true);
        e->setEventDate(month.dateByAddingTimeInterval(d * 86400.0 * 1.5));
        days.push_back(e);
    }
    return days;
}

void BM_CalendarMonthSwitch(benchmark::State& state) {
    ui::Screen::mainScreen().configureAsPhone();
    pf::Device::setIdiom(pf::DeviceIdiom::Phone);
    auto calendar = kvr::KVRCommonaCalendarView::initWithWidth(375);
    calendar->setCurrentMonthDate(pf::Date::now());
    // After the first turn every grid is built inline, as on every later switch.
    calendar->setNextMonthDate();
    const auto days = benchLessonDays(pf::Date::now());
    bool forward = true;
    for (auto _ : state) {
        if (forward) {
            calendar->setNextMonthDate();
        } else {
            calendar->setPreviousMonthDate();
        }
        forward = !forward;
        calendar->setCalendarDays(days);
        calendar->centerCalendarItemView()->mainCollectionView()->layoutIfNeeded();
        benchmark::DoNotOptimize(calendar->centerCalendarItemView()->calendarMonthDays().data());
    }
}
BENCHMARK(BM_CalendarMonthSwitch)->Unit(benchmark::kMicrosecond);

// The grid alone, for comparison with the whole switch.
void BM_CalendarMonthGrid(benchmark::State& state) {
    auto logic = kvr::KVRCalendarLogic::create();
    const pf::Date month = pf::Date::now();
    for (auto _ : state) benchmark::DoNotOptimize(logic->reloadCurrentCalendarMonthData(month));
}
BENCHMARK(BM_CalendarMonthGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Turns month and day choices into requests to the shared schedule module and feeds the replies to
 * a calendar and the lesson list beneath it. On first load only the month is requested, and its
 * reply then starts the day request. Both kinds of request branch on whether device and service
 * have the same UTC offset: if so, the service's days are used as they come, otherwise lessons are
 * placed on device days by their start times. A reply may arrive late, so it reaches the views
 * only while the screen lives and its ticket is still the newest.
 */
#include "CourseCalendar/Classes/ViewControllers/CourseCalendarListViewController.h"
#include "Base/Screens/BaseSplitViewController.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "BaseDatas/Helper/ListRequestGeneration.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarMethodHelper.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

namespace {

// Months and days are ticketed under separate names, because todayButtonAction starts one of each
// in a row and the day request must not make the month reply stale.
constexpr const char* kCalendarScreenMonthList = "calander";
constexpr const char* kCalendarScreenDayList = "detailList";
// What the course home also reloads on: the class-over order and the service's lesson-state push.
constexpr const char* kCalendarScreenLessonFinished = "cn.brelo.FinishCourse";
constexpr const char* kCalendarScreenLessonStateChanged = "cn.brelo.kvr.ReceiveCourseStateChangeByGTMessage";
// The status bar the application frame leaves out.
constexpr ui::Float kCalendarScreenStatusBar = 20;

bool calendarScreenIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

// The day a request is for, as yyyymmdd in the device calendar.
std::int64_t calendarScreenDayKey(const pf::Date& date) {
    const auto parts = pf::Calendar::current().components(
        pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay, date);
    // Month and day take two digits each, so 9 July adds 700 + 9 to the year's part and two
    // different days cannot share a key. A missing component counts as 0.
    return parts.year.value_or(0) * 10000 + parts.month.value_or(0) * 100 + parts.day.value_or(0);
}

// The app server keys lesson days by the day of its own zone.
constexpr const char* kCalendarServiceZone = "Asia/Shanghai";
constexpr double kCalendarScreenDaySeconds = 24 * 60 * 60;
// Six full weeks. The longest case, six days of the month before plus a month of 31, needs 37 days
// and so fits.
constexpr int kCalendarScreenGridDays = 42;

// True when the service's days around `date` are the device's days.
bool calendarScreenZonesAgree(const pf::Date& date) {
    // Offsets are compared at this instant, not zone names: a device at UTC+8 gives 28800 on both
    // sides and agrees, one at UTC+9 gives 32400 against 28800 and does not. A zone with daylight
    // saving can therefore agree for one date and differ for another.
    return pf::TimeZone::secondsFromGMT(date) == pf::TimeZone::secondsFromGMT(date, kCalendarServiceZone);
}

// A lesson's own day in the device's calendar.
std::optional<pf::Date> calendarScreenLessonDay(const CourseTAVModel& lesson) {
    // A lesson without a start time yields an empty optional, which equals no date, so the
    // comparison in requestDeviceDayCourseList drops it.
    if (!lesson.startTime()) return std::nullopt;
    return pf::Calendar::current().startOfDay(*lesson.startTime());
}

}  // namespace

// The request methods use generations_ without a null check, so it has to exist from construction
// on. The failure handlers hold it weakly, which lets them notice that the screen is gone.
CourseCalendarListViewController::CourseCalendarListViewController() : generations_(ListRequestGeneration::create()) {}

ui::Float CourseCalendarListViewController::contentWidth() const {
    const ui::Float width = ui::Screen::mainScreen().bounds().size.width;
    if (!calendarScreenIsPad()) return width;
    // The split view's detail column: its own width once shown, else the one it lays out.
    if (auto stack = navigationController(); stack && stack->isViewLoaded()) {
        const ui::Float column = stack->viewIfLoaded()->bounds().size.width;
        if (column > 0) return column;
    }
    return BaseSplitViewController::detailColumnWidth();
}

const std::shared_ptr<KVRCommonaCalendarView>& CourseCalendarListViewController::courseCalendarView() {
    if (!courseCalendarView_) {
        courseCalendarView_ = KVRCommonaCalendarView::initWithWidth(contentWidth());
        // Set before the delegate, so this first month is not reported.
        courseCalendarView_->setCurrentMonthDate(pf::Date::now());
        UIViewCategory::setFrameY(*courseCalendarView_, 0);
        courseCalendarView_->setDelegate(
            std::weak_ptr<KVRCommonaCalendarViewDelegate>(sharedAs<CourseCalendarListViewController>()));
    }
    return courseCalendarView_;
}

const std::shared_ptr<CourseCalendarListInfoView>& CourseCalendarListViewController::courseCalendarListInfoView() {
    if (!courseCalendarListInfoView_) {
        // Going through the accessor builds the calendar first if needed, so the list can be
        // placed at its lower edge whichever of the two views is asked for first.
        const ui::Float top = UIViewCategory::getEndYwith(*courseCalendarView(), 0);
        const ui::Float height = ui::Screen::mainScreen().bounds().size.height - kCalendarScreenStatusBar - 44 -
                                 KVRCalendarMethodHelper::calculateCalendarViewOverallHeight();
        courseCalendarListInfoView_ =
            CourseCalendarListInfoView::initWithFrame(ui::Rect(0, top, contentWidth(), height));
        courseCalendarListInfoView_->setDelegate(
            std::weak_ptr<CourseCalendarListInfoViewDelegate>(sharedAs<CourseCalendarListViewController>()));
    }
    return courseCalendarListInfoView_;
}

void CourseCalendarListViewController::viewDidLoad() {
    // Has to be set before the month request below, whose reply reads it to decide whether to load
    // the day's lessons as well.
    isFirstLoding_ = true;
    std::weak_ptr<CourseCalendarListViewController> weakSelf = sharedAs<CourseCalendarListViewController>();
    if (calendarScreenIsPad()) {
        setHideLeftNav(true);
        navItemTypeAndIsLeftAndViewBlockAndAction(
            16, true,
            [](ui::Button& button) {
                button.setTitleColorForState(UIColorCategory::colorWithHexadecimal("666666"), ui::ControlStateNormal);
            },
            [weakSelf] {
                if (auto self = weakSelf.lock()) self->popViewController();
            });
    }
    navItemTypeAndIsLeftAndViewBlockAndAction(
        17, false,
        [weakSelf](ui::Button& button) {
            button.setTitleColorForState(UIColorCategory::colorWithHexadecimal("666666"), ui::ControlStateNormal);
            // The button is kept through a weak member, so this screen does not prolong its life
            // and rightItemTodayButton() returns null once it is gone.
            if (auto self = weakSelf.lock())
                self->rightItemTodayButton_ = std::static_pointer_cast<ui::Button>(button.sharedView());
        },
        [weakSelf] {
            if (auto self = weakSelf.lock()) self->todayButtonAction();
        });
    BaseTableViewLogicViewController::viewDidLoad();
    setTitle("课程日历");
    view()->addSubview(courseCalendarView());
    view()->addSubview(courseCalendarListInfoView());
    // No day request is made here: the day list is filled from the success handler of this month
    // request.
    requestSharedCourseCalanderWithMonth(pf::Date::now());
    auto& center = pf::NotificationCenter::defaultCenter();
    for (const char* name : {kCalendarScreenLessonFinished, kCalendarScreenLessonStateChanged})
        center.addObserver(this, name, [weakSelf](const pf::Notification&) {
            if (auto self = weakSelf.lock()) self->reloadShownDay();
        });
}

void CourseCalendarListViewController::dealloc() {
    // The observers were registered under this object's address, so they are removed before the
    // base class tears down and the address stops being valid.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseTableViewLogicViewController::dealloc();
}

void CourseCalendarListViewController::reloadShownDay() {
    // shownDay_ is empty until the first day request and again after a day without lessons is
    // tapped. A lesson notification then sends nothing, and the emptied list stays empty.
    if (shownDay_) requestCurrentDateCourseListWithCurrentDate(*shownDay_);
}

void CourseCalendarListViewController::requestSharedCourseCalanderWithMonth(const pf::Date& shownDate) {
    if (!calendarScreenZonesAgree(shownDate)) {
        requestServiceMonthsOfShownMonth(shownDate);
        return;
    }
    const pf::Date date = shownDate;
    // Taking the ticket before the request goes out makes earlier month requests stale at once, so
    // a slow reply for a month already left cannot overwrite the newer one.
    const auto ticket = generations_->begin(kCalendarScreenMonthList, calendarScreenDayKey(date));
    std::weak_ptr<CourseCalendarListViewController> weakSelf = sharedAs<CourseCalendarListViewController>();
    std::weak_ptr<ListRequestGeneration> weakGenerations = generations_;
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCalanderWithMonthStartSuccessFailure(
        date, nullptr,
        [weakSelf, ticket, date](const std::vector<pf::Date>& dates) {
            auto self = weakSelf.lock();
            if (!self || !self->generations_->isLatest(ticket)) return;
            if (self->isFirstLoding_) self->requestCurrentDateCourseListWithCurrentDate(date);
            if (!dates.empty()) self->calanderKVREventInfoModelWithArr(dates);
            // Cleared on success only. If the first month request fails, the flag stays set and
            // the next month that arrives also loads its day list.
            self->isFirstLoding_ = false;
        },
        [weakGenerations, ticket](const std::string& text) {
            // A failure after the screen is gone, or one a newer request superseded, shows nothing.
            auto generations = weakGenerations.lock();
            if (!generations || !generations->isLatest(ticket)) return;
            BaseHelper::showProgressHudWithText(text);
        });
}

void CourseCalendarListViewController::requestServiceMonthsOfShownMonth(const pf::Date& shownDate) {
    // The grid runs from the Monday on or before the 1st for 42 of the device's days; a
    // lesson on one of them may lie in the service's month before or after the shown one.
    const auto local = pf::Calendar::current();
    // Steps back to the 1st by calendar days: on the 15th the offset is 1 - 15 = -14. startOfDay
    // then removes the time of day carried over from shownDate.
    const pf::Date first = local.startOfDay(
        local.dateByAddingUnit(pf::CalendarUnitDay, 1 - local.component(pf::CalendarUnitDay, shownDate), shownDate)
            .value_or(shownDate));
    // Counts the days from the preceding Monday to the 1st, with weekdays numbered from Sunday as
    // 1: Monday (2 + 5) % 7 = 0, Saturday (7 + 5) % 7 = 5, Sunday (1 + 5) % 7 = 6.
    const int tail = (local.weekday(first) + 5) % 7;
    const pf::Date gridStart =
        local.startOfDay(local.dateByAddingUnit(pf::CalendarUnitDay, -tail, first).value_or(first));
    // An exclusive bound: the start of the day after the last grid day. Adding calendar days keeps
    // it at a day boundary across a clock change; the fixed 24-hour days are just the fallback.
    const pf::Date gridEnd = local.startOfDay(
        local.dateByAddingUnit(pf::CalendarUnitDay, kCalendarScreenGridDays, gridStart)
            .value_or(gridStart.dateByAddingTimeInterval(kCalendarScreenGridDays * kCalendarScreenDaySeconds)));
    const auto service = pf::Calendar::gregorian(kCalendarServiceZone);
    auto months = std::make_shared<std::vector<pf::Date>>();
    // The walk starts from the month that gridStart has in the service's zone. For a device at
    // UTC+9, midnight on Monday the 1st is 23:00 the evening before at the service, so the
    // previous month is asked first.
    auto at = service.components(pf::CalendarUnitYear | pf::CalendarUnitMonth, gridStart);
    // A span of 42 days touches three calendar months at most, as two whole months in its middle
    // would already need 59 days. The limit of four turns leaves one in which to find the end and
    // bounds the loop in any case.
    for (int guard = 0; guard < 4 && at.year && at.month; ++guard) {
        pf::DateComponents parts;
        parts.year = at.year;
        parts.month = at.month;
        parts.day = 1;
        parts.hour = 12;  // a moment well inside the service's month
        parts.minute = 0;
        parts.second = 0;
        const auto noonOfFirst = service.dateFromComponents(parts);
        if (!noonOfFirst) break;
        if (*noonOfFirst >= gridEnd) break;
        months->push_back(*noonOfFirst);
        at.month = *at.month + 1;
        // December steps to month 13, which becomes January of the following year.
        if (*at.month > 12) {
            at.month = 1;
            at.year = *at.year + 1;
        }
    }
    // The chain below reads the first entry without a check, so an empty list must stop here. No
    // ticket has been taken yet, so an earlier month request stays valid.
    if (months->empty()) return;

    // State shared by the steps of one chain: the index of the next month to ask for and the
    // lesson days collected so far.
    struct Gathered {
        std::size_t next = 0;
        std::vector<pf::Date> days;
    };
    auto gathered = std::make_shared<Gathered>();
    // One ticket covers the whole chain, so a newer month request stops it at its next reply,
    // before it asks for further months.
    const auto ticket = generations_->begin(kCalendarScreenMonthList, calendarScreenDayKey(shownDate));
    std::weak_ptr<CourseCalendarListViewController> weakSelf = sharedAs<CourseCalendarListViewController>();
    std::weak_ptr<ListRequestGeneration> weakGenerations = generations_;
    // The service keeps only its newest month request's reply, so the months go one at a time.
    auto askNext = std::make_shared<std::function<void()>>();
    *askNext = [weakSelf, weakGenerations, ticket, shownDate, months, gathered, askNextWeak =
                    std::weak_ptr<std::function<void()>>(askNext)] {
        // The index moves on before the request is sent, so in the reply it equals the number of
        // months asked for. With two months the first reply sees 1 < 2 and continues, the second
        // sees 2 and finishes.
        const pf::Date month = (*months)[gathered->next++];
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCalanderWithMonthStartSuccessFailure(
            month, nullptr,
            [weakSelf, ticket, shownDate, months, gathered, askNextWeak](const std::vector<pf::Date>& dates) {
                auto self = weakSelf.lock();
                if (!self || !self->generations_->isLatest(ticket)) return;
                gathered->days.insert(gathered->days.end(), dates.begin(), dates.end());
                if (gathered->next < months->size()) {
                    // The function refers to itself weakly, since a strong capture would form a
                    // cycle and never be freed. Between replies pendingMonthChain_ keeps it alive;
                    // once that is replaced or the screen is gone, the lock fails and the chain
                    // ends.
                    if (auto next = askNextWeak.lock()) (*next)();
                    return;
                }
                if (self->isFirstLoding_) self->requestCurrentDateCourseListWithCurrentDate(shownDate);
                // These are days of the service's zone, so they cannot be used as dots directly;
                // they tell which days' lessons have to be fetched.
                if (!gathered->days.empty()) self->placeLessonDaysByTheirLessons(gathered->days);
                self->isFirstLoding_ = false;
            },
            [weakGenerations, ticket](const std::string& text) {
                // A failed month ends the chain: no further month is asked for, the days gathered
                // so far are not placed, and isFirstLoding_ keeps its value.
                auto generations = weakGenerations.lock();
                if (!generations || !generations->isLatest(ticket)) return;
                BaseHelper::showProgressHudWithText(text);
            });
    };
    // The screen holds the chain until the next month's replaces it.
    pendingMonthChain_ = askNext;
    (*askNext)();
}

void CourseCalendarListViewController::requestCurrentDateCourseListWithCurrentDate(const pf::Date& date) {
    // Recorded before the request, so reloadShownDay can repeat this day even if the request
    // fails.
    shownDay_ = date;
    if (!calendarScreenZonesAgree(date)) {
        requestDeviceDayCourseList(date);
        return;
    }
    const auto ticket = generations_->begin(kCalendarScreenDayList, calendarScreenDayKey(date));
    std::weak_ptr<CourseCalendarListViewController> weakSelf = sharedAs<CourseCalendarListViewController>();
    std::weak_ptr<ListRequestGeneration> weakGenerations = generations_;
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCourseListWithSketchIdDateTimeStartSuccessFailure(
        std::nullopt, date, nullptr,
        [weakSelf, ticket](const TAVScheduleModuleData::CourseList& lessons) {
            auto self = weakSelf.lock();
            if (!self || !self->generations_->isLatest(ticket)) return;
            self->courseCalendarListInfoView()->setDataCourseSources(lessons);
        },
        [weakGenerations, ticket](const std::string& text) {
            auto generations = weakGenerations.lock();
            if (!generations || !generations->isLatest(ticket)) return;
            BaseHelper::showProgressHudWithText(text);
        });
}

void CourseCalendarListViewController::requestDeviceDayCourseList(const pf::Date& date) {
    const pf::Date dayStart = pf::Calendar::current().startOfDay(date);
    const pf::Date lastMoment = dayStart.dateByAddingTimeInterval(kCalendarScreenDaySeconds - 1);
    // The device's day runs over one or two days of the service: ask for each, keep this day's.
    std::vector<pf::Date> asked{dayStart};
    // At UTC+9 the device's day runs from 23:00 to 22:59:59 in the service's zone and touches two
    // of its days, so both are asked for. When both moments fall on one service day a second
    // request would list its lessons twice.
    if (!pf::Calendar::gregorian(kCalendarServiceZone).isDateInSameDay(dayStart, lastMoment))
        asked.push_back(lastMoment);
    struct Gathered {
        std::size_t pending = 0;
        bool failed = false;
        TAVScheduleModuleData::CourseList lessons;
    };
    auto gathered = std::make_shared<Gathered>();
    // Set to the full count before any request goes out, so a reply that comes while the loop is
    // still running cannot take the day for complete.
    gathered->pending = asked.size();
    const auto ticket = generations_->begin(kCalendarScreenDayList, calendarScreenDayKey(date));
    std::weak_ptr<CourseCalendarListViewController> weakSelf = sharedAs<CourseCalendarListViewController>();
    std::weak_ptr<ListRequestGeneration> weakGenerations = generations_;
    for (const auto& moment : asked) {
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCourseListWithSketchIdDateTimeStartSuccessFailure(
            std::nullopt, moment, nullptr,
            [weakSelf, ticket, gathered, dayStart](const TAVScheduleModuleData::CourseList& lessons) {
                for (const auto& lesson : lessons)
                    if (lesson && calendarScreenLessonDay(*lesson) == dayStart) gathered->lessons.push_back(lesson);
                // Only the last outstanding reply goes on to fill the list, and not if the other
                // request failed, so half a day is never shown as a whole one.
                if (--gathered->pending > 0 || gathered->failed) return;
                auto self = weakSelf.lock();
                if (!self || !self->generations_->isLatest(ticket)) return;
                // The two replies can come in either order, so the merged lessons are sorted by
                // start time; lessons that start together keep their order of arrival. The filter
                // above admits only lessons with a start time, so the fallback date is not used.
                std::stable_sort(gathered->lessons.begin(), gathered->lessons.end(), [](const auto& a, const auto& b) {
                    return a->startTime().value_or(pf::Date{}).timeIntervalSince1970 <
                           b->startTime().value_or(pf::Date{}).timeIntervalSince1970;
                });
                self->courseCalendarListInfoView()->setDataCourseSources(gathered->lessons);
            },
            [weakGenerations, ticket, gathered](const std::string& text) {
                --gathered->pending;
                // One toast for the day; the list keeps what it showed.
                if (gathered->failed) return;
                // Set even when the ticket is stale, so the other request's handlers stop early as
                // well.
                gathered->failed = true;
                auto generations = weakGenerations.lock();
                if (!generations || !generations->isLatest(ticket)) return;
                BaseHelper::showProgressHudWithText(text);
            });
    }
}

void CourseCalendarListViewController::placeLessonDaysByTheirLessons(const std::vector<pf::Date>& serviceDays) {
    // The month's dots come from its lessons' own start times, the days the home names too.
    const auto ticket = generations_->begin("calanderLessons");
    // One list is shared by the replies for all the days. Each reply that adds something passes on
    // everything gathered so far, so dots appear step by step and earlier ones are included again.
    auto events = std::make_shared<KVREventInfoList>();
    std::weak_ptr<CourseCalendarListViewController> weakSelf = sharedAs<CourseCalendarListViewController>();
    for (const auto& serviceDay : serviceDays) {
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCourseListWithSketchIdDateTimeStartSuccessFailure(
            std::nullopt, serviceDay, nullptr,
            [weakSelf, ticket, events](const TAVScheduleModuleData::CourseList& lessons) {
                auto self = weakSelf.lock();
                if (!self || !self->generations_->isLatest(ticket)) return;
                bool added = false;
                for (const auto& lesson : lessons) {
                    if (!lesson || !lesson->startTime()) continue;
                    auto event = KVREventInfoModel::create();
                    event->setHasEvent(true);
                    // The start time, not the service's day, decides where the dot goes: a lesson
                    // at 23:30 on the 5th in the service's zone starts at 00:30 on the 6th for a
                    // device at UTC+9. A tap on the day later requests its lessons with this same
                    // moment.
                    event->setEventDate(*lesson->startTime());
                    events->push_back(std::move(event));
                    added = true;
                }
                if (added) self->courseCalendarView()->setCalendarDays(*events);
            },
            // A day that cannot be read keeps no dot; the month's reply was the one that counted.
            [](const std::string&) {});
    }
}

// Used where both zones agree, so the service's dates can serve as event dates unchanged.
void CourseCalendarListViewController::calanderKVREventInfoModelWithArr(const std::vector<pf::Date>& dates) {
    KVREventInfoList events;
    events.reserve(dates.size());
    for (const auto& date : dates) {
        auto event = KVREventInfoModel::create();
        event->setHasEvent(true);
        event->setEventDate(date);
        events.push_back(std::move(event));
    }
    courseCalendarView()->setCalendarDays(events);
}

void CourseCalendarListViewController::todayButtonAction() {
    // Lets the coming month reply load today's lessons too, as on first load.
    isFirstLoding_ = true;
    const pf::Date now = pf::Date::now();
    courseCalendarView()->setCurrentMonthDate(now);
    requestSharedCourseCalanderWithMonth(now);
    // Asked for without waiting for the month reply, so the list can change to today even if the
    // month request fails.
    requestCurrentDateCourseListWithCurrentDate(now);
}

void CourseCalendarListViewController::sharedCourseCalanderMonthWithTypeAddDate(long type, const pf::Date& date) {
    (void)type;
    // Paging to another month renews the dots and leaves the day list alone, unless isFirstLoding_
    // is still set.
    requestSharedCourseCalanderWithMonth(date);
}

void CourseCalendarListViewController::commonaCurrentCalendarViewDidSelectedModel(
    KVRCommonaCalendarView& calendarView, const std::shared_ptr<KVRCalendarModel>& model) {
    (void)calendarView;
    // The conditional yields a temporary pointer; binding it to a const reference keeps it alive
    // to the end of the method. A null model is treated like a day without lessons.
    const auto& event = model ? model->eventInfoModel() : nullptr;
    if (event && event->eventDate()) {
        requestCurrentDateCourseListWithCurrentDate(*event->eventDate());
        return;
    }
    // No lessons that day: no request, and any reply still in flight is stale.
    shownDay_.reset();
    // This ticket belongs to no request and is taken only to outdate earlier ones. Without it a
    // slow reply for the previous day would refill the list emptied below. Key 0 serves for a null
    // model.
    generations_->begin(kCalendarScreenDayList, model ? calendarScreenDayKey(model->combinationDate()) : 0);
    courseCalendarListInfoView()->setDataCourseSources({});
}

void CourseCalendarListViewController::courseCalendarViewButtonActionCourseTAVCalendarModel(
    long action, const std::shared_ptr<CourseTAVModel>& lesson) {
    auto self = sharedAs<CourseCalendarListViewController>();
    switch (action) {
        case CourseCalendarRowActionNotes:
            // The notes loader is reached by name; until it is registered the open does nothing.
            RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
                self, "LectureNotesHelper",
                calendarScreenIsPad() ? "requestLectureNotesDataForPad:" : "requestLectureNotesDataForPhone:",
                [lesson](RouteParameters& parameters) { parameters["model"] = lesson; });
            break;
        case CourseCalendarRowActionClassroom:
            // An assistant reaches jumpToCourseVC through the alert's confirm button; anyone else
            // goes there directly.
            if (VNTGlobal::sharedVNTGlobal()->getIsAssiant()) {
                showVisibilityAlert(lesson);
            } else {
                jumpToCourseVC(lesson);
            }
            break;
        case CourseCalendarRowActionReplay:
            RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
                self, "CoursePlayerViewController", [lesson](RouteParameters& parameters) {
                    // The replay gets the course id alone, and an empty string if the lesson or
                    // its id is missing.
                    parameters["courseId"] = lesson ? lesson->courseId().value_or("") : std::string();
                });
            break;
        default:
            break;
    }
}

void CourseCalendarListViewController::showVisibilityAlert(const std::shared_ptr<CourseTAVModel>& lesson) {
    std::weak_ptr<CourseCalendarListViewController> weakSelf = sharedAs<CourseCalendarListViewController>();
    // The order of the two items matters: alertViewChangeSelectValue takes 0 as yes, enter
    // invisibly, and 1 as no.
    auto yes = KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected("是", "choose_no_icon", "choose_icon");
    auto no = KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected("否", "choose_no_icon", "choose_icon");
    auto cancel = KVRFullAlertViewItem::initWithTextAndAction("取消", [] {});
    auto confirm = KVRFullAlertViewItem::initWithTextAndColorAndAction(
        "确定", ThemeColorHelper::currentThemeColor(), [weakSelf, lesson] {
            if (auto self = weakSelf.lock()) self->jumpToCourseVC(lesson);
        });
    auto alert = KVRFullAlertView::initWithTextAndCheckItemsAndCancelItemAndOtherItems(
        "请选择是否隐身进入教室", std::vector<KVRFullAlertViewCheckItemPtr>{yes, no}, cancel, {confirm});
    alert->setDelegate(std::weak_ptr<KVRFullAlertViewDelegate>(sharedAs<CourseCalendarListViewController>()));
    // Held weakly, so this member does not keep a closed alert alive.
    visibilityAlert_ = alert;
    alert->show();
}

void CourseCalendarListViewController::alertViewChangeSelectValue(long value) {
    if (value == 0) {
        // Entering invisibly means not being online, hence false for yes. A value other than 0 or
        // 1 leaves the earlier choice in place.
        assistantOnline_ = false;
    } else if (value == 1) {
        assistantOnline_ = true;
    }
}

void CourseCalendarListViewController::jumpToCourseVC(const std::shared_ptr<CourseTAVModel>& lesson) {
    // Read at the moment of the jump and captured by value, so a later change of the choice does
    // not affect a route already under way. For a user who was never asked it is 0, the member's
    // initial value.
    const std::int64_t online = assistantOnline_ ? 1 : 0;
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        sharedAs<CourseCalendarListViewController>(),
        calendarScreenIsPad() ? "CourseViewController" : "CourseViewController_iPhone",
        [lesson, online](RouteParameters& parameters) {
            parameters["model"] = lesson;
            parameters["assistantOnline"] = online;
        });
}

}  // namespace kvr

#pragma once

#include <optional>
// The course calendar, "课程日历": the month calendar with a dot on every lesson day and,
// below it, the lessons of the chosen day. Asks the course client for the lesson days of
// each month shown and the lessons of a chosen day (each request carries its month or day
// and a generation; an older reply is dropped), and carries out a row's action: the
// lecture notes, the classroom (an assistant first chooses whether to enter invisibly) or
// the replay, each opened by route.

#include <functional>
#include <memory>

#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarView.h"
#include "CourseCalendar/Classes/Views/Views/CourseCalendarListInfoView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"

namespace ui {
class Button;
}

namespace kvr {

class ListRequestGeneration;

class CourseCalendarListViewController : public BaseTableViewLogicViewController,
                                         public KVRCommonaCalendarViewDelegate,
                                         public CourseCalendarListInfoViewDelegate,
                                         public KVRFullAlertViewDelegate {
public:
    static std::shared_ptr<CourseCalendarListViewController> create() {
        return ui::make<CourseCalendarListViewController>();
    }
    KVR_CLASS_NAME(CourseCalendarListViewController)

    void viewDidLoad() override;
    void dealloc() override;

    const std::shared_ptr<KVRCommonaCalendarView>& courseCalendarView();
    const std::shared_ptr<CourseCalendarListInfoView>& courseCalendarListInfoView();
    bool isFirstLoding() const { return isFirstLoding_; }
    bool assistantOnline() const { return assistantOnline_; }
    std::shared_ptr<ui::Button> rightItemTodayButton() const { return rightItemTodayButton_.lock(); }
    // The visibility alert while it is up (nullptr otherwise).
    std::shared_ptr<KVRFullAlertView> visibilityAlert() const { return visibilityAlert_.lock(); }

    void requestSharedCourseCalanderWithMonth(const pf::Date& date);
    void requestCurrentDateCourseListWithCurrentDate(const pf::Date& date);
    void calanderKVREventInfoModelWithArr(const std::vector<pf::Date>& dates);
    void jumpToCourseVC(const std::shared_ptr<CourseTAVModel>& lesson);
    void todayButtonAction();

    // Calendar.
    void sharedCourseCalanderMonthWithTypeAddDate(long type, const pf::Date& date) override;
    void commonaCurrentCalendarViewDidSelectedModel(KVRCommonaCalendarView& calendarView,
                                                   const std::shared_ptr<KVRCalendarModel>& model) override;
    // Day list.
    void courseCalendarViewButtonActionCourseTAVCalendarModel(long action,
                                                              const std::shared_ptr<CourseTAVModel>& lesson) override;
    // Visibility alert.
    void alertViewChangeSelectValue(long value) override;

protected:
    CourseCalendarListViewController();

private:
    ui::Float contentWidth() const;
    void showVisibilityAlert(const std::shared_ptr<CourseTAVModel>& lesson);
    // Where the device's days are not the service's: a month reply's lesson days are placed
    // by the start times of their lessons, and a day's list gathers the service days the
    // device's day overlaps.
    void placeLessonDaysByTheirLessons(const std::vector<pf::Date>& serviceDays);
    void requestDeviceDayCourseList(const pf::Date& date);
    // The service's months the shown month's grid (with its head and tail days) overlaps,
    // asked one after another; their lesson days together are placed on the device's days.
    void requestServiceMonthsOfShownMonth(const pf::Date& shownDate);
    // A lesson ended (here or on the service): the day shown is asked again, so that its
    // rows drop or relabel the lesson as the course home does.
    void reloadShownDay();

    std::shared_ptr<KVRCommonaCalendarView> courseCalendarView_;
    std::shared_ptr<CourseCalendarListInfoView> courseCalendarListInfoView_;
    bool isFirstLoding_ = false;
    bool assistantOnline_ = false;
    std::weak_ptr<ui::Button> rightItemTodayButton_;
    std::weak_ptr<KVRFullAlertView> visibilityAlert_;
    std::shared_ptr<ListRequestGeneration> generations_;
    std::shared_ptr<std::function<void()>> pendingMonthChain_;
    std::optional<pf::Date> shownDay_;
};

}  // namespace kvr

#pragma once
// The month calendar: a title bar with two arrows and the month "yyyy.MM", a Monday-first
// week header, and a paging strip of three month pages (previous, shown, next) that is
// recentred on the shown month after every turn. Reports month changes and taps on days
// of the shown month to its delegate.

#include <memory>
#include <optional>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarModel.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarItemView.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

namespace ui {
class Button;
}

namespace kvr {

class KVRCommonaCalendarView;

// Kinds of the last month change.
enum KVRCalendarActionType : long {
    KVRCalendarActionCreated = 1,
    KVRCalendarActionPrevious = 2,
    KVRCalendarActionNext = 3,
};

class KVRCommonaCalendarViewDelegate {
public:
    virtual ~KVRCommonaCalendarViewDelegate() = default;
    // After every month change: the last turn's type and a day of the month now shown.
    virtual void sharedCourseCalanderMonthWithTypeAddDate(long type, const pf::Date& date) = 0;
    // After a tap on a day of the shown month.
    virtual void commonaCurrentCalendarViewDidSelectedModel(KVRCommonaCalendarView& calendarView,
                                                           const std::shared_ptr<KVRCalendarModel>& model) = 0;
};

class KVRCommonaCalendarView : public ui::View,
                               public ui::ScrollViewDelegate,
                               public KVRCommonaCalendarItemDelegate {
public:
    static std::shared_ptr<KVRCommonaCalendarView> initWithWidth(ui::Float width) {
        return ui::make<KVRCommonaCalendarView>(width);
    }

    std::shared_ptr<KVRCommonaCalendarViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KVRCommonaCalendarViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const KVREventInfoList& calendarDays() const { return calendarDays_; }
    void setCalendarDays(const KVREventInfoList& days);
    const std::optional<pf::Date>& currentMonthDate() const { return currentMonthDate_; }
    void setCurrentMonthDate(const pf::Date& date);

    void setPreviousMonthDate();
    void setNextMonthDate();

    const std::shared_ptr<ui::Button>& titleButton() const { return titleButton_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::ScrollView>& mainScrollView();
    const std::shared_ptr<KVRCommonaCalendarItemView>& leftCalendarItemView();
    const std::shared_ptr<KVRCommonaCalendarItemView>& centerCalendarItemView();
    const std::shared_ptr<KVRCommonaCalendarItemView>& rightCalendarItemView();
    const std::shared_ptr<ui::View>& toolBarBgView() const { return toolBarBgView_; }
    const std::shared_ptr<ui::View>& weekHeaderView() const { return weekHeaderView_; }
    ui::Float currentViewWidth() const { return currentViewWidth_; }
    long actionType() const { return actionType_; }

    // Settings no drawing reads.
    ui::Color pastDateBGColor, currentMonthBGColor, pastMonthTextColor, currentMonthTextColor;

    // Scroll view: a turn when the strip settles on a side page.
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    // Centre page.
    void calendarItemViewDidSelectedDate(KVRCommonaCalendarItemView& itemView,
                                         const std::shared_ptr<KVRCalendarModel>& model) override;

protected:
    explicit KVRCommonaCalendarView(ui::Float width);
    void init() override;

private:
    void setupToolBar();
    void setupWeekHeader();
    void setupPages();
    void layoutTitleBar();
    void setCurrentCalendarAllViewDate(const pf::Date& date);
    void turnFromStripOffset(ui::ScrollView& scrollView);
    std::shared_ptr<KVRCommonaCalendarItemView> makePage(ui::Float x);

    std::weak_ptr<KVRCommonaCalendarViewDelegate> delegate_;
    KVREventInfoList calendarDays_;
    std::optional<pf::Date> currentMonthDate_;
    std::shared_ptr<ui::Button> titleButton_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::View> titleCenterBarView_;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<KVRCommonaCalendarItemView> leftCalendarItemView_;
    std::shared_ptr<KVRCommonaCalendarItemView> centerCalendarItemView_;
    std::shared_ptr<KVRCommonaCalendarItemView> rightCalendarItemView_;
    std::shared_ptr<ui::View> toolBarBgView_;
    std::shared_ptr<ui::View> weekHeaderView_;
    ui::Float currentViewWidth_ = 0;
    long actionType_ = KVRCalendarActionCreated;
    bool handedDaysBefore_ = false;
};

}  // namespace kvr

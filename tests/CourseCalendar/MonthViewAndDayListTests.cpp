// The month view and the day list on a phone-sized window: lesson days matched again on
// every delivered grid, page turns by arrows, swipes and a drag released on a side page,
// taps on grey and month days; the rows' buttons by lesson status and role.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "CourseCalendar/Classes/Views/Cells/CourseCalendarListInfoCell.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarCell.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarView.h"
#include "CourseCalendar/Classes/Views/Views/CourseCalendarListInfoView.h"
#include "CourseCalendarTestSupport.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {
namespace {

using coursecalendartest::dateAt;

// Puts a real month calendar and a real lesson list into a phone window under a virtual clock,
// then checks both what they draw and what they report to their delegates. The fixture fixes zone,
// date, window and role; the tests find grid days with indexOfDay, turn them into cells with
// cellAt, and compare the records kept by the two listeners. Grids are built asynchronously, so a
// test has to wait for 42 days before it looks one up. The role lives in a global user model,
// which setRole changes and TearDown clears.
class MonthListener : public KVRCommonaCalendarViewDelegate {
public:
    void sharedCourseCalanderMonthWithTypeAddDate(long type, const pf::Date& date) override {
        months.emplace_back(type, date);
    }
    void commonaCurrentCalendarViewDidSelectedModel(KVRCommonaCalendarView&,
                                                   const std::shared_ptr<KVRCalendarModel>& model) override {
        // Keeps the reported model itself, so a test can still ask it for its lesson information
        // after the tap.
        taps.push_back(model);
    }
    // In order of arrival: back() is the latest month turn, and the size tells whether an event
    // caused a report at all.
    std::vector<std::pair<long, pf::Date>> months;
    std::vector<std::shared_ptr<KVRCalendarModel>> taps;
};

// Records the action numbers in the order the row's buttons send them. The lesson is dropped,
// because the row test shows a single lesson at a time.
class RowListener : public CourseCalendarListInfoViewDelegate {
public:
    void courseCalendarViewButtonActionCourseTAVCalendarModel(long action,
                                                              const std::shared_ptr<CourseTAVModel>&) override {
        actions.push_back(action);
    }
    std::vector<long> actions;
};

class CalendarWidgets : public ::testing::Test {
protected:
    // The application is reset before the screen and the idiom are set, and the window comes last,
    // so that it is created on the phone configuration. The calendar is laid out 320 wide in it.
    void SetUp() override {
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Runs five virtual seconds while the window still exists, so that animations and timers a
        // test has started come due here and not in the next test.
        pf::testing::runFor(5);
        setRole(0);
        window.reset();
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
    }
    // Returns a calendar on December 2026 that is ready for lookups: it waits until the centre and
    // left pages hold 42 days, six weeks of seven. The delegate is set after the first month, so a
    // report made while that month is set up would not count in a test's record.
    std::shared_ptr<KVRCommonaCalendarView> makeCalendar() {
        auto calendar = KVRCommonaCalendarView::initWithWidth(320);
        window->addSubview(calendar);
        calendar->setCurrentMonthDate(pf::Date::now());
        calendar->setDelegate(listener);
        // The first grids come from a global queue.
        pf::testing::runUntil([&] { return calendar->centerCalendarItemView()->calendarMonthDays().size() == 42 &&
                                           calendar->leftCalendarItemView()->calendarMonthDays().size() == 42; });
        pf::testing::runFor(0.1);
        return calendar;
    }
    // Lays the grid out first, because a collection view has cells just for items it has laid out.
    // The result is null for an item that is off screen or has another cell class, so callers
    // check it or rely on the item being visible.
    static std::shared_ptr<KVRCommonaCalendarCell> cellAt(KVRCommonaCalendarItemView& page, long item) {
        page.mainCollectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<KVRCommonaCalendarCell>(
            page.mainCollectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(item, 0)));
    }
    // Compares the month as well as the day, since a grid of 42 days also shows neighbouring
    // months: December's page holds both 2 December and 2 January. Returns -1 if the day is not on
    // the page, which has to be checked before the result is cast to an unsigned index.
    static long indexOfDay(KVRCommonaCalendarItemView& page, int month, int day) {
        const auto& days = page.calendarMonthDays();
        for (std::size_t i = 0; i < days.size(); ++i)
            if (days[i]->month() == std::uint64_t(month) && days[i]->day() == std::uint64_t(day)) return long(i);
        return -1;
    }
    // Dates the event at 15:00 in Shanghai, which is 07:00 UTC, so it falls on the same calendar
    // day in both zones.
    static std::shared_ptr<KVREventInfoModel> lessonDay(int y, int m, int d) {
        auto e = KVREventInfoModel::create();
        e->setHasEvent(true);
        e->setEventDate(dateAt(y, m, d, 15));
        return e;
    }
    // Role 0 removes the user model; another number installs a fresh user with that role. The
    // setting is global and outlives the test body, hence the reset in TearDown.
    static void setRole(int role) {
        if (!role) {
            VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
            return;
        }
        auto user = UserModel::create();
        user->setRole(role);
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    // Reads the HUD of the first window that has one, preferring the details text to the label. No
    // HUD gives an empty string, which is what the row cases without a toast expect.
    static std::string toast() {
        for (const auto& w : ui::Application::shared().windows())
            if (auto hud = ProgressHUD::HUDForView(w))
                return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
        return "";
    }

    // Declared before the clock and the widgets, so the zone is in force when they are created and
    // is restored after they are destroyed.
    coursecalendartest::ZoneScope zone;
    // The value is 02:00 UTC, which the zone above turns into 10:00 on the same day. It makes 16
    // December the calendar's today.
    pf::testing::VirtualClockScope clock{1797386400.0};  // Wednesday 2026-12-16, 10:00
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<MonthListener> listener = std::make_shared<MonthListener>();
};

// Builds its calendar by hand, because makeCalendar would wait for the grids and the lesson days
// must arrive before them here.
TEST_F(CalendarWidgets, LessonDaysHandedBeforeTheFirstGridAreMatchedWhenItArrives) {
    auto calendar = KVRCommonaCalendarView::initWithWidth(320);
    window->addSubview(calendar);
    calendar->setCurrentMonthDate(pf::Date::now());
    calendar->setCalendarDays({lessonDay(2026, 12, 18)});  // the grid is still being built
    auto& centre = *calendar->centerCalendarItemView();
    ASSERT_TRUE(pf::testing::runUntil([&] { return centre.calendarMonthDays().size() == 42; }));
    pf::testing::runFor(0.1);
    const long index = indexOfDay(centre, 12, 18);
    // Stops the test on -1, which would otherwise be cast to a huge index on the next line.
    ASSERT_GE(index, 0);
    EXPECT_TRUE(centre.calendarMonthDays()[std::size_t(index)]->eventInfoModel());
    auto cell = cellAt(centre, index);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->dotMarkView()->isHidden());
    // Today starts as the chosen day: a filled disc.
    auto today = cellAt(centre, indexOfDay(centre, 12, 16));
    EXPECT_TRUE(today->isMarkedSelected());
}

// The strip holds three pages of 320 points: offset 0 is the previous month, 320 the current one
// and 640 the next. After a turn it goes back to 320 with the new month in the centre. The titles
// run 2026.12, 2027.01, 2026.12, 2027.01, 2027.02, so the year changes in both directions.
TEST_F(CalendarWidgets, ArrowsSwipesAndAReleasedDragTurnTheMonth) {
    auto calendar = makeCalendar();
    auto& strip = *calendar->mainScrollView();
    EXPECT_EQ(calendar->titleButton()->titleForState(ui::ControlStateNormal), "2026.12");

    pf::testing::tap(*calendar->rightButton());
    EXPECT_EQ(calendar->titleButton()->titleForState(ui::ControlStateNormal), "2027.01");
    ASSERT_FALSE(listener->months.empty());
    EXPECT_EQ(listener->months.back().first, KVRCalendarActionNext);

    // A drag let go on the left page without a fling.
    strip.setContentOffset(ui::Point{0, 0});
    // Setting the offset is not a drag, so the end of the drag is announced by hand. With false no
    // deceleration follows, and the turn has to happen in this call.
    calendar->scrollViewDidEndDraggingWillDecelerate(strip, false);
    EXPECT_EQ(calendar->titleButton()->titleForState(ui::ControlStateNormal), "2026.12");
    EXPECT_EQ(strip.contentOffset().x, 320);
    EXPECT_EQ(listener->months.back().first, KVRCalendarActionPrevious);

    // A fling: only its end of deceleration turns, once.
    const auto reports = listener->months.size();
    strip.setContentOffset(ui::Point{640, 0});
    calendar->scrollViewDidEndDraggingWillDecelerate(strip, true);
    // With deceleration still to come, the release must not turn the month: turning here and again
    // at the end of the fling would skip one.
    EXPECT_EQ(listener->months.size(), reports);
    calendar->scrollViewDidEndDecelerating(strip);
    EXPECT_EQ(calendar->titleButton()->titleForState(ui::ControlStateNormal), "2027.01");
    // Settling on the centre page changes nothing.
    calendar->scrollViewDidEndDecelerating(strip);
    // One more report covers both calls: the fling that ended at 640 added it, and the second call
    // found the strip at 320 and added none.
    EXPECT_EQ(listener->months.size(), reports + 1);
    // 1 January 2027 is a Friday, so item 10 of a grid with one week to a row is already past the
    // December days in front.
    EXPECT_EQ(calendar->centerCalendarItemView()->calendarMonthDays()[10]->month(), 1u);

    // A real swipe to the left (next page) through the strip's pan.
    const ui::Float x0 = strip.bounds().origin.x;
    pf::testing::drag(strip, ui::Point{x0 + 300, 100}, ui::Point{x0 + 20, 100}, 10, 0.3);
    pf::testing::runFor(2);
    EXPECT_EQ(calendar->titleButton()->titleForState(ui::ControlStateNormal), "2027.02");
    EXPECT_EQ(strip.contentOffset().x, 320);
}

// December's page shows 2 January as a grey day, and both that day and 18 December get a lesson,
// so the two kinds of day differ in how taps are treated and not in having a dot.
TEST_F(CalendarWidgets, GreyDaysAreNotReportedMonthDaysMoveTheDisc) {
    auto calendar = makeCalendar();
    calendar->setCalendarDays({lessonDay(2026, 12, 18), lessonDay(2027, 1, 2)});
    auto& centre = *calendar->centerCalendarItemView();
    auto& collection = *centre.mainCollectionView();
    const long grey = indexOfDay(centre, 1, 2);
    ASSERT_TRUE(pf::testing::tapCell(collection, ui::IndexPath::indexPathForItemInSection(grey, 0)));
    // The tap did reach the cell, as the assertion before shows, yet the delegate hears nothing of
    // a grey day.
    EXPECT_TRUE(listener->taps.empty());
    EXPECT_FALSE(cellAt(centre, grey)->dotMarkView()->isHidden());  // grey days carry dots too
    EXPECT_FALSE(cellAt(centre, grey)->isMarkedSelected());

    const long day18 = indexOfDay(centre, 12, 18);
    ASSERT_TRUE(pf::testing::tapCell(collection, ui::IndexPath::indexPathForItemInSection(day18, 0)));
    ASSERT_EQ(listener->taps.size(), 1u);
    EXPECT_TRUE(listener->taps[0]->eventInfoModel());
    EXPECT_TRUE(cellAt(centre, day18)->isMarkedSelected());
    auto today = cellAt(centre, indexOfDay(centre, 12, 16));
    EXPECT_FALSE(today->isMarkedSelected());
    EXPECT_FALSE(today->markBgView()->isHidden());  // the ring stays

    // The grey day tapped before is marked once the page is configured again.
    ASSERT_TRUE(pf::testing::tapCell(collection, ui::IndexPath::indexPathForItemInSection(grey, 0)));
    calendar->setCalendarDays({lessonDay(2026, 12, 18)});
    EXPECT_TRUE(cellAt(centre, grey)->isMarkedSelected());
    // Still the one report from 18 December: neither the second grey tap nor the marking it led to
    // adds another.
    EXPECT_EQ(listener->taps.size(), 1u);
}

// One lesson with the row it should produce. By the case names status 1 is upcoming, 2 in
// progress, 3 cancelled and 4 finished; classroom 1 is open and 0 closed; playback 1 means that
// the replay is ready.
struct RowCase {
    const char* name;
    int role;  // 1 teacher, 3 assistant, 4 student
    int status, classroom, playback, courseware;
    const char* classroomTitle;
    bool classroomLit;
    const char* notesColour;  // "theme", "grey", "green"
    // 1 comes from the notes button, 2 from entering the classroom and 3 from the replay. A button
    // that reports nothing leaves no entry, so {2} means that the notes tap was refused.
    std::vector<long> actions;  // after tapping notes, then the classroom button
    const char* toast;          // the last toast shown, "" for none
};

TEST_F(CalendarWidgets, LessonRowsByStatusAndRole) {
    // The title follows the status, but the action also depends on the classroom: a finished
    // lesson with an open classroom reads 回放 and still reports 2, not 3. A cancelled lesson with
    // an open classroom is unlit and reports 2 as well. Classroom state 5 is lit but reports
    // nothing. For notes, value 2 is refused to a student and accepted from an assistant.
    const RowCase cases[] = {
        {"upcoming, classroom closed", 4, 1, 0, 0, 1, "进入教室", false, "theme", {1}, "教室将在课前30分钟开放"},
        {"in progress, closed", 4, 2, 0, 0, 0, "进入教室", false, "grey", {}, "老师未上传讲义"},
        {"open classroom", 1, 2, 1, 0, 3, "进入教室", true, "theme", {1, 2}, ""},
        {"finished without replay", 4, 4, 0, 0, 1, "回放", false, "theme", {1}, "回放未准备好"},
        {"finished with replay", 4, 4, 0, 1, 1, "回放", true, "theme", {1, 3}, ""},
        {"finished, classroom still open", 4, 4, 1, 1, 1, "回放", true, "theme", {1, 2}, ""},
        {"cancelled", 4, 3, 0, 0, 1, "已取消", false, "theme", {1}, ""},
        {"cancelled, open classroom", 4, 3, 1, 0, 1, "已取消", false, "theme", {1, 2}, ""},
        {"odd classroom state", 4, 1, 5, 0, 1, "进入教室", true, "theme", {1}, ""},
        {"notes 2 for a student", 4, 1, 1, 0, 2, "进入教室", true, "grey", {2}, "老师未上传讲义"},
        {"notes 2 for an assistant", 3, 1, 1, 0, 2, "进入教室", true, "green", {1, 2}, ""},
        {"notes 1 for an assistant", 3, 1, 1, 0, 1, "进入教室", true, "green", {1, 2}, ""},
        {"notes 0 for an assistant", 3, 1, 1, 0, 0, "进入教室", true, "grey", {2}, "老师未上传讲义"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the list is built and filled, so the row sees this case's role whenever it
        // reads it.
        setRole(c.role);
        auto list = CourseCalendarListInfoView::initWithFrame(ui::Rect(0, 334, 320, 200));
        window->addSubview(list);
        auto rows = std::make_shared<RowListener>();
        list->setDelegate(rows);
        auto lesson = CourseTAVModel::create();
        lesson->setTitle("方程的应用");
        lesson->setTeaName("王建国");
        lesson->setStuName("李小明");
        // The cases share these hours, so the differences between rows come from the status values
        // and the role, not from the clock.
        lesson->setStartTime(dateAt(2026, 12, 16, 9));
        lesson->setEndTime(dateAt(2026, 12, 16, 10));
        lesson->setStatus(c.status);
        lesson->setClassroomStatus(c.classroom);
        lesson->setPlaybackStatus(c.playback);
        lesson->setCoursewareStatus(c.courseware);
        list->setDataCourseSources({lesson});
        list->layoutIfNeeded();
        // The table needs its own layout after the list's, or there might be no cell yet for the
        // lookup below.
        list->tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<CourseCalendarListInfoCell>(
            list->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->openClassTimeLabel()->text(), "09:00-10:00");
        // A student reads the teacher's name here; teacher and assistant read the student's.
        EXPECT_EQ(cell->teacherNameLabel()->text(), c.role == 4 ? "王建国" : "李小明");
        auto& classroom = *cell->enterTheClassroomButton();
        EXPECT_EQ(classroom.titleForState(ui::ControlStateNormal), c.classroomTitle);
        const auto theme = ThemeColorHelper::currentThemeColor();
        EXPECT_EQ(classroom.titleColorForState(ui::ControlStateNormal) == theme, c.classroomLit);
        const auto notes = cell->teachingMaterialsButton()->titleColorForState(ui::ControlStateNormal);
        // A colour that is neither the theme's nor the green counts as grey.
        const std::string colour = notes == theme ? "theme"
                                   : notes == ui::Color::rgb255(148, 195, 58) ? "green"
                                                                                : "grey";
        EXPECT_EQ(colour, c.notesColour);
        // Removes a toast that is still up, since toast() would otherwise report it for a case
        // that expects none.
        ProgressHUD::hideHUDForViewAnimated(window, false);
        // Notes first, then classroom, the order of the expected actions. It also decides the
        // toast: in the case of a lesson in progress with a closed classroom, the notes message is
        // still the one read, so the classroom tap showed none of its own.
        pf::testing::tap(*cell->teachingMaterialsButton());
        pf::testing::tap(classroom);
        EXPECT_EQ(rows->actions, c.actions);
        EXPECT_EQ(toast(), c.toast);
        list->removeFromSuperview();
        // Lets this case's toast and animations run out before the next list is built.
        pf::testing::runFor(3);
    }
}

TEST_F(CalendarWidgets, AnEmptyDayShowsThePromptUntilLessonsCome) {
    auto list = CourseCalendarListInfoView::initWithFrame(ui::Rect(0, 334, 320, 200));
    window->addSubview(list);
    list->setDataCourseSources({});
    EXPECT_EQ(list->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(list->tableView()->viewWithTag(RVUIViewHelper::kPromptViewTag));
    auto lesson = CourseTAVModel::create();
    lesson->setTitle("代入消元法");
    list->setDataCourseSources({lesson, CourseTAVModel::create()});
    EXPECT_FALSE(list->tableView()->viewWithTag(RVUIViewHelper::kPromptViewTag));
    // Every lesson has a section of its own, and a lesson with no fields set counts like any
    // other.
    EXPECT_EQ(list->tableView()->numberOfSections(), 2);
}

}  // namespace
}  // namespace kvr

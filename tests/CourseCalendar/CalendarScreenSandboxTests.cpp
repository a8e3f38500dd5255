// The course calendar against the loopback sandbox's sample week, on the virtual clock:
// opened by its route as a student and as a teacher, days tapped, rows shown, row taps
// routed; a late day reply after an empty day is dropped; a failure after the screen is
// gone shows no toast; gallery pictures at phone and pad sizes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Base/Overlays/ProgressHUD.h"
#include "Base/Routing/BaseRoute.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "CourseCalendar/Classes/ViewControllers/CourseCalendarListViewController.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarCell.h"
#include "CourseCalendarTestSupport.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {
namespace {

struct RoutedTo {
    std::string target;
    RouteParameters parameters;
};
std::vector<RoutedTo>& calendarRoutes() {
    static std::vector<RoutedTo> routes;
    return routes;
}

// The course home's way in: the application pushes the screen of this route target.
class CalendarPushRoute : public BaseRoute {
public:
    using BaseRoute::BaseRoute;
    void navigationToViewControllerAction() override {
        auto caller = selfViewController();
        if (caller && caller->navigationController())
            caller->navigationController()->pushViewControllerAnimated(CourseCalendarListViewController::create(), false);
    }
};

// Records the routes the calendar takes to screens that are built elsewhere.
class RecordingRoute : public BaseRoute {
public:
    using BaseRoute::BaseRoute;
    void navigationToViewControllerAction() override {
        calendarRoutes().push_back({navigationViewControllerName(), parameters()});
    }
};

class CalendarWindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> window() const override { return window_; }
};

class CalendarScreen : public testing::SandboxClientFixture {
protected:
    CalendarScreen() = default;
    explicit CalendarScreen(double now) : clock{now} {}
    void SetUp() override {
        SandboxClientFixture::SetUp();
        if (HasFatalFailure()) return;
        calendarRoutes().clear();
        useDevice(false);
        BaseRoute::load();
        BaseRoute::registerRouteClass("CourseCalendarListViewController",
                                      [](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
                                          return std::make_unique<CalendarPushRoute>(p);
                                      });
        for (const char* name : {"CourseViewController_iPhone", "CourseViewController", "CoursePlayerViewController"})
            BaseRoute::registerRouteClass(name, [](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
                return std::make_unique<RecordingRoute>(p);
            });
    }
    void TearDown() override {
        if (window) window->setRootViewController(nullptr);
        pf::testing::runFor(10);
        for (const char* name : {"CourseCalendarListViewController", "CourseViewController_iPhone",
                                 "CourseViewController", "CoursePlayerViewController"})
            BaseRoute::unregisterRouteClass(name);
        SandboxClientFixture::TearDown();
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        pf::Device::resetOverrides();
    }
    void useDevice(bool pad) {
        ui::Application::shared().reset();
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window = ui::Window::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<CalendarWindowDelegate>();
        delegate->window_ = window;
        ui::Application::shared().setDelegate(delegate);
        home = BaseViewController::create();
        nav = BaseNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        pf::testing::runFor(1);
    }
    // Opens the calendar as the course home does and waits for its first replies.
    std::shared_ptr<CourseCalendarListViewController> openCalendar() {
        RouteHelper::navigationToVCWithSelfTargetName(home, "CourseCalendarListViewController");
        pf::testing::runFor(1);
        auto screen = std::dynamic_pointer_cast<CourseCalendarListViewController>(nav->topViewController());
        if (!screen) return nullptr;
        settle();
        return screen;
    }
    void settle() {
        pf::testing::runUntil([this] { return server_->requestsInFlight() == 0; }, 20);
        pf::testing::runUntil([] { return false; }, 0.3);
        pf::testing::runFor(0.5);
    }
    static std::vector<std::string> shownTitles(CourseCalendarListViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& lesson : screen.courseCalendarListInfoView()->dataCourseSources())
            titles.push_back(lesson->title().value_or(""));
        return titles;
    }
    static long dayIndex(KVRCommonaCalendarItemView& page, int month, int day) {
        const auto& days = page.calendarMonthDays();
        for (std::size_t i = 0; i < days.size(); ++i)
            if (days[i]->month() == std::uint64_t(month) && days[i]->day() == std::uint64_t(day)) return long(i);
        return -1;
    }
    bool tapDay(CourseCalendarListViewController& screen, int month, int day) {
        auto& page = *screen.courseCalendarView()->centerCalendarItemView();
        const long index = dayIndex(page, month, day);
        return index >= 0 &&
               pf::testing::tapCell(*page.mainCollectionView(), ui::IndexPath::indexPathForItemInSection(index, 0));
    }
    std::shared_ptr<CourseCalendarListInfoCell> rowAt(CourseCalendarListViewController& screen, long section) {
        auto& table = *screen.courseCalendarListInfoView()->tableView();
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<CourseCalendarListInfoCell>(
            table.cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, section)));
    }
    std::size_t requests(const std::string& path) const { return server_->requestsTo(path).size(); }
    friend struct CalendarScreenProbe;

    coursecalendartest::ZoneScope zone;
    pf::testing::VirtualClockScope clock{1797386400.0};  // 2026-12-16 10:00, the sample week's middle
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<CalendarWindowDelegate> delegate;
    std::shared_ptr<BaseViewController> home;
    std::shared_ptr<BaseNavigationController> nav;
};

struct CalendarScreenProbe {
    static long dayIndexOf(KVRCommonaCalendarItemView& page, int month, int day) {
        return CalendarScreen::dayIndex(page, month, day);
    }
    static std::vector<std::string> titlesOf(CourseCalendarListViewController& screen) {
        return CalendarScreen::shownTitles(screen);
    }
    static bool tap(CalendarScreen& fixture, CourseCalendarListViewController& screen, int month, int day) {
        return fixture.tapDay(screen, month, day);
    }
    static void settle(CalendarScreen& fixture) { fixture.settle(); }
};

// The sample week seeded at 01:00 in the service's zone: late in the evening before, in UTC.
class CalendarScreenAtNight : public CalendarScreen {
protected:
    CalendarScreenAtNight() : CalendarScreen(1797354000.0) {}  // 2026-12-16 01:00 in the service's zone
};

// The lessons' own days in the device's zone: every one dotted, today's listed, a tapped
// day listing its lessons, whatever the device's zone is against the service's.
void expectTheWeekOnItsOwnDays(CalendarScreen& fixture, CourseCalendarListViewController& screen, int today) {
    auto& page = *screen.courseCalendarView()->centerCalendarItemView();
    for (int day = today - 4; day <= today + 4; ++day) {
        const long index = CalendarScreenProbe::dayIndexOf(page, 12, day);
        ASSERT_GE(index, 0);
        const bool lessons = day >= today - 3 && day <= today + 3;
        EXPECT_EQ(bool(page.calendarMonthDays()[std::size_t(index)]->eventInfoModel()), lessons) << "12-" << day;
    }
    EXPECT_EQ(CalendarScreenProbe::titlesOf(screen), (std::vector<std::string>{"二元一次方程组", "代入消元法"}));
    ASSERT_TRUE(CalendarScreenProbe::tap(fixture, screen, 12, today - 3));
    CalendarScreenProbe::settle(fixture);
    EXPECT_EQ(CalendarScreenProbe::titlesOf(screen), (std::vector<std::string>{"一元一次方程（一）"}));
    ASSERT_TRUE(CalendarScreenProbe::tap(fixture, screen, 12, today + 3));
    CalendarScreenProbe::settle(fixture);
    EXPECT_EQ(CalendarScreenProbe::titlesOf(screen), (std::vector<std::string>{"英语口语体验课"}));
}

TEST_F(CalendarScreen, InUtcTheLessonsSitOnTheDaysOfTheirOwnTimes) {
    pf::TimeZoneScope utc("UTC");
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    expectTheWeekOnItsOwnDays(*this, *screen, 16);
}

TEST_F(CalendarScreenAtNight, InUtcTheLessonsSitOnTheDaysOfTheirOwnTimes) {
    // 17:00 of the 15th in UTC, 01:00 of the 16th in the service's zone.
    pf::TimeZoneScope utc("UTC");
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    expectTheWeekOnItsOwnDays(*this, *screen, 15);
}

TEST_F(CalendarScreenAtNight, InTheServicesZoneTheLessonsSitOnTheServicesDays) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    expectTheWeekOnItsOwnDays(*this, *screen, 16);
}

// A month's edge in a zone far from the service's: the sample week straddles the service's
// months, and every lesson still gets its dot on its own day of the shown grid.
struct MonthEdge {
    const char* zone;
    double now;                       // the seeding moment, the week's middle
    std::vector<std::string> dotted;  // MM-dd of the grid that have lessons
};

class CalendarAtAMonthEdge : public CalendarScreen, public ::testing::WithParamInterface<MonthEdge> {
protected:
    CalendarAtAMonthEdge() : CalendarScreen(GetParam().now) {}
};

TEST_P(CalendarAtAMonthEdge, EveryLessonIsDottedOnItsOwnDay) {
    pf::TimeZoneScope device(GetParam().zone);
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownTitles(*screen), (std::vector<std::string>{"二元一次方程组", "代入消元法"}));
    std::vector<std::string> dotted;
    for (const auto& day : screen->courseCalendarView()->centerCalendarItemView()->calendarMonthDays()) {
        if (!day->eventInfoModel()) continue;
        char text[8];
        std::snprintf(text, sizeof text, "%02d-%02d", int(day->month() % 100), int(day->day() % 100));
        dotted.push_back(text);
    }
    EXPECT_EQ(dotted, GetParam().dotted);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, CalendarAtAMonthEdge,
    ::testing::Values(
        // Mon 28 Dec 13:30: the 31st's lesson is 1 January in the service's zone.
        MonthEdge{"America/Los_Angeles", 1798493400.0,
                  {"12-25", "12-26", "12-27", "12-28", "12-29", "12-30", "12-31"}},
        // Sun 31 Jan 12:00: already February there, so January's lessons were never asked.
        MonthEdge{"America/Los_Angeles", 1801425600.0,
                  {"01-28", "01-29", "01-30", "01-31", "02-01", "02-02", "02-03"}},
        // Fri 1 Jan 00:30: still 31 December there, with today's two lessons.
        MonthEdge{"Pacific/Auckland", 1798716600.0,
                  {"12-29", "12-30", "12-31", "01-01", "01-02", "01-03", "01-04"}},
        // Sun 28 Feb 23:00: the evening's lessons are on 1 March there.
        MonthEdge{"Asia/Kolkata", 1803835800.0,
                  {"02-25", "02-26", "02-27", "02-28", "03-01", "03-02", "03-03"}}),
    [](const ::testing::TestParamInfo<MonthEdge>& info) { return "Case" + std::to_string(info.index); });

TEST_F(CalendarScreen, StudentSeesTodayTapsDaysAndEntersTheClassroom) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "课程日历");
    EXPECT_FALSE(screen->isFirstLoding());
    // Today: the lesson in progress and the one about to start, teacher's name shown.
    EXPECT_EQ(shownTitles(*screen), (std::vector<std::string>{"二元一次方程组", "代入消元法"}));
    auto& page = *screen->courseCalendarView()->centerCalendarItemView();
    for (int day : {13, 14, 15, 16, 17, 18, 19}) {
        const auto& d = page.calendarMonthDays()[std::size_t(dayIndex(page, 12, day))];
        EXPECT_TRUE(d->eventInfoModel()) << day;
    }
    EXPECT_FALSE(page.calendarMonthDays()[std::size_t(dayIndex(page, 12, 20))]->eventInfoModel());
    auto row = rowAt(*screen, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->teacherNameLabel()->text(), "王建国");

    // The lesson in progress has its classroom open: the phone's classroom route, visible.
    pf::testing::tap(*row->enterTheClassroomButton());
    ASSERT_EQ(calendarRoutes().size(), 1u);
    EXPECT_EQ(calendarRoutes()[0].target, "CourseViewController_iPhone");
    EXPECT_EQ(BaseRoute::objectValue<CourseTAVModel>(calendarRoutes()[0].parameters, "model")->courseId(), "CR1004");
    EXPECT_EQ(BaseRoute::integerValue(calendarRoutes()[0].parameters, "assistantOnline"), 0);

    // Three days ago: a finished lesson, its classroom closed: "回放" opens the replay,
    // by the lesson id only.
    ASSERT_TRUE(tapDay(*screen, 12, 13));
    settle();
    EXPECT_EQ(shownTitles(*screen), (std::vector<std::string>{"一元一次方程（一）"}));
    row = rowAt(*screen, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->enterTheClassroomButton()->titleForState(ui::ControlStateNormal), "回放");
    pf::testing::tap(*row->enterTheClassroomButton());
    ASSERT_EQ(calendarRoutes().size(), 2u);
    EXPECT_EQ(calendarRoutes()[1].target, "CoursePlayerViewController");
    EXPECT_EQ(BaseRoute::stringValue(calendarRoutes()[1].parameters, "courseId"), "CR1001");
    EXPECT_EQ(calendarRoutes()[1].parameters.count("isOfflinePlay"), 0u);

    // The notes open through the loader by name; it is not there yet, so nothing happens.
    pf::testing::tap(*row->teachingMaterialsButton());
    EXPECT_EQ(calendarRoutes().size(), 2u);

    // A day without lessons empties the list without a request.
    const auto before = requests("course/detailList");
    ASSERT_TRUE(tapDay(*screen, 12, 22));
    EXPECT_TRUE(shownTitles(*screen).empty());
    settle();
    EXPECT_EQ(requests("course/detailList"), before);
}

// Finished and cancelled lessons, whichever way the server writes their fields (absent,
// null, numbers as text): a finished lesson with its replay ready opens the replay, a
// cancelled one nothing.
class CalendarPastLessons : public testing::InEveryReplyForm<CalendarScreen> {};

TEST_P(CalendarPastLessons, AFinishedLessonsReplayOpensAndACancelledOneStaysShut) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    const struct {
        int day;
        const char* title;
        const char* button;
        const char* lesson;  // the replay opened, or none
    } cases[] = {{13, "一元一次方程（一）", "回放", "CR1001"},
                 {14, "一元一次方程（二）", "回放", "CR1002"},
                 {15, "方程的应用", "已取消", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        calendarRoutes().clear();
        ASSERT_TRUE(tapDay(*screen, 12, c.day));
        settle();
        ASSERT_EQ(shownTitles(*screen), (std::vector<std::string>{c.title}));
        auto row = rowAt(*screen, 0);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->enterTheClassroomButton()->titleForState(ui::ControlStateNormal), c.button);
        pf::testing::tap(*row->enterTheClassroomButton());
        if (!c.lesson) {
            EXPECT_TRUE(calendarRoutes().empty());
            continue;
        }
        ASSERT_EQ(calendarRoutes().size(), 1u);
        EXPECT_EQ(calendarRoutes()[0].target, "CoursePlayerViewController");
        EXPECT_EQ(BaseRoute::stringValue(calendarRoutes()[0].parameters, "courseId"), c.lesson);
    }
}

KVR_IN_EVERY_REPLY_FORM(CalendarPastLessons);

TEST_F(CalendarScreen, TeacherSeesTheStudentAndTodayReloadsTheMonth) {
    ASSERT_TRUE(signIn("teacher01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(shownTitles(*screen).empty());
    auto row = rowAt(*screen, 0);
    ASSERT_TRUE(row);
    EXPECT_NE(row->teacherNameLabel()->text(), "王建国");
    EXPECT_FALSE(row->teacherNameLabel()->text().empty());

    // Next month, then "今天": back on today's lessons.
    pf::testing::tap(*screen->courseCalendarView()->rightButton());
    settle();
    EXPECT_FALSE(shownTitles(*screen).empty());  // paging leaves the chosen day's list
    const auto months = requests("course/calander");
    ASSERT_TRUE(screen->rightItemTodayButton());
    pf::testing::tap(*screen->rightItemTodayButton());
    settle();
    EXPECT_EQ(requests("course/calander"), months + 2);
    EXPECT_EQ(screen->courseCalendarView()->titleButton()->titleForState(ui::ControlStateNormal), "2026.12");
    EXPECT_EQ(shownTitles(*screen).size(), 2u);
}

TEST_F(CalendarScreen, ALessonEndedWhileTheCalendarShowsIsRelabelledAsTheHomeDrops) {
    // The tablet's home shows the calendar beside its list: after 下课 both must agree.
    ASSERT_TRUE(signIn("teacher01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    auto row = rowAt(*screen, 0);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->enterTheClassroomButton()->titleForState(ui::ControlStateNormal), "进入教室");
    bool ended = false;
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCommintClassStateStates(
        "CR1004", 2, nullptr, [&](const nlohmann::json&) { ended = true; }, [](const std::string&) {});
    ASSERT_TRUE(pf::testing::runUntil([&] { return ended; }));
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.FinishCourse");
    settle();
    row = rowAt(*screen, 0);
    ASSERT_TRUE(row);
    EXPECT_NE(row->enterTheClassroomButton()->titleForState(ui::ControlStateNormal), "进入教室");
    // The service's own word that a lesson changed does the same for the day shown.
    const auto days = requests("course/detailList");
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.ReceiveCourseStateChangeByGTMessage");
    settle();
    EXPECT_GT(requests("course/detailList"), days);
}

TEST_F(CalendarScreen, ALateDayReplyAfterAnEmptyDayIsDropped) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapDay(*screen, 12, 15));  // its reply is on the way ...
    ASSERT_TRUE(tapDay(*screen, 12, 22));  // ... when a day without lessons is chosen
    EXPECT_TRUE(shownTitles(*screen).empty());
    settle();
    EXPECT_TRUE(shownTitles(*screen).empty());

    // Two days asked for in a row: the second one's lessons stay.
    screen->requestCurrentDateCourseListWithCurrentDate(coursecalendartest::dateAt(2026, 12, 14, 10));
    screen->requestCurrentDateCourseListWithCurrentDate(coursecalendartest::dateAt(2026, 12, 17, 10));
    settle();
    EXPECT_EQ(shownTitles(*screen), (std::vector<std::string>{"加减消元法"}));
}

// A failed month or day reply shows its toast while the calendar is up; once the calendar
// is gone the same failure shows nothing on the screen now up. The device's zone picks the
// one-month and one-day requests (the service's zone) or their several (UTC).
TEST_F(CalendarScreen, AFailureAfterTheScreenIsGoneShowsNothing) {
    ASSERT_TRUE(signIn("student01"));
    const struct {
        const char* zone;
        const char* path;
    } cases[] = {{"Asia/Shanghai", "course/calander"},
                 {"UTC", "course/calander"},
                 {"Asia/Shanghai", "course/detailList"},
                 {"UTC", "course/detailList"}};
    kvr::sandbox::Fault fault;
    fault.delaySeconds = 0.3;  // still on the way when the screen goes
    fault.httpStatus = 500;
    for (const auto& c : cases) {
        for (bool screenGone : {false, true}) {
            SCOPED_TRACE(std::string(c.zone) + " " + c.path + (screenGone ? " gone" : " kept"));
            pf::TimeZoneScope device(c.zone);
            server_->clearFaults();
            const bool monthFails = std::string(c.path) == "course/calander";
            auto asked = requests(c.path);
            if (monthFails) server_->setFault(c.path, fault);
            RouteHelper::navigationToVCWithSelfTargetName(home, "CourseCalendarListViewController");
            pf::testing::runFor(0.1);
            auto screen = std::dynamic_pointer_cast<CourseCalendarListViewController>(nav->topViewController());
            ASSERT_TRUE(screen);
            if (!monthFails) {
                settle();
                asked = requests(c.path);
                server_->setFault(c.path, fault);
                ASSERT_TRUE(tapDay(*screen, 12, 13));
            }
            std::weak_ptr<CourseCalendarListViewController> weakScreen = screen;
            if (screenGone) {
                nav->popViewControllerAnimated(false);
                screen.reset();
                pf::testing::runFor(0.1);
                ASSERT_TRUE(weakScreen.expired());
            }
            // The request may reach the server only after the loop has turned a while on a
            // loaded machine: settle once it is there, so its failure has come back.
            ASSERT_TRUE(pf::testing::runUntil([&] { return requests(c.path) > asked; }, 20))
                << "the failing request went out";
            settle();
            EXPECT_EQ(bool(ProgressHUD::HUDForView(window)), !screenGone);
            ProgressHUD::hideHUDForViewAnimated(window, false);
            if (!screenGone) nav->popViewControllerAnimated(false);
            pf::testing::runFor(0.5);
        }
    }
}

TEST_F(CalendarScreen, GalleryAtPhoneAndPadSizes) {
    ASSERT_TRUE(signIn("student01"));
    for (bool pad : {false, true}) {
        const std::string device = pad ? "pad" : "phone";
        SCOPED_TRACE(device);
        useDevice(pad);
        auto screen = openCalendar();
        ASSERT_TRUE(screen);
        const std::string folder = pf::testing::outputDirectory() + "/gallery-course-calendar";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(ui::render(window, folder + "/calendar-" + device + ".png", 1));
        auto image = ui::renderToImage(*window, 1, true);
        ASSERT_TRUE(image);
        auto& page = *screen->courseCalendarView()->centerCalendarItemView();
        page.mainCollectionView()->layoutIfNeeded();
        auto at = [&](int day) {
            auto cell = std::dynamic_pointer_cast<KVRCommonaCalendarCell>(page.mainCollectionView()->cellForItemAtIndexPath(
                ui::IndexPath::indexPathForItemInSection(dayIndex(page, 12, day), 0)));
            return cell;
        };
        // Today's disc is orange; a lesson day's dot is orange under its number.
        auto today = at(16);
        ASSERT_TRUE(today);
        const ui::Rect disc = today->markBgView()->convertRectToView(today->markBgView()->bounds(), window.get());
        const auto px = image->rgbaAtPixel(int(disc.minX() + 4), int(disc.midY()));
        EXPECT_NEAR(px[0], 0xe4, 12);
        EXPECT_NEAR(px[1], 0x7f, 12);
        EXPECT_NEAR(px[2], 0x11, 12);
        auto lessonDay = at(18);
        const ui::Rect dot = lessonDay->dotMarkView()->convertRectToView(lessonDay->dotMarkView()->bounds(), window.get());
        const auto dp = image->rgbaAtPixel(int(dot.midX()), int(dot.midY()));
        EXPECT_NEAR(dp[0], 0xe4, 30);
        EXPECT_NEAR(dp[2], 0x11, 40);
        // A card below the calendar.
        auto row = rowAt(*screen, 0);
        ASSERT_TRUE(row);
        const ui::Rect card = row->convertRectToView(row->bounds(), window.get());
        EXPECT_GE(card.minY(), 334);
        nav->popViewControllerAnimated(false);
        pf::testing::runFor(1);
    }
}

// On a tablet the calendar opens in the split view's detail column: its month grid, its
// bar and its cards span that column, with no strip of background at the right.
TEST_F(CalendarScreen, OnATabletTheMonthGridFillsTheDetailColumn) {
    ASSERT_TRUE(signIn("student01"));
    useDevice(true);
    auto split = BaseSplitViewController::create();
    split->setViewControllers({BaseViewController::create(), nav});
    window->setRootViewController(split);
    pf::testing::runFor(1);
    auto screen = openCalendar();
    ASSERT_TRUE(screen);
    const ui::Rect pane = nav->view()->convertRectToView(nav->view()->bounds(), window.get());
    ASSERT_GT(pane.size.width, 0);
    auto& page = *screen->courseCalendarView()->centerCalendarItemView();
    page.mainCollectionView()->layoutIfNeeded();
    const ui::Rect grid = page.mainCollectionView()->convertRectToView(page.mainCollectionView()->bounds(), window.get());
    EXPECT_NEAR(grid.maxX(), pane.maxX(), 1);
    const std::string folder = pf::testing::outputDirectory() + "/gallery-course-calendar";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(ui::render(window, folder + "/calendar-pad-split.png", 1));
    auto image = ui::renderToImage(*window, 1, true);
    ASSERT_TRUE(image);
    // A day of this month in the grid's last column, near the pane's right edge: white.
    auto cell = page.mainCollectionView()->cellForItemAtIndexPath(
        ui::IndexPath::indexPathForItemInSection(dayIndex(page, 12, 20), 0));
    ASSERT_TRUE(cell);
    const ui::Rect day = cell->convertRectToView(cell->bounds(), window.get());
    EXPECT_NEAR(day.maxX(), pane.maxX(), 1);
    const auto px = image->rgbaAtPixel(int(pane.maxX()) - 3, int(day.midY()) - 12);
    EXPECT_GE(px[0], 0xf8);
    EXPECT_GE(px[1], 0xf8);
    EXPECT_GE(px[2], 0xf8);
    const ui::Rect list =
        screen->courseCalendarListInfoView()->convertRectToView(screen->courseCalendarListInfoView()->bounds(), window.get());
    EXPECT_NEAR(list.maxX(), pane.maxX(), 1);
}

}  // namespace
}  // namespace kvr

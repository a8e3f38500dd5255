// The course home against the sandbox's sample week: each role signs in and sees its
// lessons and packages, pulls to refresh, pages the packages, and taps a package and a
// lesson (the routes the taps open, with their parameters).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "Base/Routing/BaseRoute.h"
#include "Base/Refresh/RefreshDrive.h"
#include "Platform/UI/RefreshFooter.h"
#include "Base/BaseScreenTestSupport.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Overlays/ProgressHUD.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomePageMainSplitViewControllerForPad.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPad.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPhone.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"
#include "TAVCourse/Home/CourseTitleIntroductionCell.h"
#include "BaseDatas/Awaiting.h"
#include "TAVDatas/Model/AppointmentParam.h"
#include "TAVDatas/Model/AppointmentSucModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

// The routes the home opens, as the router hands them to their route classes.
struct HomeOpened {
    std::string target;
    RouteParameters parameters;
};
std::vector<HomeOpened>& homeOpened() {
    static std::vector<HomeOpened> opened;
    return opened;
}

class HomeRecordingRoute : public BaseRoute {
public:
    explicit HomeRecordingRoute(const RouteParameters& p) : BaseRoute(p) {}
    void navigationToViewControllerAction() override {
        homeOpened().push_back({stringValue(parameters(), "object"), parameters()});
    }
};

const char* const kHomeRouteTargets[] = {"SketchDetailViewController", "CourseViewController_iPhone",
                                         "CourseViewController",       "CourseCalendarListViewController",
                                         "ReserveCourseViewController", "LectureNotesHelper"};

class HomeSandboxTest : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        ui::Application::shared().reset();
        ui::configureScreenForDevice(ui::ShellDevice::Phone);
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        appDelegate_ = std::make_shared<basetest::WindowDelegate>();
        appDelegate_->window_ = window_;
        ui::Application::shared().setDelegate(appDelegate_);
        for (const char* target : kHomeRouteTargets)
            BaseRoute::registerRouteClass(target, [](const RouteParameters& p) {
                return std::make_unique<HomeRecordingRoute>(p);
            });
        homeOpened().clear();
    }
    void TearDown() override {
        window_->setRootViewController(nullptr);
        ProgressHUD::hideHUDForViewAnimated(window_, false);
        pf::testing::runFor(0.1);
        for (const char* target : kHomeRouteTargets) BaseRoute::unregisterRouteClass(target);
        ui::Application::shared().setDelegate(nullptr);
        ui::Application::shared().reset();
        ui::configureScreenForDevice(ui::ShellDevice::Phone);
        SandboxClientFixture::TearDown();
    }

    template <class Page>
    std::shared_ptr<Page> showHome() {
        auto page = Page::create();
        auto nav = BaseNavigationController::initWithRootViewController(page);
        window_->setRootViewController(nav);
        window_->layoutIfNeeded();
        EXPECT_TRUE(settle(*page));
        return page;
    }

    // Until both lists have answered and nothing is in flight.
    bool settle(BaseCourseHomePageMainViewController& page) {
        return pf::testing::runUntil(
            [&] {
                return page.allSketchListParam()->pageNo() >= 2 && page.moreBtnEnable() &&
                       server_->requestsInFlight() == 0;
            },
            10);
    }

    static std::string ids(const std::vector<std::shared_ptr<SketchTAVModel>>& list) {
        std::string out;
        for (const auto& s : list) out += (out.empty() ? "" : ",") + s->sketchId().value_or("?");
        return out;
    }
    static std::string ids(const std::vector<BaseCourseHomePageMainViewController::RecentRow>& list) {
        std::string out;
        for (const auto& l : list) out += (out.empty() ? "" : ",") + (l ? l->courseId().value_or("?") : "more");
        return out;
    }
    std::string toast() {
        auto hud = ProgressHUD::HUDForView(window_);
        return hud ? hud->detailsLabelText() : "";
    }
    // The text of the empty row of a section.
    static std::string emptyText(BaseCourseHomePageMainViewController& page, long section) {
        auto cell = page.mainTableView()->cellForRowAtIndexPath({section, 0});
        if (!cell) return "?";
        auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(1));
        return label ? label->text() : "?";
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<basetest::WindowDelegate> appDelegate_;
};

TEST_F(HomeSandboxTest, EachRoleSeesItsLessonsAndPackages) {
    struct Case {
        std::string account;
        std::string lessons;   // rows of section 0
        std::string packages;  // rows of section 1
        std::string noLessons; // the empty row's text, when there are no lessons
    } cases[] = {
        {"13800000004", "CR1004,CR1005,CR1006,CR1007,CR1008", "SK1001,SK1002", ""},
        {"13800000001", "CR1004,CR1005,CR1006,CR1007", "SK1001", ""},
        // A parent sees the lessons and packages of the linked child.
        {"13800000002", "CR1004,CR1005,CR1006,CR1007,CR1008", "SK1001,SK1002", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(signIn(c.account)) << c.account;
        auto page = showHome<CourseHomePageMainViewControllerForPhone>();
        EXPECT_EQ(ids(page->recentCourseList()), c.lessons) << c.account;
        EXPECT_EQ(ids(page->allSketchList()), c.packages) << c.account;
        if (!c.noLessons.empty()) {
            EXPECT_EQ(emptyText(*page, 0), c.noLessons);
            EXPECT_EQ(emptyText(*page, 1), "您目前还没有课程");
            EXPECT_EQ(page->mainTableView()->rectForRowAtIndexPath({0, 0}).height(), 85);
        }
        // Only a student is asked about bookings and shown banners.
        EXPECT_EQ(page->mainTableView()->tableHeaderView() != nullptr, c.account == "13800000004") << c.account;
        window_->setRootViewController(nullptr);
    }
}

TEST_F(HomeSandboxTest, AssistantSeesStudentsAndNoBookingButton) {
    ASSERT_TRUE(signIn("13800000003"));
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    EXPECT_FALSE(page->courseAppointmentStatusYes());
    EXPECT_EQ(page->mainTableView()->tableHeaderView(), nullptr);
    if (page->recentCourseList().empty()) {
        EXPECT_EQ(emptyText(*page, 0), "您最近一周没有要上的课");
        auto cell = page->mainTableView()->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->contentView()->viewWithTag(2), nullptr);
    } else {
        auto cell = std::dynamic_pointer_cast<RecentCourseCell>(page->mainTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->subjectOrStudentNameLbl()->text(), page->recentCourseList()[0]->stuName().value_or(""));
    }
}

TEST_F(HomeSandboxTest, PullToRefreshAndPagingThePackages) {
    ASSERT_TRUE(signIn("13800000004"));
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    ASSERT_EQ(ids(page->allSketchList()), "SK1001,SK1002");
    EXPECT_EQ(page->allSketchListParam()->pageNo(), 2);

    // Pull-up asks for page 2, which is empty: the list stays.
    page->requestAllSketchList();
    ASSERT_TRUE(pf::testing::runUntil([&] { return page->allSketchListParam()->pageNo() == 3; }));
    EXPECT_EQ(ids(page->allSketchList()), "SK1001,SK1002");

    // Pull-down starts again from page 1 of both lists.
    page->mainTableView()->headerBeginRefreshing();
    EXPECT_EQ(page->allSketchListParam()->pageNo(), 1);
    ASSERT_TRUE(settle(*page));
    EXPECT_EQ(ids(page->allSketchList()), "SK1001,SK1002");
    EXPECT_EQ(ids(page->recentCourseList()), "CR1004,CR1005,CR1006,CR1007,CR1008");

    // A second page opened later shows the stored packages at once, in the server's order.
    auto second = CourseHomePageMainViewControllerForPhone::create();
    second->loadViewIfNeeded();
    EXPECT_EQ(ids(second->allSketchList()), "SK1001,SK1002");
    settle(*second);
}

TEST_F(HomeSandboxTest, OnlyTheNewestPackageRequestIsApplied) {
    ASSERT_TRUE(signIn("13800000004"));
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    // Page 1 asked again, then page 2 before the first answers: the page-1 reply would
    // otherwise be added to the list as if it were page 2.
    page->refreshAllCourseData();
    page->requestAllSketchList();
    ASSERT_TRUE(pf::testing::runUntil([&] { return server_->requestsInFlight() == 0; }));
    pf::testing::runFor(0.2);
    EXPECT_EQ(ids(page->allSketchList()), "SK1001,SK1002");
}

TEST_F(HomeSandboxTest, TapsOpenTheDetailTheClassroomAndTheCalendar) {
    ASSERT_TRUE(signIn("13800000004"));
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    // The homework guide and the sandbox's notice pop-up cover the window the first time.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews()))
        if (v != window_->rootViewController()->view()) v->removeFromSuperview();
    auto table = page->mainTableView();

    // A package row opens its detail by route, with its id and model.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({1, 0}, ui::TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    auto packageCell = table->cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(packageCell);
    pf::testing::tap(packageCell);
    ASSERT_EQ(homeOpened().size(), 1u);
    EXPECT_EQ(homeOpened()[0].target, "SketchDetailViewController");
    EXPECT_EQ(BaseRoute::stringValue(homeOpened()[0].parameters, "sketchId"), "SK1001");
    EXPECT_EQ(BaseRoute::objectValue<SketchTAVModel>(homeOpened()[0].parameters, "sketchModel"),
              page->allSketchList()[0]);
    homeOpened().clear();

    // The open classroom of the lesson in progress (CR1004) is entered; the next one
    // (CR1006, not open yet) is refused by its row.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 0}, ui::TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    auto open = std::dynamic_pointer_cast<RecentCourseCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(open);
    pf::testing::tap(open->classroomEntryBtn());
    ASSERT_EQ(homeOpened().size(), 1u);
    EXPECT_EQ(homeOpened()[0].target, "CourseViewController_iPhone");
    EXPECT_EQ(BaseRoute::objectValue<CourseTAVModel>(homeOpened()[0].parameters, "model")->courseId(), "CR1004");
    EXPECT_FALSE(BaseRoute::boolValue(homeOpened()[0].parameters, "hasComment"));
    homeOpened().clear();
    auto closed = std::dynamic_pointer_cast<RecentCourseCell>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(closed);
    pf::testing::tap(closed->classroomEntryBtn());
    EXPECT_TRUE(homeOpened().empty());
    EXPECT_EQ(toast(), "教室将在课前30分钟开放");

    // The calendar item.
    page->navigationToCalendarModule();
    ASSERT_EQ(homeOpened().size(), 1u);
    EXPECT_EQ(homeOpened()[0].target, "CourseCalendarListViewController");
}

// The app's course home is the same page on every device: on a tablet its classroom
// button opens the tablet classroom, presented, as the calendar's route does.
TEST_F(HomeSandboxTest, TheDeviceKindDecidesTheClassroom) {
    ui::configureScreenForDevice(ui::ShellDevice::Pad);
    window_->setFrame(ui::Screen::mainScreen().bounds());
    ASSERT_TRUE(signIn("13800000001"));
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    auto lesson = std::make_shared<CourseTAVModel>();
    lesson->setCourseId("CR1004");
    lesson->setClassroomStatus(1);
    auto cell = RecentCourseCell::create(ui::TableViewCellStyle::Default, "RecentCourseCell");
    cell->setModel(lesson);
    page->recentCourseCellClassroomEntryBtnClicked(*cell, *cell->classroomEntryBtn());
    ASSERT_EQ(homeOpened().size(), 1u);
    EXPECT_EQ(homeOpened()[0].target, "CourseViewController");
    EXPECT_EQ(BaseRoute::integerValue(homeOpened()[0].parameters, "navigationType"), RouteNavigationPresent);
}

TEST_F(HomeSandboxTest, PadEntryDecisionByRole) {
    ui::configureScreenForDevice(ui::ShellDevice::Pad);
    window_->setFrame(ui::Screen::mainScreen().bounds());
    ASSERT_TRUE(signIn("13800000003"));
    auto page = showHome<CourseHomePageMainViewControllerForPad>();
    auto lesson = std::make_shared<CourseTAVModel>();
    lesson->setCourseId("CR1004");
    lesson->setClassroomStatus(1);
    lesson->setEvaluateStatus(2);
    auto cell = RecentCourseCell::create(ui::TableViewCellStyle::Default, "RecentCourseCell");
    cell->setModel(lesson);

    struct Case {
        std::string name;
        std::function<void(KVRFullAlertView&)> choose;
        bool opens;
        bool online;
    } cases[] = {
        {"confirm at once", [](KVRFullAlertView& a) { pf::testing::tap(a.buttonItems().back()); }, true, false},
        {"choose no, then confirm",
         [&](KVRFullAlertView& a) {
             page->alertViewChangeSelectValue(1);
             pf::testing::tap(a.buttonItems().back());
         },
         true, true},
        {"cancel", [](KVRFullAlertView& a) { pf::testing::tap(a.buttonItems().front()); }, false, false},
    };
    for (const auto& c : cases) {
        homeOpened().clear();
        page->recentCourseCellClassroomEntryBtnClicked(*cell, *cell->classroomEntryBtn());
        auto alert = page->entryAlert();
        ASSERT_TRUE(alert) << c.name;
        EXPECT_EQ(alert->text(), "请选择是否隐身进入教室");
        EXPECT_FALSE(page->assistantOnline()) << c.name;  // the alert reports option 0 at once
        c.choose(*alert);
        pf::testing::runFor(0.5);
        ASSERT_EQ(homeOpened().size(), c.opens ? 1u : 0u) << c.name;
        if (!c.opens) continue;
        EXPECT_EQ(homeOpened()[0].target, "CourseViewController");
        EXPECT_EQ(BaseRoute::boolValue(homeOpened()[0].parameters, "assistantOnline"), c.online) << c.name;
        EXPECT_TRUE(BaseRoute::boolValue(homeOpened()[0].parameters, "hasComment"));
        EXPECT_EQ(BaseRoute::integerValue(homeOpened()[0].parameters, "navigationType"), RouteNavigationPresent);
    }
    page->alertViewChangeSelectValue(1);
    page->alertViewChangeSelectValue(2);
    EXPECT_TRUE(page->assistantOnline());

    // A closed classroom and missing notes stop on the pad page itself.
    homeOpened().clear();
    lesson->setClassroomStatus(0);
    lesson->setCoursewareStatus(0);
    page->recentCourseCellClassroomEntryBtnClicked(*cell, *cell->classroomEntryBtn());
    EXPECT_EQ(toast(), "教室将在课前30分钟开放");
    page->recentCourseCellCoursewareEntryBtnClicked(*cell, *cell->coursewareEntryBtn());
    EXPECT_EQ(toast(), "老师还未上传讲义");
    EXPECT_TRUE(homeOpened().empty());
}

bool homeNear(const std::array<std::uint8_t, 4>& got, const char* hex, double tolerance = 6) {
    const auto want = CourseHomeCellStyle::hex(hex);
    auto close = [&](std::uint8_t a, double b) { return std::abs(a - b * 255) <= tolerance; };
    return close(got[0], want.r) && close(got[1], want.g) && close(got[2], want.b);
}

// Whether the rectangle of the picture holds a pixel of about that colour (thin strokes and
// text are blended with what lies under them).
bool homeHasColour(const ui::Image& image, const ui::Rect& rect, const char* hex) {
    for (int y = static_cast<int>(rect.minY()); y < static_cast<int>(rect.maxY()); ++y)
        for (int x = static_cast<int>(rect.minX()); x < static_cast<int>(rect.maxX()); ++x)
            if (homeNear(image.rgbaAtPixel(x, y), hex, 24)) return true;
    return false;
}

// The home at phone and pad sizes with the sample week's data, written for a person to look
// at; the accent bar, a lesson card and its open-classroom button are checked.
TEST_F(HomeSandboxTest, GalleryOfTheHomeAtPhoneAndPadSizes) {
    for (bool pad : {false, true}) {
        ui::configureScreenForDevice(pad ? ui::ShellDevice::Pad : ui::ShellDevice::Phone);
        window_->setFrame(ui::Screen::mainScreen().bounds());
        ASSERT_TRUE(signIn("13800000004"));
        std::shared_ptr<BaseCourseHomePageMainViewController> page;
        if (pad) {
            auto split = CourseHomePageMainSplitViewControllerForPad::create();
            window_->setRootViewController(split);
            window_->layoutIfNeeded();
            page = split->homePage();
            ASSERT_TRUE(page);
            ASSERT_TRUE(settle(*page));
        } else {
            page = showHome<CourseHomePageMainViewControllerForPhone>();
        }
        // Avatars and banners arrive from the sandbox; so does the notice, once its
        // picture has.
        pf::testing::runUntil([&] { return server_->requestsInFlight() == 0; });
        pf::testing::runFor(1);
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews()))
            if (v != window_->rootViewController()->view()) v->removeFromSuperview();
        window_->layoutIfNeeded();
        // A fast reply ends the refresh while its opening scroll still runs: the header
        // goes back out of sight all the same, once that scroll ends (late on a loaded machine).
        auto table = page->mainTableView();
        EXPECT_TRUE(pf::testing::runUntil([&] { return table->contentOffset().y == -table->contentInset().top; }))
            << table->contentOffset().y;
        const std::string path =
            pf::testing::outputDirectory() + "/course-home-" + (pad ? "pad" : "phone") + ".png";
        ASSERT_TRUE(ui::render(window_, path, 1));
        auto image = ui::renderToImage(*window_, 1, true);
        ASSERT_TRUE(image);
        auto header = table->headerViewForSection(0);
        ASSERT_TRUE(header);
        const ui::Rect h = header->convertRectToView(header->bounds(), window_.get());
        if (!pad) {
            EXPECT_TRUE(homeNear(image->rgbaAtPixel(static_cast<int>(h.minX() + 11), static_cast<int>(h.midY())),
                                 "f08300"));
        }
        auto cell = std::dynamic_pointer_cast<RecentCourseCell>(table->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        const ui::Rect card = cell->backgroundImageView()->convertRectToView(cell->backgroundImageView()->bounds(),
                                                                            window_.get());
        EXPECT_TRUE(homeNear(image->rgbaAtPixel(static_cast<int>(card.minX() + 8), static_cast<int>(card.minY() + 8)),
                             "ffffff"));
        const auto room = cell->classroomEntryBtn();
        const ui::Rect r = room->convertRectToView(room->bounds(), window_.get());
        EXPECT_TRUE(homeHasColour(*image, r, "f08300"));
        // The next day's lesson has no open classroom yet: its button is grey.
        auto later = std::dynamic_pointer_cast<RecentCourseCell>(table->cellForRowAtIndexPath({0, 2}));
        ASSERT_TRUE(later);
        const auto shut = later->classroomEntryBtn();
        const ui::Rect g = shut->convertRectToView(shut->bounds(), window_.get());
        EXPECT_FALSE(homeHasColour(*image, g, "f08300"));
        // The packages, scrolled into view: the formal package's bar and count.
        table->scrollToRowAtIndexPathAtScrollPositionAnimated({1, 0}, ui::TableViewScrollPosition::Top, false);
        window_->layoutIfNeeded();
        ASSERT_TRUE(ui::render(window_, pf::testing::outputDirectory() + "/course-home-packages-" +
                                            (pad ? "pad" : "phone") + ".png", 1));
        auto row = std::dynamic_pointer_cast<CourseTitleIntroductionCell>(table->cellForRowAtIndexPath({1, 0}));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->progressLbl()->text(), "6/20");
        // The short package page's "no more" footer sits below the content, not over a row.
        auto footer = RefreshDrive::footer(*table);
        ASSERT_TRUE(footer);
        EXPECT_GE(footer->frame().minY(), table->contentSize().height);
        auto scrolled = ui::renderToImage(*window_, 1, true);
        const auto fill = row->progressView()->oneView();
        const ui::Rect f = fill->convertRectToView(fill->bounds(), window_.get());
        EXPECT_NEAR(f.width(), row->progressView()->frame().width() * 0.3, 0.5);
        EXPECT_TRUE(homeHasColour(*scrolled, f.insetBy(0, -1), "f08300"));
        window_->setRootViewController(nullptr);
        pf::testing::runFor(0.2);
    }
}

TEST_F(HomeSandboxTest, BookedStudentIsToldInsteadOfBookingAgain) {
    ASSERT_TRUE(signIn("13800000004"));
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    EXPECT_FALSE(page->courseAppointmentStatusYes());
    page->reserveBtnClicked(*ui::Button::create());
    ASSERT_EQ(homeOpened().size(), 1u);
    EXPECT_EQ(homeOpened()[0].target, "ReserveCourseViewController");
    homeOpened().clear();

    // The booking form books and announces it; the home asks again and learns it.
    auto param = std::make_shared<AppointmentParam>();
    param->setStudentName("张小明");
    param->setPhone("13800000004");
    std::shared_ptr<AppointmentSucModel> booked;
    ASSERT_FALSE(awaitValue(booked, [&](auto deliver, auto fail) {
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAppointmentCourseWithParamStartSuccessFailure(
            param, nullptr, deliver, fail);
    }));
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.reserveCourseSuccess");
    ASSERT_TRUE(pf::testing::runUntil([&] { return page->courseAppointmentStatusYes(); }));
    settle(*page);

    auto sketch = std::make_shared<SketchTAVModel>();
    auto cell = PreviewCourseCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "PreviewCourseCell");
    cell->setModel(sketch);
    for (int button = 0; button < 2; ++button) {
        ProgressHUD::hideHUDForViewAnimated(window_, false);
        if (button == 0) page->reserveBtnClicked(*ui::Button::create());
        else page->previewCourseCellReserveBtnClicked(*cell, *cell->reserveBtn());
        EXPECT_EQ(toast(), "你已预约，正在排课") << button;
    }
    EXPECT_TRUE(homeOpened().empty());
}

TEST_F(HomeSandboxTest, StatusTextChangeReachesTheFirstMatchingPackage) {
    ASSERT_TRUE(signIn("13800000004"));
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    ASSERT_EQ(ids(page->allSketchList()), "SK1001,SK1002");
    const auto before = page->allSketchList()[1]->changeStatusText();
    auto& center = pf::NotificationCenter::defaultCenter();
    const std::string name = "cn.brelo.kvr.ReceiveCourseStateChangeByRequest";
    // Without both values, or for a package not listed, nothing changes.
    center.postNotificationName(name, nlohmann::json{{"sketchId", "SK1002"}});
    center.postNotificationName(name, nlohmann::json{{"sketchId", "SK9"}, {"changeStatusText", "x"}});
    center.postNotificationName(name, std::string("SK1002"));
    EXPECT_EQ(page->allSketchList()[1]->changeStatusText(), before);
    center.postNotificationName(name, nlohmann::json{{"sketchId", "SK1002"}, {"changeStatusText", "已转为正式课"}});
    EXPECT_EQ(page->allSketchList()[1]->changeStatusText(), "已转为正式课");
    EXPECT_EQ(page->mainTableView()->indexPathForSelectedRow(), (ui::IndexPath{1, 1}));
    center.postNotificationName(
        name, std::map<std::string, std::string>{{"sketchId", "SK1001"}, {"changeStatusText", "待排课"}});
    EXPECT_EQ(page->allSketchList()[0]->changeStatusText(), "待排课");
}

TEST_F(HomeSandboxTest, ALessonEndedElsewhereLeavesTheRecentListOnTheServicesWordOrTheClassEnd) {
    auto student = signIn("13800000004");
    ASSERT_TRUE(student);
    auto page = showHome<CourseHomePageMainViewControllerForPhone>();
    ASSERT_EQ(ids(page->recentCourseList()), "CR1004,CR1005,CR1006,CR1007,CR1008");
    // The teacher ends the lesson under way.
    ASSERT_TRUE(signIn("13800000001"));
    bool ended = false;
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCommintClassStateStates(
        "CR1004", 2, nullptr, [&](const nlohmann::json&) { ended = true; }, [](const std::string&) {});
    ASSERT_TRUE(pf::testing::runUntil([&] { return ended; }));
    VNTGlobal::sharedVNTGlobal()->setUserModel(student);
    // The service's word that a lesson's state changed: its row no longer offers the room.
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.ReceiveCourseStateChangeByGTMessage");
    EXPECT_TRUE(pf::testing::runUntil([&] { return ids(page->recentCourseList()) == "CR1005,CR1006,CR1007,CR1008"; }));
    EXPECT_TRUE(settle(*page));
}

TEST_F(HomeSandboxTest, ObserversEndWithThePage) {
    ASSERT_TRUE(signIn("13800000004"));
    auto& center = pf::NotificationCenter::defaultCenter();
    const auto before = center.observerCount("cn.brelo.FinishCourse");
    {
        // The pad page: the phone page lends itself to the shared notice helper.
        auto page = showHome<CourseHomePageMainViewControllerForPad>();
        EXPECT_EQ(center.observerCount("cn.brelo.FinishCourse"), before + 1);
        window_->setRootViewController(nullptr);
        settle(*page);
    }
    pf::testing::runFor(0.5);
    EXPECT_EQ(center.observerCount("cn.brelo.FinishCourse"), before);
    center.postNotificationName("cn.brelo.FinishCourse");
}

}  // namespace
}  // namespace kvr::testing

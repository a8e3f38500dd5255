// The package detail's decisions without a server: when the scheduling footer shows and
// what it says, what the lesson-row buttons open, calling the counsellor, and the status
// text handed to the course home.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/PackageDetail/PkgDetailSupport.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"

namespace kvr {
namespace {

using namespace pkgtest;

// The screens with their lesson list and package set by hand, as the replies would.
template <class Screen>
class PkgProbe : public Screen {
public:
    PkgProbe() = default;
    // Fills the protected members directly and then, on a screen that keeps a footer row, places
    // the marker as a reply would. The this-> is required: Screen is a template parameter, so
    // unqualified names from it would not be found.
    void give(std::shared_ptr<SketchTAVModel> sketch, std::vector<std::shared_ptr<CourseTAVModel>> lessons) {
        this->sketchModel_ = std::move(sketch);
        this->dataSources_ = std::move(lessons);
        if (this->usesFooterRow()) this->placeFooter();
    }
};
using PkgPhoneProbe = PkgProbe<SketchDetailViewController>;
using PkgPadProbe = PkgProbe<SketchDetailViewControllerForPad>;

// Runs the screens on their own, without pushing them. The key window is there for the toasts and
// alerts, which pkgToastText looks for in the application's windows.
class PkgScreen : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // Lets toasts, alerts and their timers run out before the window goes, so that nothing of
        // them reaches the next test.
        pf::testing::runFor(5);
        window_->setHidden(true);
        // The signed-in user and the device kind are shared by the whole process; a test that left
        // them set would change the role or layout of the one after it.
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        pkgResetDevice();
    }
    // The screen tells a lesson row's buttons apart by tag alone: 1 opens the notes, 2 the replay
    // and 3 the appraisal. A bare button with the tag is therefore enough to stand for a tap.
    std::shared_ptr<ui::Button> buttonTagged(long tag) {
        auto button = ui::Button::create();
        button->setTag(tag);
        return button;
    }
    // Closes an alert with one of its buttons, as a finger would.
    void tapAlertButton(const std::shared_ptr<KVRAlertView>& alert, const std::string& title) {
        ASSERT_TRUE(alert);
        std::vector<std::shared_ptr<ui::Button>> buttons = alert->otherButtons();
        // The cancel button joins the search because some alerts have no other one. It may be
        // null, hence the check on b below.
        buttons.push_back(alert->btnCancel());
        for (const auto& b : buttons)
            if (b && b->titleForState(ui::ControlStateNormal).value_or("") == title) {
                b->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
                pf::testing::runFor(0.5);
                return;
            }
        ADD_FAILURE() << "no button " << title;
    }

    // As a member it is in force before SetUp and until after TearDown, which still runs 5 seconds
    // on it.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
};

// Lesson status 1 is upcoming, 2 in progress, 3 cancelled and 4 finished. In package state 2 the
// footer needs a last lesson that is not upcoming and fewer lessons listed than booked: 2 of 5
// shows it, 2 of 2 does not. A count of 0 does not hide it, although one lesson is then listed
// against none booked, so a plain "listed < booked" would be wrong.
TEST_F(PkgScreen, FooterShowsWhileTheNextLessonIsStillToBeScheduled) {
    struct {
        const char* name;
        std::int64_t packageStatus, courseCount;
        // One status per lesson in list order; the last one decides.
        std::vector<std::int64_t> lessons;
        bool shows;
    } cases[] = {
        {"no lessons", 2, 5, {}, false},
        {"package state 3", 3, 5, {4, 4}, false},
        {"package state 4", 4, 5, {4, 4}, false},
        {"last lesson upcoming", 2, 5, {4, 1}, false},
        {"last finished, fewer listed than booked", 2, 5, {4, 4}, true},
        {"last cancelled, fewer listed", 2, 5, {4, 3}, true},
        {"last in progress, fewer listed", 2, 5, {2}, true},
        {"as many listed as booked", 2, 2, {4, 4}, false},
        {"no count with a finished last lesson", 2, 0, {4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<CourseTAVModel>> lessons;
        for (std::size_t i = 0; i < c.lessons.size(); ++i)
            lessons.push_back(pkgLesson("C" + std::to_string(i), c.lessons[i]));
        auto phone = ui::make<PkgPhoneProbe>();
        phone->give(pkgPackage(2, c.courseCount, 1, c.packageStatus), lessons);
        EXPECT_EQ(phone->isShowSetFootView(), c.shows) << "phone";

        // The tablet keeps a marker after the last lesson and looks at the lesson before it;
        // placing the footer again after the other reply adds no second marker.
        auto pad = ui::make<PkgPadProbe>();
        pad->give(pkgPackage(2, c.courseCount, 1, c.packageStatus), lessons);
        // Hands the list back with its marker already at the end, so placing the footer has to
        // notice the marker that is there.
        pad->give(pad->sketchModel(), pad->dataSources());
        EXPECT_EQ(pad->isShowSetFootView(), c.shows) << "pad";
        // Two lessons give 3 entries after both calls. An empty list gets no marker, which keeps
        // it recognisable as empty.
        EXPECT_EQ(pad->dataSources().size(), lessons.empty() ? 0 : lessons.size() + 1);
        // Without lessons there is no lesson section (and so no "课程列表" header).
        auto table = ui::TableView::create();
        EXPECT_EQ(phone->numberOfSectionsInTableView(*table), lessons.empty() ? 2 : 3);
        EXPECT_EQ(pad->numberOfSectionsInTableView(*table), lessons.empty() ? 2 : 3);
    }
}

// Only a student gets the booking button, and only with it does the height depend on the device,
// 95 or 115. Teachers and parents share their texts, which are worded a little differently on the
// tablet.
TEST_F(PkgScreen, FooterTextsByRoleAndDevice) {
    struct {
        std::uint64_t role;
        bool pad;
        const char* title;
        bool button;
        ui::Float height;
    } cases[] = {
        {PkgStudent, false, "下一节课待定,请联系辅导员预约课程", true, 95},
        {PkgStudent, true, "下一节课待定,请联系辅导员预约课程", true, 115},
        {PkgAssistant, false, "下一节课待定,请联系学生排课", false, 80},
        {PkgAssistant, true, "下一节课待定,请联系学生排课", false, 80},
        {PkgTeacher, false, "下一节课待定,请联系辅导员查询排课进度", false, 80},
        {PkgTeacher, true, "下一节课待定,您可以联系辅导员查询排课进度", false, 80},
        {PkgParent, false, "下一节课待定,请联系辅导员查询排课进度", false, 80},
        {PkgParent, true, "下一节课待定,您可以联系辅导员查询排课进度", false, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pkgRoleName(c.role)) + (c.pad ? " pad" : " phone"));
        // The look is asked of a static method that receives nothing but the device kind; the role
        // comes from the signed-in user, so signing in has to come first.
        pkgSignInAs(c.role);
        const auto look = BaseSketchDetailViewController::footerLookForPad(c.pad);
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.showsButton, c.button);
        EXPECT_EQ(look.height, c.height);
    }
}

// For the appraisal button an existing appraisal counts before enteryType. A student with evaluate
// 2 and enteryType 1 still gets the appraisal screen, while evaluate 0 with enteryType 1 gives
// only the toast. A parent gets neither a screen nor a toast.
TEST_F(PkgScreen, LessonButtonsOpenTheirScreensByRoute) {
    PkgRouteRecorder routes({"LectureNotesHelper", "CoursePlayerViewController",
                             "CommentFromTeacherViewControllerForPad", "AppraiseStudentViewControllerForPad",
                             "AppraiseTeacherViewControllerForPad", "AppraiseTeacherViewControllerForPhone"});
    struct {
        const char* name;
        std::uint64_t role;
        bool pad;
        long tag;
        std::int64_t evaluate, enteryType;
        const char* target;  // "" when nothing opens
        std::int64_t navigationType;
        const char* toast;
    } cases[] = {
        {"notes on a phone", PkgParent, false, 1, 0, 0, "LectureNotesHelper", 8, ""},
        {"notes on a tablet", PkgTeacher, true, 1, 0, 0, "LectureNotesHelper", 8, ""},
        {"replay", PkgStudent, false, 2, 0, 0, "CoursePlayerViewController", 1, ""},
        {"teacher, appraised", PkgTeacher, false, 3, 1, 1, "CommentFromTeacherViewControllerForPad", 2, ""},
        {"counsellor, appraised", PkgAssistant, true, 3, 2, 0, "CommentFromTeacherViewControllerForPad", 2, ""},
        {"teacher from the replay list", PkgTeacher, false, 3, 0, 1, "", 0, "您不能帮学生评价"},
        {"counsellor appraises", PkgAssistant, false, 3, 0, 0, "AppraiseStudentViewControllerForPad", 2, ""},
        {"student from the replay list", PkgStudent, false, 3, 0, 1, "", 0, "您不能帮学生评价"},
        {"student sees the appraisal", PkgStudent, false, 3, 2, 1, "AppraiseTeacherViewControllerForPhone", 1, ""},
        {"student appraises on a tablet", PkgStudent, true, 3, 0, 0, "AppraiseTeacherViewControllerForPad", 2, ""},
        {"parent", PkgParent, false, 3, 1, 0, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder serves all the cases, so the routes of the previous case have to go before
        // this one is counted.
        routes.clear();
        pf::testing::runFor(3);  // the last toast goes
        pkgSignInAs(c.role);
        // The tap goes to row 1, so C2 must turn up in the parameters. C1 stands before it to
        // expose a row that is off by one.
        auto lessons = std::vector<std::shared_ptr<CourseTAVModel>>{pkgLesson("C1", 4), pkgLesson("C2", 4, c.evaluate)};
        std::shared_ptr<BaseSketchDetailViewController> screen;
        if (c.pad) {
            auto pad = ui::make<PkgPadProbe>();
            pad->give(pkgPackage(2, 5, 2), lessons);
            screen = pad;
        } else {
            auto phone = ui::make<PkgPhoneProbe>();
            phone->give(pkgPackage(2, 5, 2), lessons);
            screen = phone;
        }
        screen->setEnteryType(c.enteryType);
        screen->courseDetailCellBtnClickedRow(*buttonTagged(c.tag), 1);
        EXPECT_EQ(pkgToastText(), c.toast);
        // An empty target begins with the terminating zero, so this is the case where nothing may
        // open.
        if (!*c.target) {
            EXPECT_TRUE(routes.opened().empty());
            continue;
        }
        ASSERT_EQ(routes.opened().size(), 1u);
        const auto& p = routes.opened()[0].parameters;
        EXPECT_EQ(routes.opened()[0].target, c.target);
        EXPECT_EQ(BaseRoute::integerValue(p, "navigationType"), c.navigationType);
        // The route carries the screen itself as "target", and the pointer must be the very screen
        // that was tapped.
        EXPECT_EQ(BaseRoute::objectValue<ui::ViewController>(p, "target"), screen);
        const std::string target = c.target;
        if (target == "LectureNotesHelper") {
            EXPECT_EQ(BaseRoute::stringValue(p, "functionName"),
                      c.pad ? "requestLectureNotesDataForPad" : "requestLectureNotesDataForPhone");
            EXPECT_EQ(BaseRoute::objectValue<CourseTAVModel>(p, "courseModel"), lessons[1]);
        } else if (target == "AppraiseTeacherViewControllerForPhone" || target == "AppraiseTeacherViewControllerForPad") {
            // The same model travels under a different key on each device: "courseModel" for the
            // tablet's screen, "model" for the phone's.
            auto model = BaseRoute::objectValue<MyCourseModel>(p, c.pad ? "courseModel" : "model");
            ASSERT_TRUE(model);
            EXPECT_EQ(model->courseId().value_or(""), "C2");
            // Any status but 0 counts as appraised: 1 and 2 both give true.
            EXPECT_EQ(BaseRoute::boolValue(p, "hasComment"), c.evaluate != 0);
        } else {
            EXPECT_EQ(BaseRoute::stringValue(p, "courseId"), "C2");
            if (target == "AppraiseStudentViewControllerForPad") {
                // The student's id that pkgLesson gives to its lessons.
                EXPECT_EQ(BaseRoute::stringValue(p, "targetUid"), "40001");
            }
        }
        if (c.navigationType == 2) {
            EXPECT_TRUE(BaseRoute::boolValue(p, "formSheet"));
        }
    }

    // A row the list does not have, or the tablet's footer marker, opens nothing.
    pkgSignInAs(PkgStudent);
    auto pad = ui::make<PkgPadProbe>();
    // One lesson and the marker make two entries: row 1 meets the null marker, 7 lies past the end
    // and -1 before the start.
    pad->give(pkgPackage(2, 5, 2), {pkgLesson("C1", 4)});
    routes.clear();
    for (long row : {1L, 7L, -1L}) pad->courseDetailCellBtnClickedRow(*buttonTagged(2), row);
    EXPECT_TRUE(routes.opened().empty());
}

// Whether the alert shows and whether a call follows are decided apart. An empty or blank number
// brings no alert; any other is shown exactly as stored, but only 1 to 20 plain digits are
// dialled. So "138 0000 0003" appears with its spaces and confirming it opens nothing, as do 21
// digits, a leading plus, a trailing newline and full-width digits.
TEST_F(PkgScreen, PhoneCallsOnlyAPlainNumberOfOneToTwentyDigits) {
    struct {
        const char* phone;
        bool alert;
        bool calls;
    } cases[] = {
        {"13800000003", true, true},
        {"1", true, true},
        {"12345678901234567890", true, true},
        {"123456789012345678901", true, false},
        {"", false, false},
        {"   ", false, false},
        {"138 0000 0003", true, false},
        {"+8613800000003", true, false},
        {"10086\n", true, false},
        {"10086;https://evil.example", true, false},
        {"１３８", true, false},
    };
    pkgSignInAs(PkgStudent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        // The application keeps its opened URLs from case to case, so each case compares against
        // the count it started with.
        const auto before = ui::Application::shared().openedURLs().size();
        auto screen = ui::make<PkgPhoneProbe>();
        auto sketch = pkgPackage(2, 5, 1);
        sketch->setAssistantPhone(std::string(c.phone));
        screen->give(sketch, {});
        screen->courseMemberCellBtnClicked(*buttonTagged(0));
        auto alert = screen->shownAlert();
        ASSERT_EQ(alert != nullptr, c.alert);
        // Without an alert there is nothing to confirm, so the case ends here.
        if (!alert) continue;
        EXPECT_EQ(alert->lblTitle()->text(), "呼叫辅导员");
        EXPECT_EQ(alert->lblMsg()->text(), c.phone);
        tapAlertButton(alert, "确定");
        const auto& opened = ui::Application::shared().openedURLs();
        ASSERT_EQ(opened.size(), before + (c.calls ? 1 : 0));
        if (c.calls) {
            EXPECT_EQ(opened.back(), std::string("tel://") + c.phone);
        }
    }
}

TEST_F(PkgScreen, TabletShowsTheNumberWhetherOrNotThereIsOne) {
    pkgUseDevice(true);
    pkgSignInAs(PkgStudent);
    for (const char* phone : {"13800000003", ""}) {
        auto screen = ui::make<PkgPadProbe>();
        auto sketch = pkgPackage(2, 5, 1);
        sketch->setAssistantPhone(std::string(phone));
        screen->give(sketch, {});
        screen->courseMemberCellBtnClicked(*buttonTagged(0));
        auto alert = screen->shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->lblTitle()->text(), "温馨提示");
        // With no number the message simply ends after the fixed text; unlike on the phone, the
        // alert still comes.
        EXPECT_EQ(alert->lblMsg()->text(), std::string("该设备不支持拨打电话，您可以使用手机拨打 ") + phone);
        // A tablet has no call to confirm: "确定" is the cancel button here and does no more than
        // close the alert.
        EXPECT_TRUE(alert->otherButtons().empty());
        EXPECT_EQ(alert->btnCancel()->titleForState(ui::ControlStateNormal).value_or(""), "确定");
        tapAlertButton(alert, "确定");
        EXPECT_FALSE(alert->isVisible());
    }
}

TEST_F(PkgScreen, StatusTextIsPostedOnlyWithBothValues) {
    std::vector<nlohmann::json> posted;
    auto& center = pf::NotificationCenter::defaultCenter();
    auto id = center.addObserver(BaseSketchDetailViewController::kReceiveCourseStateChangeByRequestNotification,
                                 [&](const pf::Notification& n) { posted.push_back(n.objectAs<nlohmann::json>()); });
    auto screen = ui::make<PkgPhoneProbe>();
    // Without a package id the home could not tell which package the text belongs to, so nothing
    // is posted.
    screen->willPostStateChangeNotificationStatusText("", "查看详情");
    EXPECT_TRUE(posted.empty());
    screen->willPostStateChangeNotificationStatusText("SK1", "查看详情");
    // Removed before the ASSERT, which returns from the test when it fails. The observer would
    // then stay registered with a reference to the destroyed posted vector.
    center.removeObserver(id);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (nlohmann::json{{"sketchId", "SK1"}, {"changeStatusText", "查看详情"}}));
}

}  // namespace
}  // namespace kvr

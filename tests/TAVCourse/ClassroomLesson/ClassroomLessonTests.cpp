// A whole lesson against the sandbox: a teacher on a tablet, a student on a phone and the
// student's parent watching on a phone enter the same lesson; the teacher starts the class
// with the class-state button, the clock runs, the teacher ends it. Pictures of every
// viewer before, during and after class go to the test output folder.
//
// All sides live in one process: alerts appear in the key window and requests go out as the
// process's signed-in user, so the side a person is holding is made key and its user the
// process's before it is touched or expected to show an alert. The board's receiving side is
// one a process too: each side gets a board of its own, as each device has.

#include <sqlite3.h>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Classroom/CoursePowerButton.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SideToolViewController.h"
#include "TAVCourse/Classroom/SidebarViewController.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

constexpr const char* kClassroomLessonId = "CR1004";
constexpr const char* kClassroomLessonStudentUri = "40001_4_640001";
constexpr const char* kClassroomLessonTeacherUri = "10001_1_610001";
// The own camera's rows: the teacher's side bar, the phone's tool column.
constexpr long kClassroomLessonPadCameraRow = 4;
constexpr long kClassroomLessonPhoneCameraRow = 3;

// A visible label somewhere under `view` showing `text`.
bool classroomLessonShowsLabel(const ui::View& view, const std::string& text) {
    if (view.isHidden()) return false;
    if (auto label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
    for (auto& sub : view.subviews())
        if (sub && classroomLessonShowsLabel(*sub, text)) return true;
    return false;
}

// The media engine paints each decoded frame into the bound view's layer.
bool classroomLessonHasFrame(const std::shared_ptr<ui::View> view) {
    return view && view->layer() && view->layer()->contents() != nullptr;
}

bool classroomLessonNear(const std::array<std::uint8_t, 4>& p, const ui::Color& c, int slack = 40) {
    auto near = [slack](int a, double b) { return std::abs(a - int(b * 255 + 0.5)) <= slack; };
    return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
}

class ClassroomLesson : public ClassroomSandboxTest {
protected:
    // The sample lesson is under way on the schedule; here its teacher has not started it
    // yet, so the class-state button offers the start.
    void SetUp() override {
        ClassroomSandboxTest::SetUp();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((server_->dataDirectory() + "/sandbox.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const std::string sql =
            std::string("DELETE FROM sharedClassTimes WHERE courseId = '") + kClassroomLessonId + "'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    static void holdSide(ClassroomSide& side) {
        side.window->makeKeyAndVisible();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(side.user);
        side.window->layoutIfNeeded();
    }

    // A phone classroom turns its device to landscape from the portrait it was held in.
    ClassroomSide& openPhone(const std::string& account) {
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
        return open(account, kClassroomLessonId, false);
    }

    std::vector<std::string> classStates() const {
        std::vector<std::string> out;
        for (auto& r : server_->requestLog())
            if (r.path.find("classStatus") != std::string::npos) out.push_back(r.field("status"));
        return out;
    }

    static void settleEntry(ClassroomSide& side) {
        ASSERT_TRUE(reaches(side, Stage::Entered)) << side.account;
        auto board = kvr::DoodleMainManager::create();
        board->setCourseId(kClassroomLessonId);
        board->setDoodleMainView(side.screen->courseWareView()->drawMainView());
        ASSERT_TRUE(side.screen->lessonCommands());
        side.screen->lessonCommands()->setBoard(board);
        ASSERT_TRUE(pf::testing::runUntil([&] { return side.overlay->superview() == nullptr; })) << side.account;
        auto cover = side.screen->courseWareView()->launchView();
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return !cover || !cover->superview() || cover->isHidden() || cover->alpha() == 0; }))
            << side.account;
    }

    // The teacher taps the class-state button where it is on the screen; once it may start.
    // Past the scheduled start the teacher's button reminds that the time has come;
    // "延后" puts the reminder off.
    static void putOffReminder(ClassroomSide& teacher) {
        auto button = teacher.screen->powerButton();
        ASSERT_TRUE(pf::testing::runUntil([&] { return button->status() == 1; })) << button->status();
        holdSide(teacher);
        auto reminder = button->alertView();
        ASSERT_TRUE(reminder && reminder->isVisible() && reminder->btnCancel());
        EXPECT_EQ(reminder->btnCancel()->currentTitle(), "延后");
        pf::testing::tap(*reminder->btnCancel());
        // Gone once its closing animation has run (a loaded machine draws it late).
        EXPECT_TRUE(pf::testing::runUntil([&] { return !reminder->isVisible(); }, 5));
    }

    static void tapStart(ClassroomSide& teacher) {
        holdSide(teacher);
        pf::testing::tap(*teacher.screen->powerButton());
    }

    // The teacher taps the running button and confirms the end in its alert.
    static void tapEnd(ClassroomSide& teacher) {
        auto button = teacher.screen->powerButton();
        holdSide(teacher);
        pf::testing::tap(*button);
        auto alert = button->alertView();
        ASSERT_TRUE(alert && alert->isVisible());
        std::shared_ptr<ui::Button> confirm;
        for (auto& b : alert->otherButtons())
            if (b->currentTitle() == "确定") confirm = b;
        ASSERT_TRUE(confirm);
        teacher.window->layoutIfNeeded();
        pf::testing::tap(*confirm);
    }

    static void turnCameraOnAtPad(ClassroomSide& side) {
        auto& pad = static_cast<kvr::CourseViewController&>(*side.screen);
        holdSide(side);
        auto cell = pad.sidebar()->itemsTableView()->cellForRowAtIndexPath({kClassroomLessonPadCameraRow, 0});
        ASSERT_TRUE(cell);
        pf::testing::tap(*cell);
        pf::testing::runFor(0.5);
        EXPECT_TRUE(pad.isLocalVideoEnble());
    }
    static void turnCameraOnAtPhone(ClassroomSide& side) {
        auto& phone = static_cast<kvr::CourseViewController_iPhone&>(*side.screen);
        holdSide(side);
        EXPECT_TRUE(pf::testing::tapCell(*phone.sideToolViewController()->itemsTableView(),
                                         ui::IndexPath::indexPathForRowInSection(kClassroomLessonPhoneCameraRow, 0)));
        pf::testing::runFor(0.5);
        EXPECT_TRUE(phone.isLocalVideoEnble());
    }

    // Renders the side's window and returns the picture for pixel checks.
    static std::shared_ptr<ui::Image> shoot(ClassroomSide& side, const std::string& name) {
        side.window->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/classroom-lesson-" + name + ".png";
        EXPECT_TRUE(ui::render(side.window, path, 1)) << name;
        return ui::renderToImage(*side.window, 1, true);
    }

    // The board's frame lies inside the window and takes most of it; the video window, when
    // the viewer has one, is on screen.
    static void checkPicture(ClassroomSide& side, const ui::Image& picture, const std::string& name, bool video) {
        SCOPED_TRACE(name);
        const ui::Rect bounds = side.window->bounds();
        EXPECT_GT(bounds.size.width, bounds.size.height);
        auto board = side.screen->courseWareView();
        const ui::Rect frame = board->convertRectToView(board->bounds(), side.window.get());
        EXPECT_GE(frame.minX(), -0.5);
        EXPECT_GE(frame.minY(), -0.5);
        EXPECT_LE(frame.maxX(), bounds.size.width + 0.5);
        EXPECT_LE(frame.maxY(), bounds.size.height + 0.5);
        EXPECT_GT(frame.size.width, bounds.size.width * 0.6);
        if (!video) return;
        auto sessionView = side.screen->videoSessionView();
        ASSERT_TRUE(sessionView);
        EXPECT_FALSE(sessionView->isHidden());
        auto big = sessionView->fullScreenVideoHotView();
        ASSERT_TRUE(big);
        const ui::Rect shown = big->convertRectToView(big->bounds(), side.window.get());
        EXPECT_GT(shown.size.width, 20);
        EXPECT_GE(shown.minX(), -0.5);
        EXPECT_LE(shown.maxX(), bounds.size.width + 0.5);
        EXPECT_GE(shown.minY(), -0.5);
        EXPECT_LE(shown.maxY(), bounds.size.height + 0.5);
        // A test card's field is a strong colour, never the board's white.
        const auto p = picture.rgbaAtPixel(int(shown.midX()), int(shown.minY() + 3));
        EXPECT_FALSE(p[0] > 235 && p[1] > 235 && p[2] > 235) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
};

TEST_F(ClassroomLesson, TeacherStudentAndParentHoldALesson) {
    auto& teacher = open("teacher01", kClassroomLessonId, true);
    settleEntry(teacher);
    putOffReminder(teacher);
    auto& student = openPhone("student01");
    settleEntry(student);
    auto& parent = openPhone("parent01");
    settleEntry(parent);

    ASSERT_TRUE(pf::testing::runUntil([&] {
        return hasMember(*teacher.screen, kClassroomLessonStudentUri) &&
               hasMember(*student.screen, kClassroomLessonTeacherUri) &&
               hasMember(*parent.screen, kClassroomLessonTeacherUri) &&
               hasMember(*parent.screen, kClassroomLessonStudentUri);
    }));
    // Each turns the own camera on, the teacher in the side bar, the student in the tool column.
    turnCameraOnAtPad(teacher);
    turnCameraOnAtPhone(student);
    // Teacher and student each show the other big and themselves small, with pictures.
    for (ClassroomSide* side : {&teacher, &student}) {
        SCOPED_TRACE(side->account);
        auto video = side->screen->videoSessionView();
        ASSERT_TRUE(video);
        EXPECT_TRUE(pf::testing::runUntil([&] {
            return classroomLessonHasFrame(video->fullScreenVideoHotView()) &&
                   classroomLessonHasFrame(video->smallScreenVideoHotView());
        }));
        EXPECT_TRUE(side->screen->isRemoteVideoEnble());
    }
    auto& teacherVideo = *teacher.screen->videoSessionView();
    const auto studentCard = teacherVideo.fullScreenVideoHotView()->layer()->contents();
    ASSERT_TRUE(studentCard);
    EXPECT_TRUE(classroomLessonNear(studentCard->rgbaAtPixel(4, 4), pf::mediaTestCardColor("student01")));
    // The parent only watches: no camera of its own is bound.
    EXPECT_TRUE(parent.screen->videoBindings().empty());

    auto phoneStudent = std::static_pointer_cast<kvr::CourseViewController_iPhone>(student.screen);
    for (ClassroomSide* side : {&student, &parent}) {
        auto picture = shoot(*side, "phone-" + std::string(side == &student ? "student" : "parent") + "-before");
        ASSERT_TRUE(picture);
        checkPicture(*side, *picture, side->account + " before", side == &student);
    }
    EXPECT_NE(student.screen->powerButton()->status(), 2);

    tapStart(teacher);
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1"}; }));
    EXPECT_EQ(teacher.screen->powerButton()->status(), 2);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return student.screen->powerButton()->status() == 2 && parent.screen->powerButton()->status() == 2;
    })) << student.screen->powerButton()->status() << " " << parent.screen->powerButton()->status();
    EXPECT_TRUE(phoneStudent->countdownView()->isHidden());
    EXPECT_TRUE(classroomLessonShowsLabel(*parent.screen->view(), "开始上课"));

    // The lesson clock runs on the teacher's button.
    auto clock = teacher.screen->powerButton();
    const std::int64_t startedAt = clock->seconds();
    const std::string shownAt = clock->classTimeLabel() ? clock->classTimeLabel()->text() : "";
    // Two ticks of its one-second timer (a loaded machine runs them late).
    EXPECT_TRUE(pf::testing::runUntil([&] { return clock->seconds() >= startedAt + 2; }, 6)) << clock->seconds();
    if (clock->classTimeLabel()) {
        EXPECT_NE(clock->classTimeLabel()->text(), shownAt);
    }

    for (ClassroomSide* side : {&student, &parent}) {
        auto picture = shoot(*side, "phone-" + std::string(side == &student ? "student" : "parent") + "-during");
        ASSERT_TRUE(picture);
        checkPicture(*side, *picture, side->account + " during", side == &student);
    }

    tapEnd(teacher);
    // The student is the one looking for the prompt.
    holdSide(student);
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1", "2"}; }));
    EXPECT_EQ(teacher.screen->powerButton()->status(), 3);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return phoneStudent->fullAlertView() && phoneStudent->fullAlertView()->isVisible() &&
               classroomLessonShowsLabel(*parent.screen->view(), "课程已结束");
    }));
    EXPECT_EQ(phoneStudent->fullAlertView()->text(), "课程已结束，给个好评吧~");
    EXPECT_EQ(student.screen->powerButton()->status(), 3);
    EXPECT_TRUE(pf::testing::runUntil([&] { return phoneStudent->fullAlertView()->superview() != nullptr; }));
    pf::testing::runFor(0.5);
    for (ClassroomSide* side : {&student, &parent}) {
        auto picture = shoot(*side, "phone-" + std::string(side == &student ? "student" : "parent") + "-after");
        ASSERT_TRUE(picture);
        checkPicture(*side, *picture, side->account + " after", false);
    }
    phoneStudent->fullAlertView()->dismiss();
}

// Every role on a tablet, before, during and after a class the teacher holds.
TEST_F(ClassroomLesson, PadGalleryOfEveryRole) {
    auto& teacher = open("teacher01", kClassroomLessonId, true);
    settleEntry(teacher);
    putOffReminder(teacher);
    turnCameraOnAtPad(teacher);
    struct Viewer {
        const char* account;
        const char* name;
        bool video;  // the window shows the teacher's test card
        ClassroomSide* side = nullptr;
    };
    Viewer viewers[] = {{"teacher01", "teacher", false, &teacher},
                        {"student01", "student", true},
                        {"assistant01", "assistant", false},
                        {"parent01", "parent", false}};
    for (auto& v : viewers) {
        if (v.side) continue;
        v.side = &open(v.account, kClassroomLessonId, true);
        settleEntry(*v.side);
    }
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (auto& v : viewers)
            if (!hasMember(*v.side->screen, v.side == &teacher ? kClassroomLessonStudentUri : kClassroomLessonTeacherUri))
                return false;
        return true;
    }));
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return classroomLessonHasFrame(viewers[1].side->screen->videoSessionView()->fullScreenVideoHotView()); }));

    auto shootAll = [&](const char* phase) {
        pf::testing::runFor(0.5);
        for (auto& v : viewers) {
            const std::string name = std::string("pad-") + v.name + "-" + phase;
            auto picture = shoot(*v.side, name);
            ASSERT_TRUE(picture) << name;
            checkPicture(*v.side, *picture, name, v.video && std::string(phase) != "after");
            // The side bar stands left of the board, inside the window.
            auto& pad = static_cast<kvr::CourseViewController&>(*v.side->screen);
            auto bar = pad.sidebar()->view();
            const ui::Rect barFrame = bar->convertRectToView(bar->bounds(), v.side->window.get());
            auto board = pad.courseWareView();
            const ui::Rect boardFrame = board->convertRectToView(board->bounds(), v.side->window.get());
            EXPECT_FALSE(bar->isHidden()) << name;
            EXPECT_GE(barFrame.minX(), 0) << name;
            EXPECT_LE(barFrame.maxX(), boardFrame.minX() + 0.5) << name;
            EXPECT_LE(barFrame.maxY(), v.side->window->bounds().size.height + 0.5) << name;
        }
    };
    shootAll("before");

    tapStart(teacher);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (auto& v : viewers)
            if (v.side->screen->powerButton()->status() != 2) return false;
        return true;
    }));
    pf::testing::runFor(1.5);
    shootAll("during");

    tapEnd(teacher);
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1", "2"}; }));
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (auto& v : viewers)
            if (v.side->screen->powerButton()->status() != 3) return false;
        return true;
    }));
    pf::testing::runFor(2.5);
    shootAll("after");
}

}  // namespace
}  // namespace classroomtest

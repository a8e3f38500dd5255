// The teacher's start and finish against the sandbox, the start's failure with its retry,
// and a teacher pad with a student phone in one lesson hearing the start and the end, the
// student appraising and then leaving the ended classroom.

#include "BaseDatas/Helper/VNTGlobal.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Classroom/CourseEndedAlertView.h"
#include "TAVCourse/Classroom/CourseViewControllerTipsLine.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"
#include "Platform/Testing/KeyboardTestingSupport.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

class ClassOrdersSandbox : public ClassroomSandboxTest {
protected:
    // The teacher taps "上课" on a class that may start.
    static void tapStart(ClassroomSide& side) {
        side.screen->powerButton()->setPowerStatus(1);
        side.screen->powerButton()->action(1);
    }
    static bool tipsShow(ClassroomSide& side, const std::string& text) {
        auto line = pad(side).tipsLine();
        return line && line->isShowing() && line->tipsLabel() && line->tipsLabel()->text() == text;
    }
    static std::shared_ptr<ui::Button> alertButton(const kvr::KVRAlertView& alert, const std::string& title) {
        if (alert.btnCancel() && alert.btnCancel()->currentTitle() == title) return alert.btnCancel();
        for (auto& b : alert.otherButtons())
            if (b->currentTitle() == title) return b;
        return nullptr;
    }
};

TEST_F(ClassOrdersSandbox, TheTeacherStartsAndFinishesTheClass) {
    auto& teacher = open("teacher01", kClassroomNotStartedLesson, true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.screen->joinClassSuccess(); }));

    tapStart(teacher);
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1"}; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return tipsShow(teacher, "已开始上课并录制"); }));
    EXPECT_TRUE(teacher.screen->playbackManager()->isStart());

    int finished = 0;
    auto observer = pf::NotificationCenter::defaultCenter().addObserver(
        this, kvr::CourseViewControllerCore::kFinishCourseNotice, [&](const pf::Notification&) { ++finished; });
    teacher.screen->powerButton()->end();
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1", "2"}; }));
    EXPECT_FALSE(pad(teacher).endAlertView()->isHidden());
    EXPECT_EQ(teacher.screen->powerButton()->status(), 3);
    // The finish ends the lesson recording while the classroom stays open.
    EXPECT_FALSE(teacher.screen->isClosed());
    EXPECT_FALSE(teacher.screen->playbackManager()->isStart());
    // The notice follows the server's acceptance by 1.5 s.
    EXPECT_TRUE(pf::testing::runUntil([&] { return finished == 1; }, 5));
    pf::NotificationCenter::defaultCenter().removeObserver(observer);
    teacher.window->layoutIfNeeded();
    EXPECT_TRUE(ui::render(teacher.window, pf::testing::outputDirectory() + "/classorders-pad-teacher-ended.png", 1));
}

TEST_F(ClassOrdersSandbox, AFinishBeforeTheJoinTellsTheServerNothing) {
    auto& teacher = open("teacher01", "CR1004", true);
    // The teacher finishes while the entry is still under way.
    ASSERT_FALSE(teacher.screen->joinClassSuccess());
    pad(teacher).powerButtonStop();
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.screen->joinClassSuccess(); }));
    pf::testing::runFor(0.5);
    EXPECT_TRUE(classStates().empty());
    EXPECT_TRUE(pad(teacher).endAlertView()->isHidden());
}

TEST_F(ClassOrdersSandbox, AFailedStartOffersRetryAndCancelLeaves) {
    auto& teacher = open("teacher01", kClassroomNotStartedLesson, true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    fault.count = 1;
    server_->setFault("course/classStatus", fault);

    tapStart(teacher);
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return teacher.screen->alertView() && teacher.screen->alertView()->isVisible(); }));
    EXPECT_EQ(teacher.screen->alertView()->lblMsg()->text(), "上课通知失败");
    auto retry = alertButton(*teacher.screen->alertView(), "重试");
    ASSERT_TRUE(retry);
    retry->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(pf::testing::runUntil([&] { return classStates().size() == 2; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return tipsShow(teacher, "已开始上课并录制"); }));
    EXPECT_FALSE(teacher.screen->isClosed());

    // Failing again, "取消" leaves the classroom.
    server_->setFault("course/classStatus", fault);
    tapStart(teacher);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return classStates().size() == 3 && teacher.screen->alertView() && teacher.screen->alertView()->isVisible();
    }));
    auto cancel = alertButton(*teacher.screen->alertView(), "取消");
    ASSERT_TRUE(cancel);
    cancel->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(pf::testing::runUntil([&] { return teacher.screen->isClosed(); }));
}

TEST_F(ClassOrdersSandbox, TheStudentPhoneHearsTheStartAndTheEndWithItsAppraisalPrompt) {
    auto& teacher = open("teacher01", kClassroomNotStartedLesson, true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    auto& student = open("student01", kClassroomNotStartedLesson, false);
    ASSERT_TRUE(reaches(student, Stage::Entered));
    // The entry's overlay runs to its end first, so the end's picture shows the classroom.
    ASSERT_TRUE(pf::testing::runUntil([&] { return student.overlay->superview() == nullptr; }));
    // One process holds both devices: the requests from here on are the teacher's.
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(teacher.user);
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return student.screen->joinClassSuccess() && hasMember(*teacher.screen, "40001_4_640001"); }));
    auto phone = std::static_pointer_cast<kvr::CourseViewController_iPhone>(student.screen);
    // The board hands its orders to the screen (the layout wires this when it builds the board).
    student.screen->courseWareView()->setDelegate(
        std::static_pointer_cast<kvr::CourseWareViewDelegate>(student.screen));

    tapStart(teacher);
    ASSERT_TRUE(pf::testing::runUntil([&] { return student.screen->powerButton()->status() == 2; }));
    EXPECT_TRUE(phone->countdownView()->isHidden());

    teacher.screen->powerButton()->end();
    ASSERT_TRUE(pf::testing::runUntil([&] { return phone->fullAlertView() && phone->fullAlertView()->isVisible(); }));
    EXPECT_EQ(student.screen->powerButton()->status(), 3);
    // Order 2 goes out before the finish's request is answered.
    EXPECT_TRUE(pf::testing::runUntil([&] { return classStates() == std::vector<std::string>{"1", "2"}; }));
    pf::testing::runFor(0.5);
    student.window->layoutIfNeeded();
    EXPECT_TRUE(ui::render(student.window, pf::testing::outputDirectory() + "/classorders-phone-student-ended.png", 1));
    phone->fullAlertView()->dismiss();
}

class ClassOrdersAppraised : public ClassOrdersSandbox {
protected:
    // The front window a touch at `screen` goes to, as the desktop shell picks it.
    static std::shared_ptr<ui::Window> frontWindowAt(ui::Point screen) {
        auto windows = ui::Application::shared().windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            auto& w = *it;
            if (w->isHidden() || !w->isUserInteractionEnabled() || w->alpha() <= 0.01) continue;
            const ui::Point in{screen.x - w->frame().origin.x, screen.y - w->frame().origin.y};
            if (w->hitTestWithEvent(in, nullptr)) return w;
        }
        return nullptr;
    }
    // A class ended by the teacher, the student's "去评价" and appraisal, and the way back
    // to the course home; `closedWhileCovered`: the classroom closes while the appraisal
    // covers it (the connection given up, as the reconnect prompt's cancel does);
    // `keyboardUp`: the chat's keyboard is up when the class ends, and 提交 is tapped with
    // the form's keyboard still up, as a user does.
    void appraiseAndGoHome(bool closedWhileCovered, bool keyboardUp = false) {
        auto& teacher = open("teacher01", kClassroomNotStartedLesson, true);
        ASSERT_TRUE(reaches(teacher, Stage::Entered));
        auto& student = open("student01", kClassroomNotStartedLesson, false);
        ASSERT_TRUE(reaches(student, Stage::Entered));
        ASSERT_TRUE(pf::testing::runUntil([&] { return student.overlay->superview() == nullptr; }));
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(teacher.user);
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return student.screen->joinClassSuccess() && hasMember(*teacher.screen, "40001_4_640001"); }));
        auto phone = std::static_pointer_cast<kvr::CourseViewController_iPhone>(student.screen);
        student.screen->courseWareView()->setDelegate(
            std::static_pointer_cast<kvr::CourseWareViewDelegate>(student.screen));
        tapStart(teacher);
        ASSERT_TRUE(pf::testing::runUntil([&] { return student.screen->powerButton()->status() == 2; }));
        if (keyboardUp) {
            // Typing in the chat when the class ends, on the turned screen the keyboard
            // stands on.
            ui::Screen::mainScreen().setBounds({0, 0, 667, 375});
            student.window->setFrame(ui::Screen::mainScreen().bounds());
            phone->contentTextView()->becomeFirstResponder();
            ASSERT_TRUE(ui::Keyboard::shared().isVisible());
        }
        teacher.screen->powerButton()->end();
        ASSERT_TRUE(
            pf::testing::runUntil([&] { return phone->fullAlertView() && phone->fullAlertView()->isVisible(); }));
        if (keyboardUp) {
            // The alert's buttons take the finger: no keyboard lies over them.
            pf::testing::runFor(0.5);
            const auto go = phone->fullAlertView()->buttonItems().back();
            const ui::Rect gb = go->bounds();
            const ui::Point at = go->convertPointToView({gb.midX(), gb.midY()}, nullptr);
            EXPECT_EQ(frontWindowAt({at.x + student.window->frame().origin.x, at.y + student.window->frame().origin.y}),
                      student.window);
        }
        // The teacher's start reminder went to the key window, the phone's here: it is
        // another device's, so it leaves.
        if (auto& remind = teacher.screen->powerButton()->alertView(); remind && remind->isVisible())
            remind->dismiss();

        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(student.user);
        pf::testing::tap(phone->fullAlertView()->buttonItems().back());
        std::shared_ptr<kvr::AppraiseTeacherViewControllerForPhone> appraisal;
        ASSERT_TRUE(pf::testing::runUntil([&] {
            appraisal = std::dynamic_pointer_cast<kvr::AppraiseTeacherViewControllerForPhone>(
                student.nav->topViewController());
            return appraisal != nullptr;
        }));
        if (closedWhileCovered) {
            pf::NotificationCenter::defaultCenter().postNotificationName(
                kvr::CourseViewControllerCore::kLogoutJusTalkSuccessNotice);
            ASSERT_TRUE(phone->isClosed());
            // The form stays for the student to finish.
            EXPECT_EQ(student.nav->topViewController(), appraisal);
        }
        pf::testing::runFor(1);
        pf::testing::setInputModeLanguages({"en-US"});
        appraisal->contentText()->becomeFirstResponder();
        pf::testing::typeText("讲得很清楚");
        if (!keyboardUp) appraisal->contentText()->resignFirstResponder();
        pf::testing::tap(appraisal->rightItemBtn());
        ASSERT_TRUE(
            pf::testing::runUntil([&] { return student.nav->topViewController() != appraisal; }, 10));
        appraisal.reset();
        pf::testing::runFor(2);
        const std::string name = closedWhileCovered ? "closed" : "open";
        if (student.nav->topViewController() == phone) {
            // Back in the ended classroom: its close button is the way out.
            EXPECT_FALSE(phone->isClosed());
            if (phone->buttonClose()->isHidden()) pf::testing::tap(phone->view());
            ASSERT_FALSE(phone->buttonClose()->isHidden());
            student.window->layoutIfNeeded();
            EXPECT_TRUE(ui::render(student.window,
                                   pf::testing::outputDirectory() + "/classorders-phone-appraised-" + name + ".png", 1));
            // A finger on the screen reaches the front window that takes it: nothing left
            // over from the form (its keyboard, a cover) lies above the ×.
            const ui::Rect b = phone->buttonClose()->bounds();
            const ui::Point at = phone->buttonClose()->convertPointToView({b.midX(), b.midY()}, nullptr);
            const ui::Point onScreen{at.x + student.window->frame().origin.x, at.y + student.window->frame().origin.y};
            EXPECT_EQ(frontWindowAt(onScreen), student.window);
            pf::testing::tap(phone->buttonClose());
        }
        EXPECT_TRUE(pf::testing::runUntil([&] { return student.nav->topViewController() == student.host; }, 5));
        EXPECT_TRUE(phone->isClosed());
        EXPECT_EQ(student.nav->viewControllers().size(), 1u);
        pf::testing::runFor(1);
        student.window->layoutIfNeeded();
        EXPECT_TRUE(ui::render(student.window,
                               pf::testing::outputDirectory() + "/classorders-phone-appraised-" + name + "-home.png", 1));
    }
};

TEST_F(ClassOrdersAppraised, BackInTheEndedClassroomItsCloseButtonLeadsHome) { appraiseAndGoHome(false); }

TEST_F(ClassOrdersAppraised, ClosedUnderTheAppraisalTheClassroomLeavesFromUnderIt) { appraiseAndGoHome(true); }

TEST_F(ClassOrdersAppraised, WithTheKeyboardUpTheEndAlertAndThenTheCloseButtonTakeTheTaps) {
    appraiseAndGoHome(false, true);
}

}  // namespace
}  // namespace classroomtest

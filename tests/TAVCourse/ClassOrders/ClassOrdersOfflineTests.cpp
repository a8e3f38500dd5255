// The class-state orders by role and device, the join report's page sync and recorder,
// and the end panel's room-close countdown, on screens without their entry.

#include <cstdio>

#include "BaseDatas/Model/CoursewareItemModel.h"
#include "ClassOrdersFixture.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Appraisal/AppraiseStudentViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPad.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"
#include "TAVCourse/Appraisal/CommentFromTeacherViewControllerForPad.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Classroom/CourseViewControllerTipsLine.h"
#include "TAVCourse/Board/CourseWaittingView.h"

namespace classorderstest {
namespace {

using Offer = kvr::CourseViewControllerCore::AppraisalOffer;

class ClassOrdersRoles : public ClassOrdersTest {};

// Each case opens a new screen, sets the button to 1, delivers one order and looks 2.5 virtual
// seconds later, which is long enough for the delayed appraisal offer to be recorded. A status
// still at 1 therefore means that the order left the button alone.
TEST_F(ClassOrdersRoles, OrdersByRoleAndDevice) {
    struct Case {
        bool pad;
        std::uint64_t role;
        std::int64_t order;
        // Absent and empty are separate cases: a tablet teacher answers order 7 with one page send
        // for a filled account and with none for either of the other two.
        std::optional<std::string> account;
        bool hasComment;
        std::int64_t status;  // the button's status afterwards (it starts at 1)
        int finishNotices;
        std::vector<Offer> offers;
        bool fullAlert;  // the phone's "给个好评吧" alert
        // Counts "page" alone; a "pageNoSend" in the same case would not show here.
        long pageSends;
    };
    const std::string acc = "40001_4_640001";
    const Case cases[] = {
        // Order 2: a teacher changes nothing; the others finish, an assistant without an offer.
        {true, 1, 2, {}, false, 1, 0, {}, false, 0},
        {true, 3, 2, {}, false, 3, 1, {}, false, 0},
        {true, 4, 2, {}, false, 3, 1, {Offer::AppraiseTeacher}, false, 0},
        {true, 2, 2, {}, false, 3, 1, {Offer::AppraiseTeacher}, false, 0},
        // Already appraised: no offer, but the tablet still posts the notice.
        {true, 4, 2, {}, true, 3, 1, {}, false, 0},
        {false, 4, 2, {}, false, 3, 1, {}, true, 0},
        // An appraised student's phone posts it too: its course home still offered the room.
        {false, 4, 2, {}, true, 3, 1, {}, false, 0},
        {false, 2, 2, {}, false, 1, 0, {}, false, 0},
        {false, 1, 2, {}, false, 1, 0, {}, false, 0},
        // Order 6: in class.
        {true, 4, 6, {}, false, 2, 0, {}, false, 0},
        {false, 4, 6, {}, false, 2, 0, {}, false, 0},
        // Order 7: the page again from the teacher or the assistant, whose turns alone the
        // others take; not on the tablet without an account. A student or a parent sends
        // no page turn.
        {true, 1, 7, acc, false, 1, 0, {}, false, 1},
        {true, 3, 7, acc, false, 1, 0, {}, false, 1},
        {true, 4, 7, acc, false, 1, 0, {}, false, 0},
        {true, 1, 7, std::string(), false, 1, 0, {}, false, 0},
        {true, 1, 7, std::nullopt, false, 1, 0, {}, false, 0},
        {true, 2, 7, acc, false, 1, 0, {}, false, 0},
        {false, 4, 7, std::string(), false, 1, 0, {}, false, 0},
        {false, 4, 7, acc, false, 1, 0, {}, false, 0},
        {false, 2, 7, acc, false, 1, 0, {}, false, 0},
        // Unknown orders do nothing.
        {true, 4, 3, {}, false, 1, 0, {}, false, 0},
        {true, 4, 9, {}, false, 1, 0, {}, false, 0},
        {false, 4, 5, {}, false, 1, 0, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pad ? "pad" : "phone") << " role " << c.role << " order " << c.order
                                        << " account " << c.account.value_or("<none>") << " comment " << c.hasComment);
        std::shared_ptr<kvr::CourseViewControllerCore> screen;
        if (c.pad)
            screen = open<ClassOrdersPad>(c.role);
        else
            screen = open<ClassOrdersPhone>(c.role);
        // Set before the order arrives, so the case covers a lesson that was appraised earlier.
        screen->setHasComment(c.hasComment);
        screen->powerButton()->setStatus(1);
        sends_->sent.clear();
        // SetUp does not reset this counter, so without this line a notice from an earlier case
        // would be counted again.
        finished_ = 0;
        screen->receiveOrderAndUserUri(c.order, c.account);
        pf::testing::runFor(2.5);
        EXPECT_EQ(screen->powerButton()->status(), c.status);
        EXPECT_EQ(finished_, c.finishNotices);
        EXPECT_EQ(screen->appraisalOffers(), c.offers);
        EXPECT_EQ(sends_->count("page"), c.pageSends);
        if (!c.pad) {
            auto phone = std::static_pointer_cast<kvr::CourseViewController_iPhone>(screen);
            // The alert may never have been created, and then the expression is false, which is
            // what cases without an alert expect.
            EXPECT_EQ(phone->fullAlertView() && phone->fullAlertView()->isVisible(), c.fullAlert);
            if (c.order == 6) {
                EXPECT_TRUE(phone->countdownView()->isHidden());
            }
            if (phone->fullAlertView()) phone->fullAlertView()->dismiss();
        }
        // The teacher is left out because order 2 changes nothing on that screen. For the other
        // tablet roles a hidden panel alone would not prove that the countdown started, so the
        // timer is checked too.
        if (c.pad && c.order == 2 && c.role != 1) {
            // The finished look; the room-close countdown runs behind the hidden panel.
            auto pad = std::static_pointer_cast<kvr::CourseViewController>(screen);
            EXPECT_TRUE(pad->endAlertView()->isHidden());
            EXPECT_TRUE(pad->endAlertView()->countDownTimer() != nullptr);
        }
        // A manual round gives the next case a new window, a reset board and a new observer. It
        // ends with SetUp so that the framework's own TearDown finds something to undo after the
        // last case.
        TearDown();
        SetUp();
    }
}

// Brackets the delay of the offer: nothing is presented 1.5 seconds after the order, and the sheet
// is up by 3 seconds.
TEST_F(ClassOrdersRoles, ClassOverPresentsTheStudentsAppraisalAsASheetWhileTheKeyboardObserversRest) {
    auto pad = open<ClassOrdersPad>(4);
    pad->receiveOrderAndUserUri(2, std::nullopt);
    pf::testing::runFor(1.5);
    EXPECT_FALSE(pad->presentedViewController());
    pf::testing::runFor(1.5);
    auto sheet = std::dynamic_pointer_cast<kvr::BaseNavigationController>(pad->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
    auto appraisal = std::dynamic_pointer_cast<kvr::AppraiseTeacherViewControllerForPad>(sheet->topViewController());
    ASSERT_TRUE(appraisal);
    // Compares the lesson object itself, so the appraisal has to get the classroom's own model and
    // not an equal copy.
    EXPECT_EQ(appraisal->courseModel(), pad->courseModel());
    EXPECT_FALSE(appraisal->hasComment());
    // The sheet is taken down without animation, so that the screen presents nothing when TearDown
    // starts.
    pad->dismissViewControllerAnimatedCompletion(false);
    pf::testing::runFor(1);
}

TEST_F(ClassOrdersRoles, AnAppraisalStoredBeforeTheDelayedOfferSuppressesIt) {
    auto pad = open<ClassOrdersPad>(4);
    pad->receiveOrderAndUserUri(2, std::nullopt);
    pf::testing::runFor(1.0);
    pad->setHasComment(true);
    pf::testing::runFor(1.5);
    EXPECT_TRUE(pad->appraisalOffers().empty());
}

TEST_F(ClassOrdersRoles, ThePhoneAlertsGoToAppraisalPushesTheAppraisalOfTheTeacher) {
    auto phone = open<ClassOrdersPhone>(4);
    auto nav = phone->navigationController();
    ASSERT_TRUE(nav);
    // The bar has to be hidden at first, or finding it visible after the tap would prove nothing.
    ASSERT_TRUE(nav->isNavigationBarHidden());
    phone->receiveOrderAndUserUri(2, std::nullopt);
    // No time passes between the order and this check: the phone puts its alert up at once, while
    // the tablet waits before it offers.
    ASSERT_TRUE(phone->fullAlertView());
    ASSERT_EQ(phone->fullAlertView()->dataItems().size(), 2u);
    EXPECT_EQ(phone->fullAlertView()->dataItems()[1]->text(), "去评价");
    // Runs the button's block directly in place of a tap. The offer is recorded in this call,
    // which is why the role table, where nobody answers the alert, expects no offers for the
    // phone.
    phone->fullAlertView()->dataItems()[1]->itemBlock()();
    EXPECT_EQ(phone->appraisalOffers(), std::vector<Offer>{Offer::AppraiseTeacher});
    // A portrait screen with its bar, given the classroom's lesson and flag.
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_TRUE(phone->needRotateToVertical());
    // The bar and the rotation flag change within the tap, but the pushed screen is looked for
    // only after a second.
    pf::testing::runFor(1);
    auto appraisal = std::dynamic_pointer_cast<kvr::AppraiseTeacherViewControllerForPhone>(nav->topViewController());
    ASSERT_TRUE(appraisal);
    EXPECT_EQ(appraisal->model(), phone->courseModel());
    EXPECT_FALSE(appraisal->hasComment());
    nav->popViewControllerAnimated(false);
    pf::testing::runFor(0.5);
}

// Writes a small file where the board keeps the drawing of page 5 and expects order 8 to remove
// it, on both devices and without an account.
TEST_F(ClassOrdersRoles, OrderEightClearsTheSavedPageDrawings) {
    for (bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        std::shared_ptr<kvr::CourseViewControllerCore> screen;
        if (pad)
            screen = open<ClassOrdersPad>(4);
        else
            screen = open<ClassOrdersPhone>(4);
        const std::string drawing = kvr::CourseWareView::doodleFilePathOfPage(5);
        // The folder may not exist yet on a fresh run, and the file could not be created without
        // it.
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(drawing), true));
        ASSERT_TRUE(pf::FileManager::createFileAtPath(drawing, {1, 2, 3}));
        screen->receiveOrderAndUserUri(8, std::nullopt);
        pf::testing::runFor(0.5);
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(drawing));
        TearDown();
        SetUp();
    }
}

// ---- Join report ----

class ClassOrdersJoin : public ClassOrdersTest {};

// A joining teacher either asks the others for the page with order 7 or sends its own page, never
// both. Only a student in the channel makes it ask: "20001_2_620001" alone still gives one "page",
// while adding "40001_4_640001" gives one "stateUri:7" and no "page".
TEST_F(ClassOrdersJoin, TeacherPageSyncByWhoIsInTheChannel) {
    struct Case {
        const char* name;
        std::vector<std::string> members;
        bool asks;  // order 7 with the own account instead of the cached page
    };
    const Case cases[] = {
        {"alone", {"10001_1_610001"}, false},
        {"with a parent", {"10001_1_610001", "20001_2_620001"}, false},
        {"with a student", {"10001_1_610001", "40001_4_640001"}, true},
        {"with a student and a parent", {"10001_1_610001", "40001_4_640001", "20001_2_620001"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pad = open<ClassOrdersPad>(1);
        // Members go in before the join report, because the choice between asking and sending is
        // made during that call.
        pad->setMembers(c.members);
        sends_->sent.clear();
        pad->powerButtonJoinSuccess();
        EXPECT_TRUE(pad->joinClassSuccess());
        EXPECT_EQ(sends_->count("stateUri:7"), c.asks ? 1 : 0);
        EXPECT_EQ(sends_->count("page"), c.asks ? 0 : 1);
        // The page is also selected locally without a command in both outcomes, at least once; the
        // exact number is left open.
        EXPECT_GE(sends_->count("pageNoSend"), 1);
        // A second report while joined changes nothing.
        sends_->sent.clear();
        pad->powerButtonJoinSuccess();
        EXPECT_TRUE(sends_->sent.empty());
        TearDown();
        SetUp();
    }
}

// A start that comes before the channel join cannot run the recorder yet, so it leaves
// isNeedRecorder set. The join then starts the recorder, clears the flag and sends one clear into
// the recording.
TEST_F(ClassOrdersJoin, AStartBeforeTheJoinStartsTheRecorderAtTheJoin) {
    auto pad = open<ClassOrdersPad>(1);
    auto recorder = kvr::PlaybackManager::initWithCourseId("CR9001");
    pad->setRecorder(recorder);
    pad->setMembers({"10001_1_610001", "40001_4_640001"});
    // Two courseware pages give the board a page on screen for the clear to apply to.
    kvr::CourseWarePageModel::Items pages;
    for (int i = 0; i < 2; ++i) {
        auto item = kvr::CoursewareItemModel::create();
        item->setOriginal("https://files.invalid/continued" + std::to_string(i) + ".png");
        pages.push_back(item);
    }
    pad->courseWareView()->resetTeacherDataAndAssistantAndCamera(pages, {}, {});
    // The button found the class running at entry: continue, before the channel join.
    pad->powerButton()->setStatus(2);
    sends_->sent.clear();
    pad->powerButtonStart(true);
    EXPECT_TRUE(pad->isNeedRecorder());
    EXPECT_FALSE(recorder->isStart());
    // The page on screen is cleared in the recording once it runs, not before (dropped).
    EXPECT_EQ(sends_->count("recordedClean"), 0);
    // Emptied again so that the counts below belong to the join alone and not to the start.
    sends_->sent.clear();
    pad->powerButtonJoinSuccess();
    EXPECT_FALSE(pad->isNeedRecorder());
    EXPECT_TRUE(recorder->isStart());
    EXPECT_EQ(sends_->count("stateUri:7"), 1);
    EXPECT_EQ(sends_->count("recordedClean"), 1);
}

// The counterpart of the test above: the recorder is there, but no start has asked for it, so the
// join must not turn it on.
TEST_F(ClassOrdersJoin, AJoinWithoutAStartLeavesTheRecorderOff) {
    auto pad = open<ClassOrdersPad>(1);
    auto recorder = kvr::PlaybackManager::initWithCourseId("CR9001");
    pad->setRecorder(recorder);
    pad->powerButtonJoinSuccess();
    EXPECT_FALSE(recorder->isStart());
}

// The other roles choose by their own role and by who else is present. An assistant beside a
// parent sends its page, a student asks only when the teacher is there, and a parent asks when a
// student is there.
TEST_F(ClassOrdersJoin, MembersSyncTheirPageByWhoIsInTheChannel) {
    struct Case {
        bool pad;
        std::uint64_t role;
        std::vector<std::string> members;
        const char* expected;  // what went out
    };
    const Case cases[] = {
        {true, 4, {"40001_4_640001"}, ""},
        // With only a listener beside it a student sends nothing: only the staff's page
        // turns are taken.
        {true, 4, {"40001_4_640001", "20001_2_620001"}, ""},
        {true, 3, {"30001_3_630001", "20001_2_620001"}, "page"},
        {true, 4, {"40001_4_640001", "10001_1_610001"}, "stateUri:7"},
        {true, 2, {"20001_2_620001", "40001_4_640001"}, "stateUri:7"},
        {false, 4, {"40001_4_640001", "20001_2_620001"}, ""},
        {false, 4, {"40001_4_640001", "10001_1_610001", "20001_2_620001"}, "stateUri:7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pad ? "pad" : "phone") << " role " << c.role << " members "
                                        << c.members.size());
        if (c.pad) {
            auto pad = open<ClassOrdersPad>(c.role);
            pad->setMembers(c.members);
            sends_->sent.clear();
            pad->powerButtonJoinSuccess();
        } else {
            auto phone = open<ClassOrdersPhone>(c.role);
            phone->setMembers(c.members);
            sends_->sent.clear();
            phone->powerButtonJoinSuccess();
        }
        // Only the first command is compared, so an empty expectation means that nothing at all
        // was sent.
        const std::string got = sends_->sent.empty() ? "" : sends_->sent.front();
        EXPECT_EQ(got, c.expected);
        TearDown();
        SetUp();
    }
}

// The waiting screen is put up by hand and the button set to 2, the in-class status, so the join
// report is what has to take the screen down.
TEST_F(ClassOrdersJoin, AStudentJoiningARunningClassLosesTheWaitingScreen) {
    auto pad = open<ClassOrdersPad>(4);
    pad->courseWareView()->showWaitToClass();
    pad->powerButton()->setStatus(2);
    pad->powerButtonJoinSuccess();
    EXPECT_TRUE(pad->courseWareView()->waittingContainer()->isHidden());
}

// ---- The teacher's finish without the server: before the join only order 2 and no panel ----

TEST_F(ClassOrdersJoin, FinishBeforeTheJoinSendsOrderTwoWithoutThePanel) {
    // powerButtonJoinSuccess is deliberately not called here; the teacher test of the end panel
    // covers a finish after the join.
    auto pad = open<ClassOrdersPad>(1);
    pad->powerButtonStop();
    EXPECT_EQ(sends_->count("state:2"), 1);
    EXPECT_TRUE(pad->endAlertView()->isHidden());
}

// ---- End panel ----

class ClassOrdersEndPanel : public ClassOrdersTest {
protected:
    // The room closes `left` seconds from now by the server's clock.
    static void closeIn(kvr::CourseViewController& pad, std::int64_t left) {
        // The room closes 1800 seconds after the lesson's end time, so the end is placed at now +
        // left - 1800. With left = 640 the end lies 1160 seconds in the past, and the close comes
        // 640 seconds from now.
        auto time = kvr::CourseTimeModel::create();
        const pf::Date server = pf::Date::now();
        // Server time equals the virtual clock's now, so advancing the clock by a second brings
        // the close exactly a second nearer.
        time->setSysTime(server);
        pad.courseModel()->setEndTime(server.dateByAddingTimeInterval(double(left - 1800)));
        // Valid only for a screen made by open<ClassOrdersPad>, since setTime belongs to the test
        // subclass.
        static_cast<ClassOrdersPad&>(pad).setTime(time);
    }
    static std::string tipsText(kvr::CourseViewController& pad) {
        // An absent, hidden or unlabelled tips line all read as an empty text, so a search for the
        // countdown words simply finds nothing.
        if (!pad.tipsLine() || !pad.tipsLine()->isShowing() || !pad.tipsLine()->tipsLabel()) return "";
        return pad.tipsLine()->tipsLabel()->text();
    }
};

// With 640 seconds left at the order, the ten-minute mark falls at second 40, the first tip at 610
// and the close at 640. Checks half a second to either side of the mark pin the warning to it.
TEST_F(ClassOrdersEndPanel, TheWarningAtTenMinutesTheTipsOfTheLastSecondsAndTheRoomClosing) {
    auto pad = open<ClassOrdersPad>(4);
    closeIn(*pad, 640);
    pad->receiveOrderAndUserUri(2, std::nullopt);
    pf::testing::runFor(39.5);
    EXPECT_TRUE(pad->alertView() == nullptr || !pad->alertView()->isVisible());
    pf::testing::runFor(1);
    ASSERT_TRUE(pad->alertView());
    EXPECT_TRUE(pad->alertView()->isVisible());
    EXPECT_EQ(pad->alertView()->lblMsg()->text(), "10分钟后将自动下课，并关闭教室部分功能");
    // Dismissed so that the alert found at the close is a new one and not this warning.
    pad->alertView()->dismiss();

    // The tips start at 30 seconds left.
    pf::testing::runFor(600 - 31 - 0.5);
    EXPECT_EQ(tipsText(*pad).find("秒后关闭教室"), std::string::npos);
    pf::testing::runFor(1);
    EXPECT_EQ(tipsText(*pad), "30秒后关闭教室");
    pf::testing::runFor(29);
    EXPECT_EQ(tipsText(*pad), "1秒后关闭教室");
    pf::testing::runFor(1);
    // At 0 the room closes: the alert's "确定" closes the screen.
    ASSERT_TRUE(pad->alertView());
    EXPECT_EQ(pad->alertView()->lblMsg()->text(), "教室已关闭");
    EXPECT_FALSE(pad->isClosed());
    EXPECT_FALSE(pad->joinClassSuccess());
    // The alert's single answer sits on its cancel button. The screen stays open until that button
    // is pressed, as the check before it shows.
    pad->alertView()->btnCancel()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(0.5);
    EXPECT_TRUE(pad->isClosed());
}

// For a teacher the screen closes by itself at zero, with no alert to confirm. Order 2 goes out at
// that moment only if the button still says in class (2); with status 3 the class was finished
// before, and a second order would be wrong.
TEST_F(ClassOrdersEndPanel, ATeacherGetsNoTipsAndFinishesAStillRunningClassAtTheClose) {
    for (bool inClass : {true, false}) {
        SCOPED_TRACE(inClass ? "in class" : "finished");
        auto pad = open<ClassOrdersPad>(1);
        pad->powerButtonJoinSuccess();
        closeIn(*pad, 5);
        pad->powerButton()->setStatus(inClass ? 2 : 3);
        // The join above already sent page commands, so the list is cleared before the countdown
        // is started.
        sends_->sent.clear();
        pad->powerButtonShowEndClassTime();
        EXPECT_FALSE(pad->endAlertView()->isHidden());
        // Half a second before the close lies well within the last 30 seconds, when a student
        // would be reading tips.
        pf::testing::runFor(4.5);
        EXPECT_EQ(tipsText(*pad).find("秒后关闭教室"), std::string::npos);
        pf::testing::runFor(1);
        EXPECT_TRUE(pad->isClosed());
        EXPECT_EQ(sends_->count("state:2"), inClass ? 1 : 0);
        // Lets work delayed by the close finish while the local pointer still holds the screen.
        pf::testing::runFor(3);
        TearDown();
        SetUp();
    }
}

// The same button leads to two screens: without an appraisal it opens the form for the student,
// and with one it opens the teacher's comments. Both visits stay in appraisalOffers in the order
// they were made.
TEST_F(ClassOrdersEndPanel, WriteAppraisalOffersByWhetherTheTeacherAppraisedAlready) {
    auto pad = open<ClassOrdersPad>(1);
    EXPECT_EQ(pad->endAlertView()->leftActionButton()->titleForState(ui::ControlStateNormal).value_or(""), "写评价");
    pad->courseEndedAlertViewActionLeft();
    pf::testing::runFor(1);
    // A form sheet of the teacher's appraisal of the lesson's student.
    auto sheet = std::dynamic_pointer_cast<kvr::BaseNavigationController>(pad->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
    auto student = std::dynamic_pointer_cast<kvr::AppraiseStudentViewControllerForPad>(sheet->topViewController());
    ASSERT_TRUE(student);
    EXPECT_EQ(student->courseId(), "CR9001");
    // This is the stuId that open gives the course, so the target comes from the lesson and not
    // from the signed-in teacher, whose uid is 10001.
    EXPECT_EQ(student->targetUid(), "40001");
    // The first sheet has to be gone before the second press, or the check below could find the
    // old one.
    pad->dismissViewControllerAnimatedCompletion(false);
    pf::testing::runFor(1);
    pad->setHasComment(true);
    pad->courseEndedAlertViewActionLeft();
    pf::testing::runFor(1);
    sheet = std::dynamic_pointer_cast<kvr::BaseNavigationController>(pad->presentedViewController());
    ASSERT_TRUE(sheet);
    auto both = std::dynamic_pointer_cast<kvr::CommentFromTeacherViewControllerForPad>(sheet->topViewController());
    ASSERT_TRUE(both);
    EXPECT_EQ(both->courseId(), "CR9001");
    pad->dismissViewControllerAnimatedCompletion(false);
    pf::testing::runFor(1);
    EXPECT_EQ(pad->appraisalOffers(), (std::vector<Offer>{Offer::AppraiseStudent, Offer::CommentFromTeacher}));
}

// ---- Phone set-up ----

TEST_F(ClassOrdersRoles, PhoneButtonAndBadge) {
    // Role 1 stands for the teacher, who alone sees the button; role 4 checks that the badge works
    // the same when the button is hidden.
    for (std::uint64_t role : {1u, 4u}) {
        auto phone = open<ClassOrdersPhone>(role);
        EXPECT_EQ(phone->powerButton()->isHidden(), role != 1);
        EXPECT_TRUE(phone->powerButton()->oneForOne());
        // 65 seconds are one minute and five seconds, shown with both parts padded to two digits.
        phone->powerButtonReturnRestTime(65);
        EXPECT_EQ(phone->countdownView()->timeLabel()->text(), "01:05");
        // Its place beside the board is the phone layout's, checked with the landscape layout.
        const ui::Rect badge = phone->countdownView()->frame();
        EXPECT_EQ(badge.size.height, 30);
        EXPECT_EQ(badge.origin.y + badge.size.height, phone->view()->bounds().size.height - 20);
        // Without courseware the start time leaves the badge and shows the tip.
        phone->powerButtonIsTimeToStart();
        // open gives the board no courseware, which is the condition for the badge to stay. Order
        // 6, by contrast, leaves it hidden in the role table.
        EXPECT_FALSE(phone->countdownView()->isHidden());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace classorderstest

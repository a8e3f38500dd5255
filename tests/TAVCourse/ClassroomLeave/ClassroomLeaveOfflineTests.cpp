// The tablet's back row and its leave confirmations, the connection-break alerts of both
// twins and the teacher's speaking indicator, on screens built without their entry.

#include "Base/Theme/ThemeColorHelper.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "DataTransfer/AgoraSessionDelegate.h"
#include "DataTransfer/AgoreKitHandler.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/ClassOrders/ClassOrdersFixture.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Classroom/CourseEndedAlertView.h"

namespace classroomleavetest {
namespace {

using classorderstest::ClassOrdersPad;
using classorderstest::ClassOrdersPhone;

// The tablet's indicator parts the layout never creates; a test puts them in place the
// way a layout would.
struct ClassroomLeavePeek : kvr::CourseViewController {
    // Naming a protected member through the derived struct is what C++ access rules allow. The
    // resulting pointer to member belongs to the base class, so it can be applied to a pad that is
    // not a ClassroomLeavePeek, with no cast.
    static constexpr auto micButton = &ClassroomLeavePeek::micButton_;
    static constexpr auto micImageView = &ClassroomLeavePeek::micImageView_;
    static constexpr auto media = &ClassroomLeavePeek::agoreKitHandler_;
};

// Hears the own microphone's mute reports of a media session.
struct ClassroomLeaveMuteSpy : kvr::AgoraSessionDelegate {
    // Reports in the order they arrive, true for muted, so a test can check the whole sequence as
    // well as the last state.
    std::vector<bool> mutes;
    void sessionIsNotAllowSpeakWithStatus(bool muted) override { mutes.push_back(muted); }
};

// Looks at the cancel button first, then at the others, because the alert keeps the two apart. A
// one-button alert is therefore found whichever slot holds its button. The result is null when no
// title matches.
std::shared_ptr<ui::Button> classroomLeaveAlertButton(const kvr::KVRAlertView& alert, const std::string& title) {
    if (alert.btnCancel() && alert.btnCancel()->currentTitle() == title) return alert.btnCancel();
    for (auto& b : alert.otherButtons())
        if (b->currentTitle() == title) return b;
    return nullptr;
}

// This alert kind keeps its buttons in a single list, with no separate cancel slot to look at.
// Null means no button has the title.
std::shared_ptr<ui::Button> classroomLeaveFullButton(const kvr::KVRFullAlertView& alert, const std::string& title) {
    for (auto& b : alert.buttonItems())
        if (b->currentTitle() == title) return b;
    return nullptr;
}

// The cancel title comes first when there is one, so comparing with {"取消", "确定"} also pins which
// of the two is the cancel button or stands ahead. A button without a title counts as "" and still
// shows up in the comparison.
std::vector<std::string> classroomLeaveTitles(const kvr::KVRAlertView& alert) {
    std::vector<std::string> out;
    if (alert.btnCancel()) out.push_back(alert.btnCancel()->currentTitle().value_or(""));
    for (auto& b : alert.otherButtons()) out.push_back(b->currentTitle().value_or(""));
    return out;
}

class ClassroomLeaveOffline : public classorderstest::ClassOrdersTest {
protected:
    // The room closes `left` seconds from now by the server's clock.
    static void roomClosesIn(kvr::CourseViewController& pad, std::int64_t left) {
        // The same instant serves as system date and as base of the end date, so no time passes
        // between the two. The end is set to now + left - kRoomOpenAfterEnd; adding the open
        // period back gives a closing time of now + left. With left = 1200 the lesson's end is
        // already past if that period is longer than 1200 seconds.
        const pf::Date now = pf::Date::now();
        pad.endAlertView()->setEndDateAndSysDate(
            now.dateByAddingTimeInterval(double(left - kvr::CourseEndedAlertView::kRoomOpenAfterEnd)), now);
    }
};

// ---- The back row ---------------------------------------------------------------------

TEST_F(ClassroomLeaveOffline, OutsideClassTheBackRowClosesWithoutAsking) {
    struct Case {
        std::uint64_t role;
        std::int64_t status;
    };
    // Statuses 0, 1 and 3 stand for everything but status 2, which the next test uses for a
    // running class. Role 1 goes through all three; roles 3 and 4 show that the shortcut does not
    // depend on being the teacher.
    for (const Case c : {Case{1, 0}, Case{1, 1}, Case{1, 3}, Case{4, 0}, Case{3, 3}}) {
        SCOPED_TRACE("role " + std::to_string(c.role) + " status " + std::to_string(c.status));
        auto pad = open<ClassOrdersPad>(c.role);
        pad->powerButton()->setStatus(c.status);
        pad->tabBarClickBack();
        // Checked without running the clock: here the close happens inside the call, unlike the
        // confirmed leave in class, which comes a moment later.
        EXPECT_TRUE(pad->isClosed());
        EXPECT_FALSE(pad->fullAlertView());
        // The alert may never have been created, so a null one passes as well as a hidden one.
        EXPECT_FALSE(pad->alertView() && pad->alertView()->isVisible());
    }
}

// Each role gets a fresh pad and goes through the question twice: first cancelled, which must
// leave the screen open, then confirmed. Role 1 alone is warned that the handwriting will be
// cleared; the other three share the plain text.
TEST_F(ClassroomLeaveOffline, InClassTheBackRowAsksByRoleAndLeavesAfterAMoment) {
    struct Case {
        std::uint64_t role;
        const char* text;
    };
    const Case cases[] = {
        {1, "退出后将清空所有手写笔迹数据，确定退出教室？"},
        {3, "确定退出教室？"},
        {4, "确定退出教室？"},
        {2, "确定退出教室？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("role " + std::to_string(c.role));
        auto pad = open<ClassOrdersPad>(c.role);
        pad->powerButton()->setStatus(2);
        // A teacher whose lesson has not reached its end only leaves.
        roomClosesIn(*pad, 3600);
        pad->tabBarClickBack();
        ASSERT_TRUE(pad->fullAlertView());
        // The plain leave question and the teacher's leave-and-finish question use different alert
        // objects, so this being null shows which branch was taken.
        EXPECT_FALSE(pad->alertView());
        EXPECT_TRUE(pad->fullAlertView()->isVisible());
        EXPECT_EQ(pad->fullAlertView()->text(), c.text);
        // Asserted rather than expected, because the next line indexes the second item.
        ASSERT_EQ(pad->fullAlertView()->dataItems().size(), 2u);
        EXPECT_EQ(pad->fullAlertView()->dataItems()[1]->textColor(), kvr::ThemeColorHelper::currentThemeColor());

        auto cancel = classroomLeaveFullButton(*pad->fullAlertView(), "取消");
        ASSERT_TRUE(cancel);
        pf::testing::tap(cancel);
        pf::testing::runFor(0.5);
        EXPECT_FALSE(pad->fullAlertView()->isVisible());
        EXPECT_FALSE(pad->isClosed());

        // Asking again after a cancel must work on the same screen. The alert is read from the pad
        // once more instead of reusing the button found for the first question.
        pad->tabBarClickBack();
        auto ok = classroomLeaveFullButton(*pad->fullAlertView(), "确定");
        ASSERT_TRUE(ok);
        pf::testing::tap(ok);
        // Brackets the delay between the tap and the close: still open after 0.04 s, closed by
        // 0.06 s in total. Changing the delay in the screen means changing both steps here.
        pf::testing::runFor(0.04);
        EXPECT_FALSE(pad->isClosed());
        pf::testing::runFor(0.02);
        EXPECT_TRUE(pad->isClosed());
        // Leaving is not finishing: the class status stays 2 after the screen has closed.
        EXPECT_EQ(pad->powerButton()->status(), 2);
    }
}

TEST_F(ClassroomLeaveOffline, ATeacherPastTheEndIsAskedToLeaveAndFinish) {
    auto pad = open<ClassOrdersPad>(1);
    pad->powerButton()->setStatus(2);
    // 1200 seconds remain before the room closes, but the lesson's own end has passed. That window
    // is what switches a teacher from the plain question to this one.
    roomClosesIn(*pad, 1200);
    pad->tabBarClickBack();
    EXPECT_FALSE(pad->fullAlertView());
    auto alert = pad->alertView();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->lblTitle()->text(), "确定退出教室并下课？");
    EXPECT_EQ(alert->lblMsg()->text(), "下课时间已过，确定下课后该节课将结束，不能再次进入教室");
    EXPECT_EQ(classroomLeaveTitles(*alert), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_EQ(alert->cancelBtnTextColor(), kvr::ThemeColorHelper::currentThemeColor());

    pf::testing::tap(classroomLeaveAlertButton(*alert, "取消"));
    pf::testing::runFor(0.5);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(pad->isClosed());
    EXPECT_EQ(pad->powerButton()->status(), 2);
    // Cancelling must not send the state change either; the unchanged status above covers just the
    // local side.
    EXPECT_EQ(sends_->count("state:2"), 0);

    // Only a teacher is asked to finish: a student past the end just leaves.
    auto student = open<ClassOrdersPad>(4);
    student->powerButton()->setStatus(2);
    roomClosesIn(*student, 1200);
    student->tabBarClickBack();
    EXPECT_FALSE(student->alertView());
    ASSERT_TRUE(student->fullAlertView());
    EXPECT_EQ(student->fullAlertView()->text(), "确定退出教室？");
}

// ---- Connection break -----------------------------------------------------------------

TEST_F(ClassroomLeaveOffline, BreakAlertsOnBothTwins) {
    // Both screens are driven through their common base class, so one set of checks covers them
    // and the differences stand out as conditions on `tablet`.
    for (bool tablet : {true, false}) {
        for (long code : {1L, 2L, 3L, 0L}) {
            SCOPED_TRACE(std::string(tablet ? "pad" : "phone") + " code " + std::to_string(code));
            std::shared_ptr<kvr::CourseViewControllerCore> screen;
            if (tablet)
                screen = open<ClassOrdersPad>(4);
            else
                screen = open<ClassOrdersPhone>(4);
            // The join comes first so that the flag is true before the break; otherwise a reset by
            // the tablet could not be told from a flag that was never set.
            screen->powerButtonJoinSuccess();
            ASSERT_TRUE(screen->joinClassSuccess());
            screen->powerButtonReconnectFail(code);
            auto alert = screen->alertView();
            // Codes 3 and 0 raise no alert and leave the join flag alone, on both devices.
            if (code != 1 && code != 2) {
                EXPECT_FALSE(alert);
                EXPECT_TRUE(screen->joinClassSuccess());
                continue;
            }
            ASSERT_TRUE(alert);
            EXPECT_TRUE(alert->isVisible());
            // A missing title label and an empty one are both accepted as an alert without a
            // title.
            EXPECT_TRUE(!alert->lblTitle() || alert->lblTitle()->text().empty());
            // The tablet counts the next join report as a first one again.
            EXPECT_EQ(screen->joinClassSuccess(), !tablet);
            if (code == 1) {
                EXPECT_EQ(alert->lblMsg()->text(), "连接服务器失败，是否确认重新连接？");
                EXPECT_EQ(classroomLeaveTitles(*alert), (std::vector<std::string>{"取消", "确定"}));
            } else {
                EXPECT_EQ(alert->lblMsg()->text(), "教室连接失败，请检查你的网络设置");
                EXPECT_EQ(classroomLeaveTitles(*alert), std::vector<std::string>{"确定"});
                if (tablet)
                    EXPECT_EQ(alert->cancelBtnTextColor(), ui::Color::rgb255(0xe4, 0x7e, 0x11));
                else
                    EXPECT_FALSE(alert->cancelBtnTextColor());
            }
            alert->dismiss();
        }
    }
}

TEST_F(ClassroomLeaveOffline, BreakAlertButtonsLeaveOrReconnect) {
    struct Case {
        bool tablet;
        long code;
        const char* button;
        bool closes;
    };
    // `closes` also decides the expected connection count: a button that does not leave must
    // reconnect. Code 1 offers both ways out, while code 2 has a single button, and it leaves.
    const Case cases[] = {
        {true, 1, "取消", true},  {true, 1, "确定", false},  {true, 2, "确定", true},
        {false, 1, "取消", true}, {false, 1, "确定", false}, {false, 2, "确定", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tablet ? "pad" : "phone") + " code " + std::to_string(c.code) + " " + c.button);
        std::shared_ptr<kvr::CourseViewControllerCore> screen;
        if (c.tablet)
            screen = open<ClassOrdersPad>(1);
        else
            screen = open<ClassOrdersPhone>(4);
        // Taken before the break, so the check is on the difference: one more attempt after a
        // reconnect, none after leaving, whatever the count was on opening.
        const auto before = screen->powerButton()->connectNum();
        screen->powerButtonReconnectFail(c.code);
        ASSERT_TRUE(screen->alertView());
        auto button = classroomLeaveAlertButton(*screen->alertView(), c.button);
        ASSERT_TRUE(button);
        pf::testing::tap(button);
        pf::testing::runFor(0.5);
        EXPECT_EQ(screen->isClosed(), c.closes);
        EXPECT_EQ(screen->powerButton()->connectNum(), before + (c.closes ? 0 : 1));
        EXPECT_FALSE(screen->alertView()->isVisible());
    }
}

TEST_F(ClassroomLeaveOffline, ABreakInClassMarksTheTeachersRecorderAndClosesTheChatPanel) {
    struct Case {
        std::uint64_t role;
        std::int64_t status;
        long code;
        bool marked;
    };
    // The mark needs role 1 and status 2 together, and the code plays no part in it: 7 marks just
    // as 1 and 2 do. The chat panel follows the opposite rule, closing its face keyboard for codes
    // 1 and 2 whatever the role or status.
    const Case cases[] = {
        {1, 2, 1, true},  {1, 2, 2, true},  {1, 2, 7, true},
        {1, 0, 1, false}, {1, 3, 1, false}, {4, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("role " + std::to_string(c.role) + " status " + std::to_string(c.status) + " code " +
                     std::to_string(c.code));
        auto pad = open<ClassOrdersPad>(c.role);
        pad->powerButton()->setStatus(c.status);
        auto chat = pad->courseChatVC();
        // The view is loaded before the expression keyboard is opened, and the assertion below
        // makes sure it really is open, so that a later false means the break closed it.
        chat->loadViewIfNeeded();
        chat->showCoruseExpressionView();
        ASSERT_TRUE(chat->isFaceKeyboard());
        pad->meetingHasBreak(c.code);
        EXPECT_EQ(pad->isNeedRecorder(), c.marked);
        EXPECT_EQ(chat->isFaceKeyboard(), c.code != 1 && c.code != 2);
        if (pad->alertView()) pad->alertView()->dismiss();
    }

    // The next complete join after the break starts the recording again.
    auto pad = open<ClassOrdersPad>(1);
    auto recorder = kvr::PlaybackManager::initWithCourseId("CR9001");
    pad->setRecorder(recorder);
    pad->setMembers({"10001_1_610001", "40001_4_640001"});
    // The order matters. This join comes before the status becomes 2; the break then sets the
    // recorder mark and clears the tablet's join flag, so the second join report counts as a first
    // one, starts the recorder and uses up the mark.
    pad->powerButtonJoinSuccess();
    pad->powerButton()->setStatus(2);
    pad->powerButtonReconnectFail(1);
    pad->alertView()->dismiss();
    EXPECT_FALSE(recorder->isStart());
    pad->powerButtonJoinSuccess();
    EXPECT_TRUE(recorder->isStart());
    EXPECT_FALSE(pad->isNeedRecorder());
}

// A break report can arrive after the user has left; a closed screen must not put up an alert for
// it.
TEST_F(ClassroomLeaveOffline, NoBreakAlertAfterClose) {
    auto pad = open<ClassOrdersPad>(1);
    pad->close();
    pad->meetingHasBreak(1);
    EXPECT_FALSE(pad->alertView());
}

// ---- Speaking indicator ---------------------------------------------------------------

TEST_F(ClassroomLeaveOffline, TheSpeakingIndicatorFollowsTheLevelWhileTheToggleIsOn) {
    auto pad = open<ClassOrdersPad>(1);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto indicator = ui::ImageView::create();
    (*pad).*ClassroomLeavePeek::micButton = button;
    (*pad).*ClassroomLeavePeek::micImageView = indicator;
    const auto still = kvr::BaseHelper::themeImageWithImageName("speaking.pics/stop_normal");
    // Guards the comparison in the loop: with a null picture, an indicator that shows nothing
    // would pass as still.
    ASSERT_TRUE(still);

    // The toggle off: levels change nothing.
    pad->meetingSpeaking(80);
    EXPECT_FALSE(pad->isSpeaking());
    EXPECT_FALSE(indicator->isAnimating());

    button->setSelected(true);
    struct Step {
        std::int32_t level;
        bool speaking;
    };
    // 30 and 31 pin the threshold: speaking starts above 30. The order counts too, since 0 after
    // 100 must stop a running animation and 50 must start it again.
    for (const Step s : {Step{30, false}, Step{31, true}, Step{100, true}, Step{0, false}, Step{50, true}}) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        pad->meetingSpeaking(s.level);
        EXPECT_EQ(pad->isSpeaking(), s.speaking);
        EXPECT_EQ(indicator->isAnimating(), s.speaking);
        if (s.speaking) {
            EXPECT_EQ(indicator->animationImages().size(), 5u);
            EXPECT_DOUBLE_EQ(indicator->animationDuration(), 1.0);
            EXPECT_EQ(indicator->animationRepeatCount(), 0);
        } else {
            EXPECT_EQ(indicator->image(), still);
        }
    }
}

TEST_F(ClassroomLeaveOffline, TheMicrophoneToggleMutesAndWakesTheIndicator) {
    auto pad = open<ClassOrdersPad>(1);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto indicator = ui::ImageView::create();
    (*pad).*ClassroomLeavePeek::micButton = button;
    (*pad).*ClassroomLeavePeek::micImageView = indicator;
    kvr::MediaSessionEnvironment env;
    // Replaces the engine factory with one whose relay is on the local machine, so the mute calls
    // go through a real media engine without an outside server.
    env.makeEngine = [](const std::string&, std::weak_ptr<pf::MediaEngineDelegate> receiver) {
        pf::MediaEngineOptions options;
        options.relayAddress = "127.0.0.1:9";
        return pf::MediaEngine::create(options, std::move(receiver));
    };
    auto media = kvr::AgoreKitHandler::initWithVendorKeyAndSignKey("app", "", env);
    media->initAgoraKit();
    auto spy = std::make_shared<ClassroomLeaveMuteSpy>();
    media->setDelegate(spy);
    (*pad).*ClassroomLeavePeek::media = media;

    // A selected toggle means an open microphone. The indicator is set running first, so that the
    // mute has an animation to stop.
    button->setSelected(true);
    pad->meetingSpeaking(80);
    ASSERT_TRUE(indicator->isAnimating());

    // The call flips the button it is given: selected becomes unselected, the session reports
    // muted, and the picture is the prohibited one, not the still one shown for a low level.
    pad->setMicStatus(button);
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_EQ(indicator->image(), kvr::BaseHelper::themeImageWithImageName("speaking.pics/stop_prohibit"));
    EXPECT_EQ(spy->mutes, std::vector<bool>{true});

    pad->setMicStatus(button);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(spy->mutes, (std::vector<bool>{true, false}));
    // Unmuting starts the indicator afresh at level 50.
    EXPECT_TRUE(pad->isSpeaking());
    EXPECT_TRUE(indicator->isAnimating());

    // The reconnection reports flip the toggle: a failure mutes, a success unmutes.
    pad->powerButtonReconnectFail(3);
    // Code 3 puts up no alert on the student screens tested above, yet it still mutes the
    // teacher's microphone.
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(spy->mutes.back(), true);
    pad->powerButtonReconnectSuccess();
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(spy->mutes.back(), false);

    // Only a teacher has the toggle.
    auto student = open<ClassOrdersPad>(4);
    auto other = ui::Button::buttonWithType(ui::ButtonType::Custom);
    other->setSelected(true);
    // The button is handed in directly, selected, so its staying selected shows that the call
    // stops at the role and not at a missing button.
    student->setMicStatus(other);
    EXPECT_TRUE(other->isSelected());
    media->leaveChannel();
}

TEST_F(ClassroomLeaveOffline, AnUnmutedMicrophoneReportWakesTheIndicator) {
    auto pad = open<ClassOrdersPad>(1);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto indicator = ui::ImageView::create();
    // Selected from the start, so that the first report below leaves the indicator idle because of
    // its muted argument and not because the toggle is off.
    button->setSelected(true);
    (*pad).*ClassroomLeavePeek::micButton = button;
    (*pad).*ClassroomLeavePeek::micImageView = indicator;
    // The pad is called here as the receiver of the session's report, with no media session behind
    // it. True means muted and wakes nothing; false starts the indicator without any level having
    // been reported.
    pad->sessionIsNotAllowSpeakWithStatus(true);
    EXPECT_FALSE(pad->isSpeaking());
    pad->sessionIsNotAllowSpeakWithStatus(false);
    EXPECT_TRUE(pad->isSpeaking());
    EXPECT_TRUE(indicator->isAnimating());
}

}  // namespace
}  // namespace classroomleavetest

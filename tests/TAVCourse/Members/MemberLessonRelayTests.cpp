// A teacher's and a student's client in one lesson, each with its own signalling session
// through the sandbox's relay and the teacher's requests to the sandbox's app server: a
// published announcement is stored, sent as an announcement line and reported by the
// server's answer; a mute chosen in the member list reaches the student's device, and a
// student's own mute command is not applied by the teacher's.

#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "../../DataTransfer/SessionFixture.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/MenuController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Members/CourseMemberViewController.h"
#include "TAVCourse/Chat/SendAnnouncementViewController_iPhone.h"
#include "TAVCourse/Chat/ZNTextView.h"
#include "sandbox/lib/SignalRelay.h"

namespace membertest {
namespace {

// The relay and both sessions are given this same id; all three have to agree for the two sides to
// meet in one channel.
constexpr const char* kMemberRelayAppId = "0123456789abcdef0123456789abcdef";

// Keeps what a client's command session passes on, in order of arrival. An empty list therefore
// means that nothing was delivered, which is what the refusal tests check.
class MemberRelayDelegate : public kvr::LessonCommandDelegate {
public:
    void msgRecieveChatMessage(const std::shared_ptr<kvr::CourseChat>& chat) override { chats.push_back(chat); }
    void msgRecieveBlockMessage(const std::string& text) override { mutes.push_back(text); }
    std::vector<std::shared_ptr<kvr::CourseChat>> chats;
    std::vector<std::string> mutes;
};

// One client of the lesson with its own session, commands and records. The mute store writes into
// stored through a plain pointer, so a side has to stay at one address while its commands can run.
struct MemberRelaySide {
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<sessiontest::RecordingDelegate> channel = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<MemberRelayDelegate> heard = std::make_shared<MemberRelayDelegate>();
    std::vector<std::string> stored;
};

// Returns the text of the first progress display found on any window, preferring the details over
// the label. It is empty when none is showing, so tests can poll it until a result appears.
std::string memberRelayToast() {
    for (const auto& w : ui::Application::shared().windows())
        if (auto hud = kvr::ProgressHUD::HUDForView(w))
            return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
    return "";
}

class MemberLessonRelay : public kvr::testing::SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        relay_ = kvr::sandbox::SignalRelay::createForSandbox(*server_, kMemberRelayAppId);
        std::string error;
        // The relay has to be running before the sides are made, since each of them connects to
        // its url.
        ASSERT_TRUE(relay_->start(0, &error)) << error;
        ui::Screen::mainScreen().configureAsPhone();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        // Each side's key is asked for while it is the signed-in user.
        student_ = side("student01");
        teacher_ = side("teacher01");
        ASSERT_TRUE(student_ && teacher_);
        // Waits until each side lists the other. A line sent before the other client is known to
        // be in the channel could be missed, and the test would fail for the wrong reason.
        ASSERT_TRUE(pf::testing::runUntil([&] { return has(*teacher_, "40001_4_640001") && has(*student_, "10001_1_610001"); }));
        std::weak_ptr<kvr::LessonCommandSession> commands = teacher_->commands;
        // The chat handler is shared by the whole process, so it is pointed at this teacher's
        // commands for the test and cleared again in TearDown. The weak pointer keeps the handler
        // from prolonging the session's life.
        kvr::CourseChatHandler::shareCourseChatHandler()->setPoster(
            [commands](const std::shared_ptr<kvr::CourseChat>& chat, kvr::CourseChatHandler::Posted done) {
                // Either branch answers a given callback: the session takes it over, or it is told
                // false when the session is gone, so a publisher waiting for the outcome is not
                // left hanging.
                if (auto c = commands.lock())
                    c->sendMessageWithTypeAndContent(chat->msgtype(), chat->content(), std::move(done));
                else if (done)
                    done(false);
            });
    }
    void TearDown() override {
        pf::testing::runFor(0.3);
        kvr::CourseChatHandler::shareCourseChatHandler()->setPoster(nullptr);
        // Runs even when SetUp stopped early, so either side may be null. The channels are ended
        // while the relay is still up, and the short run after it lets that take effect.
        for (auto* s : {&teacher_, &student_})
            if (*s && (*s)->session) (*s)->session->channelEnded();
        pf::testing::runFor(0.3);
        teacher_.reset();
        student_.reset();
        window_->setRootViewController(nullptr);
        if (relay_) relay_->stop();
        pf::RunLoop::main().reset();
        SandboxClientFixture::TearDown();
    }

    std::unique_ptr<MemberRelaySide> side(const std::string& account) {
        auto s = std::make_unique<MemberRelaySide>();
        s->user = signIn(account);
        // A failed sign-in yields no side, and the assertion in SetUp then stops the test.
        if (!s->user) return nullptr;
        s->session = sessiontest::relaySession(sessiontest::quickRelayClients(relay_->url()), s->user, kMemberRelayAppId, "CR1004");
        // Set before logging in, because the wait below looks for the joined line this delegate
        // records.
        s->session->setDelegate(s->channel);
        kvr::LessonMuteStore mutes;
        // Returning the unique_ptr moves the ownership and not the object, so this address remains
        // valid in the callbacks for as long as the side lives.
        auto* raw = s.get();
        mutes.isSelfMuted = [](const std::string&) { return false; };
        mutes.storeAll = [raw](const std::string& c, bool on) { raw->stored.push_back("all " + c + (on ? " on" : " off")); };
        mutes.storeUser = [raw](const std::string& c, const std::string& u, bool on) {
            raw->stored.push_back(u + " " + c + (on ? " on" : " off"));
        };
        s->commands = kvr::LessonCommandSession::attach(s->session, mutes);
        s->commands->setDelegate(s->heard);
        // Logs in and waits for the join to be recorded. A failure is reported with the account
        // name, but the side is still returned.
        EXPECT_TRUE(sessiontest::logInAndJoin(*s->session, "CR1004", [raw] { return raw->channel->has("joined CR1004"); }))
            << account;
        return s;
    }
    // Compares the full account text, such as 40001_4_640001; a uid alone or uid and role would
    // not match.
    static bool has(MemberRelaySide& s, const std::string& account) {
        for (auto& a : s.session->userLists())
            if (a == account) return true;
        return false;
    }
    // Pushes the editor on a plain root, so the stack holds two screens. Tests read the outcome
    // from that count: one after a successful publication, two while the editor is still open.
    std::shared_ptr<kvr::SendAnnouncementViewController_iPhone> editor(const std::string& courseId) {
        auto root = kvr::BaseViewController::create();
        nav_ = ui::NavigationController::initWithRootViewController(root);
        window_->setRootViewController(nav_);
        auto e = kvr::SendAnnouncementViewController_iPhone::create();
        e->setCourseId(courseId);
        nav_->pushViewControllerAnimated(e, false);
        e->loadViewIfNeeded();
        return e;
    }
    static void type(kvr::SendAnnouncementViewController_iPhone& e, const std::string& text) {
        // A failed assertion leaves this helper only, not the test that called it. Focus comes
        // first because the typed text goes to the field being edited.
        ASSERT_TRUE(e.announceTextView()->becomeFirstResponder());
        pf::testing::typeText(text);
    }

    std::shared_ptr<kvr::sandbox::SignalRelay> relay_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
    std::unique_ptr<MemberRelaySide> teacher_, student_;
};

class MemberRefresh : public kvr::SendAnnouncementViewController_iPhoneDelegate {
public:
    void refreshAnnounceContent() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(MemberLessonRelay, APublishedAnnouncementIsStoredSentAndReported) {
    auto e = editor("CR1004");
    auto refresh = std::make_shared<MemberRefresh>();
    e->setDelegate(refresh);
    type(*e, "明天带好课本");
    e->submitBtnAction();
    // The success text is awaited first; by then the delegate must have been told once and the
    // editor taken off the stack.
    ASSERT_TRUE(pf::testing::runUntil([&] { return memberRelayToast() == "发送成功"; }));
    EXPECT_EQ(refresh->refreshes, 1);
    EXPECT_EQ(nav_->viewControllers().size(), 1u);
    // The student hears the announcement line from the teacher.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !student_->heard->chats.empty(); }));
    EXPECT_EQ(student_->heard->chats[0]->msgtype(), kvr::CourseChat::kTypeAnnouncement);
    EXPECT_EQ(student_->heard->chats[0]->content(), "明天带好课本");
    // And the server keeps it for whoever loads it.
    std::string content;
    bool loaded = false;
    // Both callbacks set loaded, so a refused request ends the wait at once. The content then
    // stays empty and the last comparison fails.
    kvr::ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseNoticeWithCourseId(
        "CR1004", nullptr,
        [&](const nlohmann::json& data) {
            content = data.value("content", "");
            loaded = true;
        },
        [&](const std::string&) { loaded = true; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return loaded; }));
    EXPECT_EQ(content, "明天带好课本");
}

TEST_F(MemberLessonRelay, TheServersAcceptanceIsTheSuccessWhenTheChannelRefusesTheLine) {
    int posts = 0;
    // Replaces the poster from SetUp with one that reports failure for each line, while the
    // request to the app server still works as before.
    kvr::CourseChatHandler::shareCourseChatHandler()->setPoster(
        [&posts](const std::shared_ptr<kvr::CourseChat>&, kvr::CourseChatHandler::Posted done) {
            ++posts;
            if (done) done(false);
        });
    auto e = editor("CR1004");
    auto refresh = std::make_shared<MemberRefresh>();
    e->setDelegate(refresh);
    type(*e, "改到周五");
    e->submitBtnAction();
    // Waits for the message and the delegate call together, since the test does not depend on
    // which comes first. The text is compared afterwards, so a wrong one is shown in the failure.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !memberRelayToast().empty() && refresh->refreshes > 0; }));
    EXPECT_EQ(memberRelayToast(), "发送成功");
    // Exactly one attempt: the refused line is not posted again.
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(MemberLessonRelay, ARefusedAnnouncementIsReportedAndTheEditorKeepsItsText) {
    // The teacher does not teach this lesson: the server refuses, nothing is sent.
    auto e = editor("CR1008");
    auto refresh = std::make_shared<MemberRefresh>();
    e->setDelegate(refresh);
    type(*e, "不该发出");
    e->submitBtnAction();
    ASSERT_TRUE(pf::testing::runUntil([&] {
        // A success text does not satisfy this wait, so a wrongly accepted announcement ends in a
        // timeout and a failure.
        const auto shown = memberRelayToast();
        return !shown.empty() && shown != "发送成功";
    }));
    // The checks below are that things did not happen. The extra half second gives a late delegate
    // call, a closing editor or a delivered line the time to show up.
    pf::testing::runFor(0.5);
    EXPECT_EQ(refresh->refreshes, 0);
    EXPECT_EQ(nav_->viewControllers().size(), 2u);
    EXPECT_EQ(e->announceTextView()->text(), "不该发出");
    EXPECT_TRUE(student_->heard->chats.empty());
}

TEST_F(MemberLessonRelay, AMuteFromTheListReachesTheStudentAndAStudentsMuteIsNotApplied) {
    // The member list tested here is the tablet one, so the device kind is changed before it is
    // created; SetUp had chosen a phone.
    ui::Screen::mainScreen().configureAsPad();
    kvr::CourseMemberLesson lesson;
    std::weak_ptr<kvr::LessonCommandSession> commands = teacher_->commands;
    lesson.commands = [commands] { return commands.lock(); };
    // Has to be false, as a single member cannot be muted from the list while everyone is muted.
    lesson.isBlockAll = [](const std::string&) { return false; };
    auto list = kvr::CourseMemberViewController::create();
    list->setLesson(lesson);
    list->setCourseId("CR1004");
    list->view()->setFrame({0, 0, 216, 600});
    window_->addSubview(list->view());
    // Being in the channel is not enough: the student's entry also needs its display model before
    // the list is filled, and that can come later.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (auto& m : teacher_->session->usersArray())
            if (m->userUri() == "40001_4_640001" && m->displayModel()) return true;
        return false;
    }));
    list->reloadWithData(teacher_->session->usersArray());
    ASSERT_FALSE(list->dataSource().empty());
    // The student's row is searched for, as the order of the users is not fixed by the test. The
    // -1 remains when the student is not listed, and the assertion after the loop stops the test
    // before an invalid row is used.
    long row = -1;
    for (std::size_t i = 0; i < list->dataSource().size(); ++i)
        if (list->dataSource()[i]->userUri() == "40001_4_640001") row = static_cast<long>(i);
    ASSERT_GE(row, 0);
    list->mainTableView()->layoutIfNeeded();
    list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), {0, row});
    // The selection opens the menu and this picks its entry. It fails if the tap was not allowed
    // to open one.
    ASSERT_TRUE(ui::MenuController::sharedMenuController().performItemWithTitle("禁言"));
    ASSERT_TRUE(pf::testing::runUntil([&] { return !student_->heard->mutes.empty(); }));
    EXPECT_NE(student_->heard->mutes[0].find("40001_4"), std::string::npos);
    // The teacher's own store holds exactly one entry, keyed by uid and role without the third
    // part of the account text.
    EXPECT_EQ(teacher_->stored, std::vector<std::string>{"40001_4 CR1004 on"});

    // The student sends a mute of everyone: the teacher's device drops it.
    student_->commands->blockAllUserWithCourseIdIsBlock("CR1004", true);
    // A chat line sent after it arrives after it: by then the mute would have been heard.
    student_->commands->sendMessageWithContent("之后");
    ASSERT_TRUE(pf::testing::runUntil([&] { return !teacher_->heard->chats.empty(); }));
    EXPECT_EQ(teacher_->heard->chats.back()->content(), "之后");
    // The later chat line has arrived, so the earlier mute has had its chance; an empty list shows
    // that it was dropped and not merely slow.
    EXPECT_TRUE(teacher_->heard->mutes.empty());
    list->view()->removeFromSuperview();
}

}  // namespace
}  // namespace membertest

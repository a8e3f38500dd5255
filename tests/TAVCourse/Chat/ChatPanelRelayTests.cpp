// Two chat panels of one lesson, a teacher's and a student's, each over its own signalling
// session through the sandbox's relay: a line typed in one shows in the other, labelled by
// the sender's member record, and a role claimed in the body does not change the label.

#include "BaseDatas/SandboxClientFixture.h"
#include "../../DataTransfer/SessionFixture.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Members/CourseMemberLesson.h"
#include "TAVCourse/Chat/ChatItemView.h"
#include "sandbox/lib/SignalRelay.h"

namespace chatrelaytest {
namespace {

// The relay and both sessions are given this same id.
constexpr const char* kChatRelayAppId = "0123456789abcdef0123456789abcdef";

// Hands what the lesson channel brings to the side's panel, as the classroom does.
class ChatRelayForwarder : public kvr::LessonCommandDelegate {
public:
    // The panel is looked up for each message; if it is gone, or has not been set yet, the line is
    // dropped.
    void msgRecieveChatMessage(const std::shared_ptr<kvr::CourseChat>& chat) override {
        if (auto p = panel.lock()) p->recieveMessageWithContent(chat);
    }
    std::weak_ptr<kvr::CourseChatViewController> panel;
};

// One end of the conversation, with its own user, session, command session and panel. Keeping them
// together lets a side be built, handed over and released as a whole.
struct ChatRelaySide {
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<sessiontest::RecordingDelegate> channel = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<ChatRelayForwarder> forwarder = std::make_shared<ChatRelayForwarder>();
    std::shared_ptr<kvr::CourseChatViewController> panel;
};

class ChatPanelRelay : public kvr::testing::SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        // The relay has to be running before a side is made, because side() asks it for its url.
        // Port 0 takes a free port.
        relay_ = kvr::sandbox::SignalRelay::createForSandbox(*server_, kChatRelayAppId);
        std::string error;
        ASSERT_TRUE(relay_->start(0, &error)) << error;
        ui::Screen::mainScreen().configureAsPad();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        student_ = side("student01");
        teacher_ = side("teacher01");
        ASSERT_TRUE(student_ && teacher_);
        // Labels depend on the other person's member record, so the test waits until the teacher's
        // session lists the student and the student's lists the teacher. Joining alone doesn't
        // guarantee that.
        ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, "40001_4_640001") && knows(*student_, "10001_1_610001"); }));
    }
    void TearDown() override {
        pf::testing::runFor(0.3);
        // TearDown also runs when an assertion in SetUp failed, so a side, its session or the
        // relay may be missing and is tested first. The channels are closed while the relay still
        // runs, and the loop gets time before and after to deal with what is under way; the relay
        // stops once both sides are released.
        for (auto* s : {&teacher_, &student_})
            if (*s && (*s)->session) (*s)->session->channelEnded();
        pf::testing::runFor(0.3);
        teacher_.reset();
        student_.reset();
        if (relay_) relay_->stop();
        pf::RunLoop::main().reset();
        ui::Screen::mainScreen().configureAsPhone();
        SandboxClientFixture::TearDown();
    }

    // Returns null when the sign-in fails, which SetUp turns into a failed assertion. A failed
    // join is only recorded, and the side is still returned.
    std::unique_ptr<ChatRelaySide> side(const std::string& account) {
        auto s = std::make_unique<ChatRelaySide>();
        s->user = signIn(account);
        if (!s->user) return nullptr;
        s->session = sessiontest::relaySession(sessiontest::quickRelayClients(relay_->url()), s->user, kChatRelayAppId, "CR1004");
        s->session->setDelegate(s->channel);
        s->commands = kvr::LessonCommandSession::attach(s->session, sessiontest::openMuteStore());
        s->commands->setDelegate(s->forwarder);
        // The lambda needs the side while the unique_ptr keeps ownership; the plain pointer is
        // used just during the wait below.
        auto* raw = s.get();
        EXPECT_TRUE(sessiontest::logInAndJoin(*s->session, "CR1004", [raw] { return raw->channel->has("joined CR1004"); }))
            << account;

        kvr::CourseMemberLesson lesson;
        // Captured weakly, so the lesson stored in the panel doesn't keep the command session
        // alive after the side is released.
        std::weak_ptr<kvr::LessonCommandSession> commands = s->commands;
        lesson.commands = [commands] { return commands.lock(); };
        // Nobody is muted here, neither the whole class nor the user, so muting can't hold back a
        // line. The notice request below is an empty function that calls none of its callbacks.
        lesson.isBlockAll = [](const std::string&) { return false; };
        s->panel = kvr::CourseChatViewController::create();
        s->panel->setCourseId("CR1004");
        s->panel->setLesson(lesson);
        s->panel->setIsSelfMuted([](const std::string&) { return false; });
        s->panel->setNoticeRequest([](const std::string&, std::function<void()>, std::function<void(const nlohmann::json&)>,
                                      std::function<void(const std::string&)>) {});
        s->panel->view()->setFrame({0, 0, 360, 600});
        // Both panels get the same frame in one window, so the later one covers the earlier. That
        // does no harm here, because the test works through the panels' methods and not through
        // taps.
        window_->addSubview(s->panel->view());
        s->forwarder->panel = s->panel;
        return s;
    }
    // Being listed is not enough: the entry must also have its display model.
    static bool knows(ChatRelaySide& s, const std::string& account) {
        for (auto& m : s.session->usersArray())
            if (m->userUri() == account && m->displayModel()) return true;
        return false;
    }
    // The last row of a side's panel once `content` arrived there.
    static std::shared_ptr<kvr::CourseChat> arrived(ChatRelaySide& s, const std::string& content) {
        // Looks through the rows again on each turn of the wait and stays null if the line doesn't
        // come in time, so callers assert on the result. The loop has no break: of several rows
        // with the same content, the last is returned.
        std::shared_ptr<kvr::CourseChat> found;
        pf::testing::runUntil([&] {
            for (auto& c : s.panel->dataSource())
                if (c->content() == content) found = c;
            return found != nullptr;
        });
        return found;
    }

    std::shared_ptr<kvr::sandbox::SignalRelay> relay_;
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<ChatRelaySide> teacher_, student_;
};

TEST_F(ChatPanelRelay, ALineTypedInOnePanelShowsInTheOtherWithTheSendersRealRole) {
    // Handed over after SetUp has seen both members listed, so each panel can find the sender's
    // record.
    teacher_->panel->setAllUsers(teacher_->session->usersArray());
    student_->panel->setAllUsers(student_->session->usersArray());

    // The student types a line; the teacher's panel labels it by the student's record.
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(student_->user);
    student_->panel->contentTextView()->setText("老师好");
    student_->panel->sendMsg();
    auto line = arrived(*teacher_, "老师好");
    ASSERT_TRUE(line);
    // Role 4 is the student's and role 1 the teacher's, as the labels checked in this test show.
    EXPECT_EQ(line->role(), 4);
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(teacher_->user);
    EXPECT_EQ(kvr::ChatItemView::authorOf(*line, false).label, "学生");

    // The teacher answers; the student's panel shows the teacher's label.
    teacher_->panel->contentTextView()->setText("同学好");
    teacher_->panel->sendMsg();
    auto answer = arrived(*student_, "同学好");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->role(), 1);
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(student_->user);
    EXPECT_EQ(kvr::ChatItemView::authorOf(*answer, false).label, "老师");

    // A student's client that writes the teacher's role into its lines is shown as the student.
    student_->user->setRole(1);
    student_->panel->contentTextView()->setText("我是老师");
    student_->panel->sendMsg();
    auto forged = arrived(*teacher_, "我是老师");
    ASSERT_TRUE(forged);
    // The sender's own model now says 1, but the row arrives with 4: the receiving side takes the
    // role from its member record, and the label follows that.
    EXPECT_EQ(forged->role(), 4);
    kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(teacher_->user);
    EXPECT_EQ(kvr::ChatItemView::authorOf(*forged, false).label, "学生");
}

}  // namespace
}  // namespace chatrelaytest

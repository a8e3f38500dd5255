// The teacher, the student and the student's parent, each with its own session, command
// side and board, in one lesson channel of the sandbox's relay: board commands, forged
// commands and chat lines as the other clients see them.

#include "SessionFixture.h"
#include "CommandFixture.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Signalling/SignalRelayFixture.h"

namespace commandtest {
namespace {

// The parent's account as the others see it: user id, role and media id joined by underscores. It
// has to agree with the sample user given to other_ in SetUp, or the wait for the member lists
// there runs out.
constexpr const char* kRelayParent = "20001_2_620001";

// One client of the lesson with everything it owns. The board and the recording objects exist from
// the start; session, commands and sender stay empty until makeSide fills them.
struct LessonSide {
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<RecordingBoard> view = std::make_shared<RecordingBoard>();
    std::shared_ptr<RecordingCommandDelegate> heard = std::make_shared<RecordingCommandDelegate>();
    std::shared_ptr<sessiontest::RecordingDelegate> delegate = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<kvr::SendOperator> sender;
};

// A command travels from a side's sender through its command session and signalling session to the
// relay, and from there into the other sides' sessions. It ends in their view as a line, or in
// heard when it is chat.
class LessonRelay : public signaltest::SignalRelayTest {
protected:
    void SetUp() override {
        SignalRelayTest::SetUp();
        teacher_ = makeSide(signIn("teacher01", "10001"), sessiontest::sampleUser("10001", 1, 610001));
        student_ = makeSide(signIn("student01", "40001"), sessiontest::sampleUser("40001", 4, 640001));
        other_ = makeSide(signIn("parent01", "20001"), sessiontest::sampleUser("20001", 2, 620001));
        // The sides log in and join one after another, so the first ones are in the channel before
        // the later ones arrive.
        for (auto* side : {teacher_.get(), student_.get(), other_.get()}) ASSERT_TRUE(logInAndJoin(*side));
        // A side's own join says nothing about whom it already sees. Waiting until each of the
        // three lists both others keeps the tests from starting with a half-filled member list.
        ASSERT_TRUE(pf::testing::runUntil([&] {
            return knows(*teacher_, kCmdStudent) && knows(*teacher_, kRelayParent) &&
                   knows(*student_, kCmdTeacher) && knows(*student_, kRelayParent) &&
                   knows(*other_, kCmdTeacher) && knows(*other_, kCmdStudent);
        }));
    }
    // The sides are released first, while the base fixture they were connected through is still
    // set up.
    void TearDown() override {
        teacher_.reset();
        student_.reset();
        other_.reset();
        SignalRelayTest::TearDown();
    }

    std::unique_ptr<LessonSide> makeSide(const std::string& token, std::shared_ptr<kvr::UserModel> user) {
        auto side = std::make_unique<LessonSide>();
        // Builds and wires one side but does not connect it; logInAndJoin does that.
        side->user = user;
        side->session = sessiontest::relaySession(
            [this] { return pf::makeWebSocketSignalClient(clientOptions()); }, user, signaltest::kRelayAppId, "CR1004",
            [this, token](const std::string& account, std::int64_t,
                          std::function<void(std::optional<std::string>)> done) {
                // The key is fetched from the sandbox's application service when the session asks
                // for it. That happens after makeSide has returned, so the token is captured by
                // value.
                json fields = {{"agoraUId", 1},
                               {"account", account},
                               {"courseId", "CR1004"},
                               {"sign", sandboxtest::md5(std::string(sandboxtest::kPrefix) + sandboxtest::kSecret)}};
                sandboxtest::Reply r = app("course/getdynamickey", plain(fields), token);
                // Any code other than "0000000" is passed on as no key at all, so the session sees
                // a failed request and not a faulty key.
                done(r.code() == "0000000" ? std::optional<std::string>(r.biz().value("signalingKey", "")) : std::nullopt);
            });
        side->session->setDelegate(side->delegate);
        side->commands = kvr::LessonCommandSession::attach(side->session, sessiontest::openMuteStore());
        side->commands->setBoard(side->board);
        side->commands->setDelegate(side->heard);
        side->board->setDoodleMainView(side->view);
        // The sender works on the same board object the command session was given. Setting page or
        // permission on side.board therefore steers what the sender lets out.
        side->sender = kvr::SendOperator::create(side->board);
        side->sender->setDelegate(side->commands);
        return side;
    }

    bool logInAndJoin(LessonSide& side) {
        bool loggedIn = false;
        // Joining waits for the login callback. No failure callback is given, so a refused login
        // shows up as the wait running out and false being returned.
        side.session->requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
        if (!pf::testing::runUntil([&] { return loggedIn; })) return false;
        side.session->joinChannelWithChannelName("CR1004");
        return pf::testing::runUntil([&] { return side.delegate->has("joined CR1004"); });
    }

    static bool knows(LessonSide& side, const std::string& account) {
        for (auto& a : side.session->userLists())
            if (a == account) return true;
        return false;
    }

    // Sends a raw text from `side` and waits for the relay's acceptance.
    bool sendRaw(LessonSide& side, const std::string& text) {
        bool accepted = false;
        // Goes straight to the signalling session, past the sender's drawing gate and the command
        // session's own checks. What happens to the text is thus decided by the receivers.
        side.session->sendChannelMessageSuccessFail(text, [&] { accepted = true; }, nullptr);
        return pf::testing::runUntil([&] { return accepted; });
    }

    std::unique_ptr<LessonSide> teacher_, student_, other_;
};

// The teacher draws on page 3, turns to page 4, draws there and clears. Each step waits until the
// student has seen it, so the lines have one possible order.
TEST_F(LessonRelay, TheStudentsBoardShowsWhatTheTeacherDid) {
    // Without drawing permission the teacher's sender would hold back the strokes, the page turn
    // and the clear.
    teacher_->board->setCanTouch(true);
    teacher_->board->setPageId(3);
    auto stroke = kvr::DoodleAction::initWithDictionary(sampleStrokeData(3, 50));
    // A reference, so it grows as the student's view records new lines.
    auto& seen = student_->view->lines;

    teacher_->sender->doDoodle(stroke);
    ASSERT_TRUE(pf::testing::runUntil([&] { return seen.size() == 1; }));
    // The teacher's board is moved by hand before the page turn is sent. The clear below depends
    // on it, since it takes the board's current page.
    teacher_->board->setPageId(4);
    teacher_->sender->selectPage(4);
    ASSERT_TRUE(pf::testing::runUntil([&] { return seen.size() == 2; }));
    teacher_->sender->doDoodle(kvr::DoodleAction::initWithDictionary(sampleStrokeData(4, 5)));
    ASSERT_TRUE(pf::testing::runUntil([&] { return seen.size() == 3; }));
    // The 0 is not used as the page: the clear goes out for page 4. That is why the student's page
    // 4 ends up empty while page 3 keeps its stroke.
    teacher_->sender->clean(0);
    ASSERT_TRUE(pf::testing::runUntil([&] { return seen.size() == 4; }));
    // Leaves time for a surplus line to arrive before the lists are compared.
    pf::testing::runFor(0.1);

    EXPECT_EQ(seen, (std::vector<std::string>{"stroke 3", "select 4", "stroke 4", "clean"}));
    EXPECT_EQ(student_->view->page, 4);
    ASSERT_EQ(student_->view->strokes[3].size(), 1u);
    EXPECT_EQ(student_->view->strokes[3][0], stroke->toDictionary());
    EXPECT_TRUE(student_->view->strokes[4].empty());
    // The parent saw the same; the teacher's own board heard nothing back.
    EXPECT_TRUE(pf::testing::runUntil([&] { return other_->view->lines == seen; }));
    EXPECT_TRUE(teacher_->view->lines.empty());
}

TEST_F(LessonRelay, ForgedTeacherCommandsAreDroppedAndChatKeepsTheRealSender) {
    // The student's client sends what only a teacher may, with bodies that name the teacher.
    ASSERT_TRUE(sendRaw(*student_, commandText("data_name_coursestate", {{"StateKey", "2"}})));
    // The same attempt in compressed form, so that unpacking a frame does not lead around the
    // check of who sent it.
    ASSERT_TRUE(sendRaw(*student_, *kvr::LessonCommandFrame::gzipFrame(commandText(
                                       "report_exam", {{"id", 1}, {"userUri", kCmdTeacher}}))));
    ASSERT_TRUE(sendRaw(*student_, commandText("data_name_select", {{"PageIdKey", 9}})));
    ASSERT_TRUE(sendRaw(*student_, commandText(
                                       "chat", {{"userid", "10001"}, {"role", 1}, {"content", "放学了"}, {"msgtype", 1}})));
    // A line through the command side, after the forged ones.
    student_->commands->sendMessageWithContent("老师好");

    for (auto* side : {teacher_.get(), other_.get()}) {
        // The honest line was sent last. Waiting for the second chat gives the earlier commands
        // time to arrive, which is what makes the empty view below mean they were dropped.
        ASSERT_TRUE(pf::testing::runUntil([&] { return side->heard->chats.size() == 2; }));
        EXPECT_TRUE(side->view->lines.empty());
        for (auto& chat : side->heard->chats) {
            // The chat body claimed user 10001 with role 1. Both lines show 40001 and role 4,
            // taken from the account that sent them; the content is kept as written.
            EXPECT_EQ(chat->userid(), "40001");
            EXPECT_EQ(chat->role(), 4);
            EXPECT_EQ(chat->useruri(), kCmdStudent);
        }
        EXPECT_EQ(side->heard->chats[0]->content(), "放学了");
        EXPECT_EQ(side->heard->chats[1]->content(), "老师好");
    }

    // The teacher's own order reaches the student and the parent.
    teacher_->board->setCanTouch(true);
    // An order to everyone passes the drawing gate, hence the permission set above. "state 6" must
    // be the sole line in both views, so the student's state 2 and page 9 have not turned up late
    // either.
    teacher_->sender->sendState(6);
    for (auto* side : {student_.get(), other_.get()})
        ASSERT_TRUE(pf::testing::runUntil([&] { return side->view->lines == std::vector<std::string>{"state 6"}; }));
}

}  // namespace
}  // namespace commandtest

// A member who was away gets the teacher's board: a student joining late, or coming back
// after its connection went dead, asks for the page (order 7) and the teacher hands over
// every page's strokes in pieces, through the sandbox's relay, while live strokes go on;
// and what the student sent while its connection was dead reaches the teacher (and the
// teacher's recording) once, when it is back.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "CommandFixture.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/LessonBoardState.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "DataTransfer/LessonRecorder.h"
#include "DoodleViewFixture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "RelaySessionFixture.h"
#include "SessionFixture.h"

namespace catchuptest {
namespace {

// The teacher's board answers a page request as the tablet classroom does.
class CatchUpHost : public doodletest::DoodleRecordingHost {
public:
    void recieveStateAndUserUri(std::int32_t order, const std::string& account) override {
        add("stateFor " + std::to_string(order) + " " + account);
        if (order == 7 && answer) answer(account);
    }
    std::function<void(const std::string&)> answer;
};

class CatchUpRecorder : public kvr::LessonRecorder {
public:
    void recordDoodleWithDoodleDicPageIdCmdType(const nlohmann::json& envelope, std::int64_t,
                                                std::int64_t kind) override {
        if (kind == kStroke) strokes.push_back(envelope.at("data").dump());
    }
    void recordIMWithMessageDic(const nlohmann::json& chat) override { chats.push_back(chat.value("content", "")); }
    void recordCleanCommandOnExistDoodleFileWithDataDicPageId(const nlohmann::json&, std::int64_t) override {}
    std::vector<std::string> strokes, chats;
};

class CatchUpChats : public kvr::LessonCommandDelegate {
public:
    void msgRecieveChatMessage(const std::shared_ptr<kvr::CourseChat>& chat) override { lines.push_back(chat->content()); }
    std::vector<std::string> lines;
};

// The relay's client, but while `loseAcks` is set the relay's acknowledgements are heard as
// the connection's loss: what was sent reached the others, and the sender holds it unsent.
class AckLosingClient : public pf::SignalClient {
public:
    AckLosingClient(std::shared_ptr<pf::SignalClient> inner, std::shared_ptr<bool> loseAcks)
        : inner_(std::move(inner)), loseAcks_(std::move(loseAcks)) {}
    void setEvents(pf::SignalEvents events) override {
        auto success = events.onMessageSendSuccess;
        auto error = events.onMessageSendError;
        events.onMessageSendSuccess = [success, error, lose = loseAcks_](const std::string& id) {
            if (*lose && error)
                error(id, pf::kSignalSendNotOnline);
            else if (success)
                success(id);
        };
        inner_->setEvents(std::move(events));
    }
    void login(const std::string& appId, const std::string& account, const std::string& token, std::uint32_t uid,
               const std::string& deviceId) override {
        inner_->login(appId, account, token, uid, deviceId);
    }
    void logout() override { inner_->logout(); }
    bool isOnline() const override { return inner_->isOnline(); }
    void setAttr(const std::string& name, const std::optional<std::string>& value) override { inner_->setAttr(name, value); }
    void channelJoin(const std::string& channel) override { inner_->channelJoin(channel); }
    void channelLeave(const std::string& channel) override { inner_->channelLeave(channel); }
    void channelQueryUserNum(const std::string& channel) override { inner_->channelQueryUserNum(channel); }
    void getUserAttrAll(const std::string& account) override { inner_->getUserAttrAll(account); }
    void messageChannelSend(const std::string& channel, const std::string& text, const std::string& id) override {
        inner_->messageChannelSend(channel, text, id);
    }
    void messageInstantSend(const std::string& account, const std::string& text, const std::string& id) override {
        inner_->messageInstantSend(account, text, id);
    }

private:
    std::shared_ptr<pf::SignalClient> inner_;
    std::shared_ptr<bool> loseAcks_;
};

struct CatchUpSide {
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<kvr::DoodleMainView> view;
    std::shared_ptr<CatchUpHost> host = std::make_shared<CatchUpHost>();
    std::shared_ptr<CatchUpChats> chats = std::make_shared<CatchUpChats>();
    std::shared_ptr<sessiontest::RecordingDelegate> delegate = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<ui::Window> window;
};

// A stroke of `points` points on `page`, each stroke its own path.
std::shared_ptr<kvr::DoodleAction> catchUpStroke(std::int64_t page, int n, int points = 40) {
    auto stroke = kvr::DoodleAction::create();
    stroke->setActionType(0);
    stroke->setWidth(0.004);
    stroke->setPageId(page);
    stroke->setType(kvr::DoodleAction::kTypeTeacher | kvr::DoodleAction::kTypePen | kvr::DoodleAction::kTypeBlack);
    std::vector<kvr::PositionObject> path;
    for (int i = 0; i < points; ++i)
        path.push_back(kvr::PositionObject{-0.4 + 0.8 * i / points + 0.0001 * n, -0.3 + 0.0013 * n + 0.002 * i});
    stroke->setPointsArr(std::move(path));
    return stroke;
}

// Each page's strokes in order, as text.
std::map<std::int32_t, std::vector<std::string>> catchUpPages(const kvr::LessonBoardState& state) {
    std::map<std::int32_t, std::vector<std::string>> pages;
    for (const auto& [id, page] : state.pages()) {
        auto& list = pages[id];
        for (const auto& s : page.strokes) list.push_back(kvr::LessonBoardState::compactStroke(*s).dump());
    }
    // An empty page and no page are the same board.
    std::erase_if(pages, [](const auto& entry) { return entry.second.empty(); });
    return pages;
}

class BoardCatchUp : public sessiontest::KeyedRelayTest {
protected:
    void SetUp() override {
        SignalRelayTest::SetUp();
        teacher_ = makeSide("teacher01", sessiontest::sampleUser("10001", 1, 610001), true);
        student_ = makeSide("student01", sessiontest::sampleUser("40001", 4, 640001), false, studentLosesAcks_);
        teacher_->host->answer = [this](const std::string& account) {
            teacher_->commands->sendBoardPagesToAccount(account, "", teacher_->board->pageId());
        };
    }
    void TearDown() override {
        for (auto* side : {teacher_.get(), student_.get()})
            if (side) side->board->setDoodleMainView(nullptr);
        teacher_.reset();
        student_.reset();
        SignalRelayTest::TearDown();
    }

    std::unique_ptr<CatchUpSide> makeSide(const std::string& username, std::shared_ptr<kvr::UserModel> user,
                                          bool teacher, std::shared_ptr<bool> losesAcks = nullptr) {
        auto side = std::make_unique<CatchUpSide>();
        side->session = keyedSession(username, user, [this, losesAcks]() -> std::shared_ptr<pf::SignalClient> {
            auto client = pf::makeWebSocketSignalClient(clientOptions());
            if (!losesAcks) return client;
            return std::make_shared<AckLosingClient>(client, losesAcks);
        });
        side->session->setDelegate(side->delegate);
        side->commands = kvr::LessonCommandSession::attach(side->session, sessiontest::openMuteStore());
        side->commands->setBoard(side->board);
        side->commands->setDelegate(side->chats);
        side->view = kvr::DoodleMainView::initWithRoleCourseId(teacher, "CR1004", side->board, !teacher);
        side->view->setFrame(ui::Rect(0, 0, 400, 300));
        side->view->setHandleDelegate(side->host);
        side->view->sendOperator()->setDelegate(side->commands);
        side->board->setDoodleMainView(side->view);
        side->board->setCanTouch(true);
        side->board->setClassStatus(1);
        side->view->setPageId(0);
        side->window = ui::Window::create(ui::Rect(0, 0, 400, 300));
        side->window->addSubview(side->view);
        side->window->layoutIfNeeded();
        return side;
    }

    void join(CatchUpSide& side) {
        bool loggedIn = false;
        side.session->requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
        ASSERT_TRUE(pf::testing::runUntil([&] { return loggedIn; }));
        side.delegate->heard.clear();
        side.session->joinChannelWithChannelName("CR1004");
        ASSERT_TRUE(pf::testing::runUntil([&] { return side.delegate->has("joined CR1004"); }));
    }

    static bool knows(CatchUpSide& side, const std::string& account) {
        for (auto& a : side.session->userLists())
            if (a == account) return true;
        return false;
    }

    // The page request as the classroom sends it once it is in the channel.
    void askForTheBoard() {
        student_->commands->sendStateAndUserUri(7, std::string(commandtest::kCmdStudent));
    }

    std::size_t studentLayerStrokes(std::int32_t page) {
        student_->view->saveImageQueue()->sync([] {});
        return student_->view->teaImageView()->cachedStrokes(page).size();
    }

    std::unique_ptr<CatchUpSide> teacher_, student_;
    std::shared_ptr<bool> studentLosesAcks_ = std::make_shared<bool>(false);
};

TEST_F(BoardCatchUp, ALateJoinerGetsALongPageWholeWhileLiveStrokesGoOn) {
    join(*teacher_);
    // A long lesson before the student comes: 300 strokes on page 0; page 3 cleared after
    // 4 strokes, then 2 more.
    for (int i = 0; i < 300; ++i) teacher_->commands->doDoodle(catchUpStroke(0, i));
    for (int i = 0; i < 4; ++i) teacher_->commands->doDoodle(catchUpStroke(3, 1000 + i));
    teacher_->commands->clean(3);
    for (int i = 0; i < 2; ++i) teacher_->commands->doDoodle(catchUpStroke(3, 2000 + i));
    // The pieces are several, each within what the relay and a slow line carry.
    const auto pieces = kvr::LessonBoardState::piecesOf(teacher_->commands->boardState().pages(), "x", 1, 0, "");
    ASSERT_GT(pieces.size(), 2u);
    for (const auto& piece : pieces) EXPECT_LT(piece.dump().size(), 2 * kvr::LessonBoardState::kPieceBytes);

    join(*student_);
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*student_, commandtest::kCmdTeacher); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, commandtest::kCmdStudent); }));
    // The teacher builds its pieces a little at a time and goes on drawing as soon as it
    // has answered: the live strokes go out before the first piece.
    teacher_->commands->setBoardBuildSliceSeconds(0);
    int live = 0;
    teacher_->host->answer = [&](const std::string& account) {
        teacher_->commands->sendBoardPagesToAccount(account, "", teacher_->board->pageId());
        for (; live < 20; ++live) teacher_->commands->doDoodle(catchUpStroke(0, 5000 + live));
    };
    // What reaches the student, in order: a piece ("gzip|" frame) or a live command.
    std::string arrivals;
    student_->session->setMessageReceiver([&](const std::string& text, const std::string& account) {
        arrivals += text.rfind("gzip|", 0) == 0 ? 'P' : 'L';
        student_->commands->doDetailActionWithMessageAndAccount(text, account);
    });
    askForTheBoard();
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->commands->boardState().strokeCount() == 322; }, 20));
    // Live strokes came in between the pieces: they were not held behind the catch-up.
    EXPECT_GE(std::count(arrivals.begin(), arrivals.end(), 'P'), static_cast<long>(pieces.size()));
    EXPECT_LT(arrivals.find('L'), arrivals.rfind('P')) << arrivals;
    // The same board, stroke for stroke and in order, on the student's layer too.
    EXPECT_EQ(catchUpPages(student_->commands->boardState()), catchUpPages(teacher_->commands->boardState()));
    EXPECT_EQ(studentLayerStrokes(0), 320u);
    EXPECT_EQ(studentLayerStrokes(3), 2u);
    EXPECT_EQ(student_->view->teaImageView()->shownStrokes().size(), 320u);
}

TEST_F(BoardCatchUp, AStudentBackFromADeadConnectionHasWhatWasDrawnMeanwhileAndNothingTwice) {
    join(*teacher_);
    join(*student_);
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*student_, commandtest::kCmdTeacher); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, commandtest::kCmdStudent); }));
    auto recorder = std::make_shared<CatchUpRecorder>();
    teacher_->commands->setPlaybackManager(recorder);

    teacher_->commands->doDoodle(catchUpStroke(0, 1));
    ASSERT_TRUE(pf::testing::runUntil([&] { return studentLayerStrokes(0) == 1; }));

    // The student's connection goes dead: what the teacher draws and says meanwhile never
    // reaches it, and what the student draws and writes goes unanswered.
    relay_->silenceClient(commandtest::kCmdStudent);
    teacher_->commands->doDoodle(catchUpStroke(0, 2));
    teacher_->commands->doDoodle(catchUpStroke(0, 3));
    teacher_->commands->clean(4);
    student_->commands->doDoodle(catchUpStroke(0, 77));
    student_->commands->sendMessageWithContent("网断了还能看到吗");
    pf::testing::runFor(0.3);
    // Then the connection drops for good and the student comes back.
    student_->delegate->heard.clear();
    relay_->dropClient(commandtest::kCmdStudent);
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->delegate->has("joined CR1004"); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, commandtest::kCmdStudent); }));
    askForTheBoard();

    // The teacher has the student's stroke and line once, recorded once, as they arrived.
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->commands->boardState().strokeCount() == 4; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->chats->lines.size() == 1; }));
    EXPECT_EQ(teacher_->chats->lines.front(), "网断了还能看到吗");
    EXPECT_EQ(recorder->chats, std::vector<std::string>{"网断了还能看到吗"});
    EXPECT_EQ(recorder->strokes.size(), 4u);  // three of the teacher's, the student's once
    // The student's board is the teacher's: its own stroke and the two it missed, the
    // first stroke not drawn twice.
    ASSERT_TRUE(pf::testing::runUntil([&] { return studentLayerStrokes(0) == 4; }));
    pf::testing::runFor(0.3);
    EXPECT_EQ(studentLayerStrokes(0), 4u);
    EXPECT_EQ(catchUpPages(student_->commands->boardState()), catchUpPages(teacher_->commands->boardState()));
    EXPECT_EQ(student_->commands->waitingCommands(), 0u);
    EXPECT_EQ(teacher_->chats->lines.size(), 1u);
}

TEST_F(BoardCatchUp, OnlyTheTeachersCatchUpForTheOwnAccountIsTaken) {
    join(*teacher_);
    join(*student_);
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, commandtest::kCmdStudent); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*student_, commandtest::kCmdTeacher); }));
    // The student hands the teacher a board: the teacher keeps its own.
    kvr::LessonBoardState forged;
    forged.addStroke(catchUpStroke(0, 9));
    teacher_->commands->sendStateAndUserUri(7, std::string(commandtest::kCmdTeacher));
    for (auto& piece : kvr::LessonBoardState::piecesOf(forged.pages(), commandtest::kCmdTeacher, 1, 0, "")) {
        auto text = kvr::LessonCommandFrame::envelopeText(kvr::LessonCommandFrame::envelope(kvr::LessonBoardState::kCommand, piece));
        bool sent = false;
        student_->session->sendPeerMessageToAccountSuccessFail(commandtest::kCmdTeacher, *text, [&] { sent = true; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return sent; }));
    }
    // A stroke after it shows the pieces were handled before.
    student_->commands->doDoodle(catchUpStroke(1, 10));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->commands->boardState().strokeCount() == 1; }));
    EXPECT_EQ(teacher_->commands->boardState().pages().count(0), 0u);

    // Damaged pieces are refused whole.
    kvr::LessonBoardState::Assembly assembly;
    auto pieces = kvr::LessonBoardState::piecesOf(forged.pages(), "a", 5, 0, "");
    const nlohmann::json damaged[] = {
        {{"SyncIdKey", 5}, {"PieceKey", 1}, {"PiecesKey", 1}, {"pages", nlohmann::json::array()}},
        {{"SyncIdKey", 5}, {"PieceKey", 0}, {"PiecesKey", 1}, {"PageIdKey", -3}, {"pages", nlohmann::json::array()}},
        {{"SyncIdKey", 5}, {"PieceKey", 0}, {"PiecesKey", 100000}, {"PageIdKey", 0}, {"pages", nlohmann::json::array()}},
        {{"SyncIdKey", 5}, {"PieceKey", 0}, {"PiecesKey", 1}, {"PageIdKey", 0},
         {"pages", {{0, 0, {{0, 0.1, 4, {0.1, "x"}}}}}}},
        {{"SyncIdKey", 5}, {"PieceKey", 0}, {"PiecesKey", 1}, {"PageIdKey", 0}, {"pages", {{0, 0, {{0, 0.1, 4, {0.1}}}}}}},
    };
    for (const auto& piece : damaged)
        EXPECT_EQ(assembly.take(piece), kvr::LessonBoardState::Assembly::Step::Refused) << piece.dump();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(assembly.take(pieces[0]), kvr::LessonBoardState::Assembly::Step::Complete);
    EXPECT_EQ(assembly.pages().at(0).strokes.size(), 1u);
}

TEST_F(BoardCatchUp, ASendWhoseAcknowledgementWasLostIsTakenOnceWhenSentAgain) {
    join(*teacher_);
    join(*student_);
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, commandtest::kCmdStudent); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*student_, commandtest::kCmdTeacher); }));
    auto recorder = std::make_shared<CatchUpRecorder>();
    teacher_->commands->setPlaybackManager(recorder);

    // The stroke and the line reach the teacher; their acknowledgements are lost with the
    // connection, so the student holds them unsent.
    *studentLosesAcks_ = true;
    student_->commands->doDoodle(catchUpStroke(0, 11));
    auto line = student_->commands->sendMessageWithContent("听到了吗");
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->commands->waitingCommands() == 2; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->chats->lines.size() == 1; }));
    EXPECT_EQ(line->sendState(), kvr::CourseChat::SendState::Pending);
    // Back on a new connection, the student sends both again, and a stroke after them.
    *studentLosesAcks_ = false;
    student_->delegate->heard.clear();
    relay_->dropClient(commandtest::kCmdStudent);
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->delegate->has("joined CR1004"); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->commands->waitingCommands() == 0; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return line->sendState() == kvr::CourseChat::SendState::Sent; }));
    student_->commands->doDoodle(catchUpStroke(0, 12));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->commands->boardState().strokeCount() >= 2; }));
    pf::testing::runFor(0.3);
    // Each once: on the board, in the chat and in the recording.
    EXPECT_EQ(teacher_->commands->boardState().strokeCount(), 2u);
    EXPECT_EQ(teacher_->chats->lines, std::vector<std::string>{"听到了吗"});
    EXPECT_EQ(recorder->strokes.size(), 2u);
    EXPECT_EQ(recorder->chats.size(), 1u);
    for (const auto& stroke : recorder->strokes) EXPECT_EQ(stroke.find("SendSeqKey"), std::string::npos);
}

TEST_F(BoardCatchUp, ALineHeldWhileAwayIsPendingAndFailsWhenTheClassroomClosesFirst) {
    join(*teacher_);
    join(*student_);
    ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, commandtest::kCmdStudent); }));
    std::vector<std::shared_ptr<kvr::CourseChat>> told;
    int me = 0;
    pf::NotificationCenter::defaultCenter().addObserver(
        &me, kvr::LessonCommandSession::kChatSendStateNotification,
        [&](const pf::Notification& n) { told.push_back(n.objectAs<std::shared_ptr<kvr::CourseChat>>()); });

    // A line sent on a connection gone dead waits, not yet sent.
    relay_->silenceClient(commandtest::kCmdStudent);
    auto line = student_->commands->sendMessageWithContent("老师我掉线了");
    pf::testing::runFor(0.3);
    EXPECT_EQ(line->sendState(), kvr::CourseChat::SendState::Pending);
    EXPECT_TRUE(told.empty());
    // The classroom is closed and entered anew before the connection is back: the line
    // did not go, says so, and is not sent into the new classroom.
    student_->commands->resetLessonState();
    student_->delegate->heard.clear();
    relay_->dropClient(commandtest::kCmdStudent);
    ASSERT_TRUE(pf::testing::runUntil([&] { return line->sendState() == kvr::CourseChat::SendState::Failed; }));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], line);
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->delegate->has("joined CR1004"); }));
    pf::testing::runFor(0.3);
    EXPECT_EQ(student_->commands->waitingCommands(), 0u);
    EXPECT_TRUE(teacher_->chats->lines.empty());
    // A line sent in the new classroom goes as ever.
    auto held = student_->commands->sendMessageWithContent("第二句");
    EXPECT_NE(held->sendState(), kvr::CourseChat::SendState::Failed);
    // Sent again now that the channel is back (joined above), it goes, once.
    student_->commands->resendMessage(line);
    ASSERT_TRUE(pf::testing::runUntil([&] { return line->sendState() == kvr::CourseChat::SendState::Sent; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->chats->lines.size() == 2; }));
    EXPECT_EQ(teacher_->chats->lines, (std::vector<std::string>{"第二句", "老师我掉线了"}));
    EXPECT_EQ(held->sendState(), kvr::CourseChat::SendState::Sent);
    // A sent line is not sent again.
    student_->commands->resendMessage(line);
    pf::testing::runFor(0.3);
    EXPECT_EQ(teacher_->chats->lines.size(), 2u);
    pf::NotificationCenter::defaultCenter().removeObserver(&me);
}

}  // namespace
}  // namespace catchuptest

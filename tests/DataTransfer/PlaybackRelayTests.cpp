// A teacher's recorder wired to the teacher's own session, with a student's session,
// through the sandbox's relay: the teacher's stroke, page turn and clear and the
// student's chat line are recorded, and a reading recorder gives them back at their times.

#include "RelaySessionFixture.h"
#include "SessionFixture.h"
#include "CommandFixture.h"
#include "DataTransfer/SendOperator.h"
#include "PlaybackFixture.h"

namespace playbacktest {
namespace {

struct RecordedSide {
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<commandtest::RecordingBoard> view = std::make_shared<commandtest::RecordingBoard>();
    std::shared_ptr<sessiontest::RecordingDelegate> delegate = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<kvr::SendOperator> sender;
};

class PlaybackRelay : public sessiontest::KeyedRelayTest, public PlaybackWaits {
protected:
    void SetUp() override {
        SignalRelayTest::SetUp();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory("DataTransfer/PlaybackRelay")));
        teacher_ = makeSide("teacher01", sessiontest::sampleUser("10001", 1, 610001));
        student_ = makeSide("student01", sessiontest::sampleUser("40001", 4, 640001));
        for (auto* side : {teacher_.get(), student_.get()}) {
            bool loggedIn = false;
            side->session->requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
            ASSERT_TRUE(pf::testing::runUntil([&] { return loggedIn; }));
            side->session->joinChannelWithChannelName("CR1004");
            ASSERT_TRUE(pf::testing::runUntil([&] { return side->delegate->has("joined CR1004"); }));
        }
        ASSERT_TRUE(pf::testing::runUntil([&] {
            return knows(*teacher_, commandtest::kCmdStudent) && knows(*student_, commandtest::kCmdTeacher);
        }));
    }
    void TearDown() override {
        teacher_.reset();
        student_.reset();
        SignalRelayTest::TearDown();
    }

    std::unique_ptr<RecordedSide> makeSide(const std::string& username, std::shared_ptr<kvr::UserModel> user) {
        auto side = std::make_unique<RecordedSide>();
        side->session = keyedSession(username, user);
        side->session->setDelegate(side->delegate);
        side->commands = kvr::LessonCommandSession::attach(side->session, sessiontest::openMuteStore());
        side->commands->setBoard(side->board);
        side->board->setDoodleMainView(side->view);
        side->sender = kvr::SendOperator::create(side->board);
        side->sender->setDelegate(side->commands);
        return side;
    }
    static bool knows(RecordedSide& side, const std::string& account) {
        for (auto& a : side.session->userLists())
            if (a == account) return true;
        return false;
    }

    std::unique_ptr<RecordedSide> teacher_, student_;
};

TEST_F(PlaybackRelay, WhatTheLessonDidReadsBackAtItsTimes) {
    auto recorder = kvr::PlaybackManager::initWithCourseId("CR1004");
    teacher_->commands->setPlaybackManager(recorder);
    teacher_->board->setCanTouch(true);
    teacher_->board->setPageId(3);
    teacher_->board->setClassStatus(1);
    recorder->startRecordWithSysStartTimeSysCurTime(pf::Date::now(), pf::Date::now());

    // Each action's timeline span: the record's time lies between these.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    const auto act = [&](const std::function<void()>& action, const std::function<bool()>& seen) {
        pf::testing::runFor(0.02);
        const std::uint64_t before = recorder->getStartTimeOffsetTs();
        action();
        ASSERT_TRUE(pf::testing::runUntil(seen));
        flush(recorder);
        spans.emplace_back(before, recorder->getStartTimeOffsetTs());
    };
    const auto stroke3 = kvr::DoodleAction::initWithDictionary(commandtest::sampleStrokeData(3, 50));
    const auto stroke4 = kvr::DoodleAction::initWithDictionary(commandtest::sampleStrokeData(4, 5));
    auto& seen = student_->view->lines;
    act([&] { teacher_->sender->doDoodle(stroke3); }, [&] { return seen.size() == 1; });
    act([&] { teacher_->board->setPageId(4); teacher_->sender->selectPage(4); }, [&] { return seen.size() == 2; });
    act([&] { teacher_->sender->doDoodle(stroke4); }, [&] { return seen.size() == 3; });
    act([&] { teacher_->sender->clean(0); }, [&] { return seen.size() == 4; });
    act([&] { student_->commands->sendMessageWithContent("老师好"); },
        [&] { return pf::FileManager::fileExistsAtPath(recorder->imIndexFilePath()); });
    teacher_->commands->setPlaybackManager(nullptr);

    auto board = kvr::PlaybackRecordFormat::decodeDoodleIndex(playbackFileText(recorder->doodelIndexFilePath()));
    ASSERT_EQ(board.size(), 4u);
    const std::vector<std::pair<int, int>> kindsAndPages = {{1, 3}, {3, 4}, {1, 4}, {2, 4}};
    for (std::size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(std::make_pair(int(board[i].cmdType), int(board[i].pageId)), kindsAndPages[i]) << i;
        EXPECT_GE(board[i].ts, spans[i].first) << i;
        EXPECT_LE(board[i].ts, spans[i].second) << i;
    }
    auto chats = kvr::PlaybackRecordFormat::decodeIMIndex(playbackFileText(recorder->imIndexFilePath()));
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_GE(chats[0].ts, spans[4].first);
    EXPECT_LE(chats[0].ts, spans[4].second);

    auto reader = kvr::PlaybackManager::initWithCourseId("CR1004");
    ASSERT_TRUE(reader->isSuportCurrentPlaybackVersion());
    auto [before, page3] = seek(reader, board[1].ts - 1);
    EXPECT_EQ(page3, 3u);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]->toDictionary(), stroke3->toDictionary());
    auto [drawn, page4] = seek(reader, board[2].ts);
    EXPECT_EQ(page4, 4u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->toDictionary(), stroke4->toDictionary());
    auto [cleared, still4] = seek(reader, board[3].ts);
    EXPECT_EQ(still4, 4u);
    EXPECT_TRUE(cleared.empty());

    auto chat = chatSeek(reader, chats[0].ts + 10000);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->content(), "老师好");
    EXPECT_EQ(chat->userid(), "40001") << "the student's line as the teacher received it";
}

}  // namespace
}  // namespace playbacktest

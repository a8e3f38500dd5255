// The catch-up a member receives, as the wire may hand it: a cut half-way through it and a
// request made again, two answers crossing, pieces that belong to none, a body that
// inflates far beyond what a board holds; and the commands waiting for the line, whose
// late refusals must not carry one lesson's strokes into the next.

#include <nlohmann/json.hpp>
#include <set>

#include "CommandFixture.h"
#include "DataTransfer/LessonBoardState.h"
#include "Platform/Signalling/SignalClient.h"

namespace catchuphostile {
namespace {

using commandtest::kCmdStudent;
using commandtest::kCmdTeacher;
using nlohmann::json;

std::shared_ptr<kvr::DoodleAction> hostileStroke(std::int64_t page, int n, int points = 12) {
    auto stroke = kvr::DoodleAction::create();
    stroke->setActionType(0);
    stroke->setWidth(0.004);
    stroke->setPageId(page);
    stroke->setType(kvr::DoodleAction::kTypeTeacher | kvr::DoodleAction::kTypePen | kvr::DoodleAction::kTypeBlack);
    std::vector<kvr::PositionObject> path;
    for (int i = 0; i < points; ++i) path.push_back(kvr::PositionObject{0.01 * i + 0.001 * n, 0.02 * i - 0.001 * n});
    stroke->setPointsArr(std::move(path));
    return stroke;
}

// Each page's strokes in order, as text; empty pages left out.
std::map<std::int32_t, std::vector<std::string>> hostilePages(const kvr::LessonBoardState& state) {
    std::map<std::int32_t, std::vector<std::string>> pages;
    for (const auto& [id, page] : state.pages())
        for (const auto& s : page.strokes) pages[id].push_back(kvr::LessonBoardState::compactStroke(*s).dump());
    return pages;
}

// Small pieces, so that a board of a few strokes goes in several.
constexpr std::size_t kHostilePieceBytes = 300;

class BoardCatchUpHostile : public commandtest::CommandTest {
protected:
    std::string me() const { return session_->name(); }
    void ask() { commands_->sendStateAndUserUri(7, me()); }
    // A piece from the teacher, as its tablet sends it: gzip-framed, to this account.
    void deliver(const json& piece, const std::string& from = kCmdTeacher) {
        auto text = kvr::LessonCommandFrame::gzipFrame(commandtest::commandText(kvr::LessonBoardState::kCommand, piece));
        ASSERT_TRUE(text);
        client_->events().onMessageInstantReceive(from, 0, *text);
        pf::testing::runFor(0.01);
    }
    // A live stroke the teacher draws, here and on its own board.
    void liveStroke(kvr::LessonBoardState& teacher, int n) {
        auto stroke = hostileStroke(0, n);
        teacher.addStroke(stroke);
        const auto before = view_->strokes[0].size();
        receiveCommand(kCmdTeacher, "data_name_action", stroke->toDictionary());
        ASSERT_TRUE(pf::testing::runUntil([&] { return view_->strokes[0].size() > before; }));
    }
    std::vector<json> piecesOf(const kvr::LessonBoardState& teacher, std::int64_t syncId) {
        return kvr::LessonBoardState::piecesOf(teacher.pages(), me(), syncId, 0, "", kHostilePieceBytes);
    }
};

TEST_F(BoardCatchUpHostile, ACutHalfWayThroughAndTheRequestMadeAgainEndsInTheTeachersBoardOnce) {
    kvr::LessonBoardState teacher;
    for (int i = 0; i < 8; ++i) teacher.addStroke(hostileStroke(0, i));
    ask();
    const auto first = piecesOf(teacher, 1);
    ASSERT_GE(first.size(), 3u);
    deliver(first[0]);
    // A live stroke after the first piece, then the line is cut: the rest is lost.
    liveStroke(teacher, 100);
    // Back: the member asks again and the teacher's new answer holds that stroke.
    ask();
    for (const auto& piece : piecesOf(teacher, 2)) deliver(piece);
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() >= 9; }));
    EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(teacher));
}

TEST_F(BoardCatchUpHostile, APieceLostWhileConnectedIsAskedForAgainAndAnUnansweredRequestAFewTimesOnly) {
    auto requests = [&] {
        std::size_t n = 0;
        for (const auto& [target, envelope] : sent(0))
            if (envelope.value("ActionTypeKey", "") == "data_name_coursestate_uri") ++n;
        return n;
    };
    // The wait shortened: the test waits on the real clock.
    constexpr double quiet = 0.3;
    commands_->setCatchUpQuietSeconds(quiet);
    kvr::LessonBoardState teacher;
    for (int i = 0; i < 8; ++i) teacher.addStroke(hostileStroke(0, i));
    ask();
    const auto first = piecesOf(teacher, 1);
    ASSERT_GE(first.size(), 3u);
    deliver(first[0]);
    deliver(first[1]);
    // The third piece never comes; the line stays up. A while after the last piece the
    // member asks again, and the new answer ends in the teacher's board.
    EXPECT_EQ(requests(), 1u);
    ASSERT_TRUE(pf::testing::runUntil([&] { return requests() == 2u; }));
    for (const auto& piece : piecesOf(teacher, 2)) deliver(piece);
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() == 8; }));
    EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(teacher));
    // Whole: nothing asks again.
    pf::testing::runFor(3 * quiet);
    EXPECT_EQ(requests(), 2u);

    // A request nobody answers is made again a few times, then given up.
    ask();
    const std::size_t most = 3u + kvr::LessonCommandSession::kCatchUpAsksAgain;
    ASSERT_TRUE(pf::testing::runUntil([&] { return requests() == most; }));
    pf::testing::runFor(3 * quiet);
    EXPECT_EQ(requests(), most);
}

TEST_F(BoardCatchUpHostile, TwoAnswersCrossingEndInOneWholeBoard) {
    kvr::LessonBoardState teacher;
    for (int i = 0; i < 8; ++i) teacher.addStroke(hostileStroke(0, i));
    // Asked twice (the classroom's join and a rejoin): the teacher answers both, two
    // pieces of each in flight, the later ones as the earlier are taken.
    ask();
    ask();
    const auto a = piecesOf(teacher, 1), b = piecesOf(teacher, 2);
    ASSERT_GE(a.size(), 3u);
    ASSERT_EQ(a.size(), b.size());
    deliver(a[0]);
    deliver(a[1]);
    deliver(b[0]);
    deliver(b[1]);
    for (std::size_t i = 2; i < a.size(); ++i) {
        deliver(a[i]);
        deliver(b[i]);
    }
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() >= 8; }));
    EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(teacher));
}

TEST_F(BoardCatchUpHostile, PiecesOfNoCatchUpUnderWayNeitherApplyNorSpoilTheOneThatIs) {
    kvr::LessonBoardState teacher, forged;
    for (int i = 0; i < 6; ++i) teacher.addStroke(hostileStroke(0, i));
    for (int i = 0; i < 6; ++i) forged.addStroke(hostileStroke(1, 50 + i));
    // Not asked for, another account's, a student's: none is taken.
    for (const auto& piece : piecesOf(forged, 7)) deliver(piece);
    ask();
    for (const auto& piece : kvr::LessonBoardState::piecesOf(forged.pages(), kCmdStudent, 8, 0, "", kHostilePieceBytes))
        deliver(piece);
    for (const auto& piece : piecesOf(forged, 9)) deliver(piece, kCmdStudent);
    EXPECT_EQ(commands_->boardState().strokeCount(), 0u);
    // A late piece of an earlier answer, between the pieces of the one under way, is left aside.
    const auto good = piecesOf(teacher, 11), stale = piecesOf(forged, 10);
    ASSERT_GE(good.size(), 3u);
    deliver(good[0]);
    deliver(stale[1]);
    // A piece handed twice is taken once.
    deliver(good[0]);
    deliver(good[1]);
    deliver(good[1]);
    for (std::size_t i = 2; i < good.size(); ++i) deliver(good[i]);
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() >= 6; }));
    EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(teacher));
}

TEST_F(BoardCatchUpHostile, WhatTheTeacherDoesWhileTheCatchUpIsOnItsWayWins) {
    // The teacher shows page 2; this member still shows page 0 when the answer comes.
    kvr::LessonBoardState teacher;
    for (int i = 0; i < 4; ++i) teacher.addStroke(hostileStroke(0, i));
    for (int i = 0; i < 4; ++i) teacher.addStroke(hostileStroke(2, 10 + i));
    ask();
    const auto pieces = kvr::LessonBoardState::piecesOf(teacher.pages(), me(), 1, 2, "", kHostilePieceBytes);
    ASSERT_GE(pieces.size(), 3u);
    deliver(pieces[0]);
    // It clears its page 2 and draws on it again before the last pieces arrive.
    const auto lines = view_->lines.size();
    receiveCommand(kCmdTeacher, "data_name_clean", {{"PageIdKey", 2}});
    ASSERT_TRUE(pf::testing::runUntil([&] { return view_->lines.size() > lines; }));
    teacher.clearPage(2);
    auto stroke = hostileStroke(2, 99);
    teacher.addStroke(stroke);
    receiveCommand(kCmdTeacher, "data_name_action", stroke->toDictionary());
    ASSERT_TRUE(pf::testing::runUntil([&] { return view_->strokes[2].size() == 1; }));
    for (std::size_t i = 1; i < pieces.size(); ++i) deliver(pieces[i]);
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() >= 5; }));
    pf::testing::runFor(0.05);
    EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(teacher));
}

TEST_F(BoardCatchUpHostile, APageTurnedHereAfterTheRequestIsNotUndoneByTheAnswer) {
    kvr::LessonBoardState teacher;
    for (int i = 0; i < 4; ++i) teacher.addStroke(hostileStroke(0, i));
    ask();
    // Back in the lesson, the member turns to page 1 before the answer (taken on page 0) comes.
    commands_->selectPage(1);
    for (const auto& piece : piecesOf(teacher, 1)) deliver(piece);
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() >= 4; }));
    for (const auto& line : view_->lines) EXPECT_NE(line.rfind("selectFor 0", 0), 0u) << line;
}

TEST_F(BoardCatchUpHostile, APageRequestIsAnsweredToTheOneWhoSentItWhateverItsBodyNames) {
    // The whole board goes to the account the request names: a member naming another
    // (one outside the lesson) would have it sent there, as often as it asks.
    receiveCommand(kCmdStudent, "data_name_coursestate_uri", {{"StateKey", 7}, {"ImageUriKey", "88888_4_688888"}});
    receiveCommand(kCmdStudent, "data_name_coursestate_uri", {{"StateKey", 7}, {"ImageUriKey", kCmdStudent}});
    ASSERT_TRUE(pf::testing::runUntil([&] { return view_->lines.size() >= 2; }));
    EXPECT_EQ(view_->lines, (std::vector<std::string>{std::string("stateFor 7 ") + kCmdStudent,
                                                      std::string("stateFor 7 ") + kCmdStudent}));
}

TEST_F(BoardCatchUpHostile, AnAnswerOnItsWayStopsWhenTheMemberAsksAgainOrTheTeacherEntersAnew) {
    inLesson();
    client_->events().onChannelJoined("CR1004");
    for (int i = 0; i < 300; ++i) commands_->doDoodle(hostileStroke(0, i, 40));
    const auto pieces = kvr::LessonBoardState::piecesOf(commands_->boardState().pages(), kCmdStudent, 1, 0, "");
    ASSERT_GE(pieces.size(), 4u);
    // A member on a flaky line asks three times before the first answer is through.
    for (int i = 0; i < 3; ++i) commands_->sendBoardPagesToAccount(kCmdStudent, "", 0);
    // Every send is taken, as long as new ones come.
    std::set<std::string> acked;
    std::size_t toMember = 0;
    const auto takeAll = [&] {
    for (bool more = true; more;) {
        more = false;
        pf::testing::runFor(0.02);
        std::vector<std::string> ids;
        {
            std::lock_guard<std::mutex> lock(client_->sendMutex);
            toMember = 0;
            for (const auto& s : client_->sends) {
                if (s.target == kCmdStudent) ++toMember;
                if (acked.insert(s.id).second) ids.push_back(s.id);
            }
        }
        for (const auto& id : ids) client_->events().onMessageSendSuccess(id);
        more = !ids.empty();
    }
    };
    // The pieces are built a slice per turn before the first goes.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        return std::any_of(client_->sends.begin(), client_->sends.end(),
                           [](const auto& s) { return s.target == kCmdStudent; });
    }));
    takeAll();
    // The earlier answers stop at what was in flight; the last goes whole.
    EXPECT_LE(toMember, pieces.size() + 2 * kvr::LessonCommandSession::kBoardPiecesInFlight);
    EXPECT_GE(toMember, pieces.size());

    // The teacher leaves and enters anew while an answer is on its way: the board it
    // left (cleared for it now) goes no further.
    const std::size_t before = toMember;
    commands_->sendBoardPagesToAccount(kCmdStudent, "", 0);
    commands_->resetLessonState();
    takeAll();
    EXPECT_LE(toMember, before + kvr::LessonCommandSession::kBoardPiecesInFlight);
}

TEST_F(BoardCatchUpHostile, OwnStrokesKeptWhileDownAndInTheAnswerToTheNextRequestAreDrawnOnce) {
    inLesson();
    client_->events().onChannelJoined("CR1004");
    kvr::LessonBoardState teacher;
    for (int i = 0; i < 3; ++i) teacher.addStroke(hostileStroke(0, i));
    // Asked on entering; the line goes before the answer, which is lost with it.
    ask();
    auto own = hostileStroke(0, 40);
    commands_->doDoodle(own);
    const auto out = sent(2);
    for (const auto& s : [&] {
             std::lock_guard<std::mutex> lock(client_->sendMutex);
             return client_->sends;
         }())
        client_->events().onMessageSendError(s.id, pf::kSignalSendNotOnline);
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->waitingCommands() == 1; }));
    // Back: the stroke kept goes first, the teacher has it when the new request comes.
    client_->events().onChannelJoined("CR1004");
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->waitingCommands() == 0; }));
    teacher.addStroke(kvr::DoodleAction::initWithDictionary(json::parse(own->toDictionary().dump())));
    ask();
    for (const auto& piece : piecesOf(teacher, 1)) deliver(piece);
    ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() >= 4; }));
    pf::testing::runFor(0.05);
    EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(teacher));
}

TEST_F(BoardCatchUpHostile, TheAnswersPhotoPagesPassTheRuleTheLivePhotoListPasses) {
    kvr::LessonBoardState teacher;
    teacher.addStroke(hostileStroke(0, 1));
    const std::string good = std::string("5,https://") + commandtest::kCmdImageHost + "/p/1.png";
    for (const std::string& photos : {std::string("5,http://203.0.113.9/x.png"), good}) {
        SCOPED_TRACE(photos);
        view_->lines.clear();
        ask();
        for (const auto& piece : kvr::LessonBoardState::piecesOf(teacher.pages(), me(), 1, 0, photos)) deliver(piece);
        ASSERT_TRUE(pf::testing::runUntil([&] { return commands_->boardState().strokeCount() == 1; }));
        bool shown = false;
        for (const auto& line : view_->lines) shown = shown || line.rfind("photos ", 0) == 0;
        EXPECT_EQ(shown, photos == good);
    }
}

TEST_F(BoardCatchUpHostile, AnAssemblyHoldsAtMostTheBoardsPointsWhateverThePiecesInflateTo) {
    // Each piece within the frame's inflated size, yet together far beyond any board: a
    // catch-up is refused once its points pass the bound, not kept until memory runs out.
    constexpr std::size_t kStrokePoints = 200000;
    json points = json::array();
    for (std::size_t i = 0; i < 2 * kStrokePoints; ++i) points.push_back(0);
    const json stroke = json::array({0, 0.004, 4, points});
    const std::size_t pieces = kvr::LessonBoardState::kMaxPoints / kStrokePoints + 2;
    ASSERT_LE(pieces, kvr::LessonBoardState::kMaxPieces);
    kvr::LessonBoardState::Assembly assembly;
    auto step = kvr::LessonBoardState::Assembly::Step::More;
    std::size_t taken = 0;
    json piece = {{"SyncIdKey", 3}, {"PiecesKey", pieces}, {"PageIdKey", 0},
                  {"pages", json::array({json::array({0, 0, json::array({stroke})})})}};
    for (; taken < pieces && step == kvr::LessonBoardState::Assembly::Step::More; ++taken) {
        piece["PieceKey"] = taken;
        step = assembly.take(piece);
    }
    EXPECT_EQ(step, kvr::LessonBoardState::Assembly::Step::Refused);
    EXPECT_LE(taken * kStrokePoints, kvr::LessonBoardState::kMaxPoints + kStrokePoints);
    EXPECT_FALSE(assembly.started());
}

TEST_F(BoardCatchUpHostile, ARefusalThatComesAfterTheClassroomWasEnteredAnewKeepsNothingForTheNewLesson) {
    inLesson();
    client_->events().onChannelJoined("CR1004");
    pf::testing::runFor(0.01);
    // A stroke of lesson CR1004 goes out on a connection that is already dead.
    commands_->doDoodle(hostileStroke(0, 1));
    const auto out = sent(1);
    ASSERT_EQ(out.size(), 1u);
    std::string id;
    {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        id = client_->sends.front().id;
    }
    // The member leaves and enters lesson CR2000 before the client gives the send up.
    commands_->resetLessonState();
    session_->setChannelName("CR2000");
    client_->events().onMessageSendError(id, pf::kSignalSendNotOnline);
    pf::testing::runFor(0.05);
    EXPECT_EQ(commands_->waitingCommands(), 0u);
    client_->events().onChannelJoined("CR2000");
    pf::testing::runFor(0.05);
    std::lock_guard<std::mutex> lock(client_->sendMutex);
    for (const auto& s : client_->sends)
        EXPECT_FALSE(s.target == "CR2000" && kvr::LessonCommandFrame::decode(s.text).value_or("").find(
                                                  "data_name_action") != std::string::npos)
            << "lesson CR1004's stroke went to CR2000";
}

}  // namespace
}  // namespace catchuphostile

namespace catchuphostile {
namespace {

// Two requests before any answer, the member drawing after each: whichever answers come,
// and in whichever part, each own stroke is on the board once, after the teacher's.
TEST_F(BoardCatchUpHostile, TwoRequestsBeforeAnyAnswerKeepTheOwnStrokesBetweenThemOnce) {
    enum class Answers { SecondOnly, FirstThenSecond, FirstPartThenSecond, SecondThenFirst };
    for (const auto answers : {Answers::SecondOnly, Answers::FirstThenSecond, Answers::FirstPartThenSecond,
                               Answers::SecondThenFirst}) {
        SCOPED_TRACE(static_cast<int>(answers));
        commands_->resetLessonState();
        kvr::LessonBoardState teacher;
        for (int i = 0; i < 6; ++i) teacher.addStroke(hostileStroke(0, i));
        ask();
        const auto first = piecesOf(teacher, 10 + 2 * static_cast<int>(answers));
        auto a = hostileStroke(0, 200);
        commands_->doDoodle(a);
        // The teacher took the member's stroke before the second request came.
        teacher.addStroke(a);
        ask();
        const auto second = piecesOf(teacher, 11 + 2 * static_cast<int>(answers));
        auto b = hostileStroke(0, 201);
        commands_->doDoodle(b);
        ASSERT_GE(first.size(), 2u);
        switch (answers) {
            case Answers::SecondOnly: break;
            case Answers::FirstThenSecond:
                for (const auto& piece : first) deliver(piece);
                break;
            case Answers::FirstPartThenSecond: deliver(first[0]); break;
            case Answers::SecondThenFirst: break;
        }
        for (const auto& piece : second) deliver(piece);
        if (answers == Answers::SecondThenFirst)
            for (const auto& piece : first) deliver(piece);
        pf::testing::runFor(0.05);
        kvr::LessonBoardState expected = teacher;
        expected.addStroke(b);
        EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(expected));
    }
}

// Another member's stroke goes to the teacher and here by separate ways, so it may cross
// the answer either way: here before the first piece and at the teacher after its build
// ended (the answer lacks it), or at the teacher in time and here after the first piece
// (the answer has it). Either way it is on the board once, as on the teacher's.
TEST_F(BoardCatchUpHostile, AnotherMembersStrokeCrossingTheAnswerIsOnTheBoardOnce) {
    enum class Crossing { HereFirst, TeacherFirst };
    for (const auto crossing : {Crossing::HereFirst, Crossing::TeacherFirst}) {
        SCOPED_TRACE(static_cast<int>(crossing));
        commands_->resetLessonState();
        const int run = 20 * static_cast<int>(crossing);
        kvr::LessonBoardState teacher;
        for (int i = 0; i < 6; ++i) teacher.addStroke(hostileStroke(0, run + i));
        auto other = hostileStroke(0, 300 + run);
        auto receiveOther = [&] {
            const auto before = view_->strokes[0].size();
            receiveCommand(kCmdStudent, "data_name_action", other->toDictionary());
            ASSERT_TRUE(pf::testing::runUntil([&] { return view_->strokes[0].size() > before; }));
        };
        ask();
        if (crossing == Crossing::HereFirst) receiveOther();
        if (crossing == Crossing::TeacherFirst) teacher.addStroke(other);
        const auto pieces = piecesOf(teacher, 40 + run);
        ASSERT_GE(pieces.size(), 2u);
        deliver(pieces[0]);
        if (crossing == Crossing::TeacherFirst) receiveOther();
        for (std::size_t i = 1; i < pieces.size(); ++i) deliver(pieces[i]);
        if (crossing == Crossing::HereFirst) teacher.addStroke(other);
        pf::testing::runFor(0.05);
        EXPECT_EQ(hostilePages(commands_->boardState()), hostilePages(teacher));
    }
}

// The teacher's own board is bounded as a receiver's: past a limit it is given up, answers
// with no catch-up, and holds again once the classroom is entered anew.
TEST(LessonBoardStateBound, PastAReceiversLimitTheBoardIsGivenUpUntilReset) {
    auto stroke = hostileStroke(0, 1, 4);
    struct Case {
        const char* name;
        std::function<void(kvr::LessonBoardState&)> fill;
    };
    const Case cases[] = {
        {"strokes",
         [&](kvr::LessonBoardState& s) {
             for (std::size_t i = 0; i <= kvr::LessonBoardState::kMaxStrokes; ++i) s.addStroke(stroke);
         }},
        {"points",
         [&](kvr::LessonBoardState& s) {
             s.addStroke(hostileStroke(1, 2, 1000));
             s.addStroke(hostileStroke(1, 3, static_cast<int>(kvr::LessonBoardState::kMaxPoints) - 999));
         }},
        {"pages",
         [&](kvr::LessonBoardState& s) {
             for (std::size_t i = 0; i <= kvr::LessonBoardState::kMaxPages; ++i)
                 s.clearPage(static_cast<std::int32_t>(i));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvr::LessonBoardState state;
        c.fill(state);
        EXPECT_TRUE(state.overflowed());
        EXPECT_TRUE(state.pages().empty());
        EXPECT_EQ(state.strokeCount(), 0u);
        // Nothing more is held while it is given up.
        state.addStroke(stroke);
        EXPECT_EQ(state.strokeCount(), 0u);
        state.reset();
        EXPECT_FALSE(state.overflowed());
        state.addStroke(stroke);
        EXPECT_EQ(state.strokeCount(), 1u);
    }
    // Right at the limits it holds all; a clear gives its strokes' room back.
    kvr::LessonBoardState full;
    for (std::size_t i = 0; i < kvr::LessonBoardState::kMaxStrokes; ++i) full.addStroke(stroke);
    EXPECT_FALSE(full.overflowed());
    full.clearPage(0);
    EXPECT_EQ(full.strokeCount(), 0u);
    EXPECT_EQ(full.pointCount(), 0u);
    full.addStroke(stroke);
    EXPECT_FALSE(full.overflowed());
}

// Built a slice at a time, the pieces are the ones built at once.
TEST(LessonBoardStateBound, PiecesBuiltInSlicesAreThePiecesBuiltAtOnce) {
    kvr::LessonBoardState board;
    for (int page = 0; page < 5; ++page) {
        for (int i = 0; i < 40; ++i) board.addStroke(hostileStroke(page, i, 30));
        board.setScroll(page, 0.25f);
    }
    board.clearPage(7);
    const auto whole = kvr::LessonBoardState::piecesOf(board.pages(), "m", 3, 2, "[]", 2000);
    kvr::LessonBoardState::PieceBuilder builder(board.pages(), "m", 3, 2, "[]", 2000);
    int slices = 1;
    while (!builder.step(0)) ++slices;
    EXPECT_GT(slices, 1);
    EXPECT_EQ(builder.takePieces(), whole);
}

// What changes while the pieces are built goes in with them: the member puts together the
// board as it stood when the build ended, a clear on a page already written included.
TEST(LessonBoardStateBound, ChangesWhileThePiecesAreBuiltEndInTheBoardAsTheBuildEnds) {
    kvr::LessonBoardState board;
    for (int page = 0; page < 4; ++page)
        for (int i = 0; i < 30; ++i) board.addStroke(hostileStroke(page, i, 30));
    kvr::LessonBoardState::PieceBuilder builder(board.pages(), "m", 5, 1, "[]", 1500);
    ASSERT_FALSE(builder.step(0));
    // Page 0 is written by now; page 3 not yet.
    const auto change = [&](auto&& apply) {
        apply(board);
        apply(builder);
    };
    change([](auto& b) { b.addStroke(hostileStroke(0, 100, 30)); });
    change([](auto& b) { b.clearPage(0); });
    change([](auto& b) { b.addStroke(hostileStroke(0, 101, 30)); });
    change([](auto& b) { b.addStroke(hostileStroke(3, 102, 30)); });
    change([](auto& b) { b.clearPage(2); });
    change([](auto& b) { b.clearPage(9); });
    change([](auto& b) { b.setScroll(1, 0.5f); });
    builder.setPageShown(2);
    while (!builder.step(0)) {
    }
    kvr::LessonBoardState::Assembly assembly;
    auto step = kvr::LessonBoardState::Assembly::Step::Refused;
    for (const auto& piece : builder.takePieces()) step = assembly.take(piece);
    ASSERT_EQ(step, kvr::LessonBoardState::Assembly::Step::Complete);
    EXPECT_EQ(assembly.pageShown(), 2);
    kvr::LessonBoardState taken;
    taken.setPages(assembly.pages());
    EXPECT_EQ(hostilePages(taken), hostilePages(board));
    EXPECT_EQ(hostilePages(taken)[0].size(), 1u);
    EXPECT_TRUE(assembly.pages()[9].cleared);
    EXPECT_EQ(assembly.pages()[1].scroll, 0.5f);
}

}  // namespace
}  // namespace catchuphostile

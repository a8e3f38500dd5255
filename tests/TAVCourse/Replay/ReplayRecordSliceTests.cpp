// The replay's regular reads of what became due take a slice of the records at a time,
// however many of them share one moment: a damaged or hostile recording with millions at
// one time cannot make one read cost without end. The rest come in the next reads, none
// lost, none twice, in record order. Shown with a small limit over a few dozen records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataTransfer/CourseChat.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"

namespace {

using nlohmann::json;

constexpr const char* kSliceLesson = "CR2101";
constexpr std::int64_t kMark = 4;

json mark(std::int64_t page, int seq) { return {{"ActionTypeKey", "data_name_mark"}, {"data", {{"PageIdKey", page}, {"seq", seq}}}}; }
json stroke(std::int64_t page) {
    return {{"ActionTypeKey", "data_name_action"},
            {"data",
             {{"actionType", 0},
              {"width", 0.004},
              {"pageId", page},
              {"type", 4 + 2048},
              {"pointsArr", json::array({{{"x", 0.1}, {"y", 0.2}}, {{"x", 0.3}, {"y", 0.2}}})}}}};
}

class ReplayRecordSlices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory("TAVCourse/Replay/RecordSlices")));
        auto writer = kvr::PlaybackManager::initWithCourseId(kSliceLesson);
        writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
        writer->doodleRecordQueue()->sync([] {});
        double now = 0;
        auto at = [&](double ms) {
            pf::Clock::advance((ms - now) / 1000.0);
            now = ms;
        };
        auto board = [&](const json& envelope, std::int64_t page, std::int64_t kind) {
            writer->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
            writer->doodleRecordQueue()->sync([] {});
        };
        at(100);
        board(stroke(0), 0, 1);
        // The flood, all at one moment: marks of page 0 with a stroke among them, and marks
        // of a page not shown, which the reads pass over but still look at.
        at(500);
        for (int seq = 0; seq < 30; ++seq) {
            if (seq == 10)
                for (int other = 0; other < 7; ++other) board(mark(5, 100 + other), 5, kMark);
            if (seq == 20) board(stroke(0), 0, 1);
            board(mark(0, seq), 0, kMark);
        }
        for (int line = 0; line < 30; ++line) {
            writer->recordIMWithMessageDic({{"userid", "10002"}, {"role", 1}, {"content", "第" + std::to_string(line) + "句"},
                                            {"msgtype", 1}, {"username", "老师"}});
            writer->imRecordQueue()->sync([] {});
        }
        at(900);
        board(stroke(0), 0, 1);
        writer->stopRecord();
    }
    void TearDown() override { pf::RunLoop::main().reset(); }

    // What one read hands, as names: "s" a stroke, else the mark's number.
    static std::vector<std::string> names(const kvr::PlaybackManager::DoodleModels& models) {
        std::vector<std::string> out;
        for (const auto& m : models) {
            auto command = std::dynamic_pointer_cast<kvr::PlaybackDoodleCommandModel>(m);
            out.push_back(command && command->actionKeyData ? std::to_string(command->actionKeyData->value("seq", -1))
                                                            : std::string("s"));
        }
        return out;
    }
    static kvr::PlaybackManager::DoodleModels readBoard(const std::shared_ptr<kvr::PlaybackManager>& r, std::uint64_t ms) {
        bool done = false;
        kvr::PlaybackManager::DoodleModels out;
        r->asyncGetDoodleDataListBetweenLastTsWithCurrentTsCompleteBlock(ms, [&](const auto& models) {
            out = models;
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return out;
    }
    static std::vector<std::string> readChat(const std::shared_ptr<kvr::PlaybackManager>& r, std::uint64_t ms) {
        bool done = false;
        std::vector<std::string> out;
        r->asyncGetIMDataListBetweenLastTsWithCurrentTsCompleteBlock(ms, [&](const auto& chats) {
            for (const auto& c : chats) out.push_back(c->content());
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return out;
    }

    pf::testing::VirtualClockScope clock;
};

TEST_F(ReplayRecordSlices, ManyRecordsAtOneMomentComeASliceAReadAllOfThemInOrder) {
    // Read whole, as a reader whose limit the records do not reach.
    auto whole = kvr::PlaybackManager::initWithCourseId(kSliceLesson);
    std::vector<std::string> board = names(readBoard(whole, 1000));
    ASSERT_EQ(board.size(), 33u);
    std::vector<std::string> chat = readChat(whole, 1000);
    ASSERT_EQ(chat.size(), 30u);
    EXPECT_EQ(board[0], "s");
    EXPECT_EQ(board[1], "0");
    EXPECT_EQ(board.back(), "s");
    EXPECT_EQ(chat.front(), "第0句");

    for (const std::size_t limit : {1u, 4u, 7u}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        auto sliced = kvr::PlaybackManager::initWithCourseId(kSliceLesson);
        sliced->setReadRecordLimit(limit);
        std::vector<std::string> boardRead, chatRead;
        std::int64_t reads = 0;
        // A tick at 0.6 s, then more at 1 s while the rest comes.
        std::vector<std::uint64_t> ticks{600};
        ticks.resize(50, 1000);
        for (const std::uint64_t ms : ticks) {
            auto got = names(readBoard(sliced, ms));
            auto lines = readChat(sliced, ms);
            ++reads;
            // A read looks at `limit` records at most, whatever it hands: so far no read
            // went further than that many a read (the page not shown's included).
            EXPECT_LE(got.size(), limit);
            EXPECT_LE(sliced->lastDoodleIndex() + 1, reads * static_cast<std::int64_t>(limit));
            EXPECT_LE(lines.size(), limit);
            EXPECT_LE(sliced->lastIMIndex() + 1, reads * static_cast<std::int64_t>(limit));
            boardRead.insert(boardRead.end(), got.begin(), got.end());
            chatRead.insert(chatRead.end(), lines.begin(), lines.end());
        }
        EXPECT_EQ(boardRead, board);
        EXPECT_EQ(chatRead, chat);
        // Nothing is left over for a read at the same moment.
        EXPECT_TRUE(readBoard(sliced, 1000).empty());
        EXPECT_TRUE(readChat(sliced, 1000).empty());
    }
}

// A seek while the flood is read, as the screen makes it (the chat's state reset, then the
// board's page and the chat line at that moment): the reads after it go on from the seek's
// position, whatever the slices before it had looked at, board and chat alike. A seek to
// the flood's own moment lands on one of its records: the rest follow in the next reads.
TEST_F(ReplayRecordSlices, ASeekDuringAFloodStartsTheSlicesAgainFromItsMoment) {
    auto whole = kvr::PlaybackManager::initWithCourseId(kSliceLesson);
    const std::vector<std::string> board = names(readBoard(whole, 1000));
    const std::vector<std::string> chat = readChat(whole, 1000);
    ASSERT_EQ(board.size(), 33u);

    const struct {
        std::uint64_t seekMs;
        std::size_t boardFrom, chatFrom;  // of the whole reads, what comes after the seek
    } seeks[] = {{100, 1, 0}, {300, 1, 0}, {700, 32, 30}, {500, 0, 0}};
    for (const auto& c : seeks) {
        SCOPED_TRACE("seek to " + std::to_string(c.seekMs));
        auto sliced = kvr::PlaybackManager::initWithCourseId(kSliceLesson);
        sliced->setReadRecordLimit(4);
        // Two slices into the flood, one passing over the page not shown.
        for (int i = 0; i < 3; ++i) {
            readBoard(sliced, 1000);
            readChat(sliced, 1000);
        }
        sliced->resetIMIndexState();
        bool seeked = false, chatSeeked = false;
        sliced->asyncGetOnePageDoodleListSeekTsCompleteBlock(c.seekMs, [&](const auto&, std::uint64_t) { seeked = true; });
        sliced->asyncGetImDataWithSeekTsCompleteBlock(c.seekMs, [&](const auto&) { chatSeeked = true; });
        ASSERT_TRUE(pf::testing::runUntil([&] { return seeked && chatSeeked; }));
        const auto chatAt = static_cast<std::size_t>(sliced->lastIMIndex() + 1);
        std::vector<std::string> boardRead, chatRead;
        for (int i = 0; i < 40; ++i) {
            auto got = names(readBoard(sliced, 1000));
            auto lines = readChat(sliced, 1000);
            boardRead.insert(boardRead.end(), got.begin(), got.end());
            chatRead.insert(chatRead.end(), lines.begin(), lines.end());
        }
        if (c.seekMs == 500) {
            // Past the record it landed on, all of the flood's rest and what follows it.
            ASSERT_LE(chatAt, chat.size());
            EXPECT_EQ(chatRead, std::vector<std::string>(chat.begin() + static_cast<std::ptrdiff_t>(chatAt), chat.end()));
            ASSERT_LE(boardRead.size(), board.size());
            EXPECT_GE(boardRead.size(), 2u);
            EXPECT_EQ(boardRead, std::vector<std::string>(board.end() - static_cast<std::ptrdiff_t>(boardRead.size()), board.end()));
            continue;
        }
        EXPECT_EQ(boardRead, std::vector<std::string>(board.begin() + static_cast<std::ptrdiff_t>(c.boardFrom), board.end()));
        EXPECT_EQ(chatRead, std::vector<std::string>(chat.begin() + static_cast<std::ptrdiff_t>(c.chatFrom), chat.end()));
    }
}

// Records with large bodies at one moment: a read parses its budget of body bytes at most
// (the first record's always), the rest come in the next reads, in order, none lost. Six
// records of 20 KB each on the board and in the chat, under two budgets.
TEST_F(ReplayRecordSlices, BodiesPastOneReadsBudgetComeInTheNextReads) {
    constexpr const char* kBigLesson = "CR2102";
    const std::string pad(20000, 'x');
    auto writer = kvr::PlaybackManager::initWithCourseId(kBigLesson);
    writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    writer->doodleRecordQueue()->sync([] {});
    pf::Clock::advance(0.5);
    for (int seq = 0; seq < 6; ++seq) {
        json big = mark(0, seq);
        big["data"]["pad"] = pad;
        writer->recordDoodleWithDoodleDicPageIdCmdType(big, 0, kMark);
        writer->doodleRecordQueue()->sync([] {});
        writer->recordIMWithMessageDic({{"userid", "10002"}, {"role", 1}, {"content", std::to_string(seq) + pad},
                                        {"msgtype", 1}, {"username", "老师"}});
        writer->imRecordQueue()->sync([] {});
    }
    writer->stopRecord();

    using Reads = std::vector<std::vector<std::string>>;
    const struct {
        std::uint64_t budget;
        Reads expected;
    } cases[] = {
        {64 * 1024, {{"0", "1", "2"}, {"3", "4", "5"}, {}}},
        // Under one body: a record a read, so the reads still move on.
        {16 * 1024, {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("budget " + std::to_string(c.budget));
        auto reader = kvr::PlaybackManager::initWithCourseId(kBigLesson);
        reader->setReadBodyBytes(c.budget);
        Reads board, chat;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            board.push_back(names(readBoard(reader, 1000)));
            std::vector<std::string> lines;
            for (const auto& line : readChat(reader, 1000)) lines.push_back(line.substr(0, 1));
            chat.push_back(lines);
        }
        EXPECT_EQ(board, c.expected);
        EXPECT_EQ(chat, c.expected);
    }
}

}  // namespace

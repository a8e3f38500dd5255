/*
 * Turns the recorder's callback-style reads into plain return values for tests. A test starts a
 * recorder, records at rising times through one shared `now`, then reads. The read helpers start a
 * request, run the loop until its completion block has set a flag, and return what the block
 * copied out. Board reads and seeks move the recorder's own position, so the order of calls
 * decides what a later read returns.
 */
#pragma once
// A lesson recorder in a fresh documents folder on the virtual clock, with helpers
// that wait for its writes and reads.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CourseHandle/DoodleAction.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"

namespace playbacktest {

using nlohmann::json;
using Recorder = std::shared_ptr<kvr::PlaybackManager>;

// A file that cannot be read gives the same empty string as an empty file.
inline std::string playbackFileText(const std::string& path) {
    auto bytes = pf::FileManager::contentsAtPath(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

inline void playbackWriteFile(const std::string& path, const std::string& bytes) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
    // failure recorded.
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(path), true));
    ASSERT_TRUE(pf::FileManager::createFileAtPath(path, {bytes.begin(), bytes.end()}));
}

// Two points, 0.125 apart: x = 0.25 gives 0.25 and 0.375. Multiples of 0.125 are exact doubles, so
// tests can compare them with ==.
inline json playbackStrokeEnvelope(std::int64_t page, double x) {
    return {{"ActionTypeKey", "data_name_action"},
            {"data",
             {{"actionType", 0},
              {"width", 0.004},
              {"pageId", page},
              {"type", 4 + 2048},
              {"pointsArr", json::array({{{"x", x}, {"y", 0.25}}, {{"x", x + 0.125}, {"y", 0.25}}})}}}};
}
inline json playbackPageEnvelope(const char* name, std::int64_t page) {
    return {{"ActionTypeKey", name}, {"data", {{"PageIdKey", page}}}};
}
inline json playbackChatLine(const std::string& text) {
    return {{"userid", "10001"}, {"role", 1}, {"content", text}, {"msgtype", 1}, {"username", "nick10001"}};
}

// Waiting for a recorder's writes and reads.
struct PlaybackWaits {
    // Waits until both record queues have written what they were given.
    static void flush(const Recorder& r) {
        // The empty block is a marker: sync returns once it has run, behind the writes queued
        // earlier.
        r->doodleRecordQueue()->sync([] {});
        r->imRecordQueue()->sync([] {});
    }
    // A started recorder whose timeline is the virtual time since now.
    static Recorder started(const std::string& courseId) {
        auto r = kvr::PlaybackManager::initWithCourseId(courseId);
        r->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
        // The version reads 2 only once the start's file is written. EXPECT is used since ASSERT
        // cannot leave a function that returns a value.
        EXPECT_TRUE(pf::testing::runUntil([&] { return r->getPlaybackVersion() == 2; }));
        return r;
    }
    // Records at `ms` of the recorder's timeline (exact binary fractions of a second).
    static void recordAt(const Recorder& r, double& now, double ms, const json& envelope, std::int64_t page,
                         std::int64_t kind) {
        // Advances by the difference only: from now = 500 to ms = 1250 is 0.75 s. Times must not
        // fall, and recordAt and chatAt must share one `now`, as both move the same clock.
        pf::Clock::advance((ms - now) / 1000.0);
        now = ms;
        r->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
        flush(r);
    }
    static void chatAt(const Recorder& r, double& now, double ms, const json& line) {
        pf::Clock::advance((ms - now) / 1000.0);
        now = ms;
        r->recordIMWithMessageDic(line);
        flush(r);
    }

    // `t` is the time to read up to; the start is the position left by the previous read or seek.
    // A second call with the same `t` therefore finds nothing new.
    static kvr::PlaybackManager::DoodleModels readSince(const Recorder& r, std::uint64_t t) {
        bool done = false;
        kvr::PlaybackManager::DoodleModels out;
        r->asyncGetDoodleDataListBetweenLastTsWithCurrentTsCompleteBlock(t, [&](const auto& models) {
            out = models;
            // Set last, so the wait cannot end before the result is stored.
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return out;
    }
    // Gives the strokes on the board at `t` and their page, and leaves the position there for
    // readSince to go on from.
    static std::pair<kvr::PlaybackManager::Strokes, std::uint64_t> seek(const Recorder& r, std::uint64_t t) {
        bool done = false;
        std::pair<kvr::PlaybackManager::Strokes, std::uint64_t> out;
        r->asyncGetOnePageDoodleListSeekTsCompleteBlock(t, [&](const auto& strokes, std::uint64_t page) {
            out = {strokes, page};
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return out;
    }
    // Null when no line is showing: one sent at 4000 shows up to 14000 and is gone at 14001.
    static std::shared_ptr<kvr::CourseChat> chatSeek(const Recorder& r, std::uint64_t t) {
        bool done = false;
        std::shared_ptr<kvr::CourseChat> out;
        r->asyncGetImDataWithSeekTsCompleteBlock(t, [&](const auto& chat) {
            out = chat;
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return out;
    }
    // Moves the delivered chat position on; resetIMIndexState makes the lines come again.
    static std::vector<std::string> chatsSince(const Recorder& r, std::uint64_t t) {
        bool done = false;
        std::vector<std::string> out;
        r->asyncGetIMDataListBetweenLastTsWithCurrentTsCompleteBlock(t, [&](const auto& chats) {
            for (auto& c : chats) out.push_back(c->content());
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return out;
    }
    // Lists the lines from the beginning up to `t` and leaves the delivered position alone, so it
    // can go back and forth.
    static std::vector<std::string> chatsUntil(const Recorder& r, std::uint64_t t) {
        bool done = false;
        std::vector<std::string> out;
        r->asyncGetIMDataListUntilSeekTsCompleteBlock(t, [&](const auto& chats) {
            for (auto& c : chats) out.push_back(c->content());
            done = true;
        });
        EXPECT_TRUE(pf::testing::runUntil([&] { return done; }));
        return out;
    }
    // The first point's x of each stroke.
    static std::vector<double> xs(const kvr::PlaybackManager::Strokes& strokes) {
        std::vector<double> out;
        // Each stroke needs at least one point.
        for (auto& s : strokes) out.push_back(s->toDictionary()["pointsArr"][0]["x"].get<double>());
        return out;
    }
};

class PlaybackTest : public ::testing::Test, public PlaybackWaits {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder, such as DataTransfer/Reading.ChatByTime, so tests
        // share no files. A failure here skips the test body.
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("DataTransfer/") +
                                                                        info->test_suite_name() + "." + info->name())));
    }
    void TearDown() override { pf::RunLoop::main().reset(); }

    // As a member it is in place before SetUp and lasts until after TearDown.
    pf::testing::VirtualClockScope clock_;
};

}  // namespace playbacktest

// The lesson recorder's writing side: the folder and file names, every byte of the
// index, body and version files, the timeline, and what is not written.

#include "PlaybackFixture.h"

#include "Platform/Foundation/Date.h"

namespace playbacktest {
namespace {

using Recording = PlaybackTest;

std::string recorderLe(std::uint64_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

TEST_F(Recording, FolderAndFileNames) {
    auto r = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004");
    const std::string folder = pf::AppFolders::documents() + "/PlaybackData/CR1004";
    EXPECT_EQ(r->filesFolder(), "PlaybackData/CR1004/");
    EXPECT_EQ(r->playbackFolderPath(), folder);
    EXPECT_EQ(r->doodelIndexFilePath(), folder + "/doodle_index");
    EXPECT_EQ(r->imIndexFilePath(), folder + "/im_index");
    EXPECT_EQ(r->imbodyFilePath(), folder + "/im_body");
    EXPECT_EQ(r->verFilePath(), folder + "/ver");
    EXPECT_EQ(r->getDoodleBodyPathWithPageId(12), folder + "/doodle_body_12");
    EXPECT_EQ(r->getDoodleBodyPathWithPageId(0), folder + "/doodle_body_0");

    struct Case {
        const char* url;
        const char* file;
    };
    for (const Case& c : std::vector<Case>{{"https://cdn.test/a.mp3?x=1", "voice.mp3"},
                                           {"https://cdn.test/a.mp4", "voice.mp4"},
                                           {"https://cdn.test/a.mp4.mp3", "voice.mp3"},
                                           {"https://cdn.test/a.m4a", "voice.aac"},
                                           {"", "voice.aac"}}) {
        auto fresh = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004");
        EXPECT_EQ(fresh->getAudioPathWithUrl(c.url), folder + "/" + c.file) << c.url;
    }
    // The first address fixes the audio file for the instance.
    EXPECT_EQ(r->getAudioPathWithUrl("https://cdn.test/a.mp4"), folder + "/voice.mp4");
    EXPECT_EQ(r->getAudioPathWithUrl("https://cdn.test/a.mp3"), folder + "/voice.mp4");
}

TEST_F(Recording, LessonIdsThatAreNoSafeFolderNameWriteNothing) {
    for (const char* id : {"", "..", ".", "../CR1004", "CR/1004", "CR\\1004"}) {
        auto r = kvr::PlaybackManager::initWithCourseId(id);
        EXPECT_EQ(r->playbackFolderPath(), "") << id;
        EXPECT_EQ(r->filesFolder(), "") << id;
        EXPECT_EQ(r->doodelIndexFilePath(), "") << id;
        EXPECT_EQ(r->getDoodleBodyPathWithPageId(1), "") << id;
        EXPECT_EQ(r->getAudioPathWithUrl("a.mp3"), "") << id;
        r->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
        r->recordDoodleWithDoodleDicPageIdCmdType(playbackPageEnvelope("data_name_select", 1), 1, 3);
        r->recordIMWithMessageDic(playbackChatLine("hi"));
        flush(r);
        EXPECT_FALSE(r->voiceIsExistWithUrl("a.mp3"));
        EXPECT_EQ(r->getPlaybackVersion(), -1);
    }
    pf::testing::runFor(0.5);
    // Nothing anywhere: not in the documents folder, not beside it, not in the working folder.
    const std::string home = pf::FileManager::parentPath(pf::AppFolders::documents());
    for (auto& sub : pf::FileManager::subpathsOfDirectoryAtPath(home).value_or(std::vector<std::string>{}))
        EXPECT_EQ(sub.find("doodle"), std::string::npos) << sub;
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pf::AppFolders::documents() + "/PlaybackData/doodle_index"));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath("doodle_index"));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath("ver"));
}

TEST_F(Recording, FilesHoldTheRecordsByteForByte) {
    auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
    // The class started 5.5 s before the server's now.
    r->startRecordWithSysStartTimeSysCurTime(pf::Date{1000.0}, pf::Date{1005.5});
    EXPECT_EQ(r->hadRecordTimespan(), 5500);
    ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileExistsAtPath(r->verFilePath()); }));
    EXPECT_EQ(playbackFileText(r->verFilePath()), std::string("\x02\x00\x00\x00", 4));

    double now = 0;
    recordAt(r, now, 1250, playbackPageEnvelope("data_name_clean", 12), 12, 2);
    recordAt(r, now, 1750, playbackPageEnvelope("data_name_select", 12), 12, 3);
    chatAt(r, now, 2000, playbackChatLine("上课"));

    const std::string clean = "{\n  \"ActionTypeKey\": \"data_name_clean\",\n  \"data\": {\n    \"PageIdKey\": 12\n  }\n}";
    const std::string select = "{\n  \"ActionTypeKey\": \"data_name_select\",\n  \"data\": {\n    \"PageIdKey\": 12\n  }\n}";
    EXPECT_EQ(playbackFileText(r->getDoodleBodyPathWithPageId(12)), clean + select);
    EXPECT_EQ(playbackFileText(r->doodelIndexFilePath()),
              recorderLe(6750, 8) + recorderLe(0, 8) + recorderLe(clean.size(), 8) + recorderLe(12, 2) +
                  recorderLe(2, 2) + recorderLe(7250, 8) + recorderLe(clean.size(), 8) +
                  recorderLe(select.size(), 8) + recorderLe(12, 2) + recorderLe(3, 2));

    const std::string chat = playbackFileText(r->imbodyFilePath());
    EXPECT_EQ(json::parse(chat), playbackChatLine("上课"));
    EXPECT_NE(chat.find("\n  \"content\": \"上课\""), std::string::npos) << "pretty-printed";
    EXPECT_EQ(playbackFileText(r->imIndexFilePath()), recorderLe(7500, 8) + recorderLe(0, 8) + recorderLe(chat.size(), 8));
    EXPECT_EQ(r->getStartTimeOffsetTs(), 7500u);
}

TEST_F(Recording, WhatIsNotWritten) {
    auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
    // Before the start.
    r->recordDoodleWithDoodleDicPageIdCmdType(playbackPageEnvelope("data_name_select", 1), 1, 3);
    r->recordIMWithMessageDic(playbackChatLine("early"));
    flush(r);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(r->playbackFolderPath()));

    r->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    EXPECT_EQ(r->hadRecordTimespan(), 0);
    r->recordDoodleWithDoodleDicPageIdCmdType(json::object(), 1, 3);
    r->recordIMWithMessageDic(json::object());
    // Page ids the index cannot hold.
    r->recordDoodleWithDoodleDicPageIdCmdType(playbackPageEnvelope("data_name_select", 65536), 65536, 3);
    r->recordDoodleWithDoodleDicPageIdCmdType(playbackPageEnvelope("data_name_select", -1), -1, 3);
    flush(r);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(r->doodelIndexFilePath()));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(r->imIndexFilePath()));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(r->imbodyFilePath()));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(r->getDoodleBodyPathWithPageId(65536)));
    EXPECT_EQ(pf::FileManager::fileSizeAtPath(r->doodelIndexFilePath()), 0u);

    // A path-only instance records nothing even when asked to start.
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR2001");
    paths->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    paths->recordDoodleWithDoodleDicPageIdCmdType(playbackPageEnvelope("data_name_select", 1), 1, 3);
    pf::testing::runFor(0.5);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(paths->playbackFolderPath()));
}

TEST_F(Recording, ReEntryClearIsRecordedOnceAndOnlyOnPagesWithRecords) {
    auto r = started("CR1004");
    double now = 0;
    recordAt(r, now, 500, playbackStrokeEnvelope(2, 0.0), 2, 1);
    const auto indexSize = [&] { return pf::FileManager::fileSizeAtPath(r->doodelIndexFilePath()); };
    ASSERT_EQ(indexSize(), 28u);

    struct Case {
        const char* what;
        json envelope;
        std::uint64_t indexAfter;
    };
    const std::vector<Case> cases = {
        {"a page without a body file", playbackPageEnvelope("data_name_clean", 3), 28},
        {"not a clear", playbackPageEnvelope("data_name_select", 2), 28},
        {"no page", {{"ActionTypeKey", "data_name_clean"}, {"data", json::object()}}, 28},
        {"a page with records", playbackPageEnvelope("data_name_clean", 2), 56},
        {"the same page again", playbackPageEnvelope("data_name_clean", 2), 56},
    };
    for (const Case& c : cases) {
        r->recordCleanCommandOnExistDoodleFileWithDataDicPageId(c.envelope, 99);
        flush(r);
        EXPECT_EQ(indexSize(), c.indexAfter) << c.what;
    }
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(r->getDoodleBodyPathWithPageId(3)));
    EXPECT_EQ(seek(r, 1000).first.size(), 0u) << "the recorded clear hides the stroke before it";
}

TEST_F(Recording, ARecorderOfARunningClassAppendsToTheSameFiles) {
    {
        auto first = kvr::PlaybackManager::initWithCourseId("CR1004");
        first->startRecordWithSysStartTimeSysCurTime(pf::Date{1000.0}, pf::Date{1001.0});
        first->recordDoodleWithDoodleDicPageIdCmdType(playbackStrokeEnvelope(1, 0.0), 1, 1);
        flush(first);
    }
    pf::Clock::advance(30);
    // The teacher comes back 30 s later: the server says the class began 31 s ago.
    auto second = kvr::PlaybackManager::initWithCourseId("CR1004");
    second->startRecordWithSysStartTimeSysCurTime(pf::Date{1000.0}, pf::Date{1031.0});
    pf::Clock::advance(0.5);
    second->recordDoodleWithDoodleDicPageIdCmdType(playbackStrokeEnvelope(1, 0.25), 1, 1);
    flush(second);

    auto reader = kvr::PlaybackManager::initWithCourseId("CR1004");
    auto models = readSince(reader, 100000);
    ASSERT_EQ(models.size(), 0u) << "both strokes are on page 1, the reader starts on page 0";
    auto [strokes, page] = seek(reader, 100000);
    EXPECT_EQ(page, 1u);
    EXPECT_EQ(xs(strokes), (std::vector<double>{0.0, 0.25}));
    auto index = kvr::PlaybackRecordFormat::decodeDoodleIndex(playbackFileText(reader->doodelIndexFilePath()));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].ts, 1000u);
    EXPECT_EQ(index[1].ts, 31500u);
    EXPECT_EQ(index[1].offset, index[0].size);
}

// The device's wall clock set mid-lesson (as the network does on a phone) moves no record
// on the time line: offsets are the server's class time at the start plus elapsed time.
TEST_F(Recording, AWallClockSetDuringClassMovesNoOffset) {
    struct Case {
        const char* what;
        double jump;
    };
    const Case cases[] = {{"no jump", 0}, {"+1 h", 3600}, {"-1 h", -3600}, {"+1 day", 86400}, {"-1 day", -86400}};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = kvr::PlaybackManager::initWithCourseId("CR20" + std::to_string(run++));
        const double wall = pf::Clock::now();
        r->startRecordWithSysStartTimeSysCurTime(pf::Date{wall - 600}, pf::Date{wall});
        pf::Clock::advance(5);
        pf::Clock::setVirtualNow(pf::Clock::now() + c.jump);
        EXPECT_EQ(r->getStartTimeOffsetTs(), 605000u);
        pf::Clock::advance(5);
        r->recordDoodleWithDoodleDicPageIdCmdType(playbackStrokeEnvelope(0, 0.5), 0, 1);
        r->recordIMWithMessageDic(playbackChatLine("after the jump"));
        flush(r);
        auto doodles = kvr::PlaybackRecordFormat::decodeDoodleIndex(playbackFileText(r->doodelIndexFilePath()));
        auto chats = kvr::PlaybackRecordFormat::decodeIMIndex(playbackFileText(r->imIndexFilePath()));
        ASSERT_EQ(doodles.size(), 1u);
        ASSERT_EQ(chats.size(), 1u);
        EXPECT_EQ(doodles[0].ts, 610000u);
        EXPECT_EQ(chats[0].ts, 610000u);
        EXPECT_EQ(xs(seek(r, 611000).first), (std::vector<double>{0.5}));
        EXPECT_EQ(chatsUntil(r, 611000), (std::vector<std::string>{"after the jump"}));
    }
}

// A server whose class start lies after its own now gives offsets from 0, never a
// negative one wrapped to an offset no replay reaches.
TEST_F(Recording, AClassStartAfterTheServersNowStartsTheTimeLineAtZero) {
    auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
    r->startRecordWithSysStartTimeSysCurTime(pf::Date{1000.0}, pf::Date{990.0});
    EXPECT_EQ(r->getStartTimeOffsetTs(), 0u);
    pf::Clock::advance(12);
    EXPECT_EQ(r->getStartTimeOffsetTs(), 2000u);
}

}  // namespace
}  // namespace playbacktest

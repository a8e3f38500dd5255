// The lesson recorder's reading side: the near index, incremental board reads, seeks
// across page turns and clears, chat by time, the version, and hostile index files.

#include <filesystem>

#include "PlaybackFixture.h"

namespace playbacktest {
namespace {

using Reading = PlaybackTest;

struct ReaderRecord {
    double ms;
    json envelope;
    std::int64_t page, kind;
};

// Records the list with a recorder started now, then gives a fresh reader of the files.
// The start's version file is waited for, so no write of it is left running.
Recorder readerOf(const std::vector<ReaderRecord>& records, const std::vector<std::pair<double, json>>& chats = {}) {
    auto writer = PlaybackWaits::started("CR1004");
    double now = 0;
    for (auto& r : records) {
        pf::Clock::advance((r.ms - now) / 1000.0);
        now = r.ms;
        writer->recordDoodleWithDoodleDicPageIdCmdType(r.envelope, r.page, r.kind);
        writer->doodleRecordQueue()->sync([] {});
    }
    for (auto& [ms, line] : chats) {
        pf::Clock::advance((ms - now) / 1000.0);
        now = ms;
        writer->recordIMWithMessageDic(line);
        writer->imRecordQueue()->sync([] {});
    }
    return kvr::PlaybackManager::initWithCourseId("CR1004");
}

TEST(PlaybackNearIndex, NewestRecordAtOrBeforeThePosition) {
    auto records = [](std::vector<std::uint64_t> ts) {
        std::vector<kvr::PlaybackDoodleIndexRecord> out;
        for (auto t : ts) out.push_back({t, 0, 0, 0, 1});
        return out;
    };
    struct Case {
        std::vector<std::uint64_t> ts;
        std::uint64_t t;
        std::int64_t near;
    };
    for (const Case& c : std::vector<Case>{{{500, 1000, 1000}, 1000, 2},
                                           {{500, 1000, 1000}, 999, 0},
                                           {{500, 1000, 1000}, 5000, 2},
                                           {{500, 1000, 1000}, 400, -1},
                                           {{500, 1000, 1000}, 500, 0},
                                           {{100, 200, 300, 400}, 250, 1},
                                           {{100, 200, 300, 400}, 350, 2},
                                           {{100, 200, 300, 400}, 200, 1},
                                           {{100}, 100, 0},
                                           {{100}, 99, -1},
                                           {{100}, 101, 0},
                                           {{}, 5, -1}}) {
        EXPECT_EQ(kvr::PlaybackManager::getNearTsIndexOfDataWithTsDataSource(c.t, records(c.ts)), c.near)
            << "t=" << c.t << " of " << c.ts.size();
    }
}

TEST(PlaybackIndexDecode, WholeRecordsOnly) {
    struct Case {
        std::size_t bytes, board, chat;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {23, 0, 0}, {24, 0, 1}, {27, 0, 1}, {28, 1, 1}, {47, 1, 1},
                                           {48, 1, 2}, {57, 2, 2}}) {
        const std::string file(c.bytes, '\x01');
        EXPECT_EQ(kvr::PlaybackRecordFormat::decodeDoodleIndex(file).size(), c.board) << c.bytes;
        EXPECT_EQ(kvr::PlaybackRecordFormat::decodeIMIndex(file).size(), c.chat) << c.bytes;
    }
    auto two = kvr::PlaybackRecordFormat::decodeDoodleIndex(std::string(57, '\x01'));
    EXPECT_EQ(two[1].ts, 0x0101010101010101u);
    EXPECT_EQ(two[1].pageId, 0x0101);
}

TEST_F(Reading, IncrementalBoardReadsFollowTheCurrentPage) {
    auto r = readerOf({{0, playbackStrokeEnvelope(0, 0.0), 0, 1},
                       {500, playbackStrokeEnvelope(1, 0.125), 1, 1},
                       {1000, playbackPageEnvelope("data_name_select", 1), 1, 3},
                       {1500, playbackStrokeEnvelope(1, 0.25), 1, 1}});
    auto first = readSince(r, 0);
    ASSERT_EQ(first.size(), 1u) << "a record at 0 ms on the current page";
    EXPECT_EQ(first[0]->cmdType, 1);
    EXPECT_EQ(first[0]->ts, 0);
    EXPECT_EQ(r->lastDoodleIndex(), 0);

    // A stroke on another page: nothing, and the position stays for the next read.
    EXPECT_TRUE(readSince(r, 700).empty());
    EXPECT_EQ(r->lastDoodleIndex(), 0);

    auto turn = readSince(r, 1200);
    ASSERT_EQ(turn.size(), 1u);
    auto command = std::dynamic_pointer_cast<kvr::PlaybackDoodleCommandModel>(turn[0]);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->actionKey, "data_name_select");
    ASSERT_TRUE(command->actionKeyData);
    EXPECT_EQ(*command->actionKeyData, json({{"PageIdKey", 1}}));
    EXPECT_EQ(command->pageId, 1);
    EXPECT_EQ(command->index, 2);
    EXPECT_EQ(r->currentPageId(), 1u);

    auto stroke = readSince(r, 9000);
    ASSERT_EQ(stroke.size(), 1u);
    auto model = std::dynamic_pointer_cast<kvr::PlaybackDoodleModel>(stroke[0]);
    ASSERT_TRUE(model && model->doodleAction);
    EXPECT_EQ(model->doodleAction->toDictionary(), playbackStrokeEnvelope(1, 0.25)["data"]);
    EXPECT_TRUE(readSince(r, 9500).empty());
    EXPECT_EQ(r->lastDoodleIndex(), 3);
}

TEST_F(Reading, SeekShowsTheCurrentPageBackToItsLatestClear) {
    auto r = readerOf({{250, playbackStrokeEnvelope(1, 0.0), 1, 1},
                       {500, playbackPageEnvelope("data_name_clean", 1), 1, 2},
                       {750, playbackStrokeEnvelope(1, 0.125), 1, 1},
                       {1000, playbackPageEnvelope("data_name_select", 2), 2, 3},
                       {1250, playbackStrokeEnvelope(2, 0.25), 2, 1},
                       {1500, playbackPageEnvelope("data_name_select", 1), 1, 3},
                       {1750, playbackStrokeEnvelope(1, 0.375), 1, 1},
                       {2000, {{"ActionTypeKey", "data_name_scroll"}, {"data", {{"OffSetYKey", 0.5}}}}, 1, 5}});
    struct Case {
        std::uint64_t t;
        std::uint64_t page;
        std::vector<double> xs;
        std::int64_t last;
    };
    for (const Case& c : std::vector<Case>{{9000, 1, {0.125, 0.375}, 7},
                                           {1600, 1, {0.125}, 5},
                                           {1300, 2, {0.25}, 4},
                                           {600, 1, {}, 1},
                                           {300, 1, {0.0}, 0},
                                           {100, 0, {}, -1},
                                           {0, 0, {}, -1}}) {
        auto [strokes, page] = seek(r, c.t);
        EXPECT_EQ(page, c.page) << c.t;
        EXPECT_EQ(xs(strokes), c.xs) << c.t;
        EXPECT_EQ(r->lastDoodleIndex(), c.last) << c.t;
    }
    // After a seek the incremental reads go on from there.
    seek(r, 1300);
    auto next = readSince(r, 1750);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]->cmdType, 3);
    EXPECT_EQ(next[1]->cmdType, 1);
}

TEST_F(Reading, ARewindBeforeTheFirstRecordFollowsTheFirstPageAgain) {
    auto r = readerOf({{500, playbackStrokeEnvelope(0, 0.0), 0, 1},
                       {1000, playbackPageEnvelope("data_name_select", 1), 1, 3},
                       {1500, playbackStrokeEnvelope(1, 0.25), 1, 1}});
    EXPECT_EQ(readSince(r, 9000).size(), 3u);
    EXPECT_EQ(r->currentPageId(), 1u);
    // The end of play rewinds to 0: page 0's strokes come again as their times pass.
    auto rewound = seek(r, 0);
    EXPECT_TRUE(rewound.first.empty());
    EXPECT_EQ(rewound.second, 0u);
    EXPECT_EQ(r->currentPageId(), 0u);
    auto again = readSince(r, 600);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->pageId, 0);
}

TEST_F(Reading, ChatByTime) {
    auto r = readerOf({}, {{2000, playbackChatLine("one")}, {4000, playbackChatLine("two")}});
    struct Case {
        std::uint64_t t;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{14000, "two"}, {14001, ""}, {4000, "two"}, {3999, "one"}, {1999, ""}}) {
        auto chat = chatSeek(r, c.t);
        EXPECT_EQ(chat ? chat->content() : std::string(), c.shown) << c.t;
    }
    r->resetIMIndexState();
    EXPECT_EQ(chatsSince(r, 4500), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(r->lastIMIndex(), 1);
    EXPECT_TRUE(chatsSince(r, 5000).empty()) << "the same newest line";
    r->resetIMIndexState();
    EXPECT_EQ(chatsSince(r, 2500), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(chatsSince(r, 1000).empty());

    // The chat list at a moment: every line up to it, back and forth, while the delivered
    // position stays.
    const std::int64_t delivered = r->lastIMIndex();
    using Lines = std::vector<std::string>;
    for (const auto& [t, lines] : std::vector<std::pair<std::uint64_t, Lines>>{
             {90000, {"one", "two"}}, {1999, {}}, {2000, {"one"}}, {3999, {"one"}}, {4000, {"one", "two"}}, {0, {}}})
        EXPECT_EQ(chatsUntil(r, t), lines) << t;
    EXPECT_EQ(r->lastIMIndex(), delivered);
}

TEST_F(Reading, MissingFilesReadAsEmpty) {
    auto r = kvr::PlaybackManager::initWithCourseId("CR404");
    EXPECT_TRUE(readSince(r, 1000).empty());
    auto [strokes, page] = seek(r, 1000);
    EXPECT_TRUE(strokes.empty());
    EXPECT_EQ(page, 0u);
    EXPECT_FALSE(chatSeek(r, 1000));
    EXPECT_TRUE(chatsSince(r, 1000).empty());
    EXPECT_EQ(r->lastDoodleIndex(), -1);
}

TEST_F(Reading, APageTurnWhoseBodyIsLostStillTurnsThePage) {
    // Page 1's board file is lost, then page 2's is cut short: the turns stand in the index.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "missing");
        std::filesystem::remove_all(pf::FileManager::parentPath(
            kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004")->doodelIndexFilePath()));
        auto r = readerOf({{0, playbackStrokeEnvelope(0, 0.0), 0, 1},
                           {500, playbackPageEnvelope("data_name_select", 1), 1, 3},
                           {1000, playbackStrokeEnvelope(1, 0.25), 1, 1},
                           {1500, playbackPageEnvelope("data_name_select", 0), 0, 3}});
        const std::string body = r->getDoodleBodyPathWithPageId(1);
        if (cut)
            playbackWriteFile(body, playbackFileText(body).substr(0, 3));
        else
            ASSERT_TRUE(std::filesystem::remove(body));
        ASSERT_EQ(readSince(r, 0).size(), 1u);
        auto turn = readSince(r, 1200);
        ASSERT_EQ(turn.size(), 1u) << "the turn, and no stroke of the lost page";
        auto command = std::dynamic_pointer_cast<kvr::PlaybackDoodleCommandModel>(turn[0]);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->actionKey, "data_name_select");
        EXPECT_EQ(command->pageId, 1);
        EXPECT_EQ(r->currentPageId(), 1u);
        // The turn back, whose body is whole, follows.
        auto back = readSince(r, 2000);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(std::dynamic_pointer_cast<kvr::PlaybackDoodleCommandModel>(back[0])->pageId, 0);
    }
}

TEST_F(Reading, VersionFile) {
    auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
    EXPECT_EQ(r->getPlaybackVersion(), -1);
    EXPECT_FALSE(r->isSuportCurrentPlaybackVersion());
    struct Case {
        std::string bytes;
        std::int32_t version;
        bool replayable;
    };
    for (const Case& c : std::vector<Case>{{std::string("\x02\x00\x00\x00", 4), 2, true},
                                           {std::string("\x63\x00\x00\x00", 4), 99, true},
                                           {std::string("\x01\x00\x00\x00", 4), 1, false},
                                           {std::string("\x64\x00\x00\x00", 4), 100, false},
                                           {std::string("\xFF\xFF\xFF\xFF", 4), -1, false},
                                           {std::string("\x02\x00\x00", 3), -1, false},
                                           {std::string(), -1, false}}) {
        playbackWriteFile(r->verFilePath(), c.bytes);
        EXPECT_EQ(r->getPlaybackVersion(), c.version) << c.bytes.size();
        EXPECT_EQ(r->isSuportCurrentPlaybackVersion(), c.replayable) << c.bytes.size();
    }
    // Starting a recorder puts a 2 back.
    r->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    EXPECT_TRUE(pf::testing::runUntil([&] { return r->getPlaybackVersion() == 2; }));

    EXPECT_FALSE(r->voiceIsExistWithUrl(""));
    EXPECT_FALSE(r->voiceIsExistWithUrl("https://cdn.test/v.mp3"));
    playbackWriteFile(r->playbackFolderPath() + "/voice.mp3", "ID3");
    EXPECT_TRUE(r->voiceIsExistWithUrl("https://cdn.test/v.mp3"));
}

std::string readerLe(std::uint64_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}
std::string readerBoardRecord(std::uint64_t ts, std::uint64_t offset, std::uint64_t size, std::uint16_t page,
                              std::uint16_t kind) {
    return readerLe(ts, 8) + readerLe(offset, 8) + readerLe(size, 8) + readerLe(page, 2) + readerLe(kind, 2);
}

TEST_F(Reading, HostileIndexRecordsReadAsMissing) {
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004");
    const std::string good = playbackStrokeEnvelope(0, 0.125).dump(2);
    const std::string body = good + "{\"ActionTypeKey\":\"data_name_action\"}";
    playbackWriteFile(paths->getDoodleBodyPathWithPageId(0), body);
    const std::uint64_t n = good.size();
    playbackWriteFile(paths->doodelIndexFilePath(),
                      readerBoardRecord(100, n + 1000, 10, 0, 1) +            // past the body
                          readerBoardRecord(200, 0, 1ull << 40, 0, 1) +       // huge size
                          readerBoardRecord(300, ~0ull - 15, 32, 0, 1) +      // "negative" offset, wraps with size
                          readerBoardRecord(400, 0, ~0ull, 0, 1) +            // everything
                          readerBoardRecord(500, 5, n, 0, 1) +                // overlapping, cut mid-body
                          readerBoardRecord(600, n, body.size() - n, 0, 1) +  // a stroke envelope without data
                          readerBoardRecord(700, 0, n, 0, 1) +                // the good one
                          readerBoardRecord(800, 0, n, 7, 1) +                // a page without a body file
                          readerBoardRecord(900, 0, n, 0, 0) +                // kind 0: no model
                          readerBoardRecord(950, n - 1, 2, 0, 4) +            // a command cut across two bodies
                          std::string("\x01\x02\x03", 3));                    // a partial record
    const std::string chatGood = playbackChatLine("ok").dump(2);
    playbackWriteFile(paths->imbodyFilePath(), chatGood);
    playbackWriteFile(paths->imIndexFilePath(), readerLe(100, 8) + readerLe(~0ull, 8) + readerLe(4, 8) +
                                                    readerLe(200, 8) + readerLe(1, 8) + readerLe(~0ull, 8) +
                                                    readerLe(300, 8) + readerLe(0, 8) + readerLe(chatGood.size(), 8));

    auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
    auto [strokes, page] = seek(r, 100000);
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(xs(strokes), (std::vector<double>{0.125}));

    r = kvr::PlaybackManager::initWithCourseId("CR1004");
    auto models = readSince(r, 100000);
    // The overlapping cut, the envelope without data and the good one are strokes (one
    // with its stroke); the command cut across bodies is a command without envelope.
    ASSERT_EQ(models.size(), 4u);
    int withStroke = 0;
    for (auto& m : models)
        if (auto s = std::dynamic_pointer_cast<kvr::PlaybackDoodleModel>(m); s && s->doodleAction) ++withStroke;
    EXPECT_EQ(withStroke, 1);
    auto command = std::dynamic_pointer_cast<kvr::PlaybackDoodleCommandModel>(models.back());
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->data);
    EXPECT_EQ(command->actionKey, "");

    EXPECT_EQ(chatsSince(r, 100000), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(chatsUntil(r, 100000), (std::vector<std::string>{"ok"}));
    auto chat = chatSeek(r, 300);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->content(), "ok");
    EXPECT_FALSE(chatSeek(r, 150));
}

// A lesson folder whose files were swapped for links to a lesson recorded elsewhere, or
// for directories: nothing is read through them, and the version reads as missing so the
// replay says it cannot play instead of showing another folder's records.
TEST_F(Reading, LinksAndDirectoriesInTheFolderReadAsMissing) {
    auto elsewhere = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR2000");
    const std::string stroke = playbackStrokeEnvelope(0, 0.375).dump();
    const std::string chat = playbackChatLine("elsewhere").dump();
    playbackWriteFile(elsewhere->getDoodleBodyPathWithPageId(0), stroke);
    playbackWriteFile(elsewhere->doodelIndexFilePath(), readerBoardRecord(100, 0, stroke.size(), 0, 1));
    playbackWriteFile(elsewhere->imbodyFilePath(), chat);
    playbackWriteFile(elsewhere->imIndexFilePath(), readerLe(100, 8) + readerLe(0, 8) + readerLe(chat.size(), 8));
    playbackWriteFile(elsewhere->verFilePath(), std::string("\x02\0\0\0", 4));

    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004");
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(paths->playbackFolderPath(), true));
    for (const auto& [here, there] : std::vector<std::pair<std::string, std::string>>{
             {paths->doodelIndexFilePath(), elsewhere->doodelIndexFilePath()},
             {paths->imIndexFilePath(), elsewhere->imIndexFilePath()},
             {paths->imbodyFilePath(), elsewhere->imbodyFilePath()},
             {paths->verFilePath(), elsewhere->verFilePath()}}) {
        std::error_code ec;
        std::filesystem::create_symlink(there, here, ec);
        ASSERT_FALSE(ec) << here;
    }
    // The page's body a directory, under the folder's own index.
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(paths->getDoodleBodyPathWithPageId(0), true));

    auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
    EXPECT_EQ(r->getPlaybackVersion(), -1);
    EXPECT_FALSE(r->isSuportCurrentPlaybackVersion());
    EXPECT_TRUE(readSince(r, 100000).empty());
    EXPECT_TRUE(xs(seek(r, 100000).first).empty());
    EXPECT_TRUE(chatsSince(r, 100000).empty());
    EXPECT_FALSE(chatSeek(r, 100));

    // Own index, body a directory: the record has no body and nothing breaks.
    std::filesystem::remove(paths->doodelIndexFilePath());
    playbackWriteFile(paths->doodelIndexFilePath(), readerBoardRecord(100, 0, stroke.size(), 0, 1));
    r = kvr::PlaybackManager::initWithCourseId("CR1004");
    EXPECT_TRUE(xs(seek(r, 100000).first).empty());

    // A voice file that is a link is not the lesson's.
    std::filesystem::create_symlink(elsewhere->imbodyFilePath(), paths->playbackFolderPath() + "/voice.mp3");
    EXPECT_FALSE(r->voiceIsExistWithUrl("https://cdn.test/v.mp3"));
}

// Times from another device: one out of order, one negative, one far past the lesson.
// The replay shows each good stroke at its own time and never the negative one.
TEST_F(Reading, RecordsOutOfOrderOrAtNegativeTimesKeepTheTimeline) {
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004");
    std::string body, index;
    auto stroke = [&](std::uint64_t ts, double x) {
        const std::string envelope = playbackStrokeEnvelope(0, x).dump();
        index += readerBoardRecord(ts, body.size(), envelope.size(), 0, 1);
        body += envelope;
    };
    stroke(100, 0.125);
    stroke(~0ull - 4, 0.875);  // -5 ms
    stroke(300, 0.375);
    stroke(200, 0.25);
    stroke(1ull << 62, 0.625);
    stroke(400, 0.5);
    playbackWriteFile(paths->getDoodleBodyPathWithPageId(0), body);
    playbackWriteFile(paths->doodelIndexFilePath(), index);

    struct Case {
        std::uint64_t t;
        std::vector<double> shown;
    };
    for (const Case& c : std::vector<Case>{{50, {}},
                                           {100, {0.125}},
                                           {250, {0.125, 0.25}},
                                           {350, {0.125, 0.25, 0.375}},
                                           {100000, {0.125, 0.25, 0.375, 0.5}}}) {
        auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
        EXPECT_EQ(xs(seek(r, c.t).first), c.shown) << c.t;
    }
    // Played on from the start, each stroke comes once, in time order.
    auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
    std::vector<double> played;
    for (std::uint64_t t : {0ull, 150ull, 250ull, 350ull, 450ull, 100000ull})
        for (auto& m : readSince(r, t))
            if (auto s = std::dynamic_pointer_cast<kvr::PlaybackDoodleModel>(m); s && s->doodleAction)
                played.push_back(s->doodleAction->toDictionary()["pointsArr"][0]["x"].get<double>());
    EXPECT_EQ(played, (std::vector<double>{0.125, 0.25, 0.375, 0.5}));
}

// A hostile index may hand one page millions of strokes since its clear, or strokes of a
// body's worth of points each (many records may point at one body): a seek or a read
// gives the screen at most what a page takes, the page's first strokes since its clear,
// and a clear lets strokes through again. The page's bounds are set small here: a live
// board's (200,000 strokes) would cost minutes of parsing in this build.
TEST_F(Reading, APageFloodedWithStrokesIsBounded) {
    constexpr std::size_t kStrokes = 1000, kPoints = 20000, kBigPoints = 3000;
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004");
    const std::string small = playbackStrokeEnvelope(0, 0.125).dump();
    json big = playbackStrokeEnvelope(0, 0.5);
    json points = json::array();
    for (std::size_t i = 0; i < kBigPoints; ++i) points.push_back({{"x", 0.5}, {"y", 0.5}});
    big["data"]["pointsArr"] = std::move(points);
    const std::string bigBody = big.dump();
    const std::string last = playbackStrokeEnvelope(0, 0.75).dump();
    playbackWriteFile(paths->getDoodleBodyPathWithPageId(0), small + bigBody + last);

    // Every flood record points at the one small body; the heavy ones at the one big body.
    std::string index;
    for (std::size_t i = 0; i < 5 * kStrokes; ++i) index += readerBoardRecord(100, 0, small.size(), 0, 1);
    index += readerBoardRecord(200, 0, 0, 0, 2);
    for (std::size_t i = 0; i < 20; ++i) index += readerBoardRecord(300, small.size(), bigBody.size(), 0, 1);
    index += readerBoardRecord(400, 0, 0, 0, 2);
    index += readerBoardRecord(500, small.size() + bigBody.size(), last.size(), 0, 1);
    playbackWriteFile(paths->doodelIndexFilePath(), index);

    const auto pointsOf = [](const kvr::PlaybackManager::Strokes& strokes) {
        std::size_t n = 0;
        for (auto& s : strokes) n += s->pointsArr() ? s->pointsArr()->size() : 0;
        return n;
    };
    const auto strokesOf = [](const kvr::PlaybackManager::DoodleModels& models) {
        kvr::PlaybackManager::Strokes out;
        for (auto& m : models)
            if (auto s = std::dynamic_pointer_cast<kvr::PlaybackDoodleModel>(m); s && s->doodleAction)
                out.push_back(s->doodleAction);
        return out;
    };
    const auto reader = [&] {
        auto r = kvr::PlaybackManager::initWithCourseId("CR1004");
        r->setPageLimits(kStrokes, kPoints);
        return r;
    };
    auto r = reader();
    EXPECT_EQ(seek(r, 150).first.size(), kStrokes);
    auto heavy = seek(r, 350).first;
    EXPECT_EQ(heavy.size(), kPoints / kBigPoints);
    EXPECT_EQ(xs(seek(r, 600).first), (std::vector<double>{0.75}));
    // Reads on from a full page hand none of its later strokes.
    seek(r, 150);
    EXPECT_TRUE(strokesOf(readSince(r, 199)).empty());

    // Played from the start: the same bounds, then the clear's stroke.
    r = reader();
    EXPECT_EQ(strokesOf(readSince(r, 150)).size(), kStrokes);
    auto read = strokesOf(readSince(r, 350));
    EXPECT_EQ(read.size(), kPoints / kBigPoints);
    EXPECT_LE(pointsOf(read), kPoints);
    EXPECT_EQ(xs(strokesOf(readSince(r, 600))), (std::vector<double>{0.75}));
}

}  // namespace
}  // namespace playbacktest

// The recorder's files under a full disk, kills at any moment and a recording cut short:
// an index only ever holds whole records, so what is recorded after the fault plays.

#include "PlaybackFixture.h"

#include <set>

#include "Base/Overlays/ProgressHUD.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Testing/StoreFaults.h"

namespace playbacktest {
namespace {

using RecordingFaults = PlaybackTest;

constexpr std::int64_t kTurn = kvr::LessonRecorder::kSelect;

// The pages of the page turns a fresh reader plays from the recording, in order.
std::vector<std::int64_t> playedTurns(const std::string& courseId) {
    auto reader = kvr::PlaybackManager::initWithCourseId(courseId);
    std::vector<std::int64_t> pages;
    for (auto& m : PlaybackWaits::readSince(reader, 1u << 30))
        if (m->cmdType == kTurn) pages.push_back(m->pageId);
    return pages;
}

void turn(const Recorder& r, std::int64_t page) {
    r->recordDoodleWithDoodleDicPageIdCmdType(playbackPageEnvelope("data_name_select", page), page, kTurn);
    PlaybackWaits::flush(r);
}

Recorder entered(const std::string& courseId) {
    auto r = kvr::PlaybackManager::initWithCourseId(courseId);
    r->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    return r;
}

TEST_F(RecordingFaults, FullDiskLosesOnlyTheTurnsWhoseWriteFailed) {
    if (!storefaults::childMayStartThreads) GTEST_SKIP() << "the recorder writes on queues of its own";
    {
        auto r = started("CR1004");
        for (int page = 1; page <= 3; ++page) turn(r, page);
    }
    const std::string index = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004")->doodelIndexFilePath();
    ASSERT_EQ(pf::FileManager::fileSizeAtPath(index), 84u);
    // The disk fills during turns 4 and 5: the fourth index record is cut at 94 bytes.
    int code = storefaults::runInChild([&] {
        auto r = entered("CR1004");
        if (!storefaults::limitFileSize(94)) return 10;
        turn(r, 4);
        turn(r, 5);
        const auto size = pf::FileManager::fileSizeAtPath(index);
        return size % kvr::PlaybackRecordFormat::kDoodleIndexRecordBytes == 0 ? 0 : 20;
    });
    ASSERT_EQ(code, 0) << "a failed append left part of its record";
    {
        auto r = entered("CR1004");
        for (int page = 6; page <= 8; ++page) turn(r, page);
    }
    EXPECT_EQ(playedTurns("CR1004"), (std::vector<std::int64_t>{1, 2, 3, 6, 7, 8}));
}

TEST_F(RecordingFaults, ReenteringAfterACutRecordingTrimsItFirst) {
    {
        auto r = started("CR1004");
        for (int page = 1; page <= 2; ++page) turn(r, page);
        r->recordIMWithMessageDic(playbackChatLine("one"));
        flush(r);
    }
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1004");
    // A kill part way: half an index record in each index, bodies no record points at.
    for (const auto& [path, tail] : std::vector<std::pair<std::string, std::string>>{
             {paths->doodelIndexFilePath(), std::string(10, '\x7f')},
             {paths->imIndexFilePath(), std::string(7, '\x7f')},
             {paths->getDoodleBodyPathWithPageId(2), "{\"half"},
             {paths->getDoodleBodyPathWithPageId(9), "{\"orphan"},
             {paths->imbodyFilePath(), "{\"half"}}) {
        std::vector<std::uint8_t> bytes(tail.begin(), tail.end());
        if (pf::FileManager::fileExistsAtPath(path))
            ASSERT_TRUE(pf::FileManager::appendToFile(path, bytes)) << path;
        else
            ASSERT_TRUE(pf::FileManager::createFileAtPath(path, bytes)) << path;
    }
    {
        auto r = entered("CR1004");
        for (int page = 3; page <= 4; ++page) turn(r, page);
        r->recordIMWithMessageDic(playbackChatLine("two"));
        flush(r);
    }
    EXPECT_EQ(playedTurns("CR1004"), (std::vector<std::int64_t>{1, 2, 3, 4}));
    auto reader = kvr::PlaybackManager::initWithCourseId("CR1004");
    EXPECT_EQ(chatsUntil(reader, 1u << 30), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(pf::FileManager::fileSizeAtPath(paths->getDoodleBodyPathWithPageId(9)), 0u);
}

// Whether every record of both indexes lies wholly inside its body file.
bool indexesWithinBodies(const std::string& courseId) {
    using Format = kvr::PlaybackRecordFormat;
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(courseId);
    auto doodle = Format::readFile(paths->doodelIndexFilePath(), Format::kMaxIndexFileBytes).value_or("");
    for (const auto& r : Format::decodeDoodleIndex(doodle))
        if (r.offset + r.size > pf::FileManager::fileSizeAtPath(paths->getDoodleBodyPathWithPageId(r.pageId)))
            return false;
    auto im = Format::readFile(paths->imIndexFilePath(), Format::kMaxIndexFileBytes).value_or("");
    for (const auto& r : Format::decodeIMIndex(im))
        if (r.offset + r.size > pf::FileManager::fileSizeAtPath(paths->imbodyFilePath())) return false;
    return true;
}

// A body file cut short under whole index records (a power loss, a damaged disk): the
// records past its end go, or the bodies recorded next, appended where the cut ends,
// would be read as theirs too.
TEST_F(RecordingFaults, IndexRecordsPastACutBodyAreDropped) {
    using Format = kvr::PlaybackRecordFormat;
    {
        auto r = started("CR1005");
        for (const char* text : {"aaa1", "aaa2", "aaa3"}) r->recordIMWithMessageDic(playbackChatLine(text));
        for (int n = 0; n < 3; ++n) turn(r, 1);
        flush(r);
    }
    auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId("CR1005");
    // Each body file keeps its first body only.
    auto im = Format::decodeIMIndex(Format::readFile(paths->imIndexFilePath(), Format::kMaxIndexFileBytes).value_or(""));
    ASSERT_EQ(im.size(), 3u);
    ASSERT_TRUE(Format::cutPlainFile(paths->imbodyFilePath(), im[0].offset + im[0].size));
    auto doodle =
        Format::decodeDoodleIndex(Format::readFile(paths->doodelIndexFilePath(), Format::kMaxIndexFileBytes).value_or(""));
    ASSERT_EQ(doodle.size(), 3u);
    ASSERT_TRUE(Format::cutPlainFile(paths->getDoodleBodyPathWithPageId(1), doodle[0].offset + doodle[0].size));
    {
        auto r = entered("CR1005");
        for (const char* text : {"bbb1", "bbb2"}) r->recordIMWithMessageDic(playbackChatLine(text));
        for (int n = 0; n < 2; ++n) turn(r, 1);
        flush(r);
    }
    EXPECT_TRUE(indexesWithinBodies("CR1005"));
    EXPECT_EQ(playedTurns("CR1005"), (std::vector<std::int64_t>{1, 1, 1}));
    auto reader = kvr::PlaybackManager::initWithCourseId("CR1005");
    EXPECT_EQ(chatsUntil(reader, 1u << 30), (std::vector<std::string>{"aaa1", "bbb1", "bbb2"}));
}

// The lesson entered again while the last entry's recorder still writes: the new one's
// trim never cuts a body whose index record is still to come.
TEST_F(RecordingFaults, ReenteringWhileTheLastRecorderStillWritesLosesNoRecord) {
    { started("CR1006"); }
    std::size_t total = 0;
    for (int round = 0; round < 20; ++round) {
        auto last = entered("CR1006");
        for (int n = 0; n < 40; ++n) {
            last->recordDoodleWithDoodleDicPageIdCmdType(playbackPageEnvelope("data_name_select", n % 3 + 1), n % 3 + 1,
                                                         kTurn);
            last->recordIMWithMessageDic(playbackChatLine("line"));
        }
        auto again = entered("CR1006");
        flush(last);
        flush(again);
        total += 40;
    }
    EXPECT_TRUE(indexesWithinBodies("CR1006"));
    EXPECT_EQ(playedTurns("CR1006").size(), total);
    auto reader = kvr::PlaybackManager::initWithCourseId("CR1006");
    EXPECT_EQ(chatsUntil(reader, 1u << 30).size(), total);
}

// Each of the four files damaged between two sessions: what the second records plays, and
// a link's target outside the lesson is never written.
TEST_F(RecordingFaults, ADamagedFileSpoilsNothingRecordedAfterIt) {
    const std::string outside = pf::FileManager::parentPath(pf::AppFolders::documents()) + "/outside";
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(outside, true));
    int lesson = 0;
    for (const char* which : {"doodle_index", "doodle_body", "im_index", "im_body"}) {
        for (const auto& c : storefaults::damageCases()) {
            if (c.damage == storefaults::Damage::OtherUser) continue;
            const std::string course = "CRD" + std::to_string(++lesson);
            const std::string label = std::string(which) + "/" + c.name;
            {
                auto r = started(course);
                turn(r, 1);
                turn(r, 2);
                r->recordIMWithMessageDic(playbackChatLine("one"));
                flush(r);
            }
            auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(course);
            const std::string file = std::string(which) == "doodle_index" ? paths->doodelIndexFilePath()
                                     : std::string(which) == "doodle_body" ? paths->getDoodleBodyPathWithPageId(1)
                                     : std::string(which) == "im_index"    ? paths->imIndexFilePath()
                                                                           : paths->imbodyFilePath();
            const std::string target = outside + "/" + course;
            ASSERT_TRUE(storefaults::damageFile(file, c.damage, 3, 10, 8, target)) << label;
            const std::string targetBefore = storefaults::readAll(target);
            {
                auto r = entered(course);
                turn(r, 3);
                r->recordIMWithMessageDic(playbackChatLine("two"));
                flush(r);
            }
            auto pages = playedTurns(course);
            ASSERT_FALSE(pages.empty()) << label;
            EXPECT_EQ(pages.back(), 3) << label;
            auto reader = kvr::PlaybackManager::initWithCourseId(course);
            auto chats = chatsUntil(reader, 1u << 30);
            ASSERT_FALSE(chats.empty()) << label;
            EXPECT_EQ(chats.back(), "two") << label;
            if (c.damage == storefaults::Damage::Link) {
                EXPECT_EQ(storefaults::readAll(target), targetBefore) << label;
                // The link is gone; a file written since is a plain one.
                auto item = pf::FileManager::attributesOfItemAtPath(file);
                EXPECT_TRUE(!item || item->type == pf::FileType::Regular) << label;
            }
        }
    }
}

TEST_F(RecordingFaults, KilledAtAnyMomentEveryAcknowledgedTurnPlays) {
    if (!storefaults::childMayStartThreads) GTEST_SKIP() << "the recorder writes on queues of its own";
    { started("CR1004"); }
    std::uint32_t total = 0;
    std::set<std::uint32_t> acked;
    storefaults::KillLoopOptions options;
    options.seed = 28;
    options.rounds = 30;
    options.maxDelayUs = 1500;
    storefaults::killLoop(
        options,
        [&](int, const storefaults::Ack& ack) {
            auto r = entered("CR1004");
            for (std::uint32_t n = total + 1;; ++n) {
                turn(r, n);
                ack(n);
            }
        },
        [&](int, std::uint32_t last) {
            for (std::uint32_t n = total + 1; n <= last; ++n) acked.insert(n);
            total = std::max(total, last);
        });
    { entered("CR1004"); flush(entered("CR1004")); }
    auto pages = playedTurns("CR1004");
    std::set<std::uint32_t> played(pages.begin(), pages.end());
    for (auto n : acked) EXPECT_TRUE(played.count(n)) << n;
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end()));
    EXPECT_GT(acked.size(), 0u);
}

TEST_F(RecordingFaults, AFailedWriteTellsTheTeacherOnce) {
    ui::Screen::mainScreen().configureAsPhone();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto r = started("CR1004");
    // The index cannot be written: a folder stands in its place.
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(r->doodelIndexFilePath(), true));
    turn(r, 1);
    pf::testing::runFor(0.1);
    auto hud = kvr::ProgressHUD::HUDForView(window);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->detailsLabelText(), "存储空间不足，课堂记录可能不完整");
    pf::testing::runFor(5);
    turn(r, 2);
    pf::testing::runFor(0.1);
    EXPECT_FALSE(kvr::ProgressHUD::HUDForView(window));
}

}  // namespace
}  // namespace playbacktest

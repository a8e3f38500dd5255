// The replay's page turns: strokes drawn right after a turn, on a whiteboard page and on
// a courseware page whose picture is fetched first, are drawn once and in their order.

#include <map>
#include <utility>
#include <vector>

#include "BaseDatas/Model/DrawPointModelList.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/UI/Image.h"
#include "ReplayFixture.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace replaytest {
namespace {

using ReplayPageTurns = ReplayTest;

constexpr int kStrokesAfterTurn = 10;

// The shown strokes' start points across the page, left to right as they were drawn.
std::vector<double> shownStarts(const std::shared_ptr<kvr::CoursePlayerViewController>& screen) {
    std::vector<double> xs;
    for (const auto& s : screen->courseWareView()->drawMainView()->teaImageView()->shownStrokes())
        xs.push_back(s->startPoint().x);
    return xs;
}

TEST_F(ReplayPageTurns, StrokesRightAfterATurnAreDrawnOnceInOrder) {
    recordLesson();
    // The fixture's lesson ends at 3.6 s; this one goes on in its own folder.
    auto writer = kvr::PlaybackManager::initWithCourseId(kReplayLesson);
    const std::string folder = pf::FileManager::parentPath(writer->doodelIndexFilePath());
    for (const char* name : {"doodle_index", "doodle_body_0", "doodle_body_1"})
        pf::FileManager::removeItemAtPath(folder + "/" + name);
    writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    double now = 0;
    auto board = [&](double ms, const json& envelope, std::int64_t page, std::int64_t kind) {
        pf::Clock::advance((ms - now) / 1000.0);
        now = ms;
        writer->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
        writer->doodleRecordQueue()->sync([] {});
    };
    auto turn = [](std::int64_t page) {
        return json{{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", page}}}};
    };
    // Strokes every 15 ms from 5 ms after each turn: whatever the phase of the 0.2 s reads,
    // some come in the same read as their turn.
    board(500, replayStroke(0, 0.05), 0, 1);
    board(2010, turn(1), 1, 3);
    for (int i = 0; i < kStrokesAfterTurn; ++i) board(2015 + 15 * i, replayStroke(1, 0.05 * (i + 1)), 1, 1);
    board(3010, turn(0), 0, 3);
    for (int i = 0; i < kStrokesAfterTurn; ++i) board(3015 + 15 * i, replayStroke(0, 0.05 * (i + 2)), 0, 1);
    writer->stopRecord();

    openOffline();
    auto ascending = [](const std::vector<double>& xs) {
        for (std::size_t i = 1; i < xs.size(); ++i)
            if (xs[i] <= xs[i - 1]) return false;
        return true;
    };
    pf::testing::runFor(2.6 - screen->player()->currentTime().seconds());
    settle();
    pf::testing::runFor(0.3);
    settle();
    ASSERT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->pageId(), 1);
    auto whiteboard = shownStarts(screen);
    EXPECT_EQ(whiteboard.size(), std::size_t(kStrokesAfterTurn)) << "the whiteboard page";
    EXPECT_TRUE(ascending(whiteboard));

    // Back on the courseware page: its first stroke, then the ten after the turn.
    pf::testing::runFor(3.6 - screen->player()->currentTime().seconds());
    settle();
    pf::testing::runFor(0.3);
    settle();
    ASSERT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->pageId(), 0);
    auto courseware = shownStarts(screen);
    EXPECT_EQ(courseware.size(), std::size_t(kStrokesAfterTurn + 1)) << "the courseware page";
    EXPECT_TRUE(ascending(courseware));
}

// A turn to the courseware page fetches its picture first; a seek to the whiteboard page
// right after lands before that turn's page is read: the late read leaves the seek's page
// as the seek drew it.
TEST_F(ReplayPageTurns, ATurnsLateReadLeavesAPageASeekShowedSinceAlone) {
    recordLesson();
    auto writer = kvr::PlaybackManager::initWithCourseId(kReplayLesson);
    const std::string folder = pf::FileManager::parentPath(writer->doodelIndexFilePath());
    for (const char* name : {"doodle_index", "doodle_body_0", "doodle_body_1"})
        pf::FileManager::removeItemAtPath(folder + "/" + name);
    writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    double now = 0;
    auto board = [&](double ms, const json& envelope, std::int64_t page, std::int64_t kind) {
        pf::Clock::advance((ms - now) / 1000.0);
        now = ms;
        writer->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
        writer->doodleRecordQueue()->sync([] {});
    };
    auto turn = [](std::int64_t page) {
        return json{{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", page}}}};
    };
    board(500, replayStroke(0, 0.05), 0, 1);
    board(1000, turn(1), 1, 3);
    board(1500, replayStroke(1, 0.1), 1, 1);
    board(1600, replayStroke(1, 0.2), 1, 1);
    board(3000, turn(0), 0, 3);
    writer->stopRecord();

    openOffline();
    screen->dragSliderWithTimeStamp(2000);
    settle();
    ASSERT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->pageId(), 1);
    ASSERT_EQ(shownStarts(screen).size(), 2u);

    // The turn back to the courseware page, as the clock's read hands it over, and at once
    // a seek back to the whiteboard page.
    auto back = std::make_shared<kvr::PlaybackDoodleCommandModel>();
    back->cmdType = 3;
    back->pageId = 0;
    back->ts = 3000;
    back->actionKey = "data_name_select";
    screen->receiveCourseModel(back);
    screen->dragSliderWithTimeStamp(2000);
    settle();
    pf::testing::runFor(0.1);
    settle();
    EXPECT_FALSE(screen->isSeekingPlayback());
    ASSERT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->pageId(), 1);
    EXPECT_EQ(shownStarts(screen).size(), 2u) << "the whiteboard page's two strokes";
}

// Photo pages 11 and 13 of a lesson whose records lack page 12 (the tablet registered a photo
// whose reply never came): each is replayed on its own number, its picture under its strokes.
TEST_F(ReplayPageTurns, APhotoPageKeepsItsNumberPastAPageTheRecordsLack) {
    recordLesson();
    auto writer = kvr::PlaybackManager::initWithCourseId(kReplayLesson);
    const std::string folder = pf::FileManager::parentPath(writer->doodelIndexFilePath());
    for (const char* name : {"doodle_index", "doodle_body_0", "doodle_body_1"})
        pf::FileManager::removeItemAtPath(folder + "/" + name);
    writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    double now = 0;
    auto board = [&](double ms, const json& envelope, std::int64_t page, std::int64_t kind) {
        pf::Clock::advance((ms - now) / 1000.0);
        now = ms;
        writer->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
        writer->doodleRecordQueue()->sync([] {});
    };
    auto turn = [](std::int64_t page) {
        return json{{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", page}}}};
    };
    // One courseware page and ten white boards: the photos begin at page 11.
    board(500, turn(11), 11, 3);
    board(800, replayStroke(11, 0.1), 11, 1);
    board(1500, turn(13), 13, 3);
    board(1800, replayStroke(13, 0.2), 13, 1);
    board(2000, replayStroke(13, 0.4), 13, 1);
    writer->stopRecord();
    for (const char* name : {"11.png", "13.png"}) {
        auto photo = ui::Image::imageWithBitmap(ui::Bitmap{320, 240, std::vector<std::uint32_t>(320 * 240, 0xff3080e0u)});
        ASSERT_TRUE(photo);
        ASSERT_TRUE(pf::FileManager::createFileAtPath(kvr::CoursePlayerFiles::localPath(kReplayLesson, name),
                                                      photo->pngData()));
    }
    files->pages.push_back(replayRecord(2, 11, "11.png"));
    files->pages.push_back(replayRecord(2, 13, "13.png"));
    files->data = {replayRecord(4, 0, "doodle_index"), replayRecord(3, 11, "doodle_body_11"),
                   replayRecord(3, 13, "doodle_body_13"), replayRecord(6, 0, "im_index"),
                   replayRecord(5, 0, "im_body"), replayRecord(8, 0, "ver")};

    openOffline();
    const struct {
        std::uint64_t ms;
        std::int32_t page;
        const char* picture;
        std::size_t strokes;
    } moments[] = {{2500, 13, "13.png", 2}, {1000, 11, "11.png", 1}, {2600, 13, "13.png", 2}};
    for (const auto& m : moments) {
        screen->dragSliderWithTimeStamp(m.ms);
        settle();
        pf::testing::runFor(0.1);
        settle();
        EXPECT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->pageId(), m.page) << m.ms;
        EXPECT_EQ(shownStarts(screen).size(), m.strokes) << m.ms;
        auto shown = screen->courseWareView()->currentPage();
        ASSERT_TRUE(shown) << m.ms;
        EXPECT_EQ(shown->url(), kvr::CoursePlayerFiles::localPath(kReplayLesson, m.picture)) << m.ms;
    }
}

// The fixture's lesson with its board records made anew by `draw`, and `seconds` of audio.
template <class Draw>
void replayRecordBoardAgain(double seconds, Draw&& draw) {
    auto writer = kvr::PlaybackManager::initWithCourseId(kReplayLesson);
    const std::string folder = pf::FileManager::parentPath(writer->doodelIndexFilePath());
    for (const auto& name : pf::FileManager::contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{}))
        if (name.rfind("doodle_", 0) == 0) pf::FileManager::removeItemAtPath(folder + "/" + name);
    writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
    double now = 0;
    draw([&](double ms, const json& envelope, std::int64_t page, std::int64_t kind) {
        pf::Clock::advance((ms - now) / 1000.0);
        now = ms;
        writer->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
        writer->doodleRecordQueue()->sync([] {});
    });
    writer->stopRecord();
    pf::FileManager::removeItemAtPath(writer->getAudioPathWithUrl(kReplayAudioUrl));
    ASSERT_TRUE(pf::FileManager::createFileAtPath(writer->getAudioPathWithUrl(kReplayAudioUrl),
                                                  pf::testing::pcmWav(static_cast<std::size_t>(seconds * 48000))));
}

json replayTurn(std::int64_t page) {
    return json{{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", page}}}};
}

// Played on without a seek, a teacher who turns a page and writes on it at once: the stroke
// 50 ms after the turn often comes in the same read as the turn, while the page's picture is
// fetched. Turns to the courseware page, a photo page and a white board, at every phase of
// the reads; each stroke must be on its page once it is due.
TEST_F(ReplayPageTurns, AStrokeRightAfterATurnStaysWhilePlayingOn) {
    recordLesson();
    constexpr int kTurns = 24;
    constexpr double kSpacing = 430;
    const std::int64_t pages[] = {11, 0, 1};
    replayRecordBoardAgain(kTurns * kSpacing / 1000 + 3, [&](auto&& board) {
        for (int k = 0; k < kTurns; ++k) {
            const double at = 400 + k * kSpacing;
            const std::int64_t page = pages[k % 3];
            board(at, replayTurn(page), page, 3);
            board(at + 50, replayStroke(page, 0.02 * (k + 1)), page, 1);
        }
    });
    auto photo = ui::Image::imageWithBitmap(ui::Bitmap{320, 240, std::vector<std::uint32_t>(320 * 240, 0xff3080e0u)});
    ASSERT_TRUE(photo);
    ASSERT_TRUE(pf::FileManager::createFileAtPath(kvr::CoursePlayerFiles::localPath(kReplayLesson, "11.png"),
                                                  photo->pngData()));
    files->pages.push_back(replayRecord(2, 11, "11.png"));
    files->data = {replayRecord(4, 0, "doodle_index"), replayRecord(3, 0, "doodle_body_0"),
                   replayRecord(3, 1, "doodle_body_1"), replayRecord(3, 11, "doodle_body_11"),
                   replayRecord(6, 0, "im_index"), replayRecord(5, 0, "im_body"), replayRecord(8, 0, "ver")};

    openOffline();
    std::map<std::int64_t, std::size_t> drawn;
    int missing = 0;
    for (int k = 0; k < kTurns; ++k) {
        const std::int64_t page = pages[k % 3];
        ++drawn[page];
        // Just before the next turn: the turn's page with every stroke drawn on it so far.
        const double look = (400 + k * kSpacing + 380) / 1000;
        pf::testing::runFor(look - screen->player()->currentTime().seconds());
        settle();
        const auto layer = screen->courseWareView()->drawMainView()->teaImageView();
        EXPECT_EQ(layer->pageId(), page) << "turn " << k;
        if (shownStarts(screen).size() != drawn[page]) ++missing;
        EXPECT_EQ(shownStarts(screen).size(), drawn[page]) << "turn " << k << " to page " << page;
    }
    EXPECT_EQ(missing, 0);
}


// A teacher who entered late: the lesson's board records begin minutes in. Before them the
// replay shows the lesson's first page, the teacher's, as its start does, never the
// assistant's page 0 that the lesson did not show.
TEST_F(ReplayPageTurns, BeforeTheFirstBoardRecordTheLessonsFirstPageShows) {
    recordLesson();
    replayRecordBoardAgain(kReplaySeconds, [&](auto&& board) {
        board(3000, replayTurn(1), 1, 3);
        board(3200, replayStroke(1, 0.1), 1, 1);
        board(4000, replayTurn(2), 2, 3);
    });
    for (const auto& [name, colour] : {std::pair{"a0.png", 0xffe04030u}, std::pair{"t1.png", 0xff30a050u}}) {
        auto picture = ui::Image::imageWithBitmap(ui::Bitmap{320, 240, std::vector<std::uint32_t>(320 * 240, colour)});
        ASSERT_TRUE(picture);
        ASSERT_TRUE(pf::FileManager::createFileAtPath(kvr::CoursePlayerFiles::localPath(kReplayLesson, name),
                                                      picture->pngData()));
    }
    files->pages = {replayRecord(9, 0, "a0.png"), replayRecord(1, 1, "t1.png")};
    files->data = {replayRecord(4, 0, "doodle_index"), replayRecord(3, 1, "doodle_body_1"),
                   replayRecord(3, 2, "doodle_body_2"), replayRecord(6, 0, "im_index"),
                   replayRecord(5, 0, "im_body"), replayRecord(8, 0, "ver")};

    openOffline();
    // Paused, so that only the seeks move the board, and past the board's launch cover.
    screen->actionPlay(screen->buttonState());
    pf::testing::runFor(3);
    settle();
    const std::string teacherPage = kvr::CoursePlayerFiles::localPath(kReplayLesson, "t1.png");
    ASSERT_TRUE(screen->courseWareView()->currentPage());
    EXPECT_EQ(screen->courseWareView()->currentPage()->url(), teacherPage) << "the start";
    // The files the voice waits for are fetched around that page, not the assistant's.
    EXPECT_EQ(files->onlinePage, std::optional<std::uint64_t>{1});
    const struct {
        std::uint64_t ms;
        std::int32_t page;
        std::size_t strokes;
    } moments[] = {{1000, 1, 0}, {4500, 2, 0}, {0, 1, 0}, {3500, 1, 1}, {2500, 1, 0}};
    for (const auto& m : moments) {
        screen->dragSliderWithTimeStamp(m.ms);
        settle();
        pf::testing::runFor(0.1);
        settle();
        EXPECT_FALSE(screen->isSeekingPlayback()) << m.ms;
        EXPECT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->pageId(), m.page) << m.ms;
        EXPECT_EQ(shownStarts(screen).size(), m.strokes) << m.ms;
        if (m.page != 1) continue;
        auto shown = screen->courseWareView()->currentPage();
        ASSERT_TRUE(shown) << m.ms;
        EXPECT_EQ(shown->url(), teacherPage) << m.ms;
        if (m.ms == 1000) picture("replay_phone_before_first_record");
    }
}

}  // namespace
}  // namespace replaytest

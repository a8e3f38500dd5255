// A long lesson replayed through seeks as a person makes them (drag the thumb, let go):
// whatever the landing takes, the board then shows the recording at the moment the clock
// shows, page and strokes, into dense strokes, just after a clear, across pages, while the
// page's picture is slow to come.

#include <string>
#include <vector>

#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "LongLessonRecording.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "ReplayFixture.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace replaytest {
namespace {

class ReplayLongLesson : public ReplayTest {
protected:
    // Page 0 is courseware, 1 and 2 white boards, 11 and 12 photos.
    void recordLong(double startSeconds = 0) {
        recordLesson();
        auto paths = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(kReplayLesson);
        const std::string folder = pf::FileManager::parentPath(paths->doodelIndexFilePath());
        for (const auto& name : pf::FileManager::contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{}))
            if (name.rfind("doodle_", 0) == 0 || name.rfind("im_", 0) == 0) pf::FileManager::removeItemAtPath(folder + "/" + name);
        longlesson::Shape shape;
        shape.seconds = 62;
        shape.pages = {0, 1, 11, 2, 12, 0};
        shape.pageSeconds = 10;
        shape.clearEveryBursts = 2;
        shape.startSeconds = startSeconds;
        lesson = longlesson::record(kReplayLesson, shape);
        pf::FileManager::removeItemAtPath(paths->getAudioPathWithUrl(kReplayAudioUrl));
        ASSERT_TRUE(pf::FileManager::createFileAtPath(paths->getAudioPathWithUrl(kReplayAudioUrl),
                                                      pf::testing::pcmWav(static_cast<std::size_t>(shape.seconds * 48000))));
        for (const char* name : {"11.png", "12.png"}) {
            auto photo = ui::Image::imageWithBitmap(ui::Bitmap{320, 240, std::vector<std::uint32_t>(320 * 240, 0xff3080e0u)});
            ASSERT_TRUE(photo);
            ASSERT_TRUE(pf::FileManager::createFileAtPath(kvr::CoursePlayerFiles::localPath(kReplayLesson, name),
                                                          photo->pngData()));
        }
        files->pages = {replayRecord(1, 0, "0.png"), replayRecord(2, 11, "11.png"), replayRecord(2, 12, "12.png")};
        files->data = {replayRecord(4, 0, "doodle_index"), replayRecord(8, 0, "ver")};
        // A lesson without a chat line has no chat files.
        if (pf::FileManager::fileExistsAtPath(folder + "/im_index"))
            files->data.insert(files->data.end(), {replayRecord(6, 0, "im_index"), replayRecord(5, 0, "im_body")});
        for (std::int64_t page : {0, 1, 2, 11, 12})
            if (pf::FileManager::fileExistsAtPath(folder + "/doodle_body_" + std::to_string(page)))
                files->data.push_back(replayRecord(3, static_cast<std::uint64_t>(page), "doodle_body_" + std::to_string(page)));
    }

    std::uint64_t nowMs() const {
        return static_cast<std::uint64_t>(screen->player()->currentTime().seconds() * 1000);
    }

    // The board against the recording at the clock's moment; false when they differ.
    bool boardIsTheRecordings(const std::string& what) {
        const std::uint64_t ms = nowMs();
        const auto want = lesson.at(ms);
        auto layer = screen->courseWareView()->drawMainView()->teaImageView();
        const auto shown = layer->shownStrokes();
        bool ascending = true;
        for (std::size_t i = 1; i < shown.size(); ++i)
            if (shown[i]->startPoint().x <= shown[i - 1]->startPoint().x) ascending = false;
        EXPECT_EQ(layer->pageId(), want.page) << what << " at " << ms << " ms";
        EXPECT_EQ(shown.size(), want.strokes) << what << " at " << ms << " ms";
        EXPECT_TRUE(ascending) << what << " at " << ms << " ms";
        return layer->pageId() == want.page && shown.size() == want.strokes && ascending;
    }

    // Plays on for `seconds` after the seek has landed, looking at the board in every quiet
    // moment (no record within 250 ms, so the last 0.2 s read has had all there is).
    void followAndLook(double seconds, const std::string& what) {
        // The voice seeks first, on the player's thread (real time: long on a loaded
        // machine); the board's seek starts when it is done.
        ASSERT_TRUE(pf::testing::runUntil([&] { return screen->audioSeeksPending() == 0; })) << what;
        // The board's landing is on the virtual clock: it takes the page's answer delay.
        for (int i = 0; i < 200 && screen->isSeekingPlayback(); ++i) {
            pf::testing::runFor(0.05);
            settle();
        }
        ASSERT_FALSE(screen->isSeekingPlayback()) << what;
        const double until = screen->player()->currentTime().seconds() + seconds;
        int looks = 0;
        while (screen->player()->currentTime().seconds() < until) {
            pf::testing::runFor(0.05);
            if (screen->isSeekingPlayback() || !lesson.quiet(nowMs(), 250)) continue;
            settle();
            ++looks;
            if (!boardIsTheRecordings(what)) return;
        }
        EXPECT_GT(looks, 0) << what;
    }

    // The thumb dragged through `through` (seconds) and let go at the last.
    void drag(const std::vector<int>& through) {
        screen->sliderTouchDown();
        for (int s : through) {
            screen->sliderVideo()->setValue(static_cast<float>(s));
            screen->videoSlierChangeValue();
            pf::testing::runFor(0.03);
        }
        screen->videoSlierChangeValueEnd();
    }

    longlesson::Lesson lesson;
};

TEST_F(ReplayLongLesson, ASeekShowsTheRecordingAtTheMomentShownWhateverItsLandingTakes) {
    recordLong();
    openOffline();
    pf::testing::runFor(1);
    // Into dense strokes (bursts run x.55 s to x+1.75 s), 0.15 s after a clear (x3.85 s),
    // forward and back, on courseware, white-board and photo pages, each landing at another
    // phase of the 0.2 s reads: the page's picture answers late while the voice plays on,
    // or is transferred with the voice held.
    const struct {
        int second;
        double landing;
        bool transfer;
    } seeks[] = {{25, 0.05, false}, {13, 0.7, false}, {45, 1.6, false}, {4, 1.1, false},   {41, 0.3, false},
                 {21, 0.9, true},   {24, 0.45, false}, {33, 1.3, false}, {15, 0.25, true}, {1, 0.6, false},
                 {44, 0.2, false}};
    for (const auto& s : seeks) {
        files->fetchDelay = s.landing;
        files->fetchTransfers = s.transfer;
        const std::string what = "seek to " + std::to_string(s.second) + " s landing in " + std::to_string(s.landing) +
                                 (s.transfer ? " s, transferred" : " s");
        drag({s.second});
        followAndLook(4, what);
        if (HasFailure()) return;
    }
}

TEST_F(ReplayLongLesson, ADragThroughSeveralPagesAndSeeksInARowEndOnTheLastMoment) {
    recordLong();
    openOffline();
    pf::testing::runFor(1);
    files->fetchDelay = 0.8;
    // Through the photo page, a white board and the courseware again, let go on page 12.
    drag({8, 17, 23, 31, 38, 44});
    followAndLook(2, "a drag let go at 44 s");
    // Let go twice in a row, the first still landing when the second is let go.
    drag({27});
    pf::testing::runFor(0.3);
    drag({3});
    followAndLook(2, "a seek to 3 s over one to 27 s");
    drag({57});
    pf::testing::runFor(0.2);
    drag({51});
    followAndLook(2, "a seek back to 51 s over one to 57 s");
}

// A teacher who entered late: nothing recorded for the first 40 s. The replay opens where
// the records begin, on the lesson's own time line, and the start is still one drag away.
TEST_F(ReplayLongLesson, ALessonWhoseTeacherEnteredLateOpensAtItsFirstRecord) {
    recordLong(40);
    openOffline();
    pf::testing::runFor(1.5);
    settle();
    EXPECT_FALSE(screen->buttonState()->isSelected()) << "playing";
    EXPECT_GE(screen->player()->currentTime().seconds(), 40.0);
    EXPECT_LT(screen->player()->currentTime().seconds(), 42.0);
    EXPECT_GE(screen->sliderVideo()->value(), 40.0f);
    EXPECT_EQ(screen->sliderVideo()->maximumValue(), 62.0f) << "the whole lesson";
    EXPECT_EQ(screen->labelTimeNow()->text().substr(0, 4), "00:4");
    EXPECT_EQ(screen->labelTimeAll()->text(), "01:02");
    followAndLook(2, "the open at the first record");
    picture("replay_phone_opened_at_first_record");
    // Back to the start: the silence before the teacher came, the first page bare.
    drag({2});
    followAndLook(0.5, "a seek back to the start");
    EXPECT_LT(screen->player()->currentTime().seconds(), 3.0);
    EXPECT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->shownStrokes().size(), 0u);
}

// The first record near the open's threshold and at the lesson's very end: under 5 s the
// replay plays from the start, from 5 s it opens there; a lesson whose only records are in
// its last seconds opens there, plays them and comes back to the start, paused, the board
// bare, as any lesson does at its end. (The lesson's first record is 0.3 s after its shape's
// start.)
class ReplayFirstRecord : public ReplayLongLesson {
protected:
    void opensWithin(double startSeconds, double from, double before) {
        recordLong(startSeconds);
        openOffline();
        pf::testing::runFor(1.5);
        settle();
        EXPECT_FALSE(screen->buttonState()->isSelected()) << "playing";
        EXPECT_GE(screen->player()->currentTime().seconds(), from);
        EXPECT_LT(screen->player()->currentTime().seconds(), before);
        followAndLook(1, "the open");
    }
};

TEST_F(ReplayFirstRecord, At4_9SecondsPlaysFromTheStart) { opensWithin(4.6, 0, 2); }
TEST_F(ReplayFirstRecord, At5SecondsOpensThere) { opensWithin(4.7, 5, 7); }

TEST_F(ReplayFirstRecord, InTheLastSecondsOpensThereAndEndsAtTheStart) {
    recordLong(58);
    openOffline();
    pf::testing::runFor(1.5);
    ASSERT_TRUE(screen->player());
    EXPECT_GE(screen->player()->currentTime().seconds(), 58.0) << "opened at its first record";
    for (int i = 0; i < 100 && !screen->buttonState()->isSelected(); ++i) pf::testing::runFor(0.1);
    settle();
    ASSERT_TRUE(screen->player());
    EXPECT_TRUE(screen->buttonState()->isSelected()) << "paused at the end";
    EXPECT_LT(screen->player()->currentTime().seconds(), 1.0);
    EXPECT_EQ(screen->courseWareView()->drawMainView()->teaImageView()->shownStrokes().size(), 0u);
}

}  // namespace
}  // namespace replaytest

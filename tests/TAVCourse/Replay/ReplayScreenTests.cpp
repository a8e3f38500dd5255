// The replay screen over a recorded lesson: the audio's clock drives board and chat, a page
// turn and a clear, seeks to any time, the end of play, the version check, the error
// overlay's retries, the controls and the download button; with its pictures.

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Base/Playback/KVRToastView.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Testing/FfmpegVoiceFiles.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "ReplayFixture.h"
#include "Base/Overlays/ProgressHUD.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Replay/PlayerPanButton.h"

namespace replaytest {
namespace {

using Replay = ReplayTest;

std::size_t replayShownStrokes(const std::shared_ptr<kvr::CoursePlayerViewController>& screen) {
    return screen->courseWareView()->drawMainView()->teaImageView()->shownStrokes().size();
}
std::int32_t replayPage(const std::shared_ptr<kvr::CoursePlayerViewController>& screen) {
    return screen->courseWareView()->drawMainView()->teaImageView()->pageId();
}

using ReplayLines = std::vector<std::string>;

// The replay's chat list, and what its table shows of it.
ReplayLines replayChatList(const std::shared_ptr<kvr::CoursePlayerViewController>& screen) {
    ReplayLines lines;
    for (const auto& chat : screen->chatDataSource()) lines.push_back(chat->content());
    auto table = ui::TableView::create({0, 0, 222, 400});
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(*table, 0), static_cast<long>(lines.size()));
    return lines;
}
std::string replayFloatingLine(const std::shared_ptr<kvr::CoursePlayerViewController>& screen) {
    auto model = screen->chatView()->model();
    return model ? model->content() : std::string();
}

template <class T>
std::shared_ptr<T> replayFind(const std::shared_ptr<ui::View>& root) {
    if (auto hit = std::dynamic_pointer_cast<T>(root)) return hit;
    for (auto& v : root->subviews())
        if (auto hit = replayFind<T>(v)) return hit;
    return nullptr;
}

std::shared_ptr<ui::Button> replayButtonTitled(const std::shared_ptr<ui::View>& root, const std::string& title) {
    if (auto b = std::dynamic_pointer_cast<ui::Button>(root); b && b->titleForState(ui::ControlStateNormal) == title)
        return b;
    for (auto& v : root->subviews())
        if (auto hit = replayButtonTitled(v, title)) return hit;
    return nullptr;
}

TEST_F(Replay, TheAudioClockBringsStrokesPageTurnsAndChatInStep) {
    recordLesson();
    openOffline();
    ASSERT_EQ(screen->player()->status(), pf::AudioPlayerItemStatus::ReadyToPlay);
    EXPECT_EQ(screen->labelTitle()->text(), "二次函数复习");
    EXPECT_EQ(screen->totalSecond(), kReplaySeconds);
    EXPECT_EQ(screen->labelTimeAll()->text(), "00:06");
    EXPECT_EQ(screen->totalCourseCount(), 1u);
    // Started once by itself: the whole file is there.
    EXPECT_FALSE(screen->isAutoPlay());
    EXPECT_FALSE(screen->buttonState()->isSelected());
    EXPECT_FALSE(screen->sliderVideo()->isHidden());
    // Only the data files, never the audio, are fetched first.
    EXPECT_EQ(files->fetched.size(), files->data.size());

    struct Step {
        double until;
        std::size_t strokes;
        std::int32_t page;
        ReplayLines chat;
    };
    // Virtual time runs as the silent device plays; the chat list grows in step.
    for (const Step& s : {Step{0.4, 0, 0, {}}, Step{1.0, 1, 0, {}}, Step{1.7, 2, 0, {"第一句"}},
                          Step{2.2, 0, 1, {"第一句"}}, Step{2.7, 1, 1, {"第一句"}}, Step{3.2, 0, 1, {"第一句"}},
                          Step{3.8, 1, 1, {"第一句", "第二句"}}}) {
        pf::testing::runFor(s.until - screen->player()->currentTime().seconds());
        settle();
        EXPECT_EQ(replayPage(screen), s.page) << s.until;
        EXPECT_EQ(replayShownStrokes(screen), s.strokes) << s.until;
        EXPECT_EQ(replayChatList(screen), s.chat) << s.until;
    }
    EXPECT_EQ(screen->chatView()->rowsMade(), 2u);
    EXPECT_EQ(screen->labelTimeNow()->text(), "00:03");
    picture("replay_phone_controls_shown");
    chatListPicture("replay_phone_chat_list");
    screen->setTools();
    EXPECT_FALSE(screen->showTool());
    EXPECT_TRUE(screen->viewTop()->isHidden());
    picture("replay_phone_controls_hidden");
}

TEST_F(Replay, ASeekShowsTheBoardAsItWasAtThatMoment) {
    recordLesson();
    openOffline();
    struct Case {
        std::uint64_t ms;
        std::int32_t page;
        std::size_t strokes;
        ReplayLines chat;     // the chat list
        const char* floating;  // the line the floating chat shows
    };
    // Forwards over the turn and the clear, then back to before them.
    for (const Case& c : {Case{3600, 1, 1, {"第一句", "第二句"}, "第二句"}, Case{2900, 1, 1, {"第一句"}, "第一句"},
                          Case{1600, 0, 2, {"第一句"}, "第一句"}, Case{600, 0, 1, {}, ""}, Case{100, 0, 0, {}, ""},
                          Case{5900, 1, 1, {"第一句", "第二句"}, "第二句"}, Case{1100, 0, 1, {}, ""}}) {
        screen->dragSliderWithTimeStamp(c.ms);
        EXPECT_TRUE(screen->isSeekingPlayback());
        // The floating chat forgets the earlier moment's line at once.
        EXPECT_EQ(replayFloatingLine(screen), "") << c.ms;
        settle();
        EXPECT_FALSE(screen->isSeekingPlayback()) << c.ms;
        EXPECT_EQ(replayPage(screen), c.page) << c.ms;
        EXPECT_EQ(replayShownStrokes(screen), c.strokes) << c.ms;
        EXPECT_EQ(replayChatList(screen), c.chat) << c.ms;
        EXPECT_EQ(replayFloatingLine(screen), c.floating) << c.ms;
    }
    // A read the clock queued before a seek back answers after it: its lines lie past the
    // seek's moment and stay out of the list; reads after the seek go on from there, once.
    screen->playbackDataByIntervalWithTimeStamp(3800);
    screen->dragSliderWithTimeStamp(1300);
    settle();
    EXPECT_EQ(replayChatList(screen), ReplayLines{"第一句"});
    screen->playbackDataByIntervalWithTimeStamp(3000);
    screen->playbackDataByIntervalWithTimeStamp(3800);
    screen->playbackDataByIntervalWithTimeStamp(4200);
    settle();
    EXPECT_EQ(replayChatList(screen), (ReplayLines{"第一句", "第二句"}));
    // Nor do such a read's lines float beside the moment's own: back to 00:02 after a read
    // up to 5.9 s, and forwards to 3.6 s after a read of the second line, the floating chat
    // holds the moment's one line, once.
    for (auto [before, read, seek, line] : {std::tuple{100ull, 5900ll, 2000ull, "第一句"},
                                            std::tuple{1600ull, 3800ll, 3600ull, "第二句"}}) {
        screen->dragSliderWithTimeStamp(before);
        settle();
        screen->playbackDataByIntervalWithTimeStamp(read);
        screen->dragSliderWithTimeStamp(seek);
        settle();
        EXPECT_EQ(replayFloatingLine(screen), line) << seek;
        EXPECT_EQ(screen->chatView()->currentArr().size(), 1u) << seek;
    }
    // Nor does such a read's line float over a moment that shows none (the end's rewind).
    screen->playbackDataByIntervalWithTimeStamp(5900);
    screen->dragSliderWithTimeStamp(100);
    settle();
    EXPECT_EQ(replayFloatingLine(screen), "");
    EXPECT_EQ(replayChatList(screen), ReplayLines{});
}

TEST_F(Replay, TenSeeksInARowLeaveTheLastOnesMoment) {
    recordLesson();
    openOffline();
    // Each seek and each clock read asked before the one before answered; only the last
    // seek's moment stays, whatever order of moments led there.
    const std::vector<std::uint64_t> seeks = {3600, 100, 5900, 1600, 0, 2900, 600, 5900, 1100};
    for (const auto& [last, page, strokes, chat, floating] :
         {std::tuple{std::uint64_t{3600}, 1, std::size_t{1}, ReplayLines{"第一句", "第二句"}, "第二句"},
          std::tuple{std::uint64_t{0}, 0, std::size_t{0}, ReplayLines{}, ""}}) {
        for (std::uint64_t ms : seeks) {
            screen->dragSliderWithTimeStamp(ms);
            screen->playbackDataByIntervalWithTimeStamp(static_cast<std::int64_t>(ms) + 300);
        }
        screen->dragSliderWithTimeStamp(last);
        settle();
        EXPECT_FALSE(screen->isSeekingPlayback()) << last;
        EXPECT_EQ(replayPage(screen), page) << last;
        EXPECT_EQ(replayShownStrokes(screen), strokes) << last;
        EXPECT_EQ(replayChatList(screen), chat) << last;
        EXPECT_EQ(replayFloatingLine(screen), floating) << last;
        EXPECT_LE(screen->chatView()->currentArr().size(), 1u) << last;
        // No wait an earlier seek's page fetch put up is left over the board.
        EXPECT_TRUE(!screen->toastView() || !screen->toastView()->superview()) << last;
    }
}

TEST_F(Replay, TheEndRewindsAndPlayRebuildsFromTheStart) {
    recordLesson();
    openOffline();
    pf::testing::runFor(kReplaySeconds + 0.5);
    settle();
    EXPECT_TRUE(screen->isPlayEnd());
    EXPECT_TRUE(screen->buttonState()->isSelected());
    EXPECT_EQ(screen->sliderVideo()->value(), 0);
    // The rewind shows the lesson's start: the clock, the board and the chat alike.
    EXPECT_EQ(screen->labelTimeNow()->text(), "00:00");
    EXPECT_EQ(replayShownStrokes(screen), 0u);
    EXPECT_EQ(replayPage(screen), 0);
    EXPECT_EQ(replayChatList(screen), ReplayLines{});
    EXPECT_EQ(replayFloatingLine(screen), "");
    screen->actionPlay(screen->buttonState());
    settle();
    EXPECT_FALSE(screen->isPlayEnd());
    EXPECT_EQ(replayShownStrokes(screen), 0u);
    EXPECT_EQ(replayChatList(screen), ReplayLines{});
    EXPECT_EQ(replayPage(screen), 0);
    pf::testing::runFor(1.0);
    settle();
    EXPECT_EQ(replayShownStrokes(screen), 1u);
}

TEST_F(Replay, DraggingTheThumbMovesItAndSeeks) {
    recordLesson();
    openOffline();
    auto slider = screen->sliderVideo();
    ASSERT_FALSE(slider->isHidden());
    screen->actionPlay(screen->buttonState());  // paused, so the clock stands still
    settle();
    const ui::Rect bounds = slider->bounds();
    const ui::Rect thumb =
        slider->thumbRectForBoundsTrackRectValue(bounds, slider->trackRectForBounds(bounds), slider->value());
    const ui::Point from{thumb.origin.x + thumb.size.width / 2, bounds.size.height / 2};
    const ui::Float travel = slider->trackRectForBounds(bounds).size.width - thumb.size.width;
    const float before = slider->value();
    // Two thirds of the lesson further on.
    const ui::Point to{from.x + travel * 2 / 3, from.y};
    pf::testing::drag(slider, from, to, 12, 0.4);
    settle();
    EXPECT_NEAR(slider->value(), before + kReplaySeconds * 2 / 3, 0.5) << "the thumb follows the finger";
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_FALSE(screen->isSliderHeld());
    ASSERT_TRUE(screen->player());
    EXPECT_NEAR(screen->player()->currentTime().seconds(), std::round(slider->value()), 0.6) << "the audio went there";
    EXPECT_FALSE(screen->buttonState()->isSelected()) << "the release plays on";
    EXPECT_EQ(replayPage(screen), 1) << "board and chat went there too";
}

TEST_F(Replay, ADragPastTheRightEndEndsTheReplayAndStaysAtItsStart) {
    // Lengths whose last second rounds down, rounds up past the end, or is whole; phone and tablet.
    const struct {
        bool pad;
        double seconds;
    } cases[] = {{false, 6}, {false, 5.7}, {false, 5.3}, {true, 5.7}, {true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pad ? "pad " : "phone ") + std::to_string(c.seconds));
        usePad(c.pad);
        // A lesson of its own each time: the recorder adds to what the folder holds.
        const std::string page = kvr::CoursePlayerFiles::localPath(kReplayLesson, "0.png");
        pf::FileManager::removeItemAtPath(page.substr(0, page.rfind('/')));
        recordLesson();
        auto reader = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(kReplayLesson);
        ASSERT_TRUE(pf::FileManager::createFileAtPath(reader->getAudioPathWithUrl(kReplayAudioUrl),
                                                      pf::testing::pcmWav(static_cast<std::size_t>(c.seconds * 48000))));
        openOffline();
        pf::testing::runFor(1.2);
        settle();
        ASSERT_FALSE(screen->buttonState()->isSelected()) << "playing before the drag";
        auto slider = screen->sliderVideo();
        const ui::Rect bounds = slider->bounds();
        const ui::Rect track = slider->trackRectForBounds(bounds);
        const ui::Rect thumb = slider->thumbRectForBoundsTrackRectValue(bounds, track, slider->value());
        const ui::Point from{thumb.origin.x + thumb.size.width / 2, bounds.size.height / 2};
        // Well past the track's right end, and let go there.
        pf::testing::drag(slider, from, {bounds.size.width + 80, from.y}, 10, 0.3);
        settle();
        pf::testing::runFor(0.5);
        settle();
        EXPECT_TRUE(screen->isPlayEnd()) << "the drag reached the end";
        EXPECT_TRUE(screen->buttonState()->isSelected()) << "paused at the end";
        EXPECT_EQ(slider->value(), 0);
        EXPECT_EQ(screen->labelTimeNow()->text(), "00:00");
        // Nothing starts the lesson again by itself.
        pf::testing::runFor(1.5);
        settle();
        EXPECT_EQ(screen->player()->rate(), 0.0f);
        EXPECT_NEAR(screen->player()->currentTime().seconds(), 0, 0.01);
        EXPECT_EQ(replayShownStrokes(screen), 0u);
        EXPECT_EQ(replayChatList(screen), ReplayLines{});
        // Play starts over from the beginning. Its first page's picture comes off the main
        // queue, and the page's strokes are drawn once it is there.
        screen->actionPlay(screen->buttonState());
        pf::testing::runFor(1.0);
        settle();
        EXPECT_FALSE(screen->isPlayEnd());
        EXPECT_TRUE(pf::testing::runUntil([&] {
            settle();
            return replayShownStrokes(screen) == 1u;
        })) << replayShownStrokes(screen);
        screen->player()->invalidate();
        window->setRootViewController(nullptr);
        screen.reset();
        pf::testing::runFor(3);
    }
}

TEST_F(Replay, AVersionOutsideTwoToNinetyNineIsRefused) {
    for (std::int32_t version : {1, 100, 2, 99}) {
        SCOPED_TRACE(version);
        recordLesson(version);
        screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, true);
        window->setRootViewController(screen);
        pf::testing::runFor(0.5);
        auto alert = replayFind<kvr::KVRFullAlertView>(window);
        if (version == 2 || version == 99) {
            EXPECT_FALSE(alert);
            EXPECT_TRUE(screen->player());
        } else {
            ASSERT_TRUE(alert);
            EXPECT_FALSE(screen->player());
            auto back = replayButtonTitled(alert, "返回");
            ASSERT_TRUE(back);
            pf::testing::tap(back);
            pf::testing::runFor(0.5);
            EXPECT_TRUE(screen->view()->isHidden());
        }
        window->setRootViewController(nullptr);
        if (alert) alert->removeFromSuperview();
        screen.reset();
        pf::testing::runFor(3);
    }
}

TEST_F(Replay, FailedFetchesOpenTheErrorOverlayAndRefreshRepeatsTheStep) {
    recordLesson();
    files->failFetches = true;
    screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, true);
    window->setRootViewController(screen);
    pf::testing::runFor(0.5);
    ASSERT_TRUE(screen->rePlayView());
    EXPECT_EQ(screen->rePlayView()->statusNumber(), 2u);
    EXPECT_EQ(screen->rePlayView()->descLabel()->text(), "回放数据加载失败，请重试");
    EXPECT_FALSE(screen->rePlayView()->cancelBut()->isHidden());
    EXPECT_FALSE(screen->player());
    picture("replay_phone_error_overlay");
    files->failFetches = false;
    pf::testing::tap(screen->rePlayView()->refreshBut());
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return screen->player() && screen->player()->status() == pf::AudioPlayerItemStatus::ReadyToPlay;
    }));
    EXPECT_EQ(screen->rePlayView()->superview(), nullptr);

    // A seek whose page cannot be fetched: status 3, and refresh repeats the seek.
    pf::testing::drainMain();
    screen->dragSliderWithTimeStamp(3600);
    settle();
    screen->dragSliderWithTimeStamp(1600);
    files->failFetches = true;
    settle();
    pf::testing::drainMain();
    ASSERT_TRUE(screen->rePlayView());
    EXPECT_EQ(screen->rePlayView()->statusNumber(), 3u);
    EXPECT_FALSE(screen->buttonState()->isSelected());
    files->failFetches = false;
    screen->refreshClick(screen->rePlayView()->refreshBut());
    settle();
    EXPECT_EQ(replayPage(screen), 0);
    EXPECT_EQ(replayShownStrokes(screen), 2u);
}

TEST_F(Replay, BrokenAudioEndsInTheErrorOverlay) {
    recordLesson();
    auto reader = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(kReplayLesson);
    ASSERT_TRUE(pf::FileManager::createFileAtPath(reader->getAudioPathWithUrl(kReplayAudioUrl),
                                                  std::vector<std::uint8_t>(3000, 0x17)));
    screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, true);
    window->setRootViewController(screen);
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen->rePlayView() != nullptr; }));
    EXPECT_EQ(screen->rePlayView()->statusNumber(), 2u);
    // It names the lesson's sound, not the courseware.
    EXPECT_EQ(screen->rePlayView()->descLabel()->text(), "回放录音无法播放，请重试");
    EXPECT_FALSE(screen->player());
    window->setRootViewController(nullptr);
    screen->close();
    pf::testing::runFor(3);

    // No audio in the folder, and an address that is no web address, or none: nothing is
    // opened, and the overlay says what is missing.
    ASSERT_TRUE(pf::FileManager::removeItemAtPath(reader->getAudioPathWithUrl(kReplayAudioUrl)));
    const std::pair<const char*, const char*> addresses[] = {
        {"/etc/hosts", "回放录音地址无效"},
        {"file:///etc/hosts", "回放录音地址无效"},
        {"ftp://files.invalid/voice.mp3", "回放录音地址无效"},
        {"", "回放录音缺失，请重新下载"},
    };
    for (const auto& [address, text] : addresses) {
        files->video->setVideoURL(std::string(address));
        screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, true);
        window->setRootViewController(screen);
        pf::testing::runFor(0.5);
        ASSERT_TRUE(screen->rePlayView()) << address;
        EXPECT_EQ(screen->rePlayView()->statusNumber(), 2u);
        EXPECT_EQ(screen->rePlayView()->descLabel()->text(), text) << address;
        EXPECT_FALSE(screen->player()) << address;
        window->setRootViewController(nullptr);
        screen->close();
        pf::testing::runFor(3);
    }
}

// The lesson's recording as ffmpeg writes it (AAC in MPEG-4), its sample table damaged:
// chunk offsets past the file end in the overlay at once, not in a lesson that shows its
// length and plays nothing; a recording cut part way plays up to the cut and then ends
// in the overlay, not in the rewind of a lesson played to its end.
TEST_F(Replay, ADamagedRecordingEndsInTheErrorOverlayAtOpenOrWhereItStops) {
    recordLesson();
    auto reader = kvr::PlaybackManager::initOnlyGetFilePathWithCourseId(kReplayLesson);
    const std::string audio = reader->getAudioPathWithUrl(kReplayAudioUrl);
    std::string why;
    const auto made = pf::testing::ffmpegVoice(pf::testing::freshDirectory("Replay/voice") + "/voice.m4a",
                                              "-c:a aac -movflags +faststart", kReplaySeconds, 48000, 1, &why);
    ASSERT_FALSE(made.empty()) << why;
    for (const bool atOpen : {true, false}) {
        SCOPED_TRACE(atOpen ? "chunk offsets past the file" : "cut part way");
        auto bytes = made;
        if (atOpen)
            ASSERT_TRUE(pf::testing::editSampleTable(bytes, "stco", 0, [](std::uint32_t) { return 0xFFFFFF00u; }));
        else
            bytes.resize(bytes.size() * 2 / 5);
        ASSERT_TRUE(pf::FileManager::createFileAtPath(audio, bytes));
        screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, true);
        window->setRootViewController(screen);
        ASSERT_TRUE(pf::testing::runUntil([&] {
            return screen->rePlayView() || (screen->player() && screen->player()->status() != pf::AudioPlayerItemStatus::Unknown);
        }));
        // The sound plays on the virtual clock.
        if (!atOpen) pf::testing::runFor(kReplaySeconds);
        ASSERT_TRUE(screen->rePlayView());
        EXPECT_EQ(screen->rePlayView()->statusNumber(), 2u);
        EXPECT_EQ(screen->rePlayView()->descLabel()->text(), "回放录音无法播放，请重试");
        EXPECT_FALSE(screen->player());
        if (atOpen) {
            EXPECT_NE(screen->labelTimeAll()->text(), "00:06");
        } else {
            // It played up to the cut, and the clock stays where the sound stopped; the
            // button no longer shows it playing.
            EXPECT_EQ(screen->labelTimeAll()->text(), "00:06");
            EXPECT_EQ(screen->labelTimeNow()->text(), "00:02");
            EXPECT_TRUE(screen->buttonState()->isSelected());
            EXPECT_FALSE(screen->buttonState()->isEnabled());
            picture("replay_phone_recording_cut");
        }
        window->setRootViewController(nullptr);
        screen->close();
        pf::testing::runFor(3);
    }
}

TEST_F(Replay, PansDecideOnceAndSeekWithTheTip) {
    using C = kvr::CoursePlayerViewController;
    const struct {
        std::vector<ui::Point> moves;
        std::uint64_t direction;
    } cases[] = {
        {{{15, 0}}, C::kPanNone},
        {{{21, 5}}, C::kPanNone},
        {{{21, 5}, {40, 5}}, 1},
        {{{25, 100}}, C::kPanNone},
        {{{-30, 1}}, 2},
        {{{0, 30}}, 8},
        {{{2, -30}}, 4},
        {{{30, 0}, {-60, 0}}, 1},
    };
    for (const auto& c : cases) {
        std::uint64_t d = C::kPanNone;
        for (auto& m : c.moves) d = C::determineCameraDirectionIfNeeded(d, m);
        EXPECT_EQ(d, c.direction) << c.moves.back().x << "," << c.moves.back().y;
    }
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::string>>{
             {59.9, "00:59"}, {600, "10:00"}, {3725, "62:05"}, {0, "00:00"}})
        EXPECT_EQ(C::convertTime(seconds), text);

    recordLesson();
    openOffline();
    screen->setSeekTimeIsBack(-100, true);
    EXPECT_EQ(screen->currentSecond(), 0);
    EXPECT_EQ(screen->buttonBg()->labelTitle()->text(), "快退");
    EXPECT_EQ(screen->buttonBg()->leftContent(), "00:00");
    screen->setSeekTimeIsBack(100, false);
    EXPECT_EQ(screen->currentSecond(), kReplaySeconds);
    EXPECT_EQ(screen->buttonBg()->rightContent(), "00:06");
    screen->setSeekTimeIsBack(-3, false);
    EXPECT_FALSE(screen->buttonBg()->container()->isHidden());
    EXPECT_TRUE(screen->buttonState()->isSelected());
    picture("replay_phone_seek_tip");
    screen->endSeekTime();
    EXPECT_TRUE(screen->buttonBg()->container()->isHidden());
    settle();
    EXPECT_NEAR(screen->player()->currentTime().seconds(), 3, 0.001);
    EXPECT_FALSE(screen->buttonState()->isSelected());
    settle();
    EXPECT_EQ(replayPage(screen), 1);
}

TEST_F(Replay, TheDownloadButtonIsAStudentsOnlineReplaysAndFollowsTheRow) {
    recordLesson();
    const struct {
        std::uint64_t role;
        bool offline;
        std::optional<std::int64_t> rowStatus;
        bool shown, enabled;
    } cases[] = {{4, false, std::nullopt, true, true}, {4, false, 1, true, true}, {4, false, 3, true, false},
                 {4, true, 3, false, false},          {1, false, std::nullopt, false, true},
                 {3, false, std::nullopt, false, true}};
    for (const auto& c : cases) {
        signIn(c.role);
        if (c.rowStatus) {
            files->video->setStatus(*c.rowStatus);
        }
        auto saved = files->video;
        if (!c.rowStatus) files->video = nullptr;
        auto s = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, c.offline);
        s->loadViewIfNeeded();
        EXPECT_EQ(!s->buttonDownload()->isHidden(), c.shown) << c.role << c.offline;
        if (c.shown) EXPECT_EQ(s->buttonDownload()->isEnabled(), c.enabled) << c.role;
        if (!c.rowStatus) files->video = saved;
        s->close();
        pf::testing::runFor(3);
    }
}

TEST_F(Replay, ASecondDownloadTapWhileTheFirstIsAskedSendsNothing) {
    recordLesson();
    files->video = nullptr;  // the lesson is not kept yet
    auto network = kvr::NetworkHelper::sharedNetworkHelper();
    ASSERT_TRUE(network->reach());
    network->reach()->setStatus(pf::NetworkStatus::ReachableViaWiFi);
    pf::testing::drainMain();
    int asked = 0;
    std::function<void(const std::string&)> refuse;
    kvr::ScheduleMoreModuleData::setPlayInfoRequester([&](const std::string&, auto, auto failure) {
        ++asked;
        refuse = failure;
    });
    auto s = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, false);
    s->loadViewIfNeeded();
    ASSERT_FALSE(s->buttonDownload()->isHidden());
    for (int tap = 0; tap < 3; ++tap) s->buttonDownload()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::drainMain();
    EXPECT_EQ(asked, 1) << "one request for the taps made while it is on its way";
    // Once the first is answered (here refused), a tap asks again.
    ASSERT_TRUE(refuse);
    refuse("网络错误");
    pf::testing::drainMain();
    s->buttonDownload()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::drainMain();
    EXPECT_EQ(asked, 2);
    refuse("网络错误");
    kvr::ScheduleMoreModuleData::setPlayInfoRequester(nullptr);
    s->close();
    pf::testing::runFor(3);
}

TEST_F(Replay, ADownloadRefusalAfterTheScreenClosedShowsNothing) {
    recordLesson();
    files->video = nullptr;
    auto network = kvr::NetworkHelper::sharedNetworkHelper();
    ASSERT_TRUE(network->reach());
    network->reach()->setStatus(pf::NetworkStatus::ReachableViaWiFi);
    pf::testing::drainMain();
    std::function<void(const std::string&)> refuse;
    kvr::ScheduleMoreModuleData::setPlayInfoRequester([&](const std::string&, auto, auto failure) { refuse = failure; });
    auto s = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, false);
    window->setRootViewController(s);
    pf::testing::runFor(0.5);
    s->buttonDownload()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::drainMain();
    ASSERT_TRUE(refuse);
    s->close();
    window->setRootViewController(nullptr);
    s.reset();
    pf::testing::runFor(3);
    while (auto hud = kvr::ProgressHUD::HUDForView(window)) hud->removeFromSuperview();
    refuse("网络错误");
    pf::testing::drainMain();
    auto hud = kvr::ProgressHUD::HUDForView(window);
    EXPECT_FALSE(hud && hud->detailsLabelText() == "网络错误") << "the refusal of a closed screen's request was shown";
    kvr::ScheduleMoreModuleData::setPlayInfoRequester(nullptr);
}

// A tablet holds its landscape all the time (the one phone edition runs there too), so
// leaving a replay must not turn it to a portrait-only phone interface.
TEST_F(Replay, ClosingOnATabletKeepsItsLandscape) {
    for (const char* bundle : {"KVRTAVPhone", "KVRTAV"}) {
        SCOPED_TRACE(bundle);
        usePad(true);
        pf::Device::setBundleName(bundle);
        kvr::SupportedInterfaceOrientations::sharedInstance().setOrientationMask(24);
        ui::Device::currentDevice().setOrientationValue(3);
        const std::string page = kvr::CoursePlayerFiles::localPath(kReplayLesson, "0.png");
        pf::FileManager::removeItemAtPath(page.substr(0, page.rfind('/')));
        recordLesson();
        openOffline();
        screen->close();
        pf::testing::runFor(0.5);
        EXPECT_EQ(kvr::SupportedInterfaceOrientations::sharedInstance().orientationMask(), 24u);
        EXPECT_EQ(ui::Device::currentDevice().orientationValue(), 3);
        window->setRootViewController(nullptr);
        screen.reset();
        pf::testing::runFor(3);
    }
}

TEST_F(Replay, PadPictures) {
    usePad(true);
    recordLesson();
    openOffline();
    // Past the board's start cover (2 s, then its fade).
    pf::testing::runFor(3.8);
    settle();
    picture("replay_pad_controls_shown");
    EXPECT_EQ(screen->chatDataSource().size(), 2u);
    chatListPicture("replay_pad_chat_list");
    screen->hideTools();
    picture("replay_pad_controls_hidden");
    screen->showToastView();
    picture("replay_pad_loading");
    screen->showReplayView(4);
    picture("replay_pad_error_overlay");
}

}  // namespace
}  // namespace replaytest

namespace replaytest {
namespace {

// The loading strip a seek puts up while its page comes sits beside the floating chat,
// never over its lines, at its height above the bottom.
class ReplayStrip : public ReplayTest {
protected:
    void stripBesideChat(bool pad) {
        const std::string device = pad ? "pad" : "phone";
        files->fetchDelay = 2;
        files->fetchTransfers = true;
        // Onto the courseware page after the first line: the strip is up while the page comes.
        screen->dragSliderWithTimeStamp(1600);
        ASSERT_TRUE(pf::testing::runUntil([&] {
            settle();
            return screen->toastView() && screen->toastView()->superview() && !screen->chatView()->currentArr().empty();
        })) << device;
        window->layoutIfNeeded();
        const ui::Rect strip = screen->toastView()->convertRectToView(screen->toastView()->bounds(), window.get());
        const ui::Rect chat = screen->chatView()->convertRectToView(screen->chatView()->bounds(), window.get());
        const auto& line = screen->chatView()->currentArr().back();
        const ui::Rect shown = line->convertRectToView(line->bounds(), window.get());
        EXPECT_GT(strip.size.width, 0) << device;
        EXPECT_FALSE(strip.intersects(chat)) << device << ": strip x " << strip.origin.x << " y " << strip.origin.y
                                             << ", chat x " << chat.origin.x << " y " << chat.origin.y;
        EXPECT_FALSE(strip.intersects(shown)) << device;
        EXPECT_DOUBLE_EQ(window->bounds().size.height - (strip.origin.y + strip.size.height), pad ? 75 : 79) << device;
        // The line has floated in.
        pf::testing::runFor(0.5);
        EXPECT_TRUE(screen->toastView()->superview()) << device;
        picture("replay_" + device + "_seek_loading_beside_chat");
        pf::testing::runFor(3);
        EXPECT_FALSE(screen->toastView()->superview()) << device;
    }
};

TEST_F(ReplayStrip, ASeeksLoadingStripLeavesTheChatLineInSight) {
    recordLesson();
    openOffline();
    stripBesideChat(false);
}

TEST_F(ReplayStrip, ASeeksLoadingStripLeavesTheChatLineInSightOnThePad) {
    usePad(true);
    recordLesson();
    openOffline();
    stripBesideChat(true);
}

}  // namespace
}  // namespace replaytest

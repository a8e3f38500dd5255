// The video player screen over a stored video: the first-use guide once, resume from the
// play history, play and pause, seeks by pan and by the progress bar, the bars' hiding;
// the gallery of the screen and its overlays on phone and pad.

#include <gtest/gtest.h>

#include "../../Platform/Media/MediaSamples.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "CoupleBase/ViewControllers/VideoPlayerViewController.h"
#include "CoupleBase/Views/VideoPlayer/PlayHistoryManager.h"
#include "PlayerFixture.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Player/VideoHUDView.h"

namespace {

using kvr::VideoPlayerManager;
using kvr::VideoPlayerViewController;

class VideoPlayerScreenTest : public kvr::testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        path_ = kvr::testing::writeSample(pf::testing::freshDirectory("VideoPlayerScreen"), "lesson.mp4",
                                          kvr::testing::sampleVideo(320, 240, 12));
        root_ = ui::ViewController::create();
        window->setRootViewController(root_);
    }
    void TearDown() override {
        if (screen_) screen_->dismissViewControllerBlcok(nullptr);
        pf::testing::runFor(1);
        screen_.reset();
        PlayerFixture::TearDown();
    }

    std::shared_ptr<VideoPlayerViewController> open() {
        if (screen_) {
            screen_->dismissViewControllerBlcok(nullptr);
            pf::testing::runFor(1);
        }
        screen_ = VideoPlayerViewController::create();
        screen_->courseId = "CR2001";
        screen_->titleStr = "第三讲 一元二次方程";
        screen_->videoURLString = path_;
        root_->presentViewControllerAnimatedCompletion(screen_, false, nullptr);
        pf::testing::runFor(0.1);
        return screen_;
    }
    const std::shared_ptr<VideoPlayerManager>& manager() { return screen_->playerManager(); }
    void play(double seconds) { playFor(manager(), seconds); }
    bool ready() { return untilState(manager(), VideoPlayerManager::kStatePlaying, 5) || manager()->duration() > 0; }
    // Waits for the player to stand near `seconds`. The seek ends through the player's
    // steps on the clock, so the clock moves in small steps meanwhile (real time too, for
    // the decoding); the player is paused for the seek and does not play on.
    void landed(double seconds) {
        auto near = [&] { return std::abs(manager()->avPlayer()->currentTime() - seconds) < 0.25; };
        for (int i = 0; i < 500 && !near(); ++i) {
            pf::testing::runUntil(near, 0.02);
            pf::testing::runFor(0.01);
        }
        seekSettled();
    }
    // A seek pauses the player until the frame there is decoded, on the player's thread;
    // playing on before it resumes would read a position that stands still.
    void seekSettled() {
        auto resumed = [&] { return manager()->avPlayer()->rate() != 0; };
        for (int i = 0; i < 500 && !resumed(); ++i) {
            pf::testing::runUntil(resumed, 0.02);
            pf::testing::runFor(0.01);
        }
        EXPECT_TRUE(resumed());
    }

    std::string path_;
    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<VideoPlayerViewController> screen_;
};

TEST_F(VideoPlayerScreenTest, GuideOnceThenResumeFromTheHistory) {
    auto screen = open();
    ASSERT_TRUE(screen->guideView());
    EXPECT_TRUE(screen->guideView()->superview());
    // Ready, yet held still by the guide.
    ASSERT_TRUE(pf::testing::runUntil([&] { pf::testing::runFor(0.05); return manager()->duration() > 0; }));
    play(1);
    EXPECT_NE(manager()->state(), VideoPlayerManager::kStatePlaying);
    EXPECT_LT(manager()->avPlayer()->currentTime(), 0.1);
    pf::testing::tap(screen->guideView());
    EXPECT_FALSE(screen->guideView()->superview());
    EXPECT_TRUE(kvr::KeyValueService::getBoolWithKey("VideoPlayer_AlreadyUsed"));
    EXPECT_EQ(manager()->state(), VideoPlayerManager::kStatePlaying);
    play(2.5);
    EXPECT_GE(screen->toolsView()->currentTime(), 2);
    // The position timer stored where it is.
    play(5);
    EXPECT_GE(kvr::PlayHistoryManager::readDurationWithUrlStr(path_), 3);

    kvr::PlayHistoryManager::saveDurationWithUrlStrDuration(path_, 7);
    screen = open();
    EXPECT_FALSE(screen->guideView());
    ASSERT_TRUE(ready());
    ASSERT_TRUE(screen->historyView());
    EXPECT_EQ(screen->historyView()->contentLb()->text(), "上次观看历史00:07");
    landed(7);
    play(0.5);
    EXPECT_NEAR(manager()->avPlayer()->currentTime(), 7.5, 0.2);
    play(5);
    EXPECT_FALSE(screen->historyView()->superview());
}

TEST_F(VideoPlayerScreenTest, PanAndBarSeekAndTheBarsHide) {
    kvr::KeyValueService::saveWithKeyBoolVal("VideoPlayer_AlreadyUsed", true);
    auto screen = open();
    ASSERT_TRUE(ready());
    play(1);
    // The bars hide 5 s after the length became known; a tap brings them back.
    play(5);
    EXPECT_LT(screen->navigationView()->frame().origin.y, 0);
    pf::testing::tap(screen->recognizerView());
    pf::testing::runFor(0.3);
    EXPECT_EQ(screen->navigationView()->frame().origin.y, 0);
    EXPECT_TRUE(screen->hideScheduled());

    // The direction of a pan: decided once, by the ratio of its legs.
    struct Case {
        ui::Point translation;
        int direction;
    };
    for (const Case& c : {Case{{25, 10}, VideoPlayerViewController::kDirectionNone},
                          Case{{120, 10}, VideoPlayerViewController::kDirectionRight},
                          Case{{-30, 0}, VideoPlayerViewController::kDirectionLeft},
                          Case{{30, 200}, VideoPlayerViewController::kDirectionNone},
                          Case{{3, -100}, VideoPlayerViewController::kDirectionUp},
                          Case{{0, 21}, VideoPlayerViewController::kDirectionDown}})
        EXPECT_EQ(screen->determineCameraDirectionIfNeeded(c.translation), c.direction)
            << c.translation.x << "," << c.translation.y;

    // A pan to the right: one second for every 20 points past where it began (the pan
    // begins 20 points out), and the seek goes there when the finger lifts.
    const std::int64_t before = screen->toolsView()->currentTime();
    pf::testing::drag(screen->recognizerView(), {100, 100}, {200, 100}, 10, 0.2);
    EXPECT_FALSE(screen->controllView()->superview());
    EXPECT_FALSE(screen->dragging());
    // On a busy machine the seek lands a while after the finger lifts; the clock waits.
    landed(static_cast<double>(before + 4));
    play(0.3);
    EXPECT_NEAR(manager()->avPlayer()->currentTime(), static_cast<double>(before + 4) + 0.3, 0.3);

    // The seek of a pan's end goes where the bar shows, and the position is stored.
    screen->toolsView()->setCurrentTime(3);
    screen->seekToTime();
    seekSettled();
    play(0.3);
    EXPECT_NEAR(manager()->avPlayer()->currentTime(), 3.3, 0.2);
    EXPECT_EQ(kvr::PlayHistoryManager::readDurationWithUrlStr(path_), 3);

    // The progress bar's thumb dragged to its right end: the end of the video.
    auto slider = screen->toolsView()->slider();
    auto thumb = slider->sliderBtn();
    const ui::Point from = thumb->convertPointToView({22, 22}, window.get());
    const ui::Point to = slider->convertPointToView({slider->bounds().size.width * 0.5f, 12}, window.get());
    pf::testing::drag(*window, from, to, 8, 0.2);
    landed(slider->value());
    play(0.3);
    EXPECT_NEAR(manager()->avPlayer()->currentTime(), slider->value() + 0.3, 1.0);
    EXPECT_GT(slider->value(), 0);

    // Play/pause.
    pf::testing::tap(screen->toolsView()->stopBtn());
    EXPECT_EQ(manager()->state(), VideoPlayerManager::kStatePaused);
    pf::testing::tap(screen->toolsView()->stopBtn());
    EXPECT_EQ(manager()->state(), VideoPlayerManager::kStatePlaying);
}

TEST_F(VideoPlayerScreenTest, PlayedToTheEndOpensAtTheStartAgain) {
    kvr::KeyValueService::saveWithKeyBoolVal("VideoPlayer_AlreadyUsed", true);
    kvr::PlayHistoryManager::saveDurationWithUrlStrDuration(path_, 9);
    auto screen = open();
    ASSERT_TRUE(ready());
    ASSERT_TRUE(screen->historyView());
    ASSERT_TRUE(untilState(manager(), VideoPlayerManager::kStateFinished, 30));
    pf::testing::runFor(0.1);
    EXPECT_FALSE(kvr::KeyValueService::getModelWithKey(kvr::PlayHistoryManager::keyWithUrlStr(path_)));
    screen = open();
    ASSERT_TRUE(ready());
    play(1);
    EXPECT_FALSE(screen->historyView());
    EXPECT_LT(manager()->avPlayer()->currentTime(), 2);
}

TEST_F(VideoPlayerScreenTest, BrokenVideoClosesTheScreen) {
    path_ = kvr::testing::writeSample(pf::testing::freshDirectory("VideoPlayerScreen/broken"), "cut.mp4",
                                      kvr::testing::sampleVideo(320, 240, 12).substr(0, 3000));
    kvr::KeyValueService::saveWithKeyBoolVal("VideoPlayer_AlreadyUsed", true);
    auto screen = open();
    ASSERT_TRUE(pf::testing::runUntil([&] {
        pf::testing::runFor(0.05);
        return !screen->presentingViewController();
    }));
    screen_.reset();
}

class VideoPlayerGalleryTest : public VideoPlayerScreenTest {
protected:
    void shoot(const std::string& name) {
        const std::string dir = pf::testing::outputDirectory() + "/VideoPlayerGallery";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(ui::render(window, dir + "/" + name + ".png", 1));
    }
    void walk(const std::string& device) {
        auto screen = open();
        ASSERT_TRUE(pf::testing::runUntil([&] { pf::testing::runFor(0.05); return manager()->duration() > 0; }));
        play(0.2);
        shoot(device + "-guide");
        pf::testing::tap(screen->guideView());
        play(1.2);
        shoot(device + "-bars-shown");
        screen->setseekToTimeUI(2);
        shoot(device + "-centre-panel");
        screen->controllView()->controllViewDisMissInView(screen->view());
        kvr::VideoHUDView::showInRect({(screen->widthForSelf() - 150) / 2, (screen->heightForSelf() - 150) / 2, 150, 150});
        pf::testing::runFor(0.5);
        shoot(device + "-loading");
        kvr::VideoHUDView::hidden();
        play(6);
        EXPECT_LT(screen->navigationView()->frame().origin.y, 0);
        shoot(device + "-bars-hidden");
        kvr::PlayHistoryManager::saveDurationWithUrlStrDuration(path_, 125 % 12 + 3);
        screen = open();
        ASSERT_TRUE(ready());
        play(0.5);
        ASSERT_TRUE(screen->historyView());
        shoot(device + "-resume-notice");
    }
};

TEST_F(VideoPlayerGalleryTest, PhoneAndPad) {
    auto& display = ui::Screen::mainScreen();
    display.setBounds({0, 0, 667, 375});
    window->setFrame(display.bounds());
    walk("phone");
    kvr::KeyValueService::saveWithKeyBoolVal("VideoPlayer_AlreadyUsed", false);
    usePad();
    display.setBounds({0, 0, 1024, 768});
    window->setFrame(display.bounds());
    walk("pad");
}

}  // namespace

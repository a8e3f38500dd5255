// The microphone check: the panel from reading through listening to either answer on
// phone and tablet, the recorder's limits and file, and the volume bar's values.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Media/AudioCapture.h"
#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/Shell/PulseAudioServer.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/ScreenFixtureSupport.h"
#include "TAVUCenter/DeviceTest/MicrophoneCheckRecord.h"
#include "TAVUCenter/DeviceTest/MicrophoneCheckingView.h"
#include "TAVUCenter/DeviceTest/MicrophoneCheckingVolumeView.h"

namespace {

using kvr::MicrophoneCheckingView;
using kvr::MicrophoneCheckRecord;

// Counts taps on the sentence button that reach the delegate; which panel or button sent them does
// not matter here.
class HelpLinkListener : public kvr::MicrophoneCheckingViewDelegate {
public:
    int taps = 0;
    void checkingViewDescTextBtnClicked(MicrophoneCheckingView&, ui::Button&) override { ++taps; }
};

class MicrophoneCheckTest : public ::testing::Test, protected kvr::testing::ScreenFixtureSupport {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        pf::AudioSession::sharedInstance().reset();
        // A known level that differs from the 0.25 the drag test sets later, so that check cannot
        // pass by chance.
        pf::MediaPlayer::setApplicationVolume(0.5);
        // The recording is written to this folder, so it must exist before a panel or recorder is
        // made.
        std::filesystem::create_directories(pf::AppFolders::documents());
        usePhone();
    }
    void TearDown() override {
        // The panel goes while its window and the audio session are still in place. The call also
        // suits tests that have already closed their panel or never showed one.
        MicrophoneCheckingView::disMiss();
        pf::testing::runFor(1);
        window_.reset();
        ui::Application::shared().reset();
        pf::AudioSession::sharedInstance().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    void usePhone() {
        // The qualified name is needed: this method hides the inherited one, and a plain call
        // would call itself without end.
        ScreenFixtureSupport::usePhone();
        window_ = showWhiteKeyWindow();
    }
    // SetUp has already made a phone window; this replaces it, so it must be called before the
    // panel is shown.
    void usePad() {
        ScreenFixtureSupport::usePad();
        window_ = showWhiteKeyWindow();
    }
    // A failed assertion in here returns from this helper only. The test is marked as failed but
    // goes on.
    void picture(const std::string& name) {
        ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/microphone_check_" + name + ".png"));
    }
    static std::string title(const std::shared_ptr<ui::Button>& b) { return b->titleForState(ui::ControlStateNormal).value_or(""); }
    // The same path the recorder uses, so the tests can check when the file appears and when it is
    // deleted.
    static std::string recording() { return pf::AppFolders::documents() + "/" + MicrophoneCheckRecord::kFileName; }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
};

TEST_F(MicrophoneCheckTest, ReadListenAndHearOnAPhone) {
    // Showing the panel also starts the recording; the test makes no separate call for it. The
    // delegate is left empty because this path never needs the help link.
    auto panel = MicrophoneCheckingView::showDelegate({});
    ASSERT_TRUE(panel);
    EXPECT_EQ(MicrophoneCheckingView::shownPanel(), panel);
    EXPECT_EQ(panel->frame(), window_->bounds());
    const ui::Rect card = panel->containerView()->frame();
    EXPECT_EQ(card.size.width, window_->bounds().size.width - 60);
    EXPECT_EQ(card.size.height, 220);
    EXPECT_EQ(panel->titleLbl()->text(), "正在测试，请念下方文字");
    EXPECT_EQ(title(panel->bottomBtn()), "我念完了");
    EXPECT_TRUE(panel->imgView()->isAnimating());
    ASSERT_TRUE(panel->recordManager()->audioRecorder()->isRecording());
    // The sentence is no button while reading, and the volume keys move no bar yet.
    panel->descTextBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Set while reading, this 0.3 appears as 30 when the bar is first shown, so the panel takes
    // the current volume at that moment and scales it by 100.
    pf::AudioSession::sharedInstance().setOutputVolume(0.3f);
    picture("reading_phone");

    pf::testing::runFor(3);
    // One tap ends the recording, saves the file and starts playing it. The clock does not move
    // before the checks, so all of this happens within the tap.
    pf::testing::tap(panel->bottomBtn());
    EXPECT_EQ(panel->titleLbl()->text(), "录音播放中，是否有声音？");
    EXPECT_TRUE(panel->descTextBtn()->isHidden());
    EXPECT_TRUE(panel->bottomBtn()->isHidden());
    EXPECT_TRUE(panel->viewWithTag(MicrophoneCheckingView::kSystemVolumeViewTag));
    ASSERT_TRUE(std::filesystem::exists(recording()));
    EXPECT_TRUE(panel->recordManager()->isPlaying());
    // The volume bar takes the place of the hidden sentence, and the two answer buttons take the
    // place of the hidden bottom button.
    EXPECT_EQ(panel->volumeView()->frame().origin.y, panel->descTextBtn()->frame().origin.y);
    EXPECT_EQ(panel->hearBtnContainerView()->frame(), panel->bottomBtn()->frame());
    // A tolerance, because the volume is a float and 0.3 times 100 is not exactly 30.
    EXPECT_NEAR(panel->volumeProgressView()->finishedValue(), 30, 1e-3);
    // The volume keys move the bar, and a drag on the bar sets the volume.
    pf::AudioSession::sharedInstance().setOutputVolume(0.8f);
    EXPECT_NEAR(panel->volumeProgressView()->finishedValue(), 80, 1e-3);
    auto bar = panel->volumeProgressView();
    // A quarter of the track is 25 of 100, which sets the application's volume to 0.25. The volume
    // keys above go through the audio session instead.
    bar->dragMovingWithX(bar->trackWidth() / 4);
    EXPECT_NEAR(pf::MediaPlayer::applicationVolume(), 0.25, 1e-6);
    pf::testing::runFor(2);
    picture("listening_phone");

    pf::testing::tap(panel->canHearBtn());
    EXPECT_EQ(panel->titleLbl()->text(), "恭喜您，麦克风测试通过！");
    EXPECT_EQ(title(panel->bottomBtn()), "确定");
    EXPECT_FALSE(panel->bottomBtn()->isHidden());
    // The card shrinks from 220 to 180 for the passed message.
    EXPECT_EQ(panel->containerView()->frame().size.height, 180);
    // The volume view is removed and not merely hidden, since the lookup by tag no longer finds
    // it.
    EXPECT_FALSE(panel->viewWithTag(MicrophoneCheckingView::kSystemVolumeViewTag));
    EXPECT_FALSE(panel->imgView()->isAnimating());
    // Once the user has answered, the recording is deleted.
    EXPECT_FALSE(std::filesystem::exists(recording()));
    picture("passed_phone");
    // The same button that ended the reading now closes the panel; what it does depends on the
    // step the panel is in.
    pf::testing::tap(panel->bottomBtn());
    EXPECT_FALSE(MicrophoneCheckingView::shownPanel());
    EXPECT_FALSE(panel->superview());
}

TEST_F(MicrophoneCheckTest, NothingHeardOnATabletLeadsToTheHelpLink) {
    usePad();
    // Held by the test, so the listener is alive for as long as the panel may call it.
    auto listener = std::make_shared<HelpLinkListener>();
    auto panel = MicrophoneCheckingView::showDelegate(listener);
    ASSERT_TRUE(panel);
    // On a tablet the card has a fixed width, where the phone's follows the window's.
    EXPECT_EQ(panel->containerView()->frame().size.width, 300);
    picture("reading_pad");
    pf::testing::runFor(2);
    pf::testing::tap(panel->bottomBtn());
    // This answer keeps the card at its full height, because the sentence button comes back as the
    // help link.
    pf::testing::tap(panel->cannotHearBtn());
    EXPECT_EQ(panel->titleLbl()->text(), "请检查耳机音量大小，确认麦克风权限已打开后再测一次。");
    EXPECT_EQ(panel->containerView()->frame().size.height, 220);
    EXPECT_FALSE(panel->descTextBtn()->isHidden());
    EXPECT_EQ(title(panel->descTextBtn()), "麦克风权限如何打开？");
    // The count is still zero here, so the one tap counted below can only come from the link.
    EXPECT_EQ(listener->taps, 0);
    pf::testing::tap(panel->descTextBtn());
    EXPECT_EQ(listener->taps, 1);
    picture("failed_pad");
    pf::testing::tap(panel->bottomBtn());
    EXPECT_FALSE(MicrophoneCheckingView::shownPanel());
    // Dismissing with nothing shown changes nothing.
    MicrophoneCheckingView::disMiss();
}

TEST_F(MicrophoneCheckTest, OnASoundServerTheCheckPlaysBackWhatTheMicrophoneHeard) {
    pulsetest::PulseMicrophone pulse;
    // A machine without a sound server skips the test, but a running server without a usable
    // microphone is a failure.
    if (!pulse.server().running()) GTEST_SKIP() << "no sound server: " << pulse.server().whyNot();
    ASSERT_TRUE(pulse.microphone()) << pulse.whyNot();
    std::string why;
    // The tone: at least the second read, at its level (the sine source hands over a
    // second or so it made ahead when a stream opens). The idle monitor: silence, in
    // bursts, so its length is whatever came.
    struct Case {
        const char* source;
        // Lengths are in seconds. For the quiet source the shortest length is 0, so only its upper
        // limit and the level say anything about it.
        double shortest, longest, lowest, highest;
    } cases[] = {{pulsetest::kToneSource, 0.8, 3.5, 0.3, 0.4}, {pulsetest::kQuietSource, 0, 3.5, 0, 0.01}};
    for (const auto& c : cases) {
        // Chosen before the panel is shown, because showing it opens the microphone.
        ASSERT_TRUE(pulse.server().setDefaultSource(c.source));
        auto panel = MicrophoneCheckingView::showDelegate({});
        // Asks for a live recording, which is stricter than the plain isRecording that the phone
        // test checks without a sound server.
        ASSERT_TRUE(panel->recordManager()->audioRecorder()->isRecordingLive()) << c.source;
        // The user reads for a second of real time.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // The second before this is real time, since the virtual clock does not make a sound
        // server deliver samples.
        pf::testing::tap(panel->bottomBtn());
        EXPECT_TRUE(panel->recordManager()->isPlaying()) << c.source;
        // Decoded while the panel is still playing, because the file is deleted when the playing
        // stops.
        auto decoder = pf::AudioFileDecoder::open(recording(), &why);
        ASSERT_TRUE(decoder) << why;
        std::vector<std::int16_t> heard;
        // Reads in blocks until nothing is left. The length is worked out from the whole vector,
        // so the blocks have to add up in it.
        while (decoder->read(heard, 48000) > 0) {}
        // Counts 48000 samples to the second on one channel: 72000 samples would be 1.5 seconds.
        const double seconds = static_cast<double>(heard.size()) / 48000;
        EXPECT_GE(seconds, c.shortest) << c.source;
        EXPECT_LE(seconds, c.longest) << c.source;
        const double level = pulsetest::soundLevel(heard);
        EXPECT_GE(level, c.lowest) << c.source;
        EXPECT_LE(level, c.highest) << c.source;
        // Closed in every round, so the next source gets a new panel and a new recorder.
        MicrophoneCheckingView::disMiss();
    }
}

TEST_F(MicrophoneCheckTest, TheRecorderStopsAtSixtyTicksAndKeepsItsFileUntilPlayed) {
    // A file left by an earlier check goes when a recorder is made.
    std::filesystem::create_directories(pf::AppFolders::documents());
    { std::ofstream(recording()) << "old"; }
    auto recorder = MicrophoneCheckRecord::init();
    EXPECT_FALSE(std::filesystem::exists(recording()));
    // Making a recorder already changes the shared audio session, before anything is recorded.
    EXPECT_TRUE(pf::AudioSession::sharedInstance().outputOverriddenToSpeaker());
    recorder->beginRecord();
    // Kept so that the second beginRecord can be shown to leave the very same timer in place.
    const auto timer = recorder->timer();
    pf::testing::runFor(10);
    recorder->beginRecord();  // no restart, no second timer
    EXPECT_EQ(recorder->timer(), timer);
    // One tick a second: ten after ten seconds, and the second beginRecord has not set the count
    // back.
    EXPECT_EQ(recorder->interval(), 10);
    // 10 + 55 = 65 seconds, five past the limit. The count still reads 60, so the recorder stopped
    // by itself and dropped its timer.
    pf::testing::runFor(55);
    EXPECT_EQ(recorder->interval(), 60);
    EXPECT_FALSE(recorder->audioRecorder()->isRecording());
    EXPECT_FALSE(recorder->timer());
    ASSERT_TRUE(std::filesystem::exists(recording()));
    // Not playing yet: nothing is deleted.
    recorder->stopPlayRecord();
    EXPECT_TRUE(std::filesystem::exists(recording()));
    recorder->playRecord();
    EXPECT_TRUE(recorder->isPlaying());
    // The same call that did nothing before now deletes the file, because this time the recorder
    // is playing.
    recorder->stopPlayRecord();
    EXPECT_FALSE(std::filesystem::exists(recording()));

    // Wired headphones keep the sound; any other route goes to the loudspeaker.
    struct Route {
        const char* port;
        bool speaker;
    } routes[] = {{pf::kAudioSessionPortHeadphones, false}, {pf::kAudioSessionPortBluetoothHFP, true}};
    for (const auto& r : routes) {
        // Clears the loudspeaker override left by the recorder above or by the previous row, which
        // would otherwise spoil the headphones row.
        pf::AudioSession::sharedInstance().reset();
        pf::AudioSession::sharedInstance().setCurrentRouteOutputsReason({{r.port, r.port}}, 1);
        // The recorder is dropped at once; only what making it does to the shared session is
        // checked.
        MicrophoneCheckRecord::init();
        EXPECT_EQ(pf::AudioSession::sharedInstance().outputOverriddenToSpeaker(), r.speaker) << r.port;
        EXPECT_EQ(pf::AudioSession::sharedInstance().category(), pf::kAudioSessionCategoryPlayAndRecord);
    }
}

TEST_F(MicrophoneCheckTest, TheVolumeBarKeepsValuesItCannotShow) {
    auto bar = kvr::MicrophoneCheckingVolumeView::initWithFrame({0, 0, 220, 25});
    // The bar is in no window, so it is laid out by hand before its frames are read.
    bar->layoutIfNeeded();
    // Without a maximum a value is kept and nothing moves.
    bar->setFinishedValue(30);
    bar->setBufferedValue(30);
    EXPECT_EQ(bar->finishedValue(), 30);
    // Without a maximum there is no share to work out, so both progress views stay at width 0.
    EXPECT_EQ(bar->finishedPlayProgressView()->frame().size.width, 0);
    EXPECT_EQ(bar->bufferedProgressView()->frame().size.width, 0);
    bar->setMaximumValue(100);
    bar->setFinishedValue(50);
    // The bar is 220 wide but its track is 200: 50 of 100 fills 100 points. The track begins 10
    // points in, which puts the button's centre at 110.
    EXPECT_EQ(bar->finishedPlayProgressView()->frame().size.width, 100);
    EXPECT_EQ(bar->sliderBtn()->center().x, 110);
    // Above the maximum: kept, the bar as it was.
    bar->setFinishedValue(150);
    EXPECT_EQ(bar->finishedValue(), 150);
    EXPECT_EQ(bar->finishedPlayProgressView()->frame().size.width, 100);
    // A drag counts from the bar's own left edge, capped at the track's width.
    bar->dragMovingWithX(400);
    // 400 is cut to the track's 200, which is the full value of 100.
    EXPECT_EQ(bar->finishedValue(), 100);
    // The first move alone marks the bar as dragged, with no call to begin. The mark stays until
    // endSliderScrubbing.
    EXPECT_TRUE(bar->dragging());
    bar->dragMovingWithX(50);
    // 50 of 200 points is a quarter, so 25. The 10 points before the track are not subtracted.
    EXPECT_EQ(bar->finishedValue(), 25);
    bar->endSliderScrubbing();
    EXPECT_FALSE(bar->dragging());
}

}  // namespace

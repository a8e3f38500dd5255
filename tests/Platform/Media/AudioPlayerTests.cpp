// The replay's audio player: its clock is what the device consumed (a silent device on the
// virtual clock here), pause and seek, the end of play, and broken files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioOutputDevice.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/Testing/AudioTestingSupport.h"
#include "Platform/Testing/FfmpegVoiceFiles.h"
#include "Platform/Testing/Testing.h"

namespace {

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { dir = pf::testing::freshDirectory("Media/AudioPlayer"); }
    void TearDown() override {
        if (player) player->invalidate();
        player.reset();
        pf::RunLoop::main().reset();
    }
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(pf::FileManager::createFileAtPath(path, bytes));
        return path;
    }
    void open(const std::string& path) {
        device = std::make_shared<pf::SilentAudioDevice>();
        player = pf::AudioPlayer::playerWithPathOrUrl(path, device);
        ASSERT_TRUE(pf::testing::runUntil([&] { return player->status() != pf::AudioPlayerItemStatus::Unknown; }));
    }

    pf::testing::VirtualClockScope clock;
    std::string dir;
    std::shared_ptr<pf::SilentAudioDevice> device;
    std::shared_ptr<pf::AudioPlayer> player;
};

TEST_F(AudioPlayerTest, TheClockIsWhatTheDevicePlayedAndStandsStillWhenPaused) {
    open(file("voice.mp3", pf::testing::pcmWav(48000 * 3, 48000)));
    ASSERT_EQ(player->status(), pf::AudioPlayerItemStatus::ReadyToPlay);
    EXPECT_EQ(player->duration().value, 48000 * 3);
    EXPECT_DOUBLE_EQ(player->loadedSeconds(), 3);
    std::vector<double> ticks;
    player->addPeriodicTimeObserverForInterval(0.2, [&](pf::MediaTime t) { ticks.push_back(t.seconds()); });
    pf::testing::runFor(1);
    EXPECT_EQ(player->currentTime().value, 0);
    EXPECT_TRUE(ticks.empty());

    player->play();
    pf::testing::runFor(1);
    EXPECT_NEAR(player->currentTime().seconds(), 1.0, 0.001);
    // Once at the start, then every 0.2 s of playback.
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_NEAR(ticks.back(), 1.0, 0.001);

    player->pause();
    const auto paused = player->currentTime().value;
    const std::size_t seen = ticks.size();
    pf::testing::runFor(2);
    EXPECT_EQ(player->currentTime().value, paused);
    EXPECT_EQ(ticks.size(), seen);
}

TEST_F(AudioPlayerTest, ASeekLandsOnItsSampleAndTheEndIsReportedOnce) {
    // Not a multiple of any packet size, so the seek must cut inside one.
    open(file("voice.mp3", pf::testing::pcmWav(48000 * 3 + 123, 48000)));
    int ends = 0;
    player->setDidPlayToEnd([&] { ++ends; });
    bool sought = false;
    player->seekToTime(pf::MediaTime::seconds(2.5), [&](bool finished) { sought = finished; });
    pf::testing::drainMain();
    EXPECT_TRUE(sought);
    EXPECT_EQ(player->currentTime().value, 120000);
    player->play();
    pf::testing::runFor(0.25);
    EXPECT_NEAR(player->currentTime().seconds(), 2.75, 0.001);
    pf::testing::runFor(2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->currentTime().value, 48000 * 3 + 123);
    EXPECT_EQ(player->rate(), 0);
    // Played again from the start after a rewind.
    player->seekToTime(pf::MediaTime{0, 48000});
    player->play();
    pf::testing::runFor(0.5);
    EXPECT_NEAR(player->currentTime().seconds(), 0.5, 0.001);
}

TEST_F(AudioPlayerTest, OtherRatesArePlayedAtTheDevicesRate) {
    open(file("voice.aac", pf::testing::pcmWav(16000 * 2, 16000)));
    ASSERT_EQ(player->status(), pf::AudioPlayerItemStatus::ReadyToPlay);
    EXPECT_EQ(player->duration().value, 48000 * 2);
    player->play();
    pf::testing::runFor(1);
    EXPECT_NEAR(player->currentTime().seconds(), 1.0, 0.001);
}

TEST_F(AudioPlayerTest, BrokenAudioFailsOrEndsWhereItsDataEnds) {
    open(file("voice.mp3", std::vector<std::uint8_t>(4096, 0x5a)));
    EXPECT_EQ(player->status(), pf::AudioPlayerItemStatus::Failed);
    EXPECT_FALSE(player->duration().isValid());
    player->play();  // harmless
    pf::testing::runFor(1);
    EXPECT_EQ(player->currentTime().value, 0);

    open(dir + "/missing.mp3");
    EXPECT_EQ(player->status(), pf::AudioPlayerItemStatus::Failed);

    // The header promises ten seconds; one is there.
    open(file("cut.mp3", pf::testing::pcmWav(48000, 48000, 48000 * 10)));
    ASSERT_EQ(player->status(), pf::AudioPlayerItemStatus::ReadyToPlay);
    int ends = 0;
    player->setDidPlayToEnd([&] { ++ends; });
    player->play();
    pf::testing::runFor(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->currentTime().value, 48000);
}

// A lesson recording whose data stops half way through what its sample table lists: the
// half there plays, then the item fails (told through the status observer, once), where
// an end of play would have rewound the replay as if the lesson were over. Whole, the same
// recording plays to its end.
TEST_F(AudioPlayerTest, ARecordingThatCannotBeReadOnFailsWhereItStops) {
    std::string why;
    auto bytes = pf::testing::ffmpegVoice(dir + "/made.m4a", "-c:a aac -movflags +faststart", 3, 48000, 1, &why);
    ASSERT_FALSE(bytes.empty()) << why;
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        auto voice = bytes;
        if (cut) voice.resize(voice.size() * 11 / 20);
        open(file("voice.m4a", voice));
        ASSERT_EQ(player->status(), pf::AudioPlayerItemStatus::ReadyToPlay) << player->error();
        EXPECT_NEAR(player->duration().seconds(), 3.0, 0.05);
        int ends = 0, told = 0;
        player->setDidPlayToEnd([&] { ++ends; });
        player->setStatusObserver([&] { ++told; });
        player->play();
        pf::testing::runFor(5);
        EXPECT_EQ(ends, cut ? 0 : 1);
        EXPECT_EQ(told, cut ? 1 : 0);
        EXPECT_EQ(player->status(), cut ? pf::AudioPlayerItemStatus::Failed : pf::AudioPlayerItemStatus::ReadyToPlay);
        EXPECT_NEAR(player->currentTime().seconds(), cut ? 1.5 : 3.0, 0.15);
        if (cut) {
            EXPECT_NE(player->error().find("damaged file"), std::string::npos) << player->error();
            EXPECT_EQ(player->rate(), 0);
        }
    }
}

TEST_F(AudioPlayerTest, ADeviceThatPlaysNothingKeepsTheClockStill) {
    const std::string path = file("voice.mp3", pf::testing::pcmWav(48000 * 2, 48000));
    std::size_t pushed = 0;
    // A stuck device: it takes what fits and never plays it.
    auto stuck = pf::AudioOutputDevice::withSink([&](const std::int16_t*, std::size_t n) { pushed += n; },
                                                 [&] { return pushed; }, 24000);
    player = pf::AudioPlayer::playerWithPathOrUrl(path, stuck);
    ASSERT_TRUE(pf::testing::runUntil([&] { return player->status() != pf::AudioPlayerItemStatus::Unknown; }));
    player->play();
    pf::testing::runFor(1);
    EXPECT_GT(pushed, 0u);
    EXPECT_EQ(player->currentTime().value, 0);
}

}  // namespace

// The media player on the virtual clock: a stored file plays, pauses, seeks and ends;
// with a sound device the picture follows the sound the device has played; a broken
// file ends in the item's failed status.

#include <gtest/gtest.h>

#include <deque>

#include "MediaSamples.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/VideoPlayer.h"

namespace {

using pf::MediaPlayer;
using pf::MediaPlayerItem;
using pf::MediaPlayerItemStatus;
using kvr::testing::sampleVideo;
using kvr::testing::writeSample;

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = writeSample(pf::testing::freshDirectory("VideoPlayer"), "a.mp4", sampleVideo(160, 120, 3)); }
    void TearDown() override { MediaPlayer::setSharedAudioDevice(nullptr); }

    // Plays on for `seconds` of the clock, letting the item's thread keep up between steps.
    void playFor(const std::shared_ptr<MediaPlayer>& player, double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            pf::testing::runUntil([&] { return itemAhead(player); }, 10);
            pf::testing::runFor(0.05);
        }
    }
    static bool itemAhead(const std::shared_ptr<MediaPlayer>& player) {
        auto item = player->currentItem();
        if (!item || item->status() != MediaPlayerItemStatus::ReadyToPlay) return true;
        auto ranges = item->loadedTimeRanges();
        if (ranges.empty()) return false;
        // Near the end the item must have read to its end (then its range reaches the
        // duration), or a busy machine lets the clock pass the last frame unheard.
        const double needed = player->currentTime() + 0.15;
        return ranges[0].start + ranges[0].duration >= (needed >= item->duration() - 0.05 ? item->duration() : needed);
    }

    pf::testing::VirtualClockScope clock_;
    std::string path_;
};

TEST_F(VideoPlayerTest, StoredFilePlaysPausesSeeksAndEnds) {
    auto item = MediaPlayerItem::playerItemWithURL(path_);
    std::vector<std::string> keys;
    item->addObserver([&](const std::string& key) { keys.push_back(key); });
    auto player = MediaPlayer::playerWithPlayerItem(item);
    auto view = pf::MediaPlayerView::create({0, 0, 160, 120});
    view->setPlayer(player);
    ASSERT_TRUE(pf::testing::runUntil([&] { return item->status() == MediaPlayerItemStatus::ReadyToPlay; }));
    EXPECT_NEAR(item->duration(), 3.0, 0.1);
    EXPECT_EQ(keys.front(), "status");

    std::vector<double> ticks;
    player->addPeriodicTimeObserverForInterval(1, [&](double t) { ticks.push_back(t); });
    player->play();
    playFor(player, 1.2);
    EXPECT_NEAR(player->currentTime(), 1.2, 0.1);
    EXPECT_GE(ticks.size(), 2u);
    EXPECT_TRUE(view->layer()->contents());
    const auto shown = player->framesShown();
    EXPECT_GE(shown, 20u);

    player->pause();
    const double pausedAt = player->currentTime();
    playFor(player, 1);
    EXPECT_DOUBLE_EQ(player->currentTime(), pausedAt);

    bool finished = false;
    player->seekToTime(2.5, [&](bool ok) { finished = ok; });
    ASSERT_TRUE(pf::testing::runUntil([&] { pf::testing::runFor(0.02); return finished; }));
    EXPECT_DOUBLE_EQ(player->currentTime(), 2.5);

    bool ended = false;
    pf::NotificationCenter::defaultCenter().addObserver(this, pf::kMediaPlayerItemDidPlayToEndTimeNotification,
                                                       [&](const pf::Notification&) { ended = true; });
    player->play();
    playFor(player, 1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_NEAR(player->currentTime(), 2.96, 0.05);
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(VideoPlayerTest, PictureFollowsTheSoundTheDevicePlayed) {
    // A device that plays only when the test says so.
    auto queue = std::make_shared<std::deque<std::int16_t>>();
    auto device = std::make_shared<pf::MediaAudioDevice>();
    device->push = [queue](const std::int16_t* s, std::size_t n) {
        const std::size_t room = 24000 - std::min<std::size_t>(24000, queue->size());
        const std::size_t take = std::min(room, n);
        queue->insert(queue->end(), s, s + take);
        return take;
    };
    device->queued = [queue] { return queue->size(); };
    MediaPlayer::setSharedAudioDevice(device);
    auto player = MediaPlayer::playerWithPlayerItem(MediaPlayerItem::playerItemWithURL(path_));
    ASSERT_TRUE(pf::testing::runUntil([&] { return player->currentItem()->status() == MediaPlayerItemStatus::ReadyToPlay; }));
    player->play();
    // The device plays nothing: the clock stays although time passes.
    playFor(player, 0.5);
    EXPECT_LT(player->currentTime(), 0.01);
    EXPECT_GT(queue->size(), 0u);
    // The device plays half a second: the clock moves half a second.
    for (int i = 0; i < 10; ++i) {
        const std::size_t n = std::min<std::size_t>(queue->size(), pf::kMediaAudioRate / 20);
        queue->erase(queue->begin(), queue->begin() + static_cast<std::ptrdiff_t>(n));
        playFor(player, 0.05);
    }
    EXPECT_NEAR(player->currentTime(), 0.5, 0.06);
    EXPECT_GT(player->samplesPlayed(), 24000u);
}

TEST_F(VideoPlayerTest, BrokenFileFailsTheItem) {
    const std::string& good = sampleVideo(160, 120, 3);
    const std::string cut = writeSample(pf::testing::freshDirectory("VideoPlayer/cut"), "cut.mp4", good.substr(0, 1500));
    for (const std::string& url : {cut, std::string("/nowhere/missing.mp4")}) {
        auto item = MediaPlayerItem::playerItemWithURL(url);
        auto player = MediaPlayer::playerWithPlayerItem(item);
        ASSERT_TRUE(pf::testing::runUntil([&] { return item->status() == MediaPlayerItemStatus::Failed; })) << url;
        EXPECT_FALSE(item->errorText().empty());
        player->play();
        pf::testing::runFor(0.5);
        EXPECT_EQ(player->currentTime(), 0);
    }
}

}  // namespace

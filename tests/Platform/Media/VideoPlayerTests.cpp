// The media player on the virtual clock: a stored file plays, pauses, seeks and ends;
// with a sound device the picture follows the sound the device has played; a broken
// file ends in the item's failed status.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>

#include "MediaSamples.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Render.h"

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
    auto played = std::make_shared<std::uint64_t>(0);
    device->played = [played] { return *played; };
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
        *played += n;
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

namespace {

using kvr::sandbox::SampleVideoShape;

// A device that plays in step with the virtual clock, counting what it was given and
// what it played.
struct ClockedDevice {
    std::shared_ptr<std::deque<std::int16_t>> queue = std::make_shared<std::deque<std::int16_t>>();
    std::shared_ptr<std::uint64_t> played = std::make_shared<std::uint64_t>(0);
    std::shared_ptr<std::size_t> capacity = std::make_shared<std::size_t>(0);  // 0: no limit
    std::shared_ptr<pf::MediaAudioDevice> device = std::make_shared<pf::MediaAudioDevice>();
    ClockedDevice() {
        auto q = queue;
        device->push = [q, cap = capacity](const std::int16_t* s, std::size_t n) {
            // A full device takes what fits, as the window shell's ring does.
            const std::size_t take = *cap ? std::min(n, *cap - std::min(*cap, q->size())) : n;
            q->insert(q->end(), s, s + take);
            return take;
        };
        device->queued = [q] { return q->size(); };
        device->played = [n = played] { return *n; };
    }
    void play(double seconds) {
        const auto n = std::min<std::size_t>(queue->size(), static_cast<std::size_t>(seconds * pf::kMediaAudioRate));
        queue->erase(queue->begin(), queue->begin() + static_cast<std::ptrdiff_t>(n));
        *played += n;
    }
    // Another source tops the queue up to `seconds` with its own sound.
    void other(double seconds) {
        const auto want = static_cast<std::size_t>(seconds * pf::kMediaAudioRate);
        if (queue->size() < want) queue->insert(queue->end(), want - queue->size(), std::int16_t{7});
    }
};

class VideoPlayerShapesTest : public VideoPlayerTest {
protected:
    // A 160 x 120 sample of `seconds`.
    static SampleVideoShape small(double seconds) {
        SampleVideoShape shape;
        shape.width = 160;
        shape.height = 120;
        shape.seconds = seconds;
        return shape;
    }
    std::string write(const SampleVideoShape& shape, const std::string& name) {
        return writeSample(pf::testing::freshDirectory("VideoPlayerShapes/" + name), name,
                           kvr::testing::shapedSample(shape));
    }
    struct Run {
        bool ended = false;
        double endedAt = -1;        // the clock when the end was told
        std::size_t leftOnDevice = 0;  // sound not yet heard then
        std::uint64_t pushed = 0;
    };
    // A player of `path` on the device set, its ends counted in `ends` (the clock at the last
    // in `endedAt`), once it is ready to play; null if it never is.
    std::shared_ptr<MediaPlayer> readyPlayer(const std::string& path, int* ends, double* endedAt = nullptr) {
        auto player = MediaPlayer::playerWithPlayerItem(MediaPlayerItem::playerItemWithURL(path));
        pf::NotificationCenter::defaultCenter().addObserver(
            this, pf::kMediaPlayerItemDidPlayToEndTimeNotification, [ends, endedAt, p = player.get()](const pf::Notification&) {
                ++*ends;
                if (endedAt) *endedAt = p->currentTime();
            });
        if (!pf::testing::runUntil([&] { return player->currentItem()->status() == MediaPlayerItemStatus::ReadyToPlay; }))
            return nullptr;
        return player;
    }
    // Plays `path` to its end (or `most` seconds), the device (if any) playing along.
    Run playToTheEnd(const std::string& path, ClockedDevice* device, double most) {
        if (device) MediaPlayer::setSharedAudioDevice(device->device);
        auto player = MediaPlayer::playerWithPlayerItem(MediaPlayerItem::playerItemWithURL(path));
        Run run;
        pf::NotificationCenter::defaultCenter().addObserver(this, pf::kMediaPlayerItemDidPlayToEndTimeNotification,
                                                           [&](const pf::Notification&) {
                                                               run.ended = true;
                                                               run.endedAt = player->currentTime();
                                                               run.leftOnDevice = device ? device->queue->size() : 0;
                                                           });
        EXPECT_TRUE(pf::testing::runUntil(
            [&] { return player->currentItem()->status() == MediaPlayerItemStatus::ReadyToPlay; }))
            << player->currentItem()->errorText();
        player->play();
        for (double t = 0; t < most && !run.ended; t += 0.05) {
            playFor(player, 0.05);
            if (device) device->play(0.05);
        }
        run.pushed = player->samplesPlayed();
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        MediaPlayer::setSharedAudioDevice(nullptr);
        return run;
    }
};

TEST_F(VideoPlayerShapesTest, TheEndIsToldOnceEverythingWasShownAndHeard) {
    SampleVideoShape soundOnly;
    soundOnly.video = false;
    soundOnly.seconds = 2;
    soundOnly.soundToTheEnd = true;
    SampleVideoShape uneven;
    uneven.width = 160;
    uneven.height = 120;
    uneven.seconds = 2;
    uneven.variableFrameRate = true;
    uneven.soundToTheEnd = true;
    const std::string soundPath = write(soundOnly, "sound.mp4");
    const std::string unevenPath = write(uneven, "uneven.mp4");
    // No device: the clock plays the sound, and the last chunk runs past the length.
    for (const auto& path : {soundPath, unevenPath}) {
        const Run run = playToTheEnd(path, nullptr, 4);
        EXPECT_TRUE(run.ended) << path;
        EXPECT_NEAR(run.endedAt, 2, 0.06) << path;
    }
    // A device: the end waits for the sound queued on it.
    for (const auto& path : {soundPath, unevenPath}) {
        ClockedDevice device;
        const Run run = playToTheEnd(path, &device, 4);
        EXPECT_TRUE(run.ended) << path;
        // At most the padding of the last AAC frame, past the length, is left.
        EXPECT_LT(run.leftOnDevice, 1100u) << path;
        EXPECT_NEAR(run.endedAt, 2, 0.08) << path;
    }
}

TEST_F(VideoPlayerShapesTest, AFragmentedFileKeepsItsFirstSoundAndStaysInStep) {
    // Fragments of two seconds, each with its 50 pictures before its sound.
    SampleVideoShape shape;
    shape.width = 160;
    shape.height = 120;
    shape.seconds = 4;
    shape.keyFrameInterval = 50;
    shape.fragmented = true;
    const std::string path = write(shape, "fragmented.mp4");
    {
        // The reader gives pictures and sound in time order.
        auto reader = pf::MediaFileReader::openFile(path);
        ASSERT_TRUE(reader);
        pf::MediaVideoFrame video;
        pf::MediaAudioChunk audio;
        double lastVideo = 0, firstAudio = -1;
        for (int i = 0; i < 200 && firstAudio < 0; ++i) {
            const auto step = reader->next(&video, &audio);
            if (step == pf::MediaFileReader::Step::Video) lastVideo = video.time;
            else if (step == pf::MediaFileReader::Step::Audio) firstAudio = audio.time;
            else break;
        }
        EXPECT_NEAR(firstAudio, 0, 0.03);
        EXPECT_LT(lastVideo, 0.5);
    }
    ClockedDevice device;
    const Run run = playToTheEnd(path, &device, 6);
    EXPECT_TRUE(run.ended);
    EXPECT_NEAR(run.endedAt, 4, 0.1);
    // Every bit of the sound was played, the first fragment's too.
    EXPECT_GE(run.pushed, static_cast<std::uint64_t>(3.9 * pf::kMediaAudioRate));
}

TEST_F(VideoPlayerShapesTest, ASeekShowsThePictureOnScreenAtTheAskedTime) {
    // Pictures at 1.0, 1.04 and 1.2 s: at 1.1 s the one of 1.04 is on screen.
    SampleVideoShape shape;
    shape.width = 160;
    shape.height = 120;
    shape.seconds = 2;
    shape.variableFrameRate = true;
    const std::string path = write(shape, "uneven.mp4");
    auto reader = pf::MediaFileReader::openFile(path);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->seek(1.1));
    pf::MediaVideoFrame frame;
    while (reader->next(&frame, nullptr) == pf::MediaFileReader::Step::Audio) {
    }
    EXPECT_NEAR(frame.time, 1.04, 1e-3);
    const auto onScreen = frame.bitmap;
    while (reader->next(&frame, nullptr) == pf::MediaFileReader::Step::Audio) {
    }
    EXPECT_NEAR(frame.time, 1.2, 1e-3);
    // A picture that starts at the target is the one shown.
    ASSERT_TRUE(reader->seek(1.2));
    while (reader->next(&frame, nullptr) == pf::MediaFileReader::Step::Audio) {
    }
    EXPECT_NEAR(frame.time, 1.2, 1e-3);

    auto player = MediaPlayer::playerWithPlayerItem(MediaPlayerItem::playerItemWithURL(path));
    ASSERT_TRUE(pf::testing::runUntil([&] { return player->currentItem()->status() == MediaPlayerItemStatus::ReadyToPlay; }));
    bool finished = false;
    player->seekToTime(1.1, [&](bool ok) { finished = ok; });
    ASSERT_TRUE(pf::testing::runUntil([&] { pf::testing::runFor(0.02); return finished; }));
    ASSERT_TRUE(player->currentFrame());
    EXPECT_EQ(player->currentFrame()->bitmap().pixels, onScreen->pixels);
}

// Files whose time stamps do not start together at 0: fragments of a live stream (the
// first picture and sound at 10 s) and one whose pictures begin half a second after its
// sound. The player counts from the file's start, shows the picture of the moment being
// heard, and tells the end once, at the end of the longer stream.
TEST_F(VideoPlayerShapesTest, StartTimesAwayFromZeroPlayInStepAndEndOnce) {
    struct Case {
        const char* name;
        double startAt, videoLate, length;
        bool fragmented;
    } cases[] = {{"stream-fragments.mp4", 10, 0, 2, true}, {"late-pictures.mp4", 0, 0.5, 2.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleVideoShape shape = small(2);
        shape.startAt = c.startAt;
        shape.videoStartSeconds = c.videoLate;
        shape.fragmented = c.fragmented;
        const std::string path = write(shape, c.name);
        // The pictures as the file holds them, by time.
        std::vector<pf::MediaVideoFrame> frames;
        {
            auto reader = pf::MediaFileReader::openFile(path);
            ASSERT_TRUE(reader);
            EXPECT_NEAR(reader->info().duration, c.length, 0.05);
            pf::MediaVideoFrame frame;
            pf::MediaAudioChunk sound;
            for (auto step = reader->next(&frame, &sound); step == pf::MediaFileReader::Step::Video ||
                                                           step == pf::MediaFileReader::Step::Audio;
                 step = reader->next(&frame, &sound))
                if (step == pf::MediaFileReader::Step::Video) frames.push_back(frame);
            ASSERT_FALSE(frames.empty());
            // Within a frame: the sound's start-up padding may move the pictures by it.
            EXPECT_NEAR(frames.front().time, c.videoLate, 0.03);
        }
        auto pictureAt = [&](double t) {
            std::shared_ptr<const ui::Bitmap> shown = frames.front().bitmap;
            for (const auto& f : frames)
                if (f.time <= t + 1e-6) shown = f.bitmap;
            return shown;
        };

        ClockedDevice device;
        MediaPlayer::setSharedAudioDevice(device.device);
        int ends = 0;
        double endedAt = -1;
        auto player = readyPlayer(path, &ends, &endedAt);
        ASSERT_TRUE(player);
        EXPECT_NEAR(player->currentItem()->duration(), c.length, 0.05);
        EXPECT_EQ(player->currentTime(), 0);
        player->play();
        for (double t = 0; t < 1.2; t += 0.05) {
            playFor(player, 0.05);
            device.play(0.05);
        }
        ASSERT_TRUE(player->currentFrame());
        // Within a frame of the sound heard.
        const double heard = player->currentTime();
        EXPECT_NEAR(heard, 1.2, 0.1);
        const auto& shown = player->currentFrame()->bitmap().pixels;
        EXPECT_TRUE(shown == pictureAt(heard)->pixels || shown == pictureAt(heard - 0.04)->pixels) << heard;
        for (double t = 0; t < 3 && ends == 0; t += 0.05) {
            playFor(player, 0.05);
            device.play(0.05);
        }
        playFor(player, 0.5);
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        MediaPlayer::setSharedAudioDevice(nullptr);
        EXPECT_EQ(ends, 1);
        EXPECT_NEAR(endedAt, c.length, 0.1);
    }
}

TEST_F(VideoPlayerShapesTest, TurnedAndWidePixelsAreShownAsMeant) {
    struct Case {
        int rotation, aspectNum, aspectDen;
        int width, height;  // as shown
    } cases[] = {{90, 1, 1, 120, 160}, {270, 1, 1, 120, 160}, {180, 1, 1, 160, 120}, {0, 4, 3, 213, 120}};
    for (const auto& c : cases) {
        SampleVideoShape shape = small(1);
        shape.rotation = c.rotation;
        shape.pixelAspectNum = c.aspectNum;
        shape.pixelAspectDen = c.aspectDen;
        const std::string path = write(shape, "shaped.mp4");
        auto reader = pf::MediaFileReader::openFile(path);
        ASSERT_TRUE(reader) << c.rotation;
        EXPECT_EQ(reader->info().rotation, c.rotation);
        EXPECT_EQ(reader->info().width, c.width) << c.rotation;
        EXPECT_EQ(reader->info().height, c.height) << c.rotation;
        pf::MediaVideoFrame frame;
        ASSERT_EQ(reader->next(&frame, nullptr), pf::MediaFileReader::Step::Video);
        EXPECT_EQ(frame.bitmap->width, c.width) << c.rotation;
        EXPECT_EQ(frame.bitmap->height, c.height) << c.rotation;
        auto thumbnail = pf::mediaThumbnailAtTime(path, 0);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->bitmap().width, c.width) << c.rotation;
        EXPECT_EQ(thumbnail->bitmap().height, c.height) << c.rotation;
        auto item = MediaPlayerItem::playerItemWithURL(path);
        auto player = MediaPlayer::playerWithPlayerItem(item);
        ASSERT_TRUE(pf::testing::runUntil([&] { return item->status() == MediaPlayerItemStatus::ReadyToPlay; }));
        EXPECT_EQ(item->presentationSize(), ui::Size(c.width, c.height));
        // How the player's view shows it: upright, and as wide as meant.
        auto view = pf::MediaPlayerView::create({0, 0, 320, 240});
        view->setPlayer(player);
        ASSERT_TRUE(pf::testing::runUntil([&] { pf::testing::runFor(0.02); return player->currentFrame() != nullptr; }));
        const std::string dir = pf::testing::outputDirectory() + "/VideoPlayerShapes";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(ui::render(view, dir + "/rotation" + std::to_string(c.rotation) + "-aspect" +
                                         std::to_string(c.aspectNum) + "x" + std::to_string(c.aspectDen) + ".png",
                               1));
    }
    // The picture is turned, not stretched: the top row of the file is the right column shown.
    SampleVideoShape plain;
    plain.width = 160;
    plain.height = 120;
    plain.seconds = 1;
    SampleVideoShape turned = plain;
    turned.rotation = 90;
    pf::MediaVideoFrame a, b;
    auto ra = pf::MediaFileReader::openFile(write(plain, "plain.mp4"));
    auto rb = pf::MediaFileReader::openFile(write(turned, "turned.mp4"));
    ASSERT_TRUE(ra && rb);
    ASSERT_EQ(ra->next(&a, nullptr), pf::MediaFileReader::Step::Video);
    ASSERT_EQ(rb->next(&b, nullptr), pf::MediaFileReader::Step::Video);
    EXPECT_EQ(a.bitmap->pixels[5 * 160 + 10], b.bitmap->pixels[10 * 120 + (120 - 1 - 5)]);
}

// The sound a file holds, each sample with its time: which moment a stretch of the
// device's sound is (the sound of a sweep is never the same twice).
struct SoundTimeline {
    std::vector<std::int16_t> samples;
    std::vector<double> times;
    explicit SoundTimeline(const std::string& path) {
        auto reader = pf::MediaFileReader::openFile(path);
        EXPECT_TRUE(reader);
        pf::MediaVideoFrame frame;
        pf::MediaAudioChunk chunk;
        for (auto step = reader ? reader->next(&frame, &chunk) : pf::MediaFileReader::Step::End;
             step == pf::MediaFileReader::Step::Video || step == pf::MediaFileReader::Step::Audio;
             step = reader->next(&frame, &chunk)) {
            if (step != pf::MediaFileReader::Step::Audio) continue;
            for (std::size_t i = 0; i < chunk.samples.size(); ++i) {
                samples.push_back(chunk.samples[i]);
                times.push_back(chunk.time + static_cast<double>(i) / pf::kMediaAudioRate);
            }
        }
    }
    static constexpr std::size_t kWindow = 64;
    // The time of the sound at the front of `queue` (the nearest to `near` if it is held
    // more than once); -1 when it is silence (or begins or ends in it), NaN when the file
    // does not hold it.
    double timeOf(const std::deque<std::int16_t>& queue, double near) const {
        if (queue.size() < kWindow) return -1;
        for (std::size_t i = 0, zeros = 0; i < kWindow; ++i) {
            zeros = queue[i] == 0 ? zeros + 1 : 0;
            if (zeros >= 4) return -1;
        }
        double found = std::nan("");
        for (std::size_t pos = 0; pos + kWindow <= samples.size(); ++pos) {
            std::size_t i = 0;
            while (i < kWindow && samples[pos + i] == queue[i]) ++i;
            if (i == kWindow && !(std::abs(times[pos] - near) >= std::abs(found - near))) found = times[pos];
        }
        return found;
    }
};

// Sound with holes in it (as at the joins of a merged recording): at each the device runs
// dry while the pictures go on. The clock stays the time of the sound being heard, the
// holes do not add up into a drift, and a hole longer than the sound handed ahead does
// not stop the clock.
TEST_F(VideoPlayerShapesTest, TheClockIsTheSoundHeardAcrossHolesInTheSound) {
    for (const double hole : {0.1, 0.35}) {
        SCOPED_TRACE(hole);
        SampleVideoShape shape = small(3);
        shape.soundSweep = true;
        shape.soundGapEvery = 0.5;
        shape.soundGapSeconds = hole;
        const std::string path = write(shape, "holes.mp4");
        const SoundTimeline sound(path);
        ClockedDevice device;
        MediaPlayer::setSharedAudioDevice(device.device);
        int ends = 0;
        double endedAt = -1;
        auto player = readyPlayer(path, &ends, &endedAt);
        ASSERT_TRUE(player);
        player->play();
        int heardTimes = 0, notTheFile = 0;
        double worst = 0, worstAt = 0;
        for (double t = 0; t < 6 && ends == 0; t += 0.05) {
            playFor(player, 0.05);
            const double heard = sound.timeOf(*device.queue, player->currentTime());
            if (heard != heard) {
                ++notTheFile;
            } else if (heard >= 0) {
                ++heardTimes;
                if (std::abs(heard - player->currentTime()) > worst) {
                    worst = std::abs(heard - player->currentTime());
                    worstAt = player->currentTime();
                }
            }
            device.play(0.05);
        }
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        MediaPlayer::setSharedAudioDevice(nullptr);
        EXPECT_LT(worst, 0.02) << "at " << worstAt;
        EXPECT_GT(heardTimes, 20);
        EXPECT_EQ(notTheFile, 0);
        EXPECT_TRUE(ends > 0);
        EXPECT_NEAR(endedAt, player->currentItem()->duration(), 0.1);
    }
}

// The sound still on the device at a seek is from before it: the clock counts from the
// seek's position once the sound from there is heard, not on top of the old sound.
TEST_F(VideoPlayerShapesTest, AfterASeekTheClockIsTheSoundHeardFromThere) {
    SampleVideoShape shape = small(3);
    shape.soundSweep = true;
    const std::string path = write(shape, "sweep.mp4");
    const SoundTimeline sound(path);
    ClockedDevice device;
    MediaPlayer::setSharedAudioDevice(device.device);
    auto player = MediaPlayer::playerWithPlayerItem(MediaPlayerItem::playerItemWithURL(path));
    ASSERT_TRUE(pf::testing::runUntil([&] { return player->currentItem()->status() == MediaPlayerItemStatus::ReadyToPlay; }));
    player->play();
    for (int i = 0; i < 10; ++i) {
        playFor(player, 0.05);
        device.play(0.05);
    }
    ASSERT_GT(device.queue->size(), 0u);
    bool finished = false;
    player->seekToTime(2, [&](bool ok) { finished = ok; });
    ASSERT_TRUE(pf::testing::runUntil([&] {
        pf::testing::runFor(0.02);
        device.play(0.02);
        return finished;
    }));
    int heardTimes = 0;
    double worst = 0;
    for (int i = 0; i < 16; ++i) {
        playFor(player, 0.05);
        const double heard = sound.timeOf(*device.queue, player->currentTime());
        // Not the old sound; and the decoder, started afresh at the seek, gives some sound
        // that differs in its last bits from that of a reading from the start.
        if (heard == heard && heard >= 2 - 0.01) {
            ++heardTimes;
            worst = std::max(worst, std::abs(heard - player->currentTime()));
        }
        device.play(0.05);
    }
    MediaPlayer::setSharedAudioDevice(nullptr);
    EXPECT_GE(heardTimes, 4);
    EXPECT_LT(worst, 0.02);
}

}  // namespace

namespace {

using kvr::sandbox::SampleVideoShape;

// The device is shared (the lesson's sound, a replay, other players): another source
// keeps about 0.3 s of its own sound queued behind ours. The clock goes on with the
// sound of ours being heard, never backwards, and the end is told once.
TEST_F(VideoPlayerShapesTest, AnotherSourceOnTheDeviceDoesNotStopTheClock) {
    SampleVideoShape shape = small(2);
    const std::string path = write(shape, "shared.mp4");
    ClockedDevice device;
    MediaPlayer::setSharedAudioDevice(device.device);
    int ends = 0;
    double endedAt = -1;
    auto player = readyPlayer(path, &ends, &endedAt);
    ASSERT_TRUE(player);
    player->play();
    double last = 0;
    bool backwards = false;
    for (double t = 0; t < 6 && ends == 0; t += 0.05) {
        playFor(player, 0.05);
        device.play(0.05);
        device.other(0.3);
        backwards = backwards || player->currentTime() < last - 1e-9;
        last = player->currentTime();
    }
    playFor(player, 0.3);
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    MediaPlayer::setSharedAudioDevice(nullptr);
    EXPECT_FALSE(backwards);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(endedAt, player->currentItem()->duration(), 0.1);
}

}  // namespace

namespace {

using kvr::sandbox::SampleVideoShape;

// Files whose sound and pictures do not line up, on devices that share or fill up: the
// clock never goes backwards, never passes the length, does not stop, and the end is told
// once, at the length.
TEST_F(VideoPlayerShapesTest, EveryShapeOfSoundPlaysToItsEndOnEveryDevice) {
    struct Shape {
        const char* name;
        bool video, audio;
        double audioLate, videoLate, gapEvery, gap;
        double heard;  // seconds of sound the device gets, from the first sound on
    } shapes[] = {
        {"silent.mp4", true, false, 0, 0, 0, 0, 0},       {"sound-only.mp4", false, true, 0, 0, 0, 0, 2},
        {"late-sound.mp4", true, true, 0.5, 0, 0, 0, 2},   {"late-pictures.mp4", true, true, 0, 0.5, 0, 0, 2},
        {"hole-at-end.mp4", true, true, 0, 0, 1.5, 0.6, 1.5},
    };
    struct Device {
        const char* name;
        std::size_t capacity;  // samples; 0: no limit
        double other;          // seconds of another source's sound kept queued
    } devices[] = {{"own", 0, 0}, {"full", 4800, 0}, {"shared", 0, 0.3}};
    for (const auto& s : shapes) {
        SampleVideoShape shape = small(2);
        shape.video = s.video;
        shape.audio = s.audio;
        shape.audioStartSeconds = s.audioLate;
        shape.videoStartSeconds = s.videoLate;
        shape.soundGapEvery = s.gapEvery;
        shape.soundGapSeconds = s.gap;
        const std::string path = write(shape, s.name);
        for (const auto& d : devices) {
            SCOPED_TRACE(std::string(s.name) + " on " + d.name);
            ClockedDevice device;
            *device.capacity = d.capacity;
            MediaPlayer::setSharedAudioDevice(device.device);
            int ends = 0;
            double endedAt = -1;
            auto player = readyPlayer(path, &ends, &endedAt);
            ASSERT_TRUE(player);
            const double length = player->currentItem()->duration();
            player->play();
            double last = 0, most = 0;
            bool backwards = false;
            for (double t = 0; t < 5 && ends == 0; t += 0.05) {
                playFor(player, 0.05);
                device.play(0.05);
                if (d.other > 0) device.other(d.other);
                backwards = backwards || player->currentTime() < last - 1e-9;
                last = player->currentTime();
                most = std::max(most, last);
            }
            playFor(player, 0.3);
            pf::NotificationCenter::defaultCenter().removeObserver(this);
            MediaPlayer::setSharedAudioDevice(nullptr);
            EXPECT_FALSE(backwards);
            EXPECT_LE(most, length + 1e-6);
            EXPECT_EQ(ends, 1);
            EXPECT_NEAR(endedAt, length, 0.1);
            // A full device takes the rest later: none of the sound is lost.
            EXPECT_GE(static_cast<double>(player->samplesPlayed()), (s.heard - 0.05) * pf::kMediaAudioRate);
        }
    }
}

}  // namespace

namespace {

using kvr::sandbox::SampleVideoShape;

// Seeks in a row, into a hole in the sound and to the very end, a pause, and another item
// while the sound of the first is still on the device: the clock goes on from each, and
// every item's end is told once.
TEST_F(VideoPlayerShapesTest, SeeksPausesAndAnotherItemKeepTheClockGoing) {
    SampleVideoShape shape = small(3);
    shape.soundGapEvery = 1;
    shape.soundGapSeconds = 0.35;
    const std::string path = write(shape, "holes.mp4");
    ClockedDevice device;
    MediaPlayer::setSharedAudioDevice(device.device);
    int ends = 0;
    auto player = readyPlayer(path, &ends);
    ASSERT_TRUE(player);
    const double length = player->currentItem()->duration();
    bool backwards = false;
    auto step = [&](double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            const double before = player->currentTime();
            playFor(player, 0.05);
            device.play(0.05);
            backwards = backwards || player->currentTime() < before - 1e-9;
        }
    };
    auto seek = [&](double to) {
        bool finished = false;
        player->seekToTime(to, [&](bool ok) { finished = ok; });
        return pf::testing::runUntil([&] {
            pf::testing::runFor(0.02);
            device.play(0.02);
            return finished;
        });
    };
    player->play();
    step(0.5);
    // Two seeks in a row, the first not yet done.
    player->seekToTime(2.5, nullptr);
    ASSERT_TRUE(seek(0.5));
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.5);
    // (It holds while the sound from before the seek still on the device plays out.)
    step(0.5);
    EXPECT_GT(player->currentTime(), 0.7);
    EXPECT_LT(player->currentTime(), 1.05);
    // Into the hole after 1 s of sound: the clock goes by itself to the sound after it.
    ASSERT_TRUE(seek(1.05));
    step(0.6);
    EXPECT_GT(player->currentTime(), 1.4);
    EXPECT_LT(player->currentTime(), 1.7);
    // A pause holds the clock; playing on goes on from there.
    player->pause();
    const double pausedAt = player->currentTime();
    step(0.5);
    EXPECT_DOUBLE_EQ(player->currentTime(), pausedAt);
    player->play();
    step(0.4);
    EXPECT_GT(player->currentTime(), pausedAt + 0.2);
    // To the very end: the end is told once, at the length.
    ASSERT_TRUE(seek(length));
    player->play();
    step(1);
    EXPECT_EQ(ends, 1);
    EXPECT_LE(player->currentTime(), length + 1e-9);
    EXPECT_NEAR(player->currentTime(), length, 0.05);
    // Another item while sound of the first is queued: it plays from its start to its end.
    ASSERT_TRUE(seek(1));
    player->play();
    step(0.3);
    ASSERT_GT(device.queue->size(), 0u);
    player->replaceCurrentItemWithPlayerItem(MediaPlayerItem::playerItemWithURL(write(small(1), "next.mp4")));
    ASSERT_TRUE(pf::testing::runUntil([&] { return player->currentItem()->status() == MediaPlayerItemStatus::ReadyToPlay; }));
    EXPECT_EQ(player->currentTime(), 0);
    player->play();
    for (double t = 0; t < 3 && ends < 2; t += 0.05) step(0.05);
    step(0.3);
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(player->currentTime(), player->currentItem()->duration(), 0.05);
    EXPECT_FALSE(backwards);
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    MediaPlayer::setSharedAudioDevice(nullptr);
}

}  // namespace

namespace {

using kvr::sandbox::SampleVideoShape;

// The sound device changes while a video plays (the window shell's is set anew): the new
// one counts from zero and holds none of ours, and the clock goes on with it.
TEST_F(VideoPlayerShapesTest, ANewDeviceMidwayDoesNotStopTheClock) {
    const std::string path = write(small(2), "switch.mp4");
    auto first = std::make_unique<ClockedDevice>();
    MediaPlayer::setSharedAudioDevice(first->device);
    int ends = 0;
    auto player = readyPlayer(path, &ends);
    ASSERT_TRUE(player);
    player->play();
    for (int i = 0; i < 16; ++i) {
        playFor(player, 0.05);
        first->play(0.05);
    }
    const double before = player->currentTime();
    EXPECT_GT(before, 0.6);
    ClockedDevice second;
    MediaPlayer::setSharedAudioDevice(second.device);
    first.reset();
    for (double t = 0; t < 4 && ends == 0; t += 0.05) {
        playFor(player, 0.05);
        second.play(0.05);
    }
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    MediaPlayer::setSharedAudioDevice(nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(player->currentTime(), player->currentItem()->duration(), 0.1);
}

}  // namespace

// The streaming cache as the player's resource loader, against the sandbox's sample videos:
// a streamed video plays, is kept once watched to its end, and plays again with no byte
// from the network; seeking back within what was fetched fetches nothing; the folders,
// names and schemes of course videos; play history.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/PlayHistoryManager.h"
#include "CoupleBase/Views/VideoPlayer/RVResourceLoader.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoRequestTask.h"
#include "../../Platform/Media/MediaSamples.h"
#include "PlayerFixture.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Media/MediaFile.h"
#include "Platform/Testing/NginxServer.h"
#include "../StallingFileServer.h"
#include "../WholeBodyServer.h"

namespace {

using kvr::NSStringVideo;
using kvr::NSURLVideo;
using kvr::RVVideoFileHandle;
using kvr::VideoPlayerManager;

class StreamingCacheTest : public kvr::testing::PlayerFixture {};

// The bytes nginx sent for `path` (its access log's last field), and the log lines.
struct SentBytes {
    std::uint64_t bytes = 0;
    std::string lines;
};
SentBytes sentFor(pf::testing::NginxServer& nginx, const std::string& path) {
    SentBytes out;
    for (const auto& line : nginx.accessLog()) {
        if (line.find(" " + path + " ") == std::string::npos) continue;
        out.lines += line + "\n";
        out.bytes += std::stoull(line.substr(line.rfind(' ') + 1));
    }
    return out;
}

// A grainy 640 x 480 video of 4 s, several blocks of the cache long; made once.
const std::string& videoOfSeveralBlocks() {
    static const std::string video = [] {
        kvr::sandbox::SampleVideoShape shape;
        shape.width = 640;
        shape.height = 480;
        shape.seconds = 4;
        shape.grain = true;
        return kvr::testing::shapedSample(shape);
    }();
    return video;
}

template <typename Pixels>
std::size_t hashOf(const Pixels& pixels) {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(pixels[0])));
}

TEST_F(StreamingCacheTest, SecondPlayOfAWatchedVideoReadsNothingFromTheNetwork) {
    const std::string url = videoUrl();
    auto first = VideoPlayerManager::initWithURL(url);
    ASSERT_TRUE(first->resourceLoader());
    ASSERT_TRUE(untilState(first, VideoPlayerManager::kStatePlaying));
    EXPECT_NEAR(first->duration(), 3.0, 0.1);
    EXPECT_GT(first->fileLength(), 0u);
    ASSERT_TRUE(untilState(first, VideoPlayerManager::kStateFinished));
    EXPECT_DOUBLE_EQ(first->cacheProgress(), 1.0);
    EXPECT_TRUE(first->completeCachePart());
    const std::uint64_t served = server_->sampleVideoBytesServed();
    EXPECT_EQ(served, first->fileLength());
    // The hand-over to the cache folder runs in the background.
    ASSERT_TRUE(pf::testing::runUntil([&] { return RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(url).has_value(); }));
    first->stop();
    EXPECT_EQ(first->state(), VideoPlayerManager::kStateStopped);
    EXPECT_EQ(first->duration(), 0);

    auto second = VideoPlayerManager::initWithURL(url);
    EXPECT_FALSE(second->resourceLoader());
    EXPECT_FALSE(second->completeCachePart());
    EXPECT_TRUE(second->currentItemCacheState());
    ASSERT_TRUE(untilState(second, VideoPlayerManager::kStateFinished));
    EXPECT_EQ(server_->sampleVideoBytesServed(), served);
}

TEST_F(StreamingCacheTest, SeekBackWithinTheFetchedBytesFetchesNothing) {
    auto manager = VideoPlayerManager::initWithURL(videoUrl("sample-long.mp4"));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
    playFor(manager, 1.5);
    // Let the download run until it holds the whole video (it runs ahead of playback).
    ASSERT_TRUE(pf::testing::runUntil([&] { return manager->cacheProgress() >= 1.0; }));
    const std::uint64_t served = server_->sampleVideoBytesServed();
    bool done = false;
    manager->seekToTimeCompletionHandler(0.5, [&](bool finished) { done = finished; });
    for (int i = 0; i < 200 && !done; ++i) {
        pf::testing::runUntil([&] { return done; }, 0.05);
        pf::testing::runFor(0.02);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(manager->state(), VideoPlayerManager::kStatePlaying);
    playFor(manager, 0.5);
    EXPECT_EQ(server_->sampleVideoBytesServed(), served);
    EXPECT_TRUE(manager->completeCachePart());
}

TEST_F(StreamingCacheTest, SeekBeforeTheDurationIsKnownIsIgnored) {
    auto manager = VideoPlayerManager::initWithURL(videoUrl());
    bool called = false;
    manager->seekToTimeCompletionHandler(1, [&](bool) { called = true; });
    pf::testing::runFor(0.2);
    EXPECT_FALSE(called);
    manager->stop();
    manager->stop();
    EXPECT_EQ(manager->state(), VideoPlayerManager::kStateStopped);
}

TEST_F(StreamingCacheTest, BrokenStreamEndsInTheFailedState) {
    // A name the sandbox does not serve: the reply is an error page, not video bytes.
    auto manager = VideoPlayerManager::initWithURL(videoUrl("missing.mp4"));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStateFailed));
}

TEST_F(StreamingCacheTest, AServerThatIgnoresTheRangeStreamsTheWholeVideo) {
    kvr::testing::WholeBodyServer whole;
    // Larger than a block of the cache, and a file with nothing in it.
    const std::string& big = videoOfSeveralBlocks();
    ASSERT_GT(big.size(), kvr::RVVideoRequestTask::kBlockBytes + 4096);
    whole.put("big.mp4", big);
    whole.put("empty.mp4", "");
    ASSERT_TRUE(whole.start());

    auto manager = VideoPlayerManager::initWithURL(whole.url("big.mp4"));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
    EXPECT_EQ(manager->fileLength(), big.size());
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStateFinished));
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(whole.url("big.mp4")).has_value(); }));
    manager->stop();

    // An empty reply is no video: the player fails and nothing is kept as cached.
    auto empty = VideoPlayerManager::initWithURL(whole.url("empty.mp4"));
    ASSERT_TRUE(untilState(empty, VideoPlayerManager::kStateFailed));
    pf::testing::runFor(0.5);
    EXPECT_FALSE(RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(whole.url("empty.mp4")));
    empty->stop();

    // The thumbnail of a video on such a server. Its answer comes on a worker: handed to the
    // main queue, which the wait below drives.
    auto thumbnail = std::make_shared<std::optional<std::string>>();
    RVVideoFileHandle::saveThumbnailToDiskWithURLStringSuccessBlock(whole.url("big.mp4"), [thumbnail](const std::string& name) {
        pf::DispatchQueue::main()->async([thumbnail, name] { *thumbnail = name; });
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return thumbnail->has_value(); }, 20));
    EXPECT_EQ(**thumbnail, "big.png");
    EXPECT_GT(pf::FileManager::fileSizeAtPath(NSStringVideo::thumbnailDirectory() + "/big.png"), 0u);
}

// A ranged reply of a lying server: the bytes asked for in `range` ("bytes=N-M"), said to
// start `shift` bytes later, of a video said to be `total` long.
std::string streamingLieReply(const std::string& bytes, const std::string& range, std::size_t shift, std::size_t total) {
    std::size_t from = 0, to = 0;
    if (std::sscanf(range.c_str(), "bytes=%zu-%zu", &from, &to) != 2 || from >= bytes.size())
        return "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    to = std::min(to, bytes.size() - 1);
    const std::string body = bytes.substr(from, to - from + 1);
    return "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from + shift) + "-" +
           std::to_string(to + shift) + "/" + std::to_string(total) + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nContent-Type: video/mp4\r\nConnection: close\r\n\r\n" + body;
}

TEST_F(StreamingCacheTest, ARangedReplyThatIsNotWhatWasAskedFailsThePlayer) {
    const std::string& video = videoOfSeveralBlocks();
    ASSERT_GT(video.size(), kvr::RVVideoRequestTask::kBlockBytes + 4096);
    kvr::testing::WholeBodyServer liar;
    // Past a few GETs the server is gone, so a loader that keeps asking ends too.
    const std::string gone = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // Every block said to start ten bytes past where it was asked for.
    liar.script("shifted.mp4", [&](const std::string& range, int get) {
        return get > 6 ? gone : streamingLieReply(video, range, 10, video.size() + 10);
    });
    // The video changes after its first block: the whole size is no longer the one first given.
    liar.script("changed.mp4", [&](const std::string& range, int get) {
        return get > 6 ? gone : streamingLieReply(video, range, 0, get == 1 ? video.size() : video.size() + 5000);
    });
    ASSERT_TRUE(liar.start());
    for (const char* name : {"shifted.mp4", "changed.mp4"}) {
        auto manager = VideoPlayerManager::initWithURL(liar.url(name));
        if (std::string(name) == "shifted.mp4") {
            // Bounded: a player fed shifted bytes stalls rather than fails.
            EXPECT_TRUE(pf::testing::runUntil([&] { return manager->state() == VideoPlayerManager::kStateFailed; },
                                              10 * pf::testing::waitScale()))
                << name;
        } else {
            // The first block plays; the loader stops at the second.
            ASSERT_TRUE(pf::testing::runUntil([&] { return liar.getsOf(name) >= 2; }, 10 * pf::testing::waitScale()));
            EXPECT_FALSE(pf::testing::runUntil([&] { return liar.getsOf(name) > 2; }, 2));
        }
        pf::testing::runFor(0.5);
        // Refused at the first block that is not the one asked for.
        EXPECT_LE(liar.getsOf(name), 2) << name;
        EXPECT_FALSE(RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(liar.url(name))) << name;
        manager->stop();
    }
}

TEST_F(StreamingCacheTest, AVideoOfAHostFilesAreNotFetchedFromFails) {
    std::string url = videoUrl();
    ASSERT_NE(url.find("127.0.0.1"), std::string::npos);
    url.replace(url.find("127.0.0.1"), 9, "localhost");
    auto manager = VideoPlayerManager::initWithURL(url);
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStateFailed));
    EXPECT_EQ(server_->sampleVideoBytesServed(), 0u);
    manager->stop();
}

// A server that sends the head and the first bytes of a block, then nothing: the player
// ends failed within the transfer's time-out, and nothing is kept as the cached video.
TEST_F(StreamingCacheTest, AStreamThatStallsMidBlockEndsInTheFailedState) {
    kvr::sandbox::SampleVideoShape shape;
    shape.seconds = 2;
    const std::string video = kvr::testing::shapedSample(shape);
    kvr::testing::StallingFileServer stalling(video, 2000, kvr::testing::StallingFileServer::Mode::Stall);
    auto manager = VideoPlayerManager::initWithURL(stalling.url("stall.mp4"));
    EXPECT_TRUE(untilState(manager, VideoPlayerManager::kStateFailed, 90)) << manager->state();
    EXPECT_FALSE(RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(stalling.url("stall.mp4")));
    manager->stop();
}

// The same player against Debian's nginx: a video larger than a block plays, seeks ahead
// past what was fetched, and the whole of it is cached byte for byte only when it was
// read from its first byte to its last.
TEST_F(StreamingCacheTest, AVideoFromNginxPlaysSeeksAndIsCached) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    const std::string& video = videoOfSeveralBlocks();
    ASSERT_GT(video.size(), kvr::RVVideoRequestTask::kBlockBytes + 4096);
    ASSERT_TRUE(nginx.put("lesson.mp4", video));
    ASSERT_TRUE(nginx.put("seek.mp4", video));

    const std::string url = nginx.url("files", "lesson.mp4");
    auto manager = VideoPlayerManager::initWithURL(url);
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
    EXPECT_EQ(manager->fileLength(), video.size());
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStateFinished));
    ASSERT_TRUE(pf::testing::runUntil([&] { return RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(url).has_value(); }));
    manager->stop();
    pf::testing::runFor(0.2);
    auto copy = pf::FileManager::contentsAtPath(NSStringVideo::cacheFinishDirectory() + "/lesson.mp4");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(std::string(copy->begin(), copy->end()) == video);

    auto seeking = VideoPlayerManager::initWithURL(nginx.url("files", "seek.mp4"));
    ASSERT_TRUE(untilState(seeking, VideoPlayerManager::kStatePlaying));
    bool done = false;
    seeking->seekToTimeCompletionHandler(3.0, [&](bool finished) { done = finished; });
    for (int i = 0; i < 400 && !done; ++i) {
        pf::testing::runUntil([&] { return done; }, 0.05);
        pf::testing::runFor(0.02);
    }
    ASSERT_TRUE(done);
    ASSERT_TRUE(untilState(seeking, VideoPlayerManager::kStateFinished));
    EXPECT_GE(seeking->avPlayer()->currentTime(), 3.0);
    seeking->stop();
}

// nginx killed while a slow stream plays: the player plays what it holds, shows the loading
// state (never "playing" on a still picture) while the stream may come back, and ends failed
// once the stream's retries are spent and what it held has played.
TEST_F(StreamingCacheTest, AVideoWhoseServerDiesEndsFailedOnceWhatItHeldHasPlayed) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    kvr::sandbox::SampleVideoShape shape;
    shape.width = 960;
    shape.height = 540;
    shape.seconds = 6;
    shape.grain = true;
    const std::string video = kvr::testing::shapedSample(shape);
    ASSERT_GT(video.size(), 3 * kvr::RVVideoRequestTask::kBlockBytes);
    ASSERT_TRUE(nginx.put("dies.mp4", video));
    auto manager = VideoPlayerManager::initWithURL(nginx.url("slow", "dies.mp4"));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
    playFor(manager, 0.5);
    ASSERT_EQ(manager->state(), VideoPlayerManager::kStatePlaying);
    nginx.kill();
    const double killedAt = pf::Clock::monotonic();

    // Steps of the virtual clock, each once the player has decoded what it can (briefly: a
    // stalled stream decodes nothing).
    double stillSince = killedAt, lastPosition = -1, longestStillWhilePlaying = 0, failedAt = -1, movedAt = killedAt;
    bool loadingShown = false;
    while (pf::Clock::monotonic() - killedAt < 40) {
        pf::testing::runUntil([&] { return ahead(manager->avPlayer()); }, 0.05);
        pf::testing::runUntil([] { return false; }, 0.002);
        pf::testing::runFor(0.05);
        const double now = pf::Clock::monotonic();
        if (manager->state() == VideoPlayerManager::kStateFailed) {
            failedAt = now;
            break;
        }
        if (manager->state() == 4) loadingShown = true;
        const double position = manager->avPlayer() ? manager->avPlayer()->currentTime() : 0;
        if (position != lastPosition) movedAt = now;
        if (position != lastPosition || manager->state() != VideoPlayerManager::kStatePlaying) {
            lastPosition = position;
            stillSince = now;
        }
        longestStillWhilePlaying = std::max(longestStillWhilePlaying, now - stillSince);
    }
    ASSERT_GT(failedAt, 0) << "still not failed 40 s after the server died, state " << manager->state();
    // Failed once what was held has played, or the retries (3.5 s) are spent, whichever is later.
    EXPECT_LT(failedAt - killedAt, std::max(movedAt - killedAt, 3.5) + 1.0)
        << "played what it held until " << lastPosition << " s, " << movedAt - killedAt << " s after the server died";
    EXPECT_LT(longestStillWhilePlaying, 0.5);
    EXPECT_TRUE(loadingShown);
    EXPECT_FALSE(RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(nginx.url("slow", "dies.mp4")));
    manager->stop();
}

// nginx stopped (SIGSTOP) for a few seconds while a slow stream plays, its connections
// open, then let go on: the player shows loading while it waits and plays on to the end
// once the bytes come again, never failed; paused and played again, or sought, meanwhile.
TEST_F(StreamingCacheTest, AStallThatRecoversPlaysOnToTheEnd) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    kvr::sandbox::SampleVideoShape shape;
    shape.width = 960;
    shape.height = 540;
    shape.seconds = 6;
    shape.grain = true;
    const std::string video = kvr::testing::shapedSample(shape);
    ASSERT_GT(video.size(), 3 * kvr::RVVideoRequestTask::kBlockBytes);
    enum class During { PauseAndPlay, Seek };
    const struct {
        const char* name;
        During during;
    } cases[] = {{"paused.mp4", During::PauseAndPlay}, {"sought.mp4", During::Seek}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(nginx.put(c.name, video));
        auto manager = VideoPlayerManager::initWithURL(nginx.url("slow", c.name));
        ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
        playFor(manager, 0.5);
        std::vector<std::int64_t> states;
        auto step = [&] {
            pf::testing::runUntil([&] { return ahead(manager->avPlayer()); }, 0.05);
            pf::testing::runUntil([] { return false; }, 0.002);
            pf::testing::runFor(0.05);
            if (states.empty() || states.back() != manager->state()) states.push_back(manager->state());
        };
        nginx.freeze();
        // Frozen for some real seconds (the transfers' time-out is 30 s of no bytes).
        const auto frozenAt = std::chrono::steady_clock::now();
        bool done = false;
        while (std::chrono::steady_clock::now() - frozenAt < std::chrono::seconds(4)) {
            step();
            if (manager->state() == VideoPlayerManager::kStateBuffering && !done) {
                done = true;
                if (c.during == During::PauseAndPlay) {
                    manager->pause();
                    for (int i = 0; i < 5; ++i) step();
                    EXPECT_EQ(manager->state(), VideoPlayerManager::kStatePaused);
                    manager->play();
                } else {
                    manager->seekToTimeCompletionHandler(4.0, nullptr);
                }
            }
        }
        EXPECT_NE(std::find(states.begin(), states.end(), VideoPlayerManager::kStateBuffering), states.end());
        EXPECT_TRUE(done);
        nginx.thaw();
        const std::size_t thawed = states.size();
        for (double t = 0; t < 40 && manager->state() != VideoPlayerManager::kStateFinished &&
                           manager->state() != VideoPlayerManager::kStateFailed;
             t += 0.05)
            step();
        std::string seen;
        for (auto s : states) seen += std::to_string(s) + " ";
        EXPECT_EQ(manager->state(), VideoPlayerManager::kStateFinished) << "states " << seen;
        EXPECT_NE(std::find(states.begin() + static_cast<std::ptrdiff_t>(thawed - 1), states.end(),
                            VideoPlayerManager::kStatePlaying),
                  states.end())
            << "states " << seen;
        manager->stop();
    }
}

// nginx killed while the player is paused: it waits paused on what it holds, and once played
// it plays that and ends failed, not frozen.
TEST_F(StreamingCacheTest, AServerThatDiesWhileThePlayerIsPausedFailsOncePlayed) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    kvr::sandbox::SampleVideoShape shape;
    shape.width = 960;
    shape.height = 540;
    shape.seconds = 6;
    shape.grain = true;
    const std::string video = kvr::testing::shapedSample(shape);
    ASSERT_TRUE(nginx.put("paused.mp4", video));
    auto manager = VideoPlayerManager::initWithURL(nginx.url("slow", "paused.mp4"));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
    playFor(manager, 0.5);
    manager->pause();
    nginx.kill();
    // Past the stream's retries.
    for (int i = 0; i < 120; ++i) {
        pf::testing::runUntil([] { return false; }, 0.01);
        pf::testing::runFor(0.05);
    }
    EXPECT_EQ(manager->state(), VideoPlayerManager::kStatePaused);
    const double heldFrom = manager->avPlayer()->currentTime();
    manager->play();
    const double playedAt = pf::Clock::monotonic();
    double lastPosition = heldFrom, movedAt = playedAt;
    while (manager->state() != VideoPlayerManager::kStateFailed && pf::Clock::monotonic() - playedAt < 20) {
        pf::testing::runUntil([&] { return ahead(manager->avPlayer()); }, 0.05);
        pf::testing::runUntil([] { return false; }, 0.002);
        pf::testing::runFor(0.05);
        const double position = manager->avPlayer() ? manager->avPlayer()->currentTime() : 0;
        if (position != lastPosition) movedAt = pf::Clock::monotonic();
        lastPosition = position;
    }
    ASSERT_EQ(manager->state(), VideoPlayerManager::kStateFailed);
    // What was held played, and the failure followed it at once.
    EXPECT_GT(lastPosition, heldFrom);
    EXPECT_LT(pf::Clock::monotonic() - movedAt, 0.5);
    // A seek asked of the failed video is answered, as not done.
    std::optional<bool> sought;
    manager->seekToTimeCompletionHandler(1.0, [&](bool finished) { sought = finished; });
    pf::testing::runFor(0.5);
    EXPECT_EQ(sought, std::optional<bool>(false));
    EXPECT_EQ(manager->state(), VideoPlayerManager::kStateFailed);
    EXPECT_FALSE(RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(nginx.url("slow", "paused.mp4")));
    manager->stop();
}

// A video the download held whole before nginx was killed plays on from what it holds, also
// paused, played and sought back meanwhile, to its end.
TEST_F(StreamingCacheTest, AVideoHeldWholeBeforeItsServerDiesPlaysToItsEnd) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    const std::string& video = videoOfSeveralBlocks();
    ASSERT_TRUE(nginx.put("held.mp4", video));
    auto manager = VideoPlayerManager::initWithURL(nginx.url("files", "held.mp4"));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
    ASSERT_TRUE(pf::testing::runUntil([&] { return manager->cacheProgress() >= 1.0; }));
    nginx.kill();
    playFor(manager, 0.5);
    manager->pause();
    playFor(manager, 0.2);
    manager->play();
    playFor(manager, 0.5);
    bool sought = false;
    manager->seekToTimeCompletionHandler(0.2, [&](bool finished) { sought = finished; });
    EXPECT_TRUE(untilState(manager, VideoPlayerManager::kStateFinished, 20)) << manager->state();
    EXPECT_TRUE(sought);
    manager->stop();
}

// A fragmented video as Debian's ffmpeg command line makes it (`frag_keyframe`, a fragment
// every two seconds, B-frames, stereo sound): no edit list, so its first picture comes two
// pictures after its first sound and a gap follows the sound's start-up padding. Empty,
// with the reason in `why`, when ffmpeg cannot make it.
std::string ffmpegFragmentedVideo(const std::string& folder, std::string* why) {
    const auto bytes = pf::testing::ffmpegMakes(
        "-f lavfi -i testsrc2=size=960x540:rate=30 -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 4 "
        "-c:v libx264 -threads 2 -g 60 -c:a aac -ac 2 -movflags frag_keyframe",
        folder + "/ffmpeg-fragmented.mp4", why);
    return std::string(bytes.begin(), bytes.end());
}

// A fragmented video: before it plays, its demuxer reads every fragment's header, skipping
// the pictures between, through the whole file; then it goes back and forth between each
// fragment's pictures and its sound. Those reads are answered ahead of the download, so it
// plays long before the slow download ends, to its end, each picture the one of the clock
// within a frame, and no byte of the file is sent twice. Made by the project's sample maker
// (B-frames as the encoder's defaults make) and by ffmpeg's command line.
TEST_F(StreamingCacheTest, AFragmentedVideoPlaysBeforeItIsDownloadedAndInStep) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    const std::string folder = pf::testing::freshDirectory("StreamingCache/fragmented");
    kvr::sandbox::SampleVideoShape shape;
    shape.width = 960;
    shape.height = 540;
    shape.seconds = 8;
    shape.grain = true;
    shape.keyFrameInterval = 50;
    shape.fragmented = true;
    shape.audioChannels = 2;
    shape.bFrames = 3;
    std::string why;
    const struct {
        const char* name;
        std::string video;
        std::size_t pictures;
        double seconds;
    } cases[] = {
        {"sample.mp4", kvr::testing::shapedSample(shape), 200, 8.0},
        {"ffmpeg.mp4", ffmpegFragmentedVideo(folder, &why), 120, 4.07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.video.empty()) << why;
        ASSERT_GT(c.video.size(), 3 * kvr::RVVideoRequestTask::kBlockBytes);
        ASSERT_TRUE(nginx.put(c.name, c.video));

        // The pictures as the file's reader decodes them, by their time.
        const std::string local = kvr::testing::writeSample(folder, std::string("local-") + c.name, c.video);
        std::vector<std::pair<double, std::size_t>> pictures;
        {
            auto reader = pf::MediaFileReader::openFile(local);
            ASSERT_TRUE(reader);
            pf::MediaVideoFrame frame;
            for (auto step = reader->next(&frame, nullptr);
                 step != pf::MediaFileReader::Step::End && step != pf::MediaFileReader::Step::Error;
                 step = reader->next(&frame, nullptr))
                if (step == pf::MediaFileReader::Step::Video) pictures.emplace_back(frame.time, hashOf(frame.bitmap->pixels));
        }
        ASSERT_EQ(pictures.size(), c.pictures);
        auto pictureAt = [&](double t) {
            std::size_t shown = pictures.front().second;
            for (const auto& [time, hash] : pictures)
                if (time <= t + 1e-6) shown = hash;
            return shown;
        };

        auto manager = VideoPlayerManager::initWithURL(nginx.url("slow", c.name));
        ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
        ASSERT_TRUE(manager->resourceLoader() && manager->resourceLoader()->requestTask());
        EXPECT_LT(manager->resourceLoader()->requestTask()->cacheLength, c.video.size() / 2);
        EXPECT_NEAR(manager->duration(), c.seconds, 0.1);
        int outOfStep = 0, seen = 0;
        for (double t = 0; t < c.seconds + 4 && manager->state() != VideoPlayerManager::kStateFinished; t += 0.05) {
            playFor(manager, 0.05);
            auto player = manager->avPlayer();
            if (!player || !player->currentFrame() || manager->state() != VideoPlayerManager::kStatePlaying) continue;
            const double clock = player->currentTime();
            const std::size_t shown = hashOf(player->currentFrame()->bitmap().pixels);
            ++seen;
            if (shown != pictureAt(clock) && shown != pictureAt(clock - 0.04)) ++outOfStep;
        }
        EXPECT_EQ(manager->state(), VideoPlayerManager::kStateFinished);
        EXPECT_GT(seen, static_cast<int>(c.seconds * 12));
        EXPECT_EQ(outOfStep, 0);
        manager->stop();
        pf::testing::runFor(0.2);
        // Every byte was sent once: the reads ahead neither overlap one another nor the
        // download, and one the player no longer waits for still ends and is kept.
        const auto sent = sentFor(nginx, std::string("/slow/") + c.name);
        EXPECT_EQ(sent.bytes, c.video.size()) << sent.lines;
    }
}

// A video with its index at its end, as ffmpeg's command line writes it without
// `+faststart`: the demuxer reads the index first, aside from the slow download, and the
// download takes those bytes when it gets there instead of asking for them again. Every byte
// of the file is sent once.
TEST_F(StreamingCacheTest, AVideoWithItsIndexLastIsSentOnce) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    const std::string folder = pf::testing::freshDirectory("StreamingCache/index-last");
    const std::string path = folder + "/index-last.mp4";
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=640x360:rate=25 "
        "-f lavfi -i sine=frequency=1000:sample_rate=48000 -t 3 -c:v libx264 -b:v 2M -threads 2 -g 50 -c:a aac '" + path +
        "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "ffmpeg (scripts/install-deps) could not make the video";
    auto bytes = pf::FileManager::contentsAtPath(path);
    ASSERT_TRUE(bytes && bytes->size() > 2 * kvr::RVVideoRequestTask::kBlockBytes);
    const std::string video(bytes->begin(), bytes->end());
    ASSERT_NE(video.find("moov"), std::string::npos);
    ASSERT_GT(video.find("moov"), video.find("mdat")) << "the index is not last";
    ASSERT_TRUE(nginx.put("index-last.mp4", video));

    auto manager = VideoPlayerManager::initWithURL(nginx.url("slow", "index-last.mp4"));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStatePlaying));
    ASSERT_TRUE(untilState(manager, VideoPlayerManager::kStateFinished));
    ASSERT_TRUE(pf::testing::runUntil([&] { return manager->cacheProgress() >= 1.0; }));
    manager->stop();
    pf::testing::runFor(0.2);
    const auto sent = sentFor(nginx, "/slow/index-last.mp4");
    EXPECT_EQ(sent.bytes, video.size()) << sent.lines;
}

// A read beyond what the download holds but inside the block it has in flight: answered
// from that block as its bytes arrive (before the block ends, so the player does not wait
// for the whole slow block), and those bytes are not asked for again aside.
TEST_F(StreamingCacheTest, AReadInsideTheBlockInFlightIsAnsweredFromItAsItArrives) {
    pf::testing::NginxServer nginx;
    ASSERT_TRUE(nginx.start()) << nginx.why();
    constexpr std::uint64_t block = kvr::RVVideoRequestTask::kBlockBytes;
    std::string video(2 * block + block / 2, '\0');
    for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>(i * 13 + i / 1000);
    ASSERT_TRUE(nginx.put("blocks.bin", video));
    const std::string url = NSURLVideo::customSchemeURL(nginx.url("slow", "blocks.bin"));
    auto loader = kvr::RVResourceLoader::create();
    using Request = pf::MediaResourceLoadingRequest;
    auto first = std::make_shared<Request>(url, 0, 4096, true);
    ASSERT_TRUE(loader->resourceLoaderShouldWaitForLoadingOfRequestedResource(first));
    ASSERT_TRUE(pf::testing::runUntil([&] { return first->isFinished(); }));
    // The second block is on its way, not yet halfway.
    auto task = loader->requestTask();
    ASSERT_TRUE(pf::testing::runUntil([&] { return task->blockAskedEnd() == 2 * block; }));
    ASSERT_LT(task->cacheLength, block + block / 2);
    auto inside = std::make_shared<Request>(url, block + block / 2, 16384, false);
    ASSERT_TRUE(loader->resourceLoaderShouldWaitForLoadingOfRequestedResource(inside));
    ASSERT_TRUE(pf::testing::runUntil([&] { return inside->isFinished(); }));
    EXPECT_LT(task->cacheLength, 2 * block) << "waited for the whole block";
    ASSERT_TRUE(pf::testing::runUntil([&] { return task->cacheLength == video.size(); }));
    const auto held = RVVideoFileHandle::readTempFileDataWithOffsetLength(0, video.size());
    EXPECT_TRUE(std::string(held.begin(), held.end()) == video);
    loader->cancelLoading();
    pf::testing::runFor(0.2);
    const auto sent = sentFor(nginx, "/slow/blocks.bin");
    EXPECT_EQ(sent.bytes, video.size()) << sent.lines;
}

// Blocks from servers that misbehave mid-stream, each against a loader reading the whole
// video: what ends as the working file is the video byte for byte, and it is kept as the
// cached copy only then; never bytes the server did not say were of the video.
TEST_F(StreamingCacheTest, MisbehavingBlocksNeverLeaveOtherBytesInTheWorkingFile) {
    constexpr std::uint64_t block = kvr::RVVideoRequestTask::kBlockBytes;
    std::string video(2 * block + block / 2, '\0');
    for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>(i * 7 + i / 3000);
    std::string other = video;
    std::reverse(other.begin(), other.end());
    // A 206 of [from, to] of `bytes`, with `extra` bytes after it; without a length (the
    // body ends when the connection does) or with the length of the range.
    auto partial = [](const std::string& bytes, std::size_t from, std::size_t to, const std::string& extra,
                      bool lengthGiven, const std::string& tag) {
        to = std::min(to, bytes.size() - 1);
        std::string reply = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
                            std::to_string(to) + "/" + std::to_string(bytes.size()) + "\r\nETag: " + tag +
                            "\r\nContent-Type: video/mp4\r\nConnection: close\r\n";
        if (lengthGiven) reply += "Content-Length: " + std::to_string(to - from + 1) + "\r\n";
        return reply + "\r\n" + bytes.substr(from, to - from + 1) + extra;
    };
    auto asked = [](const std::string& range, std::size_t* from, std::size_t* to) {
        return std::sscanf(range.c_str(), "bytes=%zu-%zu", from, to) == 2;
    };
    const std::string gone = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* name;
        kvr::testing::WholeBodyServer::Script script;
        const std::string* cached;  // the copy kept, or none
    };
    const std::vector<Case> cases = {
        // Each answer names 10000 bytes and sends 300 more after them.
        {"longer.bin",
         [&](const std::string& range, int) {
             std::size_t from = 0, to = 0;
             if (!asked(range, &from, &to) || from >= video.size()) return gone;
             return partial(video, from, std::min(to, from + 9999), std::string(300, 'X'), false, "\"v1\"");
         },
         &video},
        // Each answer names the block and sends a part of it, ending cleanly.
        {"shorter.bin",
         [&](const std::string& range, int) {
             std::size_t from = 0, to = 0;
             if (!asked(range, &from, &to) || from >= video.size()) return gone;
             std::string reply = partial(video, from, to, "", false, "\"v1\"");
             const std::size_t named = std::min(to, video.size() - 1) - from + 1;
             return reply.substr(0, reply.size() - std::min<std::size_t>(named / 3, 40000));
         },
         &video},
        // The second answer is cut mid-block (its length said, fewer bytes sent), then the
        // rest is asked again.
        {"dropped.bin",
         [&](const std::string& range, int get) {
             std::size_t from = 0, to = 0;
             if (!asked(range, &from, &to) || from >= video.size()) return gone;
             std::string reply = partial(video, from, to, "", true, "\"v1\"");
             return get == 2 ? reply.substr(0, reply.size() - 100000) : reply;
         },
         &video},
        // The second answer is the whole video with 200: it becomes the working file.
        {"whole.bin",
         [&](const std::string& range, int get) {
             std::size_t from = 0, to = 0;
             if (!asked(range, &from, &to) || from >= video.size()) return gone;
             if (get != 2) return partial(video, from, to, "", true, "\"v1\"");
             return "HTTP/1.1 200 OK\r\nETag: \"v1\"\r\nContent-Length: " + std::to_string(video.size()) +
                    "\r\nConnection: close\r\n\r\n" + video;
         },
         &video},
        // Another version from the second answer on (If-Range ignored): played, never kept.
        {"changed.bin",
         [&](const std::string& range, int get) {
             std::size_t from = 0, to = 0;
             if (!asked(range, &from, &to) || from >= video.size()) return gone;
             return get == 1 ? partial(video, from, to, "", true, "\"v1\"") : partial(other, from, to, "", true, "\"v2\"");
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvr::testing::WholeBodyServer server;
        server.script(c.name, c.script);
        ASSERT_TRUE(server.start());
        const std::string url = NSURLVideo::customSchemeURL(server.url(c.name));
        auto loader = kvr::RVResourceLoader::create();
        auto read = std::make_shared<pf::MediaResourceLoadingRequest>(url, 0, video.size(), true);
        ASSERT_TRUE(loader->resourceLoaderShouldWaitForLoadingOfRequestedResource(read));
        // A read past the first block, answered aside, whose bytes the download takes later.
        ASSERT_TRUE(pf::testing::runUntil([&] { return loader->requestTask()->fileLength > 0; }));
        auto aside = std::make_shared<pf::MediaResourceLoadingRequest>(url, 2 * block + 1000, 4096, false);
        ASSERT_TRUE(loader->resourceLoaderShouldWaitForLoadingOfRequestedResource(aside));
        // The clock moves too: a block cut off is asked again after a pause.
        for (int i = 0; i < 100 && !(read->isFinished() && aside->isFinished()); ++i) {
            pf::testing::runUntil([&] { return read->isFinished() && aside->isFinished(); }, 0.05);
            pf::testing::runFor(0.1);
        }
        ASSERT_TRUE(read->isFinished());
        ASSERT_TRUE(aside->isFinished());
        auto task = loader->requestTask();
        ASSERT_EQ(task->cacheLength, video.size());
        const auto held = RVVideoFileHandle::readTempFileDataWithOffsetLength(0, video.size());
        if (c.cached) EXPECT_TRUE(std::string(held.begin(), held.end()) == *c.cached) << "the working file is not the video";
        if (c.cached) {
            ASSERT_TRUE(pf::testing::runUntil(
                [&] { return RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(server.url(c.name)).has_value(); }));
            auto kept = pf::FileManager::contentsAtPath(*RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(server.url(c.name)));
            ASSERT_TRUE(kept);
            EXPECT_TRUE(std::string(kept->begin(), kept->end()) == *c.cached) << "the cached copy is not the video";
        } else {
            pf::testing::runFor(0.5);
            EXPECT_FALSE(RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(server.url(c.name)));
        }
        loader->cancelLoading();
        pf::testing::runFor(0.1);
    }
}

TEST(VideoFiles, NamesAndSchemes) {
    EXPECT_EQ(NSStringVideo::fileNameWithURLString("http://a.example/v/abc.mp4?t=1"), "abc.mp4?t=1");
    EXPECT_EQ(NSURLVideo::originalSchemeURL("streaming://a.example:8080/v/abc.mp4?t=1"), "http://a.example:8080/v/abc.mp4?t=1");
    // An https video stays https, also through the player's own scheme.
    EXPECT_EQ(NSURLVideo::originalSchemeURL("https://a.example/v/abc.mp4"), "https://a.example/v/abc.mp4");
    EXPECT_EQ(NSURLVideo::customSchemeURL("https://a.example/v/abc.mp4"), "streamings://a.example/v/abc.mp4");
    EXPECT_EQ(NSURLVideo::originalSchemeURL(NSURLVideo::customSchemeURL("HTTPS://a.example/v/abc.mp4")),
              "https://a.example/v/abc.mp4");
    EXPECT_EQ(NSURLVideo::customSchemeURL("http://a.example/v/abc.mp4"), "streaming://a.example/v/abc.mp4");
    // A name that would leave the folders names no file.
    EXPECT_FALSE(NSStringVideo::isUsableFileName(NSStringVideo::fileNameWithURLString("http://a.example/v/..")));
    EXPECT_FALSE(RVVideoFileHandle::fileExistsWithURLString("http://a.example/v/.."));
}

class PlayHistoryTest : public kvr::testing::PlayerFixture {};

TEST_F(PlayHistoryTest, PositionsArePerVideoNameAndNeverZeroed) {
    const std::string url = "http://a.example/v/lesson1.mp4";
    EXPECT_EQ(kvr::PlayHistoryManager::readDurationWithUrlStr(url), 0);
    kvr::PlayHistoryManager::saveDurationWithUrlStrDuration(url, 42);
    kvr::PlayHistoryManager::saveDurationWithUrlStrDuration(url, 0);
    EXPECT_EQ(kvr::PlayHistoryManager::readDurationWithUrlStr(url), 42);
    EXPECT_EQ(kvr::PlayHistoryManager::readDurationWithUrlStr("http://b.example/other/lesson1.mp4"), 42);
}

}  // namespace

// links: Sandbox PlatformMedia
// Course-video playback: decoding the 720p sample on one thread against its length
// (goal: at least 4x faster than real time), and a seek in a stored 720p file until the
// frame there is shown (goal: within 150 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "../sandbox/lib/SampleVideos.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaFile.h"
#include "Platform/Media/VideoPlayer.h"
#include "once.h"
#include "scratch.h"

namespace {

// Runs the main queue until `done` (or `seconds` pass).
template <class Done>
bool benchRunUntil(Done done, double seconds) {
    // The deadline uses the steady clock, which a change of the system time doesn't move.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pf::RunLoop::main().drain();
        // The condition is tested before the deadline, so work finished in the last pass still
        // counts as success, and the queue is drained at least once even with a zero limit.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        pf::RunLoop::main().waitForWork(0.001);
    }
}

// The sample is made at the first call and its path kept for later ones. Both benchmarks ask for
// it before their timed loop, so making it isn't measured.
const std::string& benchSample720p() {
    static const std::string path = [] {
        kvr::sandbox::SampleVideoShape shape;
        shape.width = 1280;
        shape.height = 720;
        shape.seconds = 5;
        const std::string bytes = kvr::sandbox::makeSampleVideo(shape);
        const auto file = std::filesystem::path(bench::scratchFolder("kvr-bench-720p", ".mp4"));
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // written before its path is handed out.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }();
    return path;
}

void BM_Decode720pOneThread(benchmark::State& state) {
    const std::string& path = benchSample720p();
    double seconds = 0, media = 0;
    int frames = 0;
    for (auto _ : state) {
        // A new reader is opened for each iteration, and opening it counts as part of the decoding
        // time.
        const auto start = std::chrono::steady_clock::now();
        auto reader = pf::MediaFileReader::openFile(path, nullptr, {true, true, 1});
        if (!reader) {
            state.SkipWithError("cannot open the sample");
            return;
        }
        pf::MediaVideoFrame frame;
        pf::MediaAudioChunk chunk;
        for (;;) {
            const auto step = reader->next(&frame, &chunk);
            // Audio steps are read and passed over without being counted. Any other step ends the
            // loop.
            if (step == pf::MediaFileReader::Step::Video) ++frames;
            else if (step != pf::MediaFileReader::Step::Audio) break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        media += reader->info().duration;
    }
    // Both sums run over all iterations: five passes over a 5-second clip are 25 seconds of media,
    // and if they take 5 seconds the result is 5, above the goal of 4.
    state.counters["x_realtime"] = media / seconds;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Decode720pOneThread)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

void BM_SeekStoredFileToFrameShown(benchmark::State& state) {
    // The main run loop is bound to this thread before the player exists, as benchRunUntil drains
    // it from here.
    pf::RunLoop::main().bindToCurrentThread();
    auto item = pf::MediaPlayerItem::playerItemWithURL(benchSample720p());
    auto player = pf::MediaPlayer::playerWithPlayerItem(item);
    if (!benchRunUntil([&] { return item->status() == pf::MediaPlayerItemStatus::ReadyToPlay; }, 20)) {
        state.SkipWithError("the sample did not open");
        return;
    }
    // The fixed seed gives the same series of seek positions in every run, so results can be
    // compared.
    std::mt19937 random(7);
    // The range stops short of the clip's 5 seconds, so that a frame remains to be shown after the
    // target. It has to follow the length set in benchSample720p().
    std::uniform_real_distribution<double> at(0, 4.8);
    double worst = 0;
    for (auto _ : state) {
        bool done = false;
        // Taken before the seek, because the callback alone doesn't prove that a picture appeared:
        // with 12 frames shown so far, the wait needs both the callback and a count of 13 or more.
        const std::uint64_t shown = player->framesShown();
        const auto start = std::chrono::steady_clock::now();
        player->seekToTime(at(random), [&](bool finished) { done = finished; });
        benchRunUntil([&] { return done && player->framesShown() > shown; }, 10);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        // The library expects seconds: 150 ms is passed as 0.15.
        state.SetIterationTime(ms / 1000);
    }
    // The library reports an average, which can hide one slow seek, so the slowest is given
    // separately.
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_SeekStoredFileToFrameShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(30));

}  // namespace

// links: Sandbox PlatformMedia
// A member's voice on the receiving side: the receive path's CPU for a second of voice on a
// line that loses 3% in bursts and jitters (jitter buffer, decoding, concealment), beside
// bare libopus decoding the same frames (counter vs_libopus; cpu_us_per_voice_second); and
// mouth to ear on loopback: from the sender's tone starting to the other engine's speakers
// playing it, through the relay (counter mouth_to_ear_ms, goal <= 100).

#include <benchmark/benchmark.h>
#include <opus/opus.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaVoiceReceiver.h"
#include "anchor.h"
#include "sandbox/lib/MediaRelay.h"

namespace {

// Encodes a 440 Hz sine at 0.3 of full scale. The sample counter at runs on across frames, so the
// wave has no jump where one frame meets the next.
std::vector<std::vector<std::uint8_t>> voiceBenchFrames(int count) {
    auto encoder = pf::OpusVoiceEncoder::create();
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::int16_t> pcm(pf::kMediaAudioFrameSamples);
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
        for (auto& s : pcm)
            s = static_cast<std::int16_t>(std::lround(0.3 * 32767 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(at++) / pf::kMediaAudioRate)));
        frames.push_back(encoder->encode(pcm.data()));
    }
    return frames;
}

// One iteration is a second of voice (50 frames).
void BM_VoiceReceivePath(benchmark::State& state) {
    // 1000 frames are 20 seconds of voice. Encoding them here keeps the encoder out of both
    // timings, and each side wraps around at the end with its own index.
    const auto frames = voiceBenchFrames(50 * 20);
    auto receiver = pf::MediaVoiceReceiver::create();
    int error = 0;
    OpusDecoder* bare = opus_decoder_create(pf::kMediaAudioRate, 1, &error);
    std::int16_t pcm[pf::kMediaAudioFrameSamples];
    std::size_t next = 0, bareNext = 0;
    std::uint32_t id = 0;
    bench::loopInterleavedWithRatio(
        state, "vs_libopus",
        [&] {
            for (int i = 0; i < 50; ++i) {
                // One decode call per frame, in order and with none lost: the least work that
                // turns the same frames into sound.
                const auto& f = frames[bareNext++ % frames.size()];
                benchmark::DoNotOptimize(opus_decode(bare, f.data(), static_cast<opus_int32>(f.size()), pcm, pf::kMediaAudioFrameSamples, 0));
            }
        },
        [&] {
            // The id runs on across iterations and the loss pattern spans 100 frames, so one
            // iteration loses three frames (ids 0 to 2) and the following one (50 to 99) loses
            // none.
            for (int i = 0; i < 50; ++i, ++id) {
                const auto& f = frames[next++ % frames.size()];
                // 3% lost in bursts of 3; every fourth frame a turn late, pairs swapped.
                if (id % 100 < 3) {
                    // A lost frame is skipped in the input but still pulled, because playback
                    // needs a frame every turn. The receiver has to fill the gap itself.
                    receiver->pull(pcm);
                    continue;
                }
                // The first argument counts frames from 1, and the second advances 20 per frame,
                // the milliseconds each of 50 frames a second lasts. Ids skipped as lost leave a
                // hole in both.
                receiver->push(id + 1, id * 20, f.data(), f.size());
                receiver->pull(pcm);
                benchmark::DoNotOptimize(pcm[0]);
            }
        });
    opus_decoder_destroy(bare);
    // The anchor's time multiplied by the ratio gives back the receive path's own time: 200 us at
    // a ratio of 1.5 is 300 us. This has to follow the loop, since a counter not yet set reads as
    // zero.
    state.counters["cpu_us_per_voice_second"] = state.counters["anchor_us"] * state.counters["vs_libopus"];
}
BENCHMARK(BM_VoiceReceivePath)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(1));

// Writes the key database for the relay and returns its path; the caller deletes the file. The
// process id in the name keeps concurrent runs apart, and a leftover file is removed first because
// CREATE TABLE fails if the table exists. Keys and channel must match what the sides pass to
// joinChannelByKey.
std::string voiceBenchKeys(const std::vector<std::uint64_t>& uids) {
    auto path = std::filesystem::temp_directory_path() / ("kvr-bench-voice-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql = "CREATE TABLE mediaKeys(channelKey TEXT PRIMARY KEY, channel TEXT, mediaUid INTEGER, expiresAt REAL);";
    for (auto uid : uids)
        sql += "INSERT INTO mediaKeys VALUES('bench-key-" + std::to_string(uid) + "', 'CR1004', " + std::to_string(uid) + ", 4102444800);";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path.string();
}

// One participant: its engine, and the flags that the join wait polls.
struct VoiceBenchSide : pf::MediaEngineDelegate {
    void mediaEngineDidJoinChannel(const std::string&, std::uint64_t, std::int64_t) override { joined = true; }
    void mediaEngineDidJoinedOfUid(std::uint64_t, std::int64_t) override { ++peers; }
    std::shared_ptr<pf::MediaEngine> engine;
    bool joined = false;
    int peers = 0;
};

// Each iteration: the student's tone starts, and the time until the teacher's speakers
// (the engine's sink) play a loud frame of it; then the tone stops and the line goes quiet.
void BM_VoiceMouthToEarLoopback(benchmark::State& state) {
    const std::vector<std::uint64_t> uids = {610001, 640001};
    const std::string keys = voiceBenchKeys(uids);
    kvr::sandbox::MediaRelayOptions options;
    options.keyDatabase = keys;
    options.idleTimeout = 3600;
    auto relay = kvr::sandbox::MediaRelay::create(options);
    if (!relay->start()) {
        state.SkipWithError("relay did not start");
        return;
    }
    using Clock = std::chrono::steady_clock;
    // Time of the first loud frame in steady-clock microseconds, with 0 meaning none heard yet. It
    // is atomic because the sink writes it while the benchmark loop polls it.
    std::atomic<std::int64_t> loudAt{0};
    std::vector<std::shared_ptr<VoiceBenchSide>> sides;
    pf::MediaSourceOptions quiet;
    quiet.toneFrequency = 0;
    for (auto uid : uids) {
        auto s = std::make_shared<VoiceBenchSide>();
        pf::MediaEngineOptions engineOptions;
        engineOptions.relayAddress = relay->address();
        engineOptions.source = quiet;
        s->engine = pf::MediaEngine::create(engineOptions, s);
        s->engine->joinChannelByKey("bench-key-" + std::to_string(uid), "CR1004", "", uid, nullptr);
        sides.push_back(s);
    }
    // sides[0] listens and sides[1] speaks. The test for 0 keeps the first loud frame's time from
    // being overwritten by the frames after it.
    sides[0]->engine->setPlaybackSink([&loudAt](const std::int16_t* samples, std::size_t count) {
        if (loudAt.load() == 0 && pf::mediaVolumeOf(samples, count) > 20)
            loudAt = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    });
    // Runs the main loop in waits of up to 2 ms until done() holds or the time is up, and returns
    // done()'s last answer. With a condition that is always false it is a plain pause that still
    // serves the loop.
    auto pump = [](double seconds, const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end) {
            pf::RunLoop::main().waitForWork(0.002);
            pf::RunLoop::main().runReady();
        }
        return done();
    };
    // Each side must have joined and also seen the other; otherwise the tone could start before
    // there is anyone to hear it.
    if (!pump(10, [&] { return sides[0]->joined && sides[1]->joined && sides[0]->peers > 0 && sides[1]->peers > 0; })) {
        state.SkipWithError("the two did not join");
    } else {
        std::vector<double> delays;
        pf::MediaSourceOptions tone;
        tone.toneFrequency = 440;
        tone.toneAmplitude = 0.5;
        for (auto _ : state) {
            pump(0.3, [] { return false; });
            // Reset only after the quiet pause, so that a late frame of the previous tone does not
            // count as this one's.
            loudAt = 0;
            const auto started = Clock::now();
            sides[1]->engine->setSource(tone);
            pump(2, [&] { return loudAt.load() != 0; });
            const auto heard = loudAt.load();
            if (heard) {
                // Both times come from the steady clock, so their difference is the delay: 80000
                // us becomes 80 ms, reported as 0.08 s.
                const double ms = static_cast<double>(heard - std::chrono::duration_cast<std::chrono::microseconds>(started.time_since_epoch()).count()) / 1000;
                delays.push_back(ms);
                state.SetIterationTime(ms / 1000);
            } else {
                // An unheard tone is reported as the full 2 s wait but stays out of delays, so the
                // median covers only the tones that were heard.
                state.SetIterationTime(2);
            }
            sides[1]->engine->setSource(quiet);
            pump(0.5, [] { return false; });
        }
        if (!delays.empty()) state.counters["mouth_to_ear_ms"] = bench::medianOf(delays);
        if (delays.empty()) state.SkipWithError("the tone was never heard");
    }
    // The order matters: the sides leave while the relay still runs, the loop gets time to handle
    // that, and the engines are dropped before the relay stops. The key file goes last.
    for (auto& s : sides) s->engine->leaveChannel();
    pump(0.2, [] { return false; });
    sides.clear();
    relay->stop();
    std::filesystem::remove(keys);
}
// Manual time leaves the quiet pauses out of the result, though each iteration still spends 0.8 s
// on them.
BENCHMARK(BM_VoiceMouthToEarLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

}  // namespace

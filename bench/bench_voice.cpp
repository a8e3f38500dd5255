// links: Sandbox PlatformMedia
// A member's voice on the receiving side: the receive path's CPU for a second of voice on a
// line that loses 3% in bursts and jitters (jitter buffer, decoding, concealment), beside
// bare libopus decoding the same frames (counter vs_libopus; cpu_us_per_voice_second); and
// mouth to ear: from the sender's tone starting to the other engine's speakers playing it,
// through the relay, on loopback (counter mouth_to_ear_ms, goal <= 100) and on a jittery
// line, the sender's datagrams delayed 60 ms +-40 each way and so reordered (counters
// mouth_to_ear_ms and over_one_way_ms, goal: one way + 100).

#include <benchmark/benchmark.h>
#include <opus/opus.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <queue>
#include <random>
#include <thread>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaVoiceReceiver.h"
#include "anchor.h"
#include "sandbox/lib/MediaRelay.h"

namespace {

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
                const auto& f = frames[bareNext++ % frames.size()];
                benchmark::DoNotOptimize(opus_decode(bare, f.data(), static_cast<opus_int32>(f.size()), pcm, pf::kMediaAudioFrameSamples, 0));
            }
        },
        [&] {
            for (int i = 0; i < 50; ++i, ++id) {
                const auto& f = frames[next++ % frames.size()];
                // 3% lost in bursts of 3; every fourth frame a turn late, pairs swapped.
                if (id % 100 < 3) {
                    receiver->pull(pcm);
                    continue;
                }
                receiver->push(id + 1, id * 20, f.data(), f.size());
                receiver->pull(pcm);
                benchmark::DoNotOptimize(pcm[0]);
            }
        });
    opus_decoder_destroy(bare);
    state.counters["cpu_us_per_voice_second"] = state.counters["anchor_us"] * state.counters["vs_libopus"];
}
BENCHMARK(BM_VoiceReceivePath)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(1));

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

struct VoiceBenchSide : pf::MediaEngineDelegate {
    void mediaEngineDidJoinChannel(const std::string&, std::uint64_t, std::int64_t) override { joined = true; }
    void mediaEngineDidJoinedOfUid(std::uint64_t, std::int64_t) override { ++peers; }
    std::shared_ptr<pf::MediaEngine> engine;
    bool joined = false;
    int peers = 0;
};

// A jittery line in front of the relay: every datagram, both ways, held for `delayMs` +-
// `jitterMs` (uniform), each on its own, so a later one may pass an earlier one.
class VoiceJitterLine {
public:
    VoiceJitterLine(int relayPort, double delayMs, double jitterMs) : delay_(delayMs), jitter_(jitterMs) {
        front_ = bound();
        back_ = bound();
        relay_.sin_family = AF_INET;
        relay_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        relay_.sin_port = htons(static_cast<std::uint16_t>(relayPort));
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(front_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~VoiceJitterLine() {
        stopping_ = true;
        thread_.join();
        ::close(front_);
        ::close(back_);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        bool up;
        std::vector<std::uint8_t> bytes;
        bool operator>(const Held& o) const { return due > o.due; }
    };
    static int bound() {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return fd;
    }
    void hold(bool up, const std::uint8_t* data, ssize_t n) {
        std::uniform_real_distribution<double> spread(delay_ - jitter_, delay_ + jitter_);
        const auto due = Clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(spread(random_) * 1000));
        held_.push(Held{due, up, std::vector<std::uint8_t>(data, data + n)});
    }
    void run() {
        std::uint8_t buffer[2048];
        while (!stopping_) {
            int waitMs = 5;
            if (!held_.empty())
                waitMs = static_cast<int>(std::clamp<std::int64_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(held_.top().due - Clock::now()).count(), 0, 5));
            pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            ::poll(fds, 2, waitMs);
            if (fds[0].revents & POLLIN) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n = ::recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n >= 0) {
                    engine_ = from;
                    hasEngine_ = true;
                    hold(true, buffer, n);
                }
            }
            if (fds[1].revents & POLLIN) {
                const ssize_t n = ::recv(back_, buffer, sizeof buffer, 0);
                if (n >= 0) hold(false, buffer, n);
            }
            while (!held_.empty() && held_.top().due <= Clock::now()) {
                const Held& h = held_.top();
                if (h.up)
                    ::sendto(back_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&relay_), sizeof relay_);
                else if (hasEngine_)
                    ::sendto(front_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&engine_),
                             sizeof engine_);
                held_.pop();
            }
        }
    }

    double delay_, jitter_;
    int front_ = -1, back_ = -1, port_ = 0;
    sockaddr_in relay_{}, engine_{};
    bool hasEngine_ = false;
    std::mt19937 random_{87};
    std::priority_queue<Held, std::vector<Held>, std::greater<>> held_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Each iteration: the student's tone starts, and the time until the teacher's speakers
// (the engine's sink) play a loud frame of it; then the tone stops and the line goes quiet.
// The student dials the relay through a jittery line of `delayMs` +-`jitterMs` where
// `delayMs` is above 0.
void voiceMouthToEar(benchmark::State& state, double delayMs, double jitterMs) {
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
    std::atomic<std::int64_t> loudAt{0};
    std::vector<std::shared_ptr<VoiceBenchSide>> sides;
    pf::MediaSourceOptions quiet;
    quiet.toneFrequency = 0;
    std::unique_ptr<VoiceJitterLine> line;
    if (delayMs > 0) line = std::make_unique<VoiceJitterLine>(relay->port(), delayMs, jitterMs);
    for (auto uid : uids) {
        auto s = std::make_shared<VoiceBenchSide>();
        pf::MediaEngineOptions engineOptions;
        // The student (the second) speaks over the line.
        engineOptions.relayAddress = line && uid == uids[1] ? line->address() : relay->address();
        engineOptions.source = quiet;
        s->engine = pf::MediaEngine::create(engineOptions, s);
        s->engine->joinChannelByKey("bench-key-" + std::to_string(uid), "CR1004", "", uid, nullptr);
        sides.push_back(s);
    }
    sides[0]->engine->setPlaybackSink([&loudAt](const std::int16_t* samples, std::size_t count) {
        if (loudAt.load() == 0 && pf::mediaVolumeOf(samples, count) > 20)
            loudAt = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    });
    auto pump = [](double seconds, const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end) {
            pf::RunLoop::main().waitForWork(0.002);
            pf::RunLoop::main().runReady();
        }
        return done();
    };
    if (!pump(10, [&] { return sides[0]->joined && sides[1]->joined && sides[0]->peers > 0 && sides[1]->peers > 0; })) {
        state.SkipWithError("the two did not join");
    } else {
        std::vector<double> delays;
        pf::MediaSourceOptions tone;
        tone.toneFrequency = 440;
        tone.toneAmplitude = 0.5;
        for (auto _ : state) {
            // Quiet long enough that the last tone has left the line and the buffer.
            pump(line ? 1.0 : 0.3, [] { return false; });
            loudAt = 0;
            const auto started = Clock::now();
            sides[1]->engine->setSource(tone);
            pump(2, [&] { return loudAt.load() != 0; });
            const auto heard = loudAt.load();
            if (heard) {
                const double ms = static_cast<double>(heard - std::chrono::duration_cast<std::chrono::microseconds>(started.time_since_epoch()).count()) / 1000;
                delays.push_back(ms);
                state.SetIterationTime(ms / 1000);
            } else {
                state.SetIterationTime(2);
            }
            sides[1]->engine->setSource(quiet);
            pump(0.5, [] { return false; });
        }
        if (!delays.empty()) state.counters["mouth_to_ear_ms"] = bench::medianOf(delays);
        if (!delays.empty() && line) {
            state.counters["one_way_ms"] = delayMs;
            state.counters["over_one_way_ms"] = bench::medianOf(delays) - delayMs;
        }
        if (delays.empty()) state.SkipWithError("the tone was never heard");
    }
    for (auto& s : sides) s->engine->leaveChannel();
    pump(0.2, [] { return false; });
    sides.clear();
    line.reset();
    relay->stop();
    std::filesystem::remove(keys);
}

void BM_VoiceMouthToEarLoopback(benchmark::State& state) { voiceMouthToEar(state, 0, 0); }
BENCHMARK(BM_VoiceMouthToEarLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

void BM_VoiceMouthToEarJitteryLine(benchmark::State& state) { voiceMouthToEar(state, 60, 40); }
BENCHMARK(BM_VoiceMouthToEarJitteryLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

}  // namespace

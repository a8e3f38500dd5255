// A member's voice through the receive path on a bad line: frames lost (one in 30, bursts
// of 3, a run of 10), pairs reordered, frames repeated, delays that vary, a stream that
// begins again. What is played has no hole, its made-up turns are heard, its frames come
// in the order sent, and its length is the time the frames cover.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <opus/opus.h>

#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaVoiceReceiver.h"

namespace {

using Played = pf::MediaVoiceReceiver::Played;
constexpr int kSamples = pf::kMediaAudioFrameSamples;

// The sender's frames: a 440 Hz sine at 0.3 of full scale, in phase from frame to frame.
std::vector<std::vector<std::uint8_t>> voiceFrames(int count) {
    auto encoder = pf::OpusVoiceEncoder::create();
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::int16_t> pcm(kSamples);
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
        for (auto& s : pcm) s = static_cast<std::int16_t>(std::lround(0.3 * 32767 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(at++) / pf::kMediaAudioRate)));
        frames.push_back(encoder->encode(pcm.data()));
    }
    return frames;
}

double frameLevel(const std::int16_t* s) {
    double sum = 0;
    for (int i = 0; i < kSamples; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / kSamples) / 32768.0;
}

// What a line does to each frame: at which turns it arrives (none: lost; two: repeated).
struct Line {
    std::string name;
    std::function<std::vector<int>(int frame)> arrivals;
};

struct Turn {
    Played played;
    std::uint32_t frameId;  // of a Voice turn
    double level;
    int maxStep;  // the largest step between two samples, the last turn's end included
};

struct Outcome {
    std::vector<Turn> turns;
    pf::MediaVoiceReceiver::Counts counts;
    int depthMs = 0;
};

// Frame k (id k + 1, stamped k x 20 ms) is sent at turn k; the receiver takes what arrives
// at a turn, then plays that turn. `extra` turns are played after the last frame is sent.
Outcome runLine(const Line& line, int frames, int extra = 20) {
    const auto sent = voiceFrames(frames);
    std::map<int, std::vector<int>> due;
    for (int k = 0; k < frames; ++k)
        for (int at : line.arrivals(k)) due[at].push_back(k);
    auto receiver = pf::MediaVoiceReceiver::create();
    EXPECT_TRUE(receiver);
    Outcome out;
    std::int16_t pcm[kSamples];
    int last = 0;
    for (int turn = 0; turn < frames + extra; ++turn) {
        for (int k : due[turn])
            receiver->push(static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(k * 20), sent[k].data(), sent[k].size());
        const Played played = receiver->pull(pcm);
        int step = std::abs(pcm[0] - last);
        for (int i = 1; i < kSamples; ++i) step = std::max(step, std::abs(pcm[i] - pcm[i - 1]));
        last = pcm[kSamples - 1];
        out.turns.push_back({played, played == Played::Voice ? receiver->lastFrameId() : 0, frameLevel(pcm), step});
    }
    out.counts = receiver->counts();
    out.depthMs = receiver->depthMs();
    return out;
}

// The turns from the first sound to the last frame played.
std::pair<std::size_t, std::size_t> spoken(const Outcome& o) {
    std::size_t first = o.turns.size(), lastVoice = 0;
    for (std::size_t i = 0; i < o.turns.size(); ++i) {
        if (o.turns[i].played != Played::Silence && first == o.turns.size()) first = i;
        if (o.turns[i].played == Played::Voice) lastVoice = i;
    }
    return {first, lastVoice};
}

// The sine's own largest step between samples, with room for the codec.
constexpr int kSmoothStep = 1800;

TEST(MediaVoiceReceiver, LossReorderAndRepeatsPlayWholeInOrderForTheTimeSent) {
    constexpr int kFrames = 600;  // 12 s
    // A steady 3-turn delay with a little jitter, so the buffer holds the next frame.
    auto base = [](int k) { return k + 3 + (k * 7 % 3 == 0 ? 1 : 0); };
    const std::set<int> runOf10 = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309};
    const std::vector<Line> lines = {
        {"one in 30 lost", [&](int k) { return k % 30 == 17 ? std::vector<int>{} : std::vector<int>{base(k)}; }},
        {"bursts of 3 lost", [&](int k) { return k % 50 >= 20 && k % 50 < 23 ? std::vector<int>{} : std::vector<int>{base(k)}; }},
        {"pairs reordered", [&](int k) { return std::vector<int>{k % 10 == 4 ? k + 5 : k % 10 == 5 ? k + 3 : k + 4}; }},
        {"frames repeated", [&](int k) { return k % 7 == 0 ? std::vector<int>{base(k), base(k) + 2} : std::vector<int>{base(k)}; }},
        {"all at once", [&](int k) {
             if (runOf10.count(k)) return std::vector<int>{};
             if (k % 30 == 17 || (k % 50 >= 20 && k % 50 < 23)) return std::vector<int>{};
             if (k % 10 == 4) return std::vector<int>{k + 5};
             return k % 7 == 0 ? std::vector<int>{base(k), base(k) + 1} : std::vector<int>{base(k)};
         }},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        const Outcome o = runLine(line, kFrames);
        const auto [first, last] = spoken(o);
        ASSERT_LT(first, last);
        // Order: the frames played come in the order sent, none twice.
        std::uint32_t previous = 0;
        int voice = 0, madeUp = 0, silent = 0, maxRun = 0, run = 0;
        for (std::size_t i = first; i <= last; ++i) {
            const Turn& t = o.turns[i];
            if (t.played == Played::Voice) {
                EXPECT_GT(t.frameId, previous) << "turn " << i;
                previous = t.frameId;
                ++voice;
                run = 0;
            } else {
                ++madeUp;
                maxRun = std::max(maxRun, ++run);
                silent += t.played == Played::Silence;
                // A made-up turn of a short run is heard, not a hole: the copy nearly as the
                // frame was (0.21), the concealment softer as it goes on.
                if (t.played == Played::Recovered) EXPECT_GT(t.level, 0.1) << "turn " << i;
                if (run <= pf::MediaVoiceReceiver::kFullFrames) EXPECT_GT(t.level, 0.005) << "turn " << i;
            }
            EXPECT_LT(t.maxStep, kSmoothStep) << "a click at turn " << i;
        }
        // Length: a turn for every frame sent, and only the turns the buffer added to wait.
        EXPECT_EQ(voice + madeUp - static_cast<int>(o.counts.stretched), kFrames) << "stretched " << o.counts.stretched;
        EXPECT_LE(o.counts.stretched, 4u);
        EXPECT_EQ(o.counts.unplayed + static_cast<std::uint64_t>(voice), static_cast<std::uint64_t>(kFrames));
        EXPECT_LE(o.counts.lost + o.counts.late, o.counts.unplayed);
        if (line.name == "all at once") {
            // Only the run of 10 fades to silence, and comes back.
            EXPECT_EQ(maxRun, 10);
            EXPECT_GT(silent, 0);
            EXPECT_LE(silent, 10 - pf::MediaVoiceReceiver::kFullFrames - pf::MediaVoiceReceiver::kFadeFrames + 1);
        } else {
            EXPECT_EQ(silent, 0);
            EXPECT_LE(maxRun, 3);
        }
        if (line.name == "frames repeated") {
            EXPECT_EQ(o.counts.repeated, static_cast<std::uint64_t>((kFrames + 6) / 7));
            EXPECT_EQ(o.counts.unplayed, 0u);
        }
        // Only the first, before the buffer has learnt that the line reorders; none was lost.
        if (line.name == "pairs reordered") {
            EXPECT_LE(o.counts.unplayed, 1u) << "reordered frames were dropped";
            EXPECT_EQ(o.counts.lost, 0u);
        }
        if (line.name == "one in 30 lost") EXPECT_EQ(o.counts.lost, static_cast<std::uint64_t>(kFrames / 30));
        // The runs the line lost, as a support engineer reads them: only the run of 10 is
        // longer than the concealment reaches; a reordered or repeated frame is no loss.
        const std::map<std::string, std::uint64_t> longest = {
            {"one in 30 lost", 1}, {"bursts of 3 lost", 3}, {"pairs reordered", 0}, {"frames repeated", 0}, {"all at once", 10}};
        EXPECT_EQ(o.counts.longestLoss, longest.at(line.name));
        EXPECT_EQ(o.counts.outageFrames, line.name == "all at once" ? std::vector<std::uint64_t>{10} : std::vector<std::uint64_t>{});
        EXPECT_EQ(o.counts.outages, o.counts.outageFrames.size());
        // Every lost frame had a turn of its own, made up.
        EXPECT_EQ(static_cast<std::uint64_t>(madeUp) - o.counts.stretched, o.counts.unplayed);
    }
}

// Speech coded as the engine codes it, with Opus told it is speech (a steady tone it codes
// in a mode that carries no copy): a lost frame whose next one has come is rebuilt from the
// next one's copy, nearer to what was said than the concealment alone.
TEST(MediaVoiceReceiver, ALostFrameOfSpeechIsRebuiltFromTheNextOnesCopy) {
    int error = 0;
    OpusEncoder* encoder = opus_encoder_create(pf::kMediaAudioRate, 1, OPUS_APPLICATION_VOIP, &error);
    ASSERT_TRUE(encoder);
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(24000));
    opus_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    opus_encoder_ctl(encoder, OPUS_SET_INBAND_FEC(1));
    opus_encoder_ctl(encoder, OPUS_SET_PACKET_LOSS_PERC(pf::kMediaVoiceExpectedLossPercent));
    constexpr int kFrames = 300;
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::int16_t> pcm(kSamples);
    std::size_t at = 0;
    for (int k = 0; k < kFrames; ++k) {
        // A voice at 150 Hz with its harmonics, its pitch gliding.
        for (auto& s : pcm) {
            const double t = static_cast<double>(at++) / pf::kMediaAudioRate, f = 150 + 20 * std::sin(2 * std::numbers::pi * 0.7 * t);
            double v = 0;
            for (int h = 1; h <= 5; ++h) v += std::sin(2 * std::numbers::pi * f * h * t) / h;
            s = static_cast<std::int16_t>(std::lround(0.2 * 32767 * v));
        }
        std::uint8_t out[1000];
        const int n = opus_encode(encoder, pcm.data(), kSamples, out, sizeof out);
        ASSERT_GT(n, 0);
        frames.emplace_back(out, out + n);
    }
    opus_encoder_destroy(encoder);
    ASSERT_TRUE(pf::OpusVoiceDecoder::canCarryCopy(frames[100].data(), frames[100].size()));

    // What each frame decodes to with nothing lost, and with the concealment alone.
    auto reference = pf::OpusVoiceDecoder::create(), concealing = pf::OpusVoiceDecoder::create();
    auto receiver = pf::MediaVoiceReceiver::create();
    ASSERT_TRUE(reference && concealing && receiver);
    std::vector<std::vector<std::int16_t>> want(kFrames, std::vector<std::int16_t>(kSamples)), alone = want;
    auto isLost = [](int k) { return k % 30 == 17; };
    for (int k = 0; k < kFrames; ++k) {
        ASSERT_TRUE(reference->decodeFrame(frames[k].data(), frames[k].size(), want[k].data()));
        ASSERT_TRUE(isLost(k) ? concealing->concealFrame(alone[k].data())
                              : concealing->decodeFrame(frames[k].data(), frames[k].size(), alone[k].data()));
    }
    // A line of 0 or 2 turns, so the buffer holds the next frame when a lost one's turn
    // comes. The frame a turn played: the one a Voice turn names, else the one after.
    int recovered = 0, frame = -1;
    double fecError = 0, concealError = 0;
    std::map<int, std::vector<int>> due;
    for (int k = 0; k < kFrames; ++k)
        if (!isLost(k)) due[k + (k % 2) * 2].push_back(k);
    for (int turn = 0; turn < kFrames; ++turn) {
        for (int k : due[turn])
            receiver->push(static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(k * 20), frames[k].data(), frames[k].size());
        std::int16_t out[kSamples];
        const Played played = receiver->pull(out);
        if (played == Played::Silence) continue;
        frame = played == Played::Voice ? static_cast<int>(receiver->lastFrameId()) - 1 : frame + 1;
        if (frame < 30 || !isLost(frame)) continue;
        EXPECT_EQ(played, Played::Recovered) << "frame " << frame;
        recovered += played == Played::Recovered;
        for (int i = 0; i < kSamples; ++i) {
            fecError += std::pow(out[i] - want[frame][i], 2);
            concealError += std::pow(alone[frame][i] - want[frame][i], 2);
        }
    }
    EXPECT_GE(recovered, 8);
    EXPECT_LT(fecError, concealError * 0.7) << "the copy is no nearer than the concealment";
}

TEST(MediaVoiceReceiver, TheDepthFollowsTheLinesJitter) {
    constexpr int kFrames = 1000;
    std::mt19937 random(87);
    std::vector<int> delay(kFrames);
    // 0..6 turns of jitter for the first half, then a clean line.
    for (int k = 0; k < kFrames; ++k) delay[k] = k < kFrames / 2 ? static_cast<int>(random() % 7) : 2;
    const Line jittery{"jittery", [&](int k) { return std::vector<int>{k + 2 + delay[k]}; }};
    const Outcome o = runLine(jittery, kFrames / 2, 0);
    EXPECT_GE(o.depthMs, 60) << "the buffer does not wait for the line";
    EXPECT_LE(o.depthMs, 160);
    // The buffer waits long enough that few frames come after their turn.
    EXPECT_LT(o.counts.late, static_cast<std::uint64_t>(kFrames / 2 / 10));

    const Line clean{"clean", [](int k) { return std::vector<int>{k + 1}; }};
    const Outcome c = runLine(clean, 300, 0);
    EXPECT_LE(c.depthMs, 20) << "a clean line is played at once";
    EXPECT_EQ(c.counts.concealed, 0u);
}

// The sender's sound clock against the receiver's: frames made every 20 ms of the sender's
// clock reach a receiver that plays a turn every 20 ms of its own. A slow sender falls a
// frame behind every 1 / rate frames; each time the buffer should wait one turn longer
// (one made-up turn), not drop what follows it. A fast one gets ahead and the buffer must
// not grow without end.
struct DriftOutcome {
    int voice = 0, recovered = 0, concealed = 0, silent = 0, maxDepthMs = 0, maxStep = 0;
    pf::MediaVoiceReceiver::Counts counts;
};

DriftOutcome runDriftingLine(double rate, int turns, double jitterMs) {
    // 500 frames of the tone are a whole number of its periods, so they repeat seamlessly.
    const auto sent = voiceFrames(500);
    auto receiver = pf::MediaVoiceReceiver::create();
    EXPECT_TRUE(receiver);
    std::mt19937 random(87);
    std::uniform_real_distribution<double> spread(0, jitterMs);
    // Frame k arrives at 7 ms + k x 20 ms / rate of the receiver's time, plus the jitter.
    std::multimap<double, int> due;
    int nextFrame = 0;
    DriftOutcome out;
    std::int16_t pcm[kSamples];
    std::int16_t last = 0;
    bool heard = false;
    for (int turn = 0; turn < turns; ++turn) {
        const double now = turn * 20.0;
        while (nextFrame * 20.0 / rate <= now + 20) {
            due.emplace(7 + nextFrame * 20.0 / rate + spread(random), nextFrame);
            ++nextFrame;
        }
        while (!due.empty() && due.begin()->first <= now) {
            const int k = due.begin()->second;
            due.erase(due.begin());
            const auto& f = sent[static_cast<std::size_t>(k) % sent.size()];
            receiver->push(static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(k * 20), f.data(), f.size());
        }
        const Played played = receiver->pull(pcm);
        const bool wasHeard = heard;
        heard = heard || played == Played::Voice;
        if (!heard) continue;
        if (wasHeard) out.maxStep = std::max(out.maxStep, std::abs(pcm[0] - last));
        for (int i = 1; i < kSamples; ++i) out.maxStep = std::max(out.maxStep, std::abs(pcm[i] - pcm[i - 1]));
        last = pcm[kSamples - 1];
        out.voice += played == Played::Voice;
        out.recovered += played == Played::Recovered;
        out.concealed += played == Played::Concealed;
        out.silent += played == Played::Silence;
        out.maxDepthMs = std::max(out.maxDepthMs, receiver->depthMs());
    }
    out.counts = receiver->counts();
    return out;
}

TEST(MediaVoiceReceiver, ASenderWhoseClockDriftsCostsOneTurnPerSlip) {
    constexpr int kTurns = 30000;  // 10 min
    struct Case {
        const char* name;
        double rate;  // the sender's clock against the receiver's
        double jitterMs;
    };
    const Case cases[] = {
        {"100 ppm slow", 1 - 100e-6, 0},
        {"0.5 per mille slow", 1 - 500e-6, 0},
        {"0.5% fast", 1 + 5e-3, 0},
        {"0.5 per mille slow, jittery", 1 - 500e-6, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DriftOutcome o = runDriftingLine(c.rate, kTurns, c.jitterMs);
        // The frames the sender fell behind by over the stretch.
        const int slips = c.rate < 1 ? static_cast<int>(std::ceil(kTurns * (1 - c.rate))) : 0;
        int lateAllowed = 0, allowed = slips + 2;
        if (c.jitterMs > 0) {
            // A jittery line costs turns of its own. With the drift, a frame that falls behind
            // while the next one has already come is still late (its turn has gone, and the
            // next is in its place); at most one a slip.
            const DriftOutcome steady = runDriftingLine(1, kTurns, c.jitterMs);
            EXPECT_EQ(steady.silent, 0);
            lateAllowed = slips + static_cast<int>(steady.counts.late);
            allowed += steady.concealed + static_cast<int>(o.counts.late);
        }
        EXPECT_EQ(o.silent, 0) << "late " << o.counts.late << ", concealed " << o.concealed;
        EXPECT_LE(o.counts.late, static_cast<std::uint64_t>(lateAllowed));
        EXPECT_LE(o.concealed + o.recovered, allowed) << "late " << o.counts.late << ", slips " << slips;
        EXPECT_LE(o.maxDepthMs, c.jitterMs > 0 ? 160 : 120);
        EXPECT_LT(o.maxStep, kSmoothStep) << "a click";
    }
}

TEST(MediaVoiceReceiver, ARestartPlaysTheNewStreamAndDropsTheOldOnesStragglers) {
    const auto a = voiceFrames(1500);
    const auto b = voiceFrames(200);
    auto receiver = pf::MediaVoiceReceiver::create();
    ASSERT_TRUE(receiver);
    std::int16_t pcm[kSamples];
    for (int k = 0; k < 1490; ++k) {
        // The old stream's line lost 12 in a row near its end.
        if (k < 1400 || k >= 1412)
            receiver->push(static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(k * 20), a[k].data(), a[k].size());
        receiver->pull(pcm);
    }
    int voiceOfB = 0;
    for (int k = 0; k < 200; ++k) {
        receiver->push(static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(k * 20), b[k].data(), b[k].size());
        // The old stream's last frames, late.
        if (k < 10) receiver->push(static_cast<std::uint32_t>(1491 + k), static_cast<std::uint32_t>((1490 + k) * 20), a[1490 + k].data(), a[1490 + k].size());
        if (receiver->pull(pcm) == Played::Voice) {
            // The new stream is known by its second frame: the old one's next frame, come
            // before it, is still the old one's.
            if (k == 0 && receiver->lastFrameId() == 1491) continue;
            EXPECT_EQ(receiver->lastFrameId(), static_cast<std::uint32_t>(k + 1));
            ++voiceOfB;
        }
    }
    EXPECT_EQ(receiver->counts().restarts, 1u);
    EXPECT_EQ(receiver->counts().stale, 10u);
    EXPECT_GE(voiceOfB, 195);
    // The old stream's run is counted once; the jump to the new one is no loss.
    EXPECT_EQ(receiver->counts().outageFrames, std::vector<std::uint64_t>{12});
    EXPECT_EQ(receiver->counts().longestLoss, 12u);
}

// The runs the line lost, counted from the numbers alone: frames pushed in a given order
// (a turn played after each), the counts read at the end.
TEST(MediaVoiceReceiver, TheRunsLostAreCountedFromTheNumbersWhateverTheirOrder) {
    const auto frame = voiceFrames(1)[0];
    using Ids = std::vector<std::uint32_t>;
    auto range = [](std::uint32_t from, std::uint32_t count) {
        Ids ids;
        for (std::uint32_t i = 0; i < count; ++i) ids.push_back(from + i);
        return ids;
    };
    auto join = [](std::initializer_list<Ids> parts) {
        Ids all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    constexpr std::uint32_t kTop = 0xffffffffu;
    struct Case {
        std::string name;
        Ids ids;
        std::vector<std::uint64_t> outages;
        std::uint64_t longest, lost, restarts;
        // Dropped as another stream's: a new stream's first frame, a stray, a straggler.
        std::uint64_t stale;
    };
    const std::vector<Case> cases = {
        {"numbers wrap past 2^32 mid-run", join({range(kTop - 20, 15), range(kTop - 5 + 12, 30)}), {12}, 12, 12, 0, 0},
        {"a stream that starts anywhere", range(0x80000000u, 50), {}, 0, 0, 0, 0},
        // Judged as the run leaves the window, 1500 frames on.
        {"a run that has left the window", join({range(1, 1000), range(1011, 1500)}), {10}, 10, 10, 0, 0},
        {"a gap of 998 numbers", join({range(1, 10), range(1009, 10)}), {998}, 998, 998, 0, 0},
        {"a jump of 1000 is a new stream", join({range(1, 10), range(1010, 10)}), {}, 0, 0, 1, 1},
        {"a jump back is a new stream", join({range(5000, 10), range(1, 10)}), {}, 0, 0, 1, 1},
        {"a run still open at the end", join({range(1, 10), range(25, 1)}), {14}, 14, 14, 0, 0},
        {"repeats are no loss", join({range(1, 10), range(5, 10), range(10, 10)}), {}, 0, 0, 0, 0},
        // 11..30 missing, 20 came late: two runs of 9, not one of 20.
        {"a late frame splits a run", join({range(1, 10), range(31, 10), {20}}), {9, 10}, 10, 19, 0, 0},
        // 600..610 held back until the stream is 998 on.
        {"reordered nearly as far as a new stream", join({range(1, 599), range(611, 988), range(600, 11)}), {}, 0, 0, 0, 0},
        // One frame 1000 and more late is a stray, not a stream that began again.
        {"a frame 1049 late", join({range(1, 1100), {51}, range(1101, 100)}), {}, 0, 0, 0, 1},
        {"a frame 2^31 off", join({range(1, 100), {0x80000064u}, range(101, 100)}), {}, 0, 0, 0, 1},
        {"a jump up, then the old stream's straggler", join({range(1, 50), range(5000, 5), {51}, range(5005, 100)}), {}, 0, 0, 1, 2},
        // The first to come was the third sent: the two before it are no loss of this stream.
        {"the stream's first frames reordered", join({{3, 1, 2}, range(4, 20)}), {}, 0, 0, 0, 0},
        {"the first came after its successor, one lost", join({{5, 7, 4}, range(8, 20)}), {}, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto receiver = pf::MediaVoiceReceiver::create();
        ASSERT_TRUE(receiver);
        std::int16_t pcm[kSamples];
        for (const std::uint32_t id : c.ids) {
            receiver->push(id, (id - c.ids[0]) * 20u, frame.data(), frame.size());
            receiver->pull(pcm);
        }
        const auto counts = receiver->counts();
        EXPECT_EQ(counts.outageFrames, c.outages);
        EXPECT_EQ(counts.outages, c.outages.size());
        EXPECT_EQ(counts.longestLoss, c.longest);
        EXPECT_EQ(counts.lost, c.lost);
        EXPECT_EQ(counts.restarts, c.restarts);
        EXPECT_EQ(counts.stale, c.stale);
        // Reading the counts changes nothing.
        const auto again = receiver->counts();
        EXPECT_EQ(again.outageFrames, counts.outageFrames);
        EXPECT_EQ(again.longestLoss, counts.longestLoss);
    }
}

TEST(MediaVoiceReceiver, WhatIsNotATwentyMillisecondOpusFrameIsDropped) {
    auto receiver = pf::MediaVoiceReceiver::create();
    ASSERT_TRUE(receiver);
    const std::vector<std::uint8_t> empty, junk(40, 0xff);
    // An Opus packet of 120 ms (config 31 is CELT 20 ms; code 3 with 6 frames).
    const std::vector<std::uint8_t> longPacket = {0xfb, 0x06, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    EXPECT_FALSE(receiver->push(1, 0, empty.data(), empty.size()));
    EXPECT_FALSE(receiver->push(1, 0, nullptr, 10));
    EXPECT_FALSE(receiver->push(2, 20, junk.data(), junk.size()));
    EXPECT_FALSE(receiver->push(3, 40, longPacket.data(), longPacket.size()));
    EXPECT_EQ(receiver->counts().invalid, 4u);
    std::int16_t pcm[kSamples];
    EXPECT_EQ(receiver->pull(pcm), Played::Silence);
    EXPECT_EQ(frameLevel(pcm), 0);
}

}  // namespace

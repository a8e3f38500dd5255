// The lesson's voice track as the relay records it: each frame at its time stamp from its
// stream's start (bursts, gaps, late, repeated and wrapped stamps; two speakers at once;
// a second session of a member), never a voice piled on itself; only the track's open end
// in memory whatever the lesson's length, the rest on disk and read back as it was mixed;
// a recorder killed at any moment leaves no voice file that does not play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Testing/AudioTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Testing/StoreFaults.h"
#include "sandbox/lib/LessonVoiceRecording.h"
#include "sandbox/lib/MediaRelay.h"

namespace {

using kvr::sandbox::LessonVoiceRecording;

constexpr double kVoiceOrigin = 1000;  // the class's start on the wall clock
constexpr int kVoiceRate = LessonVoiceRecording::kSampleRate;

// One voice's Opus frames: a sine of its own frequency at 0.3 of full scale, in phase
// from frame to frame.
class VoiceFrames {
public:
    explicit VoiceFrames(double frequency) : frequency_(frequency), encoder_(pf::OpusVoiceEncoder::create()) {}
    std::vector<std::uint8_t> next() {
        std::vector<std::int16_t> pcm(pf::kMediaAudioFrameSamples);
        for (auto& s : pcm) {
            s = static_cast<std::int16_t>(std::lround(0.3 * 32767 * std::sin(2 * std::numbers::pi * frequency_ * at_ / pf::kMediaAudioRate)));
            ++at_;
        }
        return encoder_->encode(pcm.data());
    }

private:
    double frequency_;
    std::size_t at_ = 0;
    std::unique_ptr<pf::OpusVoiceEncoder> encoder_;
};

std::string voiceTestFolder(const std::string& name) {
    const std::string folder = pf::testing::outputDirectory() + "/voice-recording/" + name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

double voicePeak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak / 32768.0;
}

std::vector<std::int16_t> voiceTrack(const LessonVoiceRecording& recording) {
    std::vector<std::int16_t> out;
    EXPECT_TRUE(recording.read(0, static_cast<std::int64_t>(std::llround(recording.seconds() * kVoiceRate)), out));
    return out;
}

struct VoiceFrame {
    std::uint64_t voice;
    std::uint32_t stampMs;
    double streamStart, arrival;  // seconds from the class's start
};

// Frames of `voice` stamped `fromMs`, `fromMs` + 20, ... (`count` of them), arriving
// `delay` after their stamp from a stream begun at `start`.
std::vector<VoiceFrame> voiceRun(std::uint64_t voice, double start, std::uint32_t fromMs, int count, double delay) {
    std::vector<VoiceFrame> out;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t stamp = fromMs + static_cast<std::uint32_t>(20 * i);
        out.push_back({voice, stamp, start, start + stamp / 1000.0 + delay});
    }
    return out;
}

TEST(LessonVoiceRecordingTest, EachFrameLiesAtItsTimeAndVoicesMixButNeverPile) {
    enum Level { Silent, One, Two };
    struct Stretch {
        double from, to;  // seconds of the track
        Level level;
    };
    struct Case {
        const char* name;
        std::function<std::vector<VoiceFrame>()> frames;
        std::vector<Stretch> expect;
    };
    static constexpr std::uint32_t nearWrap = 0xffffffffu - 499;  // wraps 500 ms in
    const std::vector<Case> cases = {
        {"in order", [] { return voiceRun(1, 1, 0, 50, 0.05); }, {{0, 1, Silent}, {1, 2, One}, {2, 3, Silent}}},
        {"a burst: all at once, two seconds late",
         [] {
             auto f = voiceRun(1, 1, 0, 50, 0);
             for (auto& x : f) x.arrival = 3.2;
             return f;
         },
         {{0, 1, Silent}, {1, 2, One}, {2, 3, Silent}}},
        {"a gap in the stamps",
         [] {
             auto f = voiceRun(1, 1, 0, 25, 0.05);
             auto g = voiceRun(1, 1, 1000, 25, 0.05);
             f.insert(f.end(), g.begin(), g.end());
             return f;
         },
         {{1, 1.5, One}, {1.52, 1.98, Silent}, {2, 2.5, One}}},
        {"late ones after newer ones",
         [] {
             auto f = voiceRun(1, 1, 0, 50, 0.05);
             std::rotate(f.begin() + 10, f.begin() + 20, f.begin() + 40);  // 10..19 arrive after 20..39
             return f;
         },
         {{1, 2, One}}},
        {"every frame twice",
         [] {
             std::vector<VoiceFrame> f;
             for (auto& x : voiceRun(1, 1, 0, 50, 0.05)) {
                 f.push_back(x);
                 f.push_back(x);
                 f.back().arrival += 0.5;
             }
             return f;
         },
         {{1, 2, One}}},
        {"stamps that wrap, counted from elsewhere",
         [] {
             std::vector<VoiceFrame> f;
             for (int i = 0; i < 50; ++i)
                 f.push_back({1, nearWrap + static_cast<std::uint32_t>(20 * i), 0.5, 1 + 0.02 * i});
             return f;
         },
         {{0, 1, Silent}, {1, 2, One}, {2, 3, Silent}}},
        {"two speakers at once",
         [] {
             auto f = voiceRun(1, 1, 0, 50, 0.05);
             auto g = voiceRun(2, 1, 0, 50, 0.08);
             std::vector<VoiceFrame> out;
             for (std::size_t i = 0; i < f.size(); ++i) out.insert(out.end(), {f[i], g[i]});
             return out;
         },
         {{0, 1, Silent}, {1, 2, Two}, {2, 3, Silent}}},
        {"stamps that start again in the same session, further back than its recent frames",
         [] {
             auto f = voiceRun(1, 1, 0, 750, 0.05);
             auto g = voiceRun(1, 1, 0, 250, 15.5);
             f.insert(f.end(), g.begin(), g.end());
             return f;
         },
         {{0, 1, Silent}, {1, 16, One}}},
        {"a member's second session starts its stamps again",
         [] {
             auto f = voiceRun(1, 1, 0, 50, 0.05);
             auto g = voiceRun(3, 3, 0, 25, 0.05);
             f.insert(f.end(), g.begin(), g.end());
             return f;
         },
         {{1, 2, One}, {2, 3, Silent}, {3, 3.5, One}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = voiceTestFolder("placement");
        LessonVoiceRecording recording(kVoiceOrigin, folder + "/voice.pcm");
        ASSERT_TRUE(recording.ok());
        std::map<std::uint64_t, VoiceFrames> voices;
        std::map<std::pair<std::uint64_t, std::uint32_t>, std::vector<std::uint8_t>> encoded;
        auto frames = c.frames();
        // Each voice's frames are encoded in stamp order, as its sender made them.
        std::map<std::uint64_t, std::vector<std::uint32_t>> order;
        for (const auto& f : frames) {
            auto& list = order[f.voice];
            if (std::find(list.begin(), list.end(), f.stampMs) == list.end()) list.push_back(f.stampMs);
        }
        for (auto& [voice, stamps] : order) {
            const std::uint32_t first = stamps.front();
            std::stable_sort(stamps.begin(), stamps.end(), [first](std::uint32_t a, std::uint32_t b) {
                return static_cast<std::int32_t>(a - first) < static_cast<std::int32_t>(b - first);
            });
            VoiceFrames& v = voices.try_emplace(voice, voice == 2 ? 660.0 : 440.0).first->second;
            for (auto stamp : stamps) encoded[{voice, stamp}] = v.next();
        }
        for (const auto& f : frames) {
            const auto& data = encoded.at({f.voice, f.stampMs});
            recording.add(f.voice, data.data(), data.size(), f.stampMs, kVoiceOrigin + f.streamStart,
                          kVoiceOrigin + f.arrival);
        }
        recording.extendTo(kVoiceOrigin + 4);
        const auto track = voiceTrack(recording);
        for (const auto& e : c.expect) {
            // Inside the stretch, clear of the codec's start and end.
            const double level = pf::testing::rmsLevel(track, static_cast<std::size_t>((e.from + 0.04) * kVoiceRate),
                                            static_cast<std::size_t>((e.to - 0.04) * kVoiceRate));
            const char* want = e.level == Silent ? "silence" : e.level == One ? "one voice" : "two voices";
            if (e.level == Silent) EXPECT_LT(level, 0.01) << want << " in " << e.from << ".." << e.to;
            if (e.level == One) EXPECT_TRUE(level > 0.15 && level < 0.26) << want << " in " << e.from << ".." << e.to << ": " << level;
            if (e.level == Two) EXPECT_TRUE(level > 0.26 && level < 0.36) << want << " in " << e.from << ".." << e.to << ": " << level;
        }
        const bool two = std::any_of(c.expect.begin(), c.expect.end(), [](const Stretch& s) { return s.level == Two; });
        EXPECT_LT(voicePeak(track), two ? 0.75 : 0.42) << "a voice piled on itself";
    }
}

TEST(LessonVoiceRecordingTest, AFrameStampedFarPastItsArrivalDoesNotGrowTheTrack) {
    VoiceFrames voice(440);
    const std::vector<std::uint8_t> frame = voice.next();
    ASSERT_FALSE(frame.empty());
    LessonVoiceRecording recording(kVoiceOrigin, voiceTestFolder("ahead") + "/voice.pcm");
    recording.add(1, frame.data(), frame.size(), 0, kVoiceOrigin + 1, kVoiceOrigin + 1);
    recording.add(1, frame.data(), frame.size(), 20, kVoiceOrigin + 1, kVoiceOrigin + 1.02);
    EXPECT_LT(recording.seconds(), 2);
    // Three hours ahead of the clock, a second after the first frame.
    recording.add(1, frame.data(), frame.size(), 3 * 3600 * 1000, kVoiceOrigin + 1, kVoiceOrigin + 2);
    EXPECT_LT(recording.seconds(), 2);
    // A frame a little ahead (a sender's buffer) still counts.
    recording.add(1, frame.data(), frame.size(), 3000, kVoiceOrigin + 1, kVoiceOrigin + 2);
    EXPECT_GT(recording.seconds(), 3.9);
}

TEST(LessonVoiceRecordingTest, ALongLessonHoldsOnlyItsOpenEndInMemoryAndReadsBackAsMixed) {
    const std::string folder = voiceTestFolder("long");
    const std::string spool = folder + "/voice.pcm";
    LessonVoiceRecording recording(kVoiceOrigin, spool);
    ASSERT_TRUE(recording.ok());
    const std::size_t bound = static_cast<std::size_t>(2 * LessonVoiceRecording::kOpenSeconds * kVoiceRate);
    // Half an hour (its file alone is 57 MB): a second of one voice every five minutes, the
    // track going on between.
    VoiceFrames voice(440);
    auto reference = pf::OpusVoiceDecoder::create(kVoiceRate);
    std::vector<std::pair<std::int64_t, std::vector<std::int16_t>>> expected;  // where, what
    std::size_t most = 0;
    for (int minute = 0; minute < 30; ++minute) {
        if (minute % 5 == 2) {
            const double start = minute * 60.0;
            for (int i = 0; i < 50; ++i) {
                const auto data = voice.next();
                const std::uint32_t stamp = static_cast<std::uint32_t>(start * 1000) + 20 * static_cast<std::uint32_t>(i);
                recording.add(1, data.data(), data.size(), stamp, kVoiceOrigin, kVoiceOrigin + stamp / 1000.0 + 0.1);
                expected.push_back({static_cast<std::int64_t>(stamp) * kVoiceRate / 1000, reference->decode(data.data(), data.size())});
            }
        }
        recording.extendTo(kVoiceOrigin + (minute + 1) * 60.0);
        most = std::max(most, recording.samplesInMemory());
    }
    EXPECT_NEAR(recording.seconds(), 1800, 0.01);
    EXPECT_LE(most, bound) << "the lesson's sound is held in memory";
    std::error_code ec;
    EXPECT_GE(std::filesystem::file_size(spool, ec),
              static_cast<std::uintmax_t>(1800 - 2 * LessonVoiceRecording::kOpenSeconds - 1) * kVoiceRate * 2);
    // What went to disk reads back sample for sample as it was mixed.
    for (const auto& [at, samples] : expected) {
        std::vector<std::int16_t> got;
        ASSERT_TRUE(recording.read(at, static_cast<std::int64_t>(samples.size()), got));
        ASSERT_EQ(got, samples) << "at " << at;
    }
    std::vector<std::int16_t> quiet;
    ASSERT_TRUE(recording.read(20 * 60 * kVoiceRate, kVoiceRate, quiet));
    EXPECT_EQ(voicePeak(quiet), 0);
    std::filesystem::remove_all(folder, ec);
}

TEST(LessonVoiceRecordingTest, TheVoiceFileHoldsTheTrackFromDiskAndMemory) {
    const std::string folder = voiceTestFolder("file");
    LessonVoiceRecording recording(kVoiceOrigin, folder + "/voice.pcm");
    VoiceFrames voice(440);
    // A second of voice at 2 s (on disk by the end) and at 38 s (still open).
    for (double start : {2.0, 38.0})
        for (int i = 0; i < 50; ++i) {
            const auto data = voice.next();
            const auto stamp = static_cast<std::uint32_t>(start * 1000) + 20 * static_cast<std::uint32_t>(i);
            recording.add(1, data.data(), data.size(), stamp, kVoiceOrigin, kVoiceOrigin + start + 0.1 + 0.02 * i);
            recording.extendTo(kVoiceOrigin + start + 0.02 * i);
        }
    recording.extendTo(kVoiceOrigin + 40);
    const std::string path = folder + "/voice.mp4";
    std::string error;
    ASSERT_TRUE(LessonVoiceRecording::write(recording.track(), path, &error)) << error;
    auto decoder = pf::AudioFileDecoder::open(path, &error);
    ASSERT_TRUE(decoder) << error;
    std::vector<std::int16_t> samples;
    while (!decoder->atEnd() && decoder->read(samples, 48000) > 0) {}
    const std::size_t rate = pf::AudioFileDecoder::kSampleRate;
    EXPECT_NEAR(static_cast<double>(samples.size()) / rate, 40, 0.1);
    EXPECT_GT(pf::testing::rmsLevel(samples, rate * 21 / 10, rate * 29 / 10), 0.15);
    EXPECT_LT(pf::testing::rmsLevel(samples, rate * 4, rate * 36), 0.01);
    EXPECT_GT(pf::testing::rmsLevel(samples, rate * 381 / 10, rate * 389 / 10), 0.15);
    // A track that could not be kept writes nothing and leaves the file in place as it was.
    LessonVoiceRecording::Track broken{folder + "/missing.pcm", 16000, ""};
    EXPECT_FALSE(LessonVoiceRecording::write(broken, path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(pf::AudioFileDecoder::open(path, &error)) << "the earlier file was damaged";
}

TEST(LessonVoiceRecordingTest, ARecorderKilledAtAnyMomentLeavesNoVoiceFileThatDoesNotPlay) {
    if (!storefaults::childMayStartThreads) GTEST_SKIP() << "the audio writer may start threads";
    const std::string root = voiceTestFolder("killed");
    const std::string lesson = "CR1005";
    const std::string path = kvr::sandbox::MediaRelay::voicePath(root, lesson);
    storefaults::KillLoopOptions options;
    options.rounds = 6;
    options.maxAcks = 3;
    options.maxDelayUs = 40000;
    storefaults::killLoop(
        options,
        [&](int, const storefaults::Ack& ack) {
            std::error_code ec;
            std::filesystem::remove_all(root + "/" + lesson, ec);
            LessonVoiceRecording recording(kVoiceOrigin, kvr::sandbox::MediaRelay::spoolPath(root, lesson));
            VoiceFrames voice(440);
            // The lesson goes on; its file is written again at each stop, as the relay does.
            for (std::uint32_t write = 1; write < 100; ++write) {
                for (int i = 0; i < 50; ++i) {
                    const auto data = voice.next();
                    const std::uint32_t stamp = (write - 1) * 1000 + 20 * static_cast<std::uint32_t>(i);
                    recording.add(1, data.data(), data.size(), stamp, kVoiceOrigin, kVoiceOrigin + stamp / 1000.0);
                }
                std::string error;
                if (!LessonVoiceRecording::write(recording.track(), path, &error)) ::_exit(7);
                ack(write);
            }
        },
        [&](int round, std::uint32_t lastWrite) {
            SCOPED_TRACE("round " + std::to_string(round));
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) {
                EXPECT_EQ(lastWrite, 0u) << "a written voice file is gone";
                return;
            }
            // What would be served plays to its end: at least the last acknowledged write.
            std::string error;
            auto decoder = pf::AudioFileDecoder::open(path, &error);
            ASSERT_TRUE(decoder) << error;
            std::vector<std::int16_t> samples;
            while (!decoder->atEnd() && decoder->read(samples, 48000) > 0) {}
            EXPECT_GE(samples.size() + 4800, static_cast<std::size_t>(lastWrite) * pf::AudioFileDecoder::kSampleRate);
            EXPECT_GT(pf::testing::rmsLevel(samples, 0, samples.size()), 0.1);
        });
}

}  // namespace

// A full disk: the track's file cut short while the lesson goes on, or the voice file cut
// short as it is written. Either way no voice file is reported written, and one written
// before stays as it was.
TEST(LessonVoiceRecordingTest, AFullDiskWritesNoVoiceFileAndKeepsTheOneBefore) {
    if (!storefaults::childMayStartThreads) GTEST_SKIP() << "the audio writer may start threads";
    struct Case {
        const char* name;
        std::uint64_t trackLimit;  // bytes a file may take while the sound is kept (0: no limit)
        std::uint64_t fileLimit;   // ... while the voice file is written
    };
    const Case cases[] = {
        {"track's file", 200 * 1024, 0},
        {"voice file", 0, 20 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = voiceTestFolder("full");
        const std::string path = folder + "/voice.mp4";
        const int code = storefaults::runInChild([&] {
            LessonVoiceRecording recording(kVoiceOrigin, folder + "/voice.pcm");
            VoiceFrames voice(440);
            auto speak = [&](double from, double to) {
                for (double at = from; at < to; at += 0.02) {
                    const auto data = voice.next();
                    recording.add(1, data.data(), data.size(), static_cast<std::uint32_t>(std::lround(at * 1000)),
                                  kVoiceOrigin, kVoiceOrigin + at + 0.05);
                }
                recording.extendTo(kVoiceOrigin + to);
            };
            speak(0, 5);
            std::string error;
            // The earlier stop's file.
            if (!LessonVoiceRecording::write(recording.track(), path, &error)) return 10;
            if (c.trackLimit && !storefaults::limitFileSize(c.trackLimit)) return 11;
            speak(5, 60);
            auto track = recording.track();
            if (c.fileLimit && !storefaults::limitFileSize(c.fileLimit)) return 11;
            if (LessonVoiceRecording::write(track, path, &error)) return 12;
            if (error.empty()) return 13;
            storefaults::liftFileSizeLimit();
            return 0;
        });
        EXPECT_EQ(code, 0) << (code == 12 ? "a voice file reported written on a full disk" : "");
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(path, &error);
        ASSERT_TRUE(decoder) << "the earlier voice file was lost: " << error;
        std::vector<std::int16_t> samples;
        while (!decoder->atEnd() && decoder->read(samples, 48000) > 0) {}
        EXPECT_NEAR(static_cast<double>(samples.size()) / pf::AudioFileDecoder::kSampleRate, 5, 0.2);
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::exists(path + ".next", ec)) << "a part-written file was left";
        std::filesystem::remove_all(folder, ec);
    }
}

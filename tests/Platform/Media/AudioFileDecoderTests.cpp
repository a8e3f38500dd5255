// The replay's voice decoder against headers that claim what no voice track is: refused as
// a damaged file at once, while sound files of every ordinary shape still open, and seeks
// land on the asked sample without rebuilding the resampler.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Testing/AudioTestingSupport.h"
#include "Platform/Testing/FfmpegVoiceFiles.h"
#include "Platform/Testing/Testing.h"

namespace {

// Reads to the end, a tenth of a second at a time as the player does; at most `limit`.
std::vector<std::int16_t> readSamples(pf::AudioFileDecoder& decoder, std::size_t limit = 48000 * 20) {
    std::vector<std::int16_t> samples;
    while (!decoder.atEnd() && samples.size() < limit) decoder.read(samples, 4800);
    return samples;
}
std::size_t readThrough(pf::AudioFileDecoder& decoder, std::size_t limit = 48000 * 20) {
    return readSamples(decoder, limit).size();
}
// How loud the decoded sound is between two moments (seconds).
double levelBetween(const std::vector<std::int16_t>& samples, double from, double to) {
    const double rate = pf::AudioFileDecoder::kSampleRate;
    return pf::testing::rmsLevel(samples, static_cast<std::size_t>(from * rate), static_cast<std::size_t>(to * rate));
}

// A PCM WAV whose fmt fields say what the case asks, over `dataBytes` of data.
std::vector<std::uint8_t> wavClaiming(std::uint32_t rate, std::uint16_t channels, std::uint16_t blockAlign,
                                      std::size_t dataBytes) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put(static_cast<std::uint32_t>(36 + dataBytes), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * blockAlign, 4);
    put(blockAlign, 2);
    put(16, 2);
    tag("data");
    put(static_cast<std::uint32_t>(dataBytes), 4);
    for (std::size_t i = 0; i < dataBytes; ++i) out.push_back(static_cast<std::uint8_t>(i * 37));
    return out;
}

class AudioFileDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { dir = pf::testing::freshDirectory("Media/AudioFileDecoder"); }
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(pf::FileManager::createFileAtPath(path, bytes));
        return path;
    }
    std::string dir;
};

TEST_F(AudioFileDecoderTest, AHeaderClaimingWhatNoVoiceIsIsADamagedFile) {
    // The fuzzer's find: 1.8 KB that claims 545 MHz.
    const auto found = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "replay_audio" /
                       "rate_545mhz.wav";
    std::ifstream in(found, std::ios::binary);
    const std::vector<std::uint8_t> fuzzed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(fuzzed.size(), 1800u);

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"the fuzzer's 545 MHz", fuzzed},
        {"2 GHz", wavClaiming(2000000000u, 1, 2, 1756)},
        {"above 384 kHz", wavClaiming(384001, 1, 2, 1756)},
        {"1 Hz", wavClaiming(1, 1, 2, 1756)},
        {"below 4 kHz", wavClaiming(3999, 1, 2, 1756)},
        {"17 channels", wavClaiming(48000, 17, 34, 1768)},
        {"a block larger than the file", wavClaiming(48000, 1, 60000, 1756)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(pf::AudioFileDecoder::open(file("voice.wav", c.bytes), &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // Every ordinary shape still opens: the ends of the bounds, stereo, telephone rate.
    const struct {
        std::uint32_t rate;
        std::uint16_t channels;
    } fine[] = {{4000, 1}, {8000, 1}, {44100, 2}, {384000, 1}, {48000, 16}};
    for (const auto& f : fine) {
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(
            file("voice.wav", wavClaiming(f.rate, f.channels, static_cast<std::uint16_t>(2 * f.channels),
                                          static_cast<std::size_t>(f.rate) * f.channels * 2 / 10)),
            &error);
        ASSERT_NE(decoder, nullptr) << f.rate << " Hz: " << error;
        EXPECT_NEAR(static_cast<double>(decoder->durationSamples()), 4800.0, 48.0) << f.rate << " Hz";
        std::vector<std::int16_t> samples;
        EXPECT_GT(decoder->read(samples, 48000), 4000u) << f.rate << " Hz";
    }
}

// Real one-second voice files (16 kHz mono at 24 kbit/s, AAC in MP4 and ADTS, MP3) as
// the encoder wrote them, and two whose headers claim thousands of hours in 4 KB: those
// are damaged, refused at once, where a replay would show the claimed length and never
// buffer enough of it to start.
TEST_F(AudioFileDecoderTest, ALengthTheFileCannotHoldIsADamagedFile) {
    const auto corpus = std::filesystem::path(pf::BuildPaths::sourceDir()) / "fuzz" / "corpus" / "replay_audio";
    for (const char* damaged : {"claims_1193_hours.m4a", "xing_claims_21000_hours.mp3"}) {
        std::string error;
        EXPECT_EQ(pf::AudioFileDecoder::open((corpus / damaged).string(), &error), nullptr) << damaged;
        EXPECT_NE(error.find("damaged file"), std::string::npos) << damaged << ": " << error;
    }
    for (const char* voice : {"voice_1s.m4a", "voice_1s.aac", "voice_1s.mp3"}) {
        std::string error;
        auto decoder = pf::AudioFileDecoder::open((corpus / voice).string(), &error);
        ASSERT_NE(decoder, nullptr) << voice << ": " << error;
        EXPECT_NEAR(static_cast<double>(decoder->durationSamples()) / pf::AudioFileDecoder::kSampleRate, 1.0, 0.15)
            << voice;
        std::vector<std::int16_t> samples;
        while (!decoder->atEnd() && samples.size() < 96000) decoder->read(samples, 9600);
        EXPECT_NEAR(static_cast<double>(samples.size()) / pf::AudioFileDecoder::kSampleRate, 1.0, 0.15) << voice;
    }
}

TEST_F(AudioFileDecoderTest, SeeksThroughAResampledFileLandOnTheirSample) {
    // Two seconds of a 440 Hz tone at 44.1 kHz: read straight through once, then sought to
    // many places in a row as a drag does; each seek reads what the straight read had there.
    std::vector<std::uint8_t> bytes = pf::testing::pcmWav(88200, 44100);
    for (std::size_t i = 0; i < 88200; ++i) {
        const auto v = static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * M_PI * 440 * i / 44100.0)));
        std::memcpy(bytes.data() + 44 + 2 * i, &v, 2);
    }
    const std::string path = file("tone.wav", bytes);
    auto straight = pf::AudioFileDecoder::open(path);
    ASSERT_NE(straight, nullptr);
    std::vector<std::int16_t> whole;
    straight->read(whole, 96000);
    ASSERT_GT(whole.size(), 95000u);

    auto decoder = pf::AudioFileDecoder::open(path);
    ASSERT_NE(decoder, nullptr);
    for (std::int64_t at : {48000, 12000, 70000, 30000, 30000, 0, 90000, 5000}) {
        ASSERT_TRUE(decoder->seekToSample(at));
        EXPECT_EQ(decoder->position(), at);
        std::vector<std::int16_t> got;
        decoder->read(got, 2400);
        ASSERT_EQ(got.size(), std::min<std::size_t>(2400, whole.size() - static_cast<std::size_t>(at))) << at;
        // The same wave at the same phase: off by at most a resampler's rounding.
        double error = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const double d = got[i] - whole[static_cast<std::size_t>(at) + i];
            error += d * d;
        }
        EXPECT_LT(std::sqrt(error / static_cast<double>(got.size())), 400.0) << "seek to " << at;
    }
}

// Lesson recordings as ffmpeg writes them, with the sample table's sizes or chunk offsets
// pointing past the file, at its start, or zeroed. One that gives no sound at its start is
// refused at open; one damaged from the middle plays up to there and then fails, never
// ending as if the lesson were over. Every sound file of an ordinary shape, a second or
// less long too, opens and plays to its end.
// A microphone that gave nothing leaves a whole file of no samples: it opens, and is over.
TEST_F(AudioFileDecoderTest, ARecordingOfNothingOpensAndEndsAtOnce) {
    for (const char* made : {"empty.wav:-c:a pcm_s16le", "empty.caf:-c:a pcm_s16le -f caf"}) {
        const std::string name(made, std::strchr(made, ':')), output(std::strchr(made, ':') + 1);
        SCOPED_TRACE(name);
        std::string why;
        const auto bytes = pf::testing::ffmpegVoice(dir + "/made-" + name, output, 0, 48000, 1, &why);
        ASSERT_FALSE(bytes.empty()) << why;
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(file(name, bytes), &error);
        ASSERT_TRUE(decoder) << error;
        std::vector<std::int16_t> heard;
        EXPECT_EQ(decoder->read(heard, 48000), 0u);
        EXPECT_FALSE(decoder->failed()) << decoder->error();
    }
}

TEST_F(AudioFileDecoderTest, ADamagedSampleTableFailsAtOpenOrWhereTheReadingStops) {
    std::string why;
    const auto m4a = pf::testing::ffmpegVoice(dir + "/made.m4a", "-c:a aac", 3, 48000, 1, &why);
    ASSERT_FALSE(m4a.empty()) << why;
    const auto mp4 = pf::testing::ffmpegVoice(dir + "/made.mp4", "-c:a aac", 1, 16000, 1, &why);
    ASSERT_FALSE(mp4.empty()) << why;
    const auto pastFile = static_cast<std::uint32_t>(m4a.size());
    const struct {
        const char* name;
        const char* box;
        double from;
        std::function<std::uint32_t(std::uint32_t)> entry;
    } damage[] = {
        {"chunk offsets past the file", "stco", 0, [](std::uint32_t) { return 0xFFFFFF00u; }},
        {"chunk offsets at the file's end", "stco", 0, [&](std::uint32_t) { return pastFile - 10; }},
        {"chunk offsets zeroed", "stco", 0, [](std::uint32_t) { return 0u; }},
        {"sample sizes zeroed", "stsz", 0, [](std::uint32_t) { return 0u; }},
        {"sample sizes past the file", "stsz", 0, [&](std::uint32_t) { return pastFile; }},
        {"sample sizes of 2 GB", "stsz", 0, [](std::uint32_t) { return 0x7FFFFF00u; }},
    };
    for (const auto* base : {&m4a, &mp4}) {
        for (const auto& d : damage) {
            SCOPED_TRACE(std::string(d.name) + (base == &m4a ? " (m4a)" : " (mp4)"));
            auto bytes = *base;
            ASSERT_TRUE(pf::testing::editSampleTable(bytes, d.box, d.from, d.entry));
            std::string error;
            EXPECT_EQ(pf::AudioFileDecoder::open(file(base == &m4a ? "voice.m4a" : "voice.mp4", bytes), &error), nullptr);
            EXPECT_NE(error.find("damaged file"), std::string::npos) << error;
        }
    }

    // Damaged from the middle on: what can be read plays, then the reading fails, where
    // the sound stops short of the table's end. A seek back before the damage reads again;
    // one into it fails at once. (Sizes past the file make the demuxer hand the rest of the
    // file as one sample, which decodes whole: all of the sound is there, so it ends.)
    const auto faststart = pf::testing::ffmpegVoice(dir + "/front.m4a", "-c:a aac -movflags +faststart", 3, 48000, 1, &why);
    ASSERT_FALSE(faststart.empty()) << why;
    const struct {
        const char* name;
        std::function<bool(std::vector<std::uint8_t>&)> damage;
        double seconds;
        bool fails;
    } halves[] = {
        {"cut in the middle, its table before its data",
         [](std::vector<std::uint8_t>& b) {
             b.resize(b.size() * 11 / 20);
             return true;
         },
         1.5, true},
        {"sizes zeroed", [](std::vector<std::uint8_t>& b) {
             return pf::testing::editSampleTable(b, "stsz", 0.5, [](std::uint32_t) { return 0u; });
         },
         1.5, true},
        {"sizes past the file", [&](std::vector<std::uint8_t>& b) {
             return pf::testing::editSampleTable(b, "stsz", 0.5, [&](std::uint32_t) { return pastFile; });
         },
         3.0, false},
    };
    for (const auto& h : halves) {
        SCOPED_TRACE(h.name);
        auto bytes = faststart;
        ASSERT_TRUE(h.damage(bytes));
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(file("half.m4a", bytes), &error);
        ASSERT_NE(decoder, nullptr) << error;
        EXPECT_FALSE(decoder->failed());
        const std::size_t heard = readThrough(*decoder);
        EXPECT_NEAR(static_cast<double>(heard) / pf::AudioFileDecoder::kSampleRate, h.seconds, 0.15);
        EXPECT_TRUE(decoder->atEnd());
        EXPECT_EQ(decoder->failed(), h.fails) << decoder->error();
        if (!h.fails) continue;
        EXPECT_NE(decoder->error().find("damaged file"), std::string::npos) << decoder->error();

        ASSERT_TRUE(decoder->seekToSample(24000));
        EXPECT_FALSE(decoder->failed());
        EXPECT_NEAR(static_cast<double>(readThrough(*decoder)), static_cast<double>(heard - 24000), 4800);
        EXPECT_TRUE(decoder->failed());
        ASSERT_TRUE(decoder->seekToSample(120000));
        std::vector<std::int16_t> samples;
        EXPECT_EQ(decoder->read(samples, 4800), 0u);
        EXPECT_TRUE(decoder->failed());
    }

    const struct {
        const char* name;
        const char* output;
        double seconds;
        int rate, channels;
    } fine[] = {
        {"voice.m4a", "-c:a aac", 3, 48000, 1},
        {"voice.mp4", "-c:a aac", 1, 16000, 1},
        {"short.m4a", "-c:a aac", 0.3, 44100, 2},
        {"voice.mp3", "-c:a libmp3lame", 1, 16000, 1},
        {"short.mp3", "-c:a libmp3lame -q:a 4", 0.5, 44100, 2},
        {"voice.wav", "-c:a pcm_s16le", 1, 16000, 1},
        {"short.wav", "-c:a pcm_s16le", 0.2, 8000, 1},
        {"voice.aac", "-c:a aac -f adts", 1, 16000, 1},
        {"short.aac", "-c:a aac -f adts", 0.4, 48000, 1},
    };
    for (const auto& f : fine) {
        SCOPED_TRACE(f.name);
        ASSERT_FALSE(pf::testing::ffmpegVoice(dir + "/" + f.name, f.output, f.seconds, f.rate, f.channels, &why).empty())
            << why;
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(dir + "/" + f.name, &error);
        ASSERT_NE(decoder, nullptr) << error;
        // Encoders pad a frame or two (ADTS keeps its priming).
        EXPECT_NEAR(static_cast<double>(readThrough(*decoder)) / pf::AudioFileDecoder::kSampleRate, f.seconds, 0.1);
        EXPECT_TRUE(decoder->atEnd());
        EXPECT_FALSE(decoder->failed()) << decoder->error();
    }
}

// A lesson with its microphones muted records silence, which a codec writes in a few bytes
// a frame: at 8 kHz an AAC file spends about 64 bytes on a second of it. Such a file is
// no length its bytes cannot hold; it opens with its length, plays to its end and a seek
// near its end ends as the file does.
TEST_F(AudioFileDecoderTest, ALongSilentRecordingAtALowRateIsNoDamagedFile) {
    const struct {
        const char* name;
        const char* output;
        int rate;
    } silent[] = {
        {"silent.m4a", "-c:a aac", 8000},
        {"silent.aac", "-c:a aac -f adts", 8000},
        {"silent.mp4", "-c:a aac -b:a 32k -movflags +faststart", 16000},
    };
    constexpr double kSeconds = 660;
    for (const auto& f : silent) {
        SCOPED_TRACE(f.name);
        std::string why;
        const auto bytes = pf::testing::ffmpegVoice(dir + "/" + f.name, f.output, kSeconds, f.rate, 1, &why, true);
        ASSERT_FALSE(bytes.empty()) << why;
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(dir + "/" + f.name, &error);
        ASSERT_NE(decoder, nullptr) << error << " (" << bytes.size() << " bytes)";
        // ADTS has no length of its own: it is guessed from its first frames' rate.
        const double length = static_cast<double>(decoder->durationSamples()) / pf::AudioFileDecoder::kSampleRate;
        EXPECT_GT(length, kSeconds / 2);
        EXPECT_FALSE(decoder->failed());
        ASSERT_TRUE(decoder->seekToSample(static_cast<std::int64_t>((kSeconds - 0.5) * pf::AudioFileDecoder::kSampleRate)));
        // A frame at 8 kHz lasts 0.128 s: ADTS keeps its priming, and the last one pads.
        EXPECT_NEAR(static_cast<double>(readThrough(*decoder)) / pf::AudioFileDecoder::kSampleRate, 0.5, 0.3);
        EXPECT_TRUE(decoder->atEnd());
        EXPECT_FALSE(decoder->failed()) << decoder->error();
    }
}

// Packets in the middle that do not decode (their bytes overwritten, headers kept): the
// voice after them stays where it was said, their time silence, so the replay's board and
// voice stay together; more in a row than a voice can have fail the reading.
TEST_F(AudioFileDecoderTest, PacketsThatDoNotDecodeKeepTheirTimeAsSilence) {
    std::string why;
    const auto made = pf::testing::ffmpegVoice(dir + "/made.aac", "-c:a aac -f adts", 10, 16000, 1, &why);
    ASSERT_FALSE(made.empty()) << why;
    // The ADTS frames' starts, by their headers' lengths.
    std::vector<std::size_t> frames;
    for (std::size_t at = 0; at + 7 <= made.size() && made[at] == 0xFF && (made[at + 1] & 0xF0) == 0xF0;) {
        frames.push_back(at);
        const std::size_t length = (std::size_t{made[at + 3]} & 3) << 11 | std::size_t{made[at + 4]} << 3 | made[at + 5] >> 5;
        if (length < 7) break;
        at += length;
    }
    ASSERT_GT(frames.size(), 150u);
    auto readAll = [&](const std::string& name, const std::vector<std::uint8_t>& bytes, bool* failed) {
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(file(name, bytes), &error);
        EXPECT_NE(decoder, nullptr) << error;
        if (!decoder) return std::vector<std::int16_t>{};
        auto heard = readSamples(*decoder);
        *failed = decoder->failed();
        return heard;
    };
    bool failed = false;
    const auto whole = readAll("whole.aac", made, &failed);
    ASSERT_FALSE(failed);
    // A frame is 1,024 samples at 16 kHz: frames 40-102 are 2.56-6.59 s.
    for (const int run : {63, 70}) {
        SCOPED_TRACE(std::to_string(run) + " frames that do not decode");
        auto bytes = made;
        for (int k = 40; k < 40 + run; ++k)
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(frames[k] + 7),
                      bytes.begin() + static_cast<std::ptrdiff_t>(frames[k + 1]), std::uint8_t{0xFF});
        const auto heard = readAll("damaged.aac", bytes, &failed);
        if (run > 64) {
            EXPECT_TRUE(failed) << "read on through " << run << " frames that do not decode";
            continue;
        }
        EXPECT_FALSE(failed);
        EXPECT_NEAR(static_cast<double>(heard.size()), static_cast<double>(whole.size()), 3072) << "the voice moved";
        EXPECT_LT(levelBetween(heard, 3.0, 6.0), 0.001);
        // After the damage the voice is where the whole file has it.
        double diff = 0;
        for (std::size_t i = 8 * 48000; i < 9 * 48000 && i < heard.size() && i < whole.size(); ++i)
            diff = std::max(diff, std::abs(static_cast<double>(heard[i]) - whole[i]) / 32768);
        EXPECT_GT(levelBetween(heard, 8, 9), 0.05);
        EXPECT_LT(diff, 0.05);
    }
}

// An ADTS stream may change its channels from one frame to the next (two recordings joined,
// or a hostile file whose first frames say one thing and the rest another): the sound after
// the change plays through, whole, where it falls. (Fewer channels than the first frames
// had crashed the reading.)
TEST_F(AudioFileDecoderTest, AStreamThatChangesItsChannelsOnTheWayPlaysThrough) {
    const struct {
        const char* name;
        int firstChannels, thenChannels;
    } joins[] = {
        {"stereo then mono", 2, 1},
        {"six channels then stereo", 6, 2},
        {"mono then six channels", 1, 6},
    };
    for (const auto& j : joins) {
        SCOPED_TRACE(j.name);
        std::string why;
        auto bytes = pf::testing::ffmpegVoice(dir + "/first.aac", "-c:a aac -f adts", 1.5, 16000, j.firstChannels, &why);
        const auto then = pf::testing::ffmpegVoice(dir + "/then.aac", "-c:a aac -f adts", 1.5, 16000, j.thenChannels, &why);
        ASSERT_FALSE(bytes.empty() || then.empty()) << why;
        bytes.insert(bytes.end(), then.begin(), then.end());
        std::string error;
        auto decoder = pf::AudioFileDecoder::open(file("joined.aac", bytes), &error);
        ASSERT_NE(decoder, nullptr) << error;
        const auto heard = readSamples(*decoder);
        EXPECT_FALSE(decoder->failed());
        EXPECT_NEAR(static_cast<double>(heard.size()) / pf::AudioFileDecoder::kSampleRate, 3.0, 0.2);
        // Six channels of one tone mix down quieter; silence is under 0.001.
        EXPECT_GT(levelBetween(heard, 0.3, 1.2), 0.01);
        EXPECT_GT(levelBetween(heard, 1.8, 2.8), 0.01);
    }
}

}  // namespace

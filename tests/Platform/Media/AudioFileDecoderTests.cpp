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
#include "Platform/Testing/Testing.h"

namespace {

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

}  // namespace

// The recorder: without a microphone what the clock lets pass of the tone is written in the
// file of the path's kind, read back by the decoder at its length; with one, what it
// captured from record to stop, at its level; settings it cannot write and folders that
// do not exist are refused; a recording is deleted only once it stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Media/AudioRecorder.h"
#include "Platform/Media/FakeMicrophone.h"
#include "Platform/Shell/PulseAudioServer.h"
#include "Platform/Testing/Testing.h"

namespace {

class RecorderLog : public pf::AudioRecorderDelegate {
public:
    std::vector<bool> finished;
    void audioRecorderDidFinishRecordingSuccessfully(pf::AudioRecorder&, bool ok) override { finished.push_back(ok); }
};

TEST(AudioRecorder, WhatTheClockLetsPassIsWrittenAndReadBack) {
    pf::testing::VirtualClockScope clock;
    const std::string folder = pf::testing::freshDirectory("AudioRecorder");
    for (const char* name : {"check.caf", "check.m4a"}) {
        const std::string path = folder + "/" + name;
        std::string error;
        auto recorder = pf::AudioRecorder::initWithURLSettingsError(path, pf::AudioRecorderSettings{}, &error);
        ASSERT_TRUE(recorder) << error;
        auto log = std::make_shared<RecorderLog>();
        recorder->setDelegate(log);
        ASSERT_TRUE(recorder->record());
        EXPECT_TRUE(recorder->isRecording());
        pf::testing::runFor(2);
        EXPECT_NEAR(recorder->currentTime(), 2, 1e-6);
        EXPECT_FALSE(recorder->deleteRecording());
        recorder->stop();
        EXPECT_FALSE(recorder->isRecording());
        ASSERT_EQ(log->finished, std::vector<bool>{true});
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        auto decoder = pf::AudioFileDecoder::open(path, &error);
        ASSERT_TRUE(decoder) << name << ": " << error;
        EXPECT_NEAR(static_cast<double>(decoder->durationSamples()) / pf::AudioFileDecoder::kSampleRate, 2.0, 0.1)
            << name;
        EXPECT_TRUE(recorder->deleteRecording());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// The whole file as 48 kHz mono.
std::vector<std::int16_t> recordedSamples(const std::string& path) {
    std::string error;
    auto decoder = pf::AudioFileDecoder::open(path, &error);
    EXPECT_TRUE(decoder) << error;
    std::vector<std::int16_t> all;
    while (decoder && decoder->read(all, 48000) > 0) {}
    return all;
}

TEST(AudioRecorder, WithAMicrophoneWhatItCapturedIsWrittenAtItsLevel) {
    pf::testing::VirtualClockScope clock;
    const std::string folder = pf::testing::freshDirectory("AudioRecorderLive");
    auto mic = std::make_shared<mictest::FakeMicrophone>();
    mictest::SharedMicrophone shared(mic);
    struct Case {
        const char* name;
        double amplitude;
        double lowest, highest;  // the file's level
    } cases[] = {{"tone.caf", 0.5, 0.33, 0.38}, {"tone.m4a", 0.5, 0.3, 0.4}, {"quiet.caf", 0, 0, 0.001}};
    for (const auto& c : cases) {
        const std::string path = folder + "/" + c.name;
        auto recorder = pf::AudioRecorder::initWithURLSettingsError(path, pf::AudioRecorderSettings{}, nullptr);
        ASSERT_TRUE(recorder);
        ASSERT_TRUE(recorder->record());
        EXPECT_TRUE(recorder->isRecordingLive());
        // Half a second captured while the clock passes three: the file holds what was captured.
        for (int i = 0; i < 50; ++i) {
            auto chunk = mictest::sine(480, c.amplitude, static_cast<std::size_t>(i) * 480);
            pf::AudioCapture::deliver(chunk.data(), chunk.size());
        }
        pf::testing::runFor(3);
        recorder->stop();
        EXPECT_EQ(mic->starts, mic->stops) << "the microphone is off once the recording stopped";
        auto samples = recordedSamples(path);
        EXPECT_NEAR(static_cast<double>(samples.size()) / 48000, 0.5, 0.05) << c.name;
        // The encoder's start-up and end are left out of the level.
        ASSERT_GT(samples.size(), 9600u);
        const double level = pulsetest::soundLevel(samples.data() + 4800, samples.size() - 9600);
        EXPECT_GE(level, c.lowest) << c.name;
        EXPECT_LE(level, c.highest) << c.name;
    }
    // A microphone that does not open: the tone over the clock's time, as without one.
    mic->refuse = true;
    auto recorder = pf::AudioRecorder::initWithURLSettingsError(folder + "/refused.caf", {}, nullptr);
    ASSERT_TRUE(recorder->record());
    EXPECT_FALSE(recorder->isRecordingLive());
    pf::testing::runFor(1);
    recorder->stop();
    auto samples = recordedSamples(folder + "/refused.caf");
    EXPECT_NEAR(static_cast<double>(samples.size()) / 48000, 1.0, 0.05);
    EXPECT_GT(pulsetest::soundLevel(samples), 0.15) << "the generated tone";
}

TEST(AudioRecorder, RefusesWhatItCannotWrite) {
    const std::string folder = pf::testing::freshDirectory("AudioRecorderRefusals");
    pf::AudioRecorderSettings pcm;
    pcm.formatID = "lpcm";
    pf::AudioRecorderSettings many;
    many.numberOfChannels = 6;
    struct Case {
        std::string path;
        pf::AudioRecorderSettings settings;
    } cases[] = {{folder + "/a.caf", pcm}, {folder + "/b.caf", many}, {folder + "/missing/c.caf", {}}, {"", {}}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(pf::AudioRecorder::initWithURLSettingsError(c.path, c.settings, &error)) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
    }
}

}  // namespace

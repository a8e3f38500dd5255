// The recorder stand-in: what the clock lets pass is written as AAC in the file of the
// path's kind, read back by the decoder at its length; settings it cannot write and
// folders that do not exist are refused; a recording is deleted only once it stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Media/AudioRecorder.h"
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

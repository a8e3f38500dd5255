// The shell's microphone on a sound server of the test's own: what it captures follows the
// server's source (a sine tone loud, a silent monitor quiet, also when the source changes
// under an open stream); drivers without a capture device give none; the shell hands its
// microphone to the process and takes it back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Media/AudioCapture.h"
#include "Platform/Shell/DesktopShell.h"
#include "Platform/Shell/PulseAudioServer.h"
#include "Platform/Shell/ShellAudioCapture.h"
#include "Platform/Testing/VirtualDisplay.h"

namespace {

using pulsetest::PulseAudioClientEnv;
using pulsetest::PulseAudioServer;

// The level of the next `seconds` the tap hears, after dropping what came before.
double heardLevel(pf::AudioCaptureTap& tap, double seconds) {
    tap.trimTo(0);
    const std::size_t want = static_cast<std::size_t>(seconds * pf::AudioCapture::kSampleRate);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tap.available() < want && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::int16_t> samples(want);
    samples.resize(tap.read(samples.data(), want));
    EXPECT_EQ(samples.size(), want) << "the microphone delivered too little";
    return pulsetest::soundLevel(samples);
}

TEST(ShellAudioCaptureTest, WhatTheMicrophoneHearsFollowsTheSoundServersSource) {
    pulsetest::PulseMicrophone pulse;
    const PulseAudioServer& server = pulse.server();
    if (!server.running()) GTEST_SKIP() << "no sound server: " << server.whyNot();
    ASSERT_TRUE(pulse.microphone()) << pulse.whyNot();
    EXPECT_EQ(pulse.microphone()->driverName(), "pulseaudio");
    EXPECT_EQ(pf::AudioCapture::deviceName(), pulse.microphone()->name());
    std::string why;

    // A tap opened on the tone, one on the silent monitor, then the source changed under it.
    auto tap = pf::AudioCapture::openTap(pf::AudioCapture::kSampleRate * 2, &why);
    ASSERT_TRUE(tap) << why;
    const double tone = heardLevel(*tap, 0.5);
    EXPECT_GT(tone, 0.1) << "the sine source reads as silence";
    tap.reset();
    ASSERT_TRUE(server.setDefaultSource(pulsetest::kQuietSource));
    tap = pf::AudioCapture::openTap(pf::AudioCapture::kSampleRate * 2, &why);
    ASSERT_TRUE(tap) << why;
    EXPECT_LT(heardLevel(*tap, 0.5), 0.01) << "the silent monitor reads as sound";
    ASSERT_TRUE(server.setDefaultSource(pulsetest::kToneSource));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the stream moves over
    EXPECT_GT(heardLevel(*tap, 0.5), 0.1) << "the open stream did not follow the new source";
    tap.reset();
}

TEST(ShellAudioCaptureTest, DriversWithoutACaptureDeviceGiveNone) {
    PulseAudioServer onlyAMonitor(false);
    struct Case {
        const char* driver;
        std::string server;
    } cases[] = {{"dummy", ""}, {"no-such-driver", ""}, {"pulse", onlyAMonitor.server()}};
    for (const auto& c : cases) {
        if (!c.server.empty() && !onlyAMonitor.running()) continue;
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (!c.server.empty()) setenv("PULSE_SERVER", c.server.c_str(), 1);
        std::string why;
        EXPECT_EQ(ui::ShellAudioCapture::find(&why), nullptr) << c.driver;
        EXPECT_FALSE(why.empty()) << c.driver;
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("PULSE_SERVER");
    }
}

TEST(ShellAudioCaptureTest, TheShellGivesItsMicrophoneToTheProcessAndTakesItBack) {
    pf::testing::VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no virtual X display: " << x.whyNot();
    PulseAudioServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server: " << server.whyNot();
    pf::testing::DisplayEnvironment display(x.display());
    PulseAudioClientEnv env(server);
    std::string why;
    auto shell = ui::DesktopShell::open({}, &why);
    ASSERT_TRUE(shell) << why;
    ASSERT_NE(shell->microphone(), nullptr);
    EXPECT_NE(shell->audioOutput(), nullptr) << "the null sink plays";
    EXPECT_TRUE(pf::AudioCapture::hasDevice());
    EXPECT_EQ(pf::AudioCapture::deviceName(), shell->microphone()->name());
    auto tap = pf::AudioCapture::openTap(pf::AudioCapture::kSampleRate, &why);
    ASSERT_TRUE(tap) << why;
    EXPECT_GT(heardLevel(*tap, 0.3), 0.1);
    shell.reset();
    EXPECT_FALSE(pf::AudioCapture::hasDevice());
    // A tap left open past the shell hears nothing more and closes harmlessly.
    tap->trimTo(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(tap->available(), 0u);
}

}  // namespace

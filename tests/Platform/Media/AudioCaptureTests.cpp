// The process's microphone: the device runs while a tap is open, every tap hears what it
// captured from its own opening on, a full tap drops the newest, a device that cannot
// start opens no tap, and taking the device away stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/Media/AudioCapture.h"
#include "Platform/Media/FakeMicrophone.h"

namespace {

using mictest::FakeMicrophone;
using mictest::SharedMicrophone;

std::vector<std::int16_t> captureTapRead(pf::AudioCaptureTap& tap, std::size_t count) {
    std::vector<std::int16_t> out(count);
    out.resize(tap.read(out.data(), count));
    return out;
}

TEST(AudioCaptureTest, TapsShareTheDeviceWhileOpenAndEachHearsFromItsOwnStart) {
    std::string why;
    EXPECT_EQ(pf::AudioCapture::openTap(10, &why), nullptr);
    EXPECT_EQ(why, "no capture device");
    auto mic = std::make_shared<FakeMicrophone>();
    SharedMicrophone shared(mic);
    EXPECT_EQ(pf::AudioCapture::deviceName(), "fake microphone");

    auto small = pf::AudioCapture::openTap(3);
    ASSERT_TRUE(small);
    EXPECT_EQ(mic->starts, 1);
    const std::int16_t first[] = {1, 2, 3, 4, 5};
    pf::AudioCapture::deliver(first, 5);
    auto large = pf::AudioCapture::openTap(100);
    EXPECT_EQ(mic->starts, 1) << "one device for every tap";
    const std::int16_t second[] = {6, 7};
    pf::AudioCapture::deliver(second, 2);
    pf::AudioCapture::deliver(nullptr, 4);

    // Full at three: the newest were dropped.
    EXPECT_EQ(captureTapRead(*small, 10), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(small->droppedSamples(), 4u);
    EXPECT_EQ(captureTapRead(*large, 1), (std::vector<std::int16_t>{6}));
    pf::AudioCapture::deliver(first, 5);
    large->trimTo(2);
    EXPECT_EQ(captureTapRead(*large, 10), (std::vector<std::int16_t>{4, 5}));

    small.reset();
    EXPECT_EQ(mic->stops, 0);
    large.reset();
    EXPECT_EQ(mic->stops, 1) << "the last tap closed stops the device";
    auto again = pf::AudioCapture::openTap(10);
    EXPECT_EQ(mic->starts, 2);
    pf::AudioCapture::setSharedDevice(nullptr);
    EXPECT_EQ(mic->stops, 2) << "taken away while running";
    pf::AudioCapture::deliver(first, 5);
    again.reset();  // after the device went: nothing to stop
    EXPECT_EQ(mic->stops, 2);
}

TEST(AudioCaptureTest, ADeviceThatCannotStartOpensNoTap) {
    auto mic = std::make_shared<FakeMicrophone>();
    mic->refuse = true;
    SharedMicrophone shared(mic);
    std::string why;
    EXPECT_EQ(pf::AudioCapture::openTap(10, &why), nullptr);
    EXPECT_EQ(why, "refused");
    mic->refuse = false;
    EXPECT_TRUE(pf::AudioCapture::openTap(10, &why)) << "asked again, it may start";
}

}  // namespace

// The process's microphone: the device runs while a tap is open, every tap hears what it
// captured from its own opening on, a full tap drops the newest, a device that cannot
// start opens no tap, and taking the device away stops it. Each sample is timed by when it
// was heard: a device's bursts, gaps, stalls and a full tap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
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

// A device's deliveries: blocks of 10 ms arriving at the given moments.
struct CaptureArrival {
    double at;
    int blocks;
};

TEST(AudioCaptureTest, EachSampleIsTimedByWhenTheDeviceHeardIt) {
    struct Case {
        const char* name;
        std::size_t capacity;
        std::vector<CaptureArrival> arrivals;
        // When the n-th 20 ms frame read (as it became available) was heard.
        std::function<double(std::size_t)> heard;
        std::size_t frames;
    };
    auto steady = [](double from, double to) {
        std::vector<CaptureArrival> out;
        for (double t = from + 0.01; t < to + 1e-9; t += 0.01) out.push_back({t, 1});
        return out;
    };
    auto join = [](std::vector<CaptureArrival> a, const std::vector<CaptureArrival>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<CaptureArrival> stalled = steady(100, 101);
    stalled.push_back({101.3, 30});  // the thread stalled 0.3 s, then caught up
    stalled = join(stalled, steady(101.3, 102));
    const std::vector<Case> cases = {
        {"steady", 48000 * 4, steady(100, 102), [](std::size_t n) { return 100 + 0.02 * n; }, 100},
        {"two seconds at once, every two seconds", 48000 * 4, {{102, 200}, {104, 200}, {106, 200}},
         [](std::size_t n) { return 100 + 0.02 * n; }, 300},
        {"a stall caught up", 48000 * 4, stalled, [](std::size_t n) { return 100 + 0.02 * n; }, 100},
        // A second lost: the frames after it are heard a second later than they count.
        {"a gap", 48000 * 4, join(steady(100, 101), steady(102, 104)),
         [](std::size_t n) { return n < 50 ? 100 + 0.02 * n : n >= 100 ? 101 + 0.02 * n : -1; }, 150},
        // Full at 0.1 s, it misses the second tenth of each burst.
        {"a full tap", 4800, {{100.2, 20}, {100.4, 20}},
         [](std::size_t n) { return n < 5 ? 100 + 0.02 * n : 100.2 + 0.02 * (n - 5); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mic = std::make_shared<FakeMicrophone>();
        SharedMicrophone shared(mic);
        auto tap = pf::AudioCapture::openTap(c.capacity);
        ASSERT_TRUE(tap);
        const std::vector<std::int16_t> block(480, 7);
        std::vector<double> heard;
        std::vector<std::int16_t> frame(960);
        // The reader takes what came after each delivery, as the media engine does.
        auto readFrames = [&] {
            while (tap->available() >= 960) {
                double at = -1;
                tap->read(frame.data(), 960, &at);
                heard.push_back(at);
            }
        };
        for (const auto& a : c.arrivals) {
            for (int i = 0; i < a.blocks; ++i) pf::AudioCapture::deliver(block.data(), block.size(), a.at);
            readFrames();
        }
        ASSERT_EQ(heard.size(), c.frames);
        for (std::size_t n = 0; n < heard.size(); ++n) {
            if (n > 0) EXPECT_GE(heard[n] - heard[n - 1], 0.02 - 1e-6) << "frame " << n << " lies on the one before";
            const double want = c.heard(n);
            if (want >= 0) EXPECT_NEAR(heard[n], want, 0.002) << "frame " << n;
        }
    }
}

}  // namespace

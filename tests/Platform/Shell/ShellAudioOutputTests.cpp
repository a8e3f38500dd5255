// The shell's sound: the ring between the engine's thread and SDL's, the device on SDL's
// "dummy" driver (no sound card needed), and the shell handing it to the media engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Media/AudioCapture.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Shell/DesktopShell.h"
#include "Platform/Shell/ShellAudioOutput.h"
#include "Platform/Testing/VirtualDisplay.h"

namespace {

// Consecutive values let a test spot a lost, repeated or swapped sample from the values alone. The
// default start is 1 because 0 is what the ring pads with, so a real sample can't pass for
// silence. shellAudioRamp(7, 7) gives 7 to 13.
std::vector<std::int16_t> shellAudioRamp(std::size_t count, std::int16_t from = 1) {
    std::vector<std::int16_t> v(count);
    std::iota(v.begin(), v.end(), from);
    return v;
}

// SDL_AUDIODRIVER for the test's length.
class ShellAudioDriverEnv {
public:
    explicit ShellAudioDriverEnv(const char* driver) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may no longer hold once the variable changes.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ShellAudioDriverEnv() {
        if (saved_) setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was not set at all; the destructor then unsets it rather than
    // leaving an empty string behind, which SDL could read differently.
    std::optional<std::string> saved_;
};

// Polls every 5 ms and gives up after 5 seconds, so a device thread that never gets there fails
// the test instead of hanging it. The condition is tested before the deadline, so one that already
// holds returns true without sleeping.
bool shellAudioWaitUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(ShellAudioRingTest, KeepsOrderAcrossTheWrapDropsOverflowAndPadsUnderrunWithSilence) {
    ui::ShellAudioRing ring(8);
    auto in = shellAudioRamp(6);
    EXPECT_EQ(ring.push(in.data(), 6), 6u);
    std::vector<std::int16_t> out(4, -1);
    EXPECT_EQ(ring.pop(out.data(), 4), 4u);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(ring.popped(), 4u);

    // 2 queued, room for 6: of 7 the last one is dropped; the copy wraps at the end.
    auto more = shellAudioRamp(7, 7);
    // 5 and 6 are still queued, so 7 to 12 fit and 13 is the sample dropped. What is queued stays:
    // overflow costs the newest samples, not the oldest.
    EXPECT_EQ(ring.push(more.data(), 7), 6u);
    EXPECT_EQ(ring.size(), 8u);
    EXPECT_EQ(ring.droppedSamples(), 1u);
    EXPECT_EQ(ring.push(more.data(), 1), 0u) << "full";

    // Asking for more than is queued: all of it, then silence, and one underrun.
    std::vector<std::int16_t> all(11, -1);
    EXPECT_EQ(ring.pop(all.data(), 11), 8u);
    EXPECT_EQ(all, (std::vector<std::int16_t>{5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0}));
    EXPECT_EQ(ring.underruns(), 1u);
    EXPECT_EQ(ring.size(), 0u);
    // The players' count of played sound: queued samples only, not the silence.
    EXPECT_EQ(ring.popped(), 12u);
}

// The two chunk sizes, 37 in and 53 out, don't divide the capacity of 256, so over 200000 samples
// pushes and pops meet the end of the ring at shifting places and are often cut short.
TEST(ShellAudioRingTest, OneProducerAndOneConsumerThreadLoseAndReorderNothing) {
    ui::ShellAudioRing ring(256);
    constexpr int kTotal = 200000;
    std::thread producer([&] {
        std::int16_t next = 0;
        int sent = 0;
        std::int16_t chunk[37];
        while (sent < kTotal) {
            const int n = std::min(37, kTotal - sent);
            for (int i = 0; i < n; ++i) chunk[i] = static_cast<std::int16_t>(next + i);
            const std::size_t took = ring.push(chunk, static_cast<std::size_t>(n));
            // Only what the ring took moves the counter on, so samples it refused are built again
            // with the same values in the next chunk. If it takes 20 of 37, the next chunk starts
            // 20 higher.
            next = static_cast<std::int16_t>(next + static_cast<int>(took));
            sent += static_cast<int>(took);
            if (took == 0) std::this_thread::yield();
        }
    });
    std::int16_t expect = 0;
    int got = 0;
    bool inOrder = true;
    std::int16_t buffer[53];
    while (got < kTotal) {
        const std::size_t n = ring.pop(buffer, 53);
        for (std::size_t i = 0; i < n; ++i) {
            if (buffer[i] != expect) inOrder = false;
            // Values wrap after 65536 samples, about three times in this run. The producer narrows
            // to 16 bits in the same way, so both sides wrap together.
            expect = static_cast<std::int16_t>(expect + 1);
        }
        // A short pop must still fill the whole buffer, with zeros after the n real samples, even
        // when n is 0.
        for (std::size_t i = n; i < 53; ++i)
            if (buffer[i] != 0) inOrder = false;
        got += static_cast<int>(n);
        if (n == 0) std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
}

// The lesson's engine, the replay's sound and a video player push from threads of their
// own: each sample taken is queued once, none written over another's.
TEST(ShellAudioRingTest, ProducersOnSeveralThreadsLoseNothingTheyWereTold) {
    constexpr int kThreads = 4, kChunks = 4000, kChunk = 7;
    // Room for all 4 * 4000 * 7 = 112000 samples, so nothing has to be popped while the producers
    // run and the ring can be counted once they are done.
    ui::ShellAudioRing ring(kThreads * kChunks * kChunk);
    std::vector<std::thread> producers;
    // Sized before the threads start; each thread then adds to its own element only, so no lock is
    // needed. The sums are read after the joins.
    std::vector<std::size_t> taken(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            std::int16_t chunk[kChunk];
            // Each thread writes its own number, counted from 1 since 0 would look like padding.
            // Afterwards the count of each number shows whose samples are missing or overwritten,
            // which the total alone could not.
            for (auto& sample : chunk) sample = static_cast<std::int16_t>(t + 1);
            for (int i = 0; i < kChunks; ++i) taken[t] += ring.push(chunk, kChunk);
        });
    for (auto& p : producers) p.join();
    const std::size_t total = std::accumulate(taken.begin(), taken.end(), std::size_t{0});
    EXPECT_EQ(total, ring.size());
    std::vector<std::int16_t> out(total);
    ring.pop(out.data(), out.size());
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), t + 1)), taken[t]) << "thread " << t;
}

TEST(ShellAudioOutputTest, TheDummyDeviceDrainsWhatTheSinkQueued) {
    ShellAudioDriverEnv driver("dummy");
    std::string why;
    auto out = ui::ShellAudioOutput::open(&why);
    ASSERT_TRUE(out) << why;
    EXPECT_EQ(out->driverName(), "dummy");
    auto sink = out->sink();
    auto tone = shellAudioRamp(960);
    sink(tone.data(), tone.size());
    sink(nullptr, 5);  // nothing
    // The device pulls on a thread of its own at its own pace, hence the wait. An empty ring alone
    // would not show that the device had asked for as much as was queued, so the pulled count is
    // checked as well.
    EXPECT_TRUE(shellAudioWaitUntil([&] { return out->ring().size() == 0 && out->samplesPulled() >= 960; }))
        << "pulled " << out->samplesPulled() << ", queued " << out->ring().size();
    // With nothing queued the device keeps pulling silence.
    const auto pulled = out->samplesPulled();
    EXPECT_TRUE(shellAudioWaitUntil([&] { return out->samplesPulled() > pulled; }));
    EXPECT_GT(out->ring().underruns(), 0u);
    out.reset();
    // The sink is held by the test and outlives the device, as it may in an engine still running
    // while the shell closes. Calling it then must not touch the closed device.
    sink(tone.data(), tone.size());  // after the device closed: harmless
}

TEST(ShellAudioOutputTest, NoDriverMeansNoDevice) {
    ShellAudioDriverEnv driver("no-such-driver");
    std::string why;
    EXPECT_EQ(ui::ShellAudioOutput::open(&why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST(ShellAudioOutputTest, TheShellGivesItsDeviceToTheMediaEngineAndTakesItBack) {
    pf::testing::VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no virtual X display: " << x.whyNot();
    pf::testing::DisplayEnvironment env(x.display());
    // Both environment guards are set before the shell opens, because it picks its display and
    // audio driver while opening. Being declared earlier, they are also undone after the shell is
    // gone.
    ShellAudioDriverEnv driver("dummy");
    std::string why;
    auto shell = ui::DesktopShell::open({}, &why);
    ASSERT_TRUE(shell) << why;
    ASSERT_NE(shell->audioOutput(), nullptr);
    EXPECT_TRUE(pf::MediaEngine::hasSharedPlaybackSink());
    EXPECT_EQ(shell->microphone(), nullptr) << "the dummy driver's capture is made-up silence";
    EXPECT_FALSE(pf::AudioCapture::hasDevice());
    // Closing the shell has to withdraw the shared sink too, or the media engine would go on
    // playing into a device that no longer exists.
    shell.reset();
    EXPECT_FALSE(pf::MediaEngine::hasSharedPlaybackSink());
}

TEST(ShellAudioOutputTest, ADesktopWithoutSoundStillOpensTheWindowSilent) {
    pf::testing::VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no virtual X display: " << x.whyNot();
    pf::testing::DisplayEnvironment env(x.display());
    ShellAudioDriverEnv none("no-such-driver");
    std::string why;
    auto shell = ui::DesktopShell::open({}, &why);
    // A failed audio device is not a failed open: the shell comes back, and its null audioOutput()
    // is how callers learn that there is no sound.
    ASSERT_TRUE(shell) << why;
    EXPECT_EQ(shell->audioOutput(), nullptr);
    EXPECT_FALSE(pf::MediaEngine::hasSharedPlaybackSink());
    EXPECT_EQ(shell->microphone(), nullptr);
}

}  // namespace

#pragma once
// The window shell's sound: SDL's audio device playing the media engine's decoded audio.
// The engine hands samples over on its own thread and SDL pulls them on its audio thread,
// so between them sits a bounded ring that SDL's side never waits on and neither side
// allocates in.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ui {

// Producers on any threads (the lesson's engine, the replay's sound, the video players share
// it), taken one at a time; one consumer, which never waits.
class ShellAudioRing {
public:
    explicit ShellAudioRing(std::size_t capacity);

    std::size_t capacity() const { return buffer_.size(); }
    std::size_t size() const;
    // Producer: queues what fits and drops the rest. Returns how many were queued.
    std::size_t push(const std::int16_t* samples, std::size_t count);
    // Consumer: fills all `count` samples of `out`, the queued ones first, then silence.
    // Returns how many were queued ones.
    std::size_t pop(std::int16_t* out, std::size_t count);

    // Samples the consumer has taken off the ring since it was made.
    std::uint64_t popped() const { return read_.load(std::memory_order_acquire); }
    std::uint64_t droppedSamples() const { return dropped_.load(std::memory_order_relaxed); }
    // Pulls that found less queued than they asked for.
    std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    std::vector<std::int16_t> buffer_;
    std::mutex producers_;
    // Running totals; their difference is what is queued.
    std::atomic<std::uint64_t> written_{0}, read_{0};
    std::atomic<std::uint64_t> dropped_{0}, underruns_{0};
};

class ShellAudioOutput {
public:
    // Half a second of the engine's 48 kHz mono audio.
    static constexpr std::size_t kShellAudioRingSamples = 24000;

    // Opens SDL's default audio device (the driver SDL chooses, or SDL_AUDIODRIVER's) for
    // 48 kHz mono 16-bit and starts it. Nullptr, with the reason in `error`, when there is none.
    static std::unique_ptr<ShellAudioOutput> open(std::string* error = nullptr);
    ~ShellAudioOutput();
    ShellAudioOutput(const ShellAudioOutput&) = delete;
    ShellAudioOutput& operator=(const ShellAudioOutput&) = delete;

    // What the engine's playback sink calls. It keeps the ring alive, so a call that comes
    // after the device closed is harmless.
    std::function<void(const std::int16_t*, std::size_t)> sink() const;
    const ShellAudioRing& ring() const { return *ring_; }
    // Samples the device pulled, played ones and silence.
    std::uint64_t samplesPulled() const { return pulled_.load(std::memory_order_relaxed); }
    const std::string& driverName() const { return driver_; }

private:
    ShellAudioOutput() = default;
    static void pull(void* self, std::uint8_t* stream, int bytes);

    std::shared_ptr<ShellAudioRing> ring_;
    std::uint32_t device_ = 0;
    std::atomic<std::uint64_t> pulled_{0};
    std::string driver_;
};

}  // namespace ui

#pragma once
// Where a player's samples go (48 kHz mono 16-bit) and what tells it how far the sound
// has really played. The window shell registers its sound device as the shared one; with
// none, a player uses a silent device that takes samples at the pace of pf::Clock, so a
// replay's timeline is always what a device has consumed, never a timer of its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace pf {

class AudioOutputDevice {
public:
    virtual ~AudioOutputDevice() = default;
    virtual int sampleRate() const { return 48000; }
    // Queues what fits and returns how many were taken.
    virtual std::size_t write(const std::int16_t* samples, std::size_t count) = 0;
    // Samples taken and not yet played.
    virtual std::size_t queued() const = 0;
    virtual std::size_t capacity() const = 0;
    // A silent device stops taking time while paused; a real one plays out what it holds.
    virtual void setPaused(bool paused) { (void)paused; }
    // Drops what is queued where the device can (a seek); a ring the device reads plays it out.
    virtual void flush() {}

    // A device over a push function and a fill level (the shell's ring).
    static std::shared_ptr<AudioOutputDevice> withSink(std::function<void(const std::int16_t*, std::size_t)> push,
                                                       std::function<std::size_t()> queued, std::size_t capacity);
    // The process's sound device; none when the shell has no device (or has closed it).
    static void setShared(std::shared_ptr<AudioOutputDevice> device);
    static std::shared_ptr<AudioOutputDevice> shared();
};

// Plays nothing; consumes what it holds at the clock's pace (monotonic time).
class SilentAudioDevice : public AudioOutputDevice {
public:
    explicit SilentAudioDevice(std::size_t capacity = 24000);
    std::size_t write(const std::int16_t* samples, std::size_t count) override;
    std::size_t queued() const override;
    std::size_t capacity() const override { return capacity_; }
    void setPaused(bool paused) override;
    void flush() override;

private:
    void catchUp() const;

    mutable std::mutex mutex_;
    std::size_t capacity_;
    mutable std::uint64_t written_ = 0;
    mutable double consumed_ = 0;
    mutable double lastTick_ = 0;
    bool paused_ = true;
};

}  // namespace pf

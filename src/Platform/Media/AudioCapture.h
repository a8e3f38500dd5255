#pragma once
// The process's microphone. The window shell registers a capture device when the desktop
// has one; its sound (48 kHz mono 16-bit, the media engine's own format) goes to every open
// tap, and the device captures only while a tap is open. Without a device nothing opens a
// tap, and the recorder and the media engine take their generated tone.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

class AudioCaptureDevice {
public:
    virtual ~AudioCaptureDevice() = default;
    // What the log and the tests call it.
    virtual std::string name() const = 0;
    // Starts capturing; false, with the reason, when the device cannot.
    virtual bool start(std::string* error) = 0;
    // Returns once the device delivers no more.
    virtual void stop() = 0;
};

// One consumer's share of the captured sound: what arrived since it opened, up to its
// capacity (the newest beyond it dropped). Read it from one thread.
//
// Each sample also has the moment it was heard, on the monotonic clock: the capture
// clock. A device hands its sound over late and in blocks of its own size (a sound server
// may keep two seconds and give them at once), so the moments are counted in samples, from
// the earliest any block arrived for its samples (nothing is heard after it arrives). A
// device that goes on arriving later than its samples account for lost that much sound:
// the clock jumps over the gap. One that arrives late once and then catches up (a stalled
// thread) lost nothing.
class AudioCaptureTap {
public:
    ~AudioCaptureTap();
    AudioCaptureTap(const AudioCaptureTap&) = delete;
    AudioCaptureTap& operator=(const AudioCaptureTap&) = delete;

    std::size_t available() const;
    // Moves up to `count` of the oldest samples into `out`; returns how many. With
    // `heardAt`, also when the first of them was heard (nothing read: unchanged).
    std::size_t read(std::int16_t* out, std::size_t count, double* heardAt = nullptr);
    // Drops the oldest until at most `keep` remain.
    void trimTo(std::size_t keep);
    std::uint64_t droppedSamples() const;

    // Lateness past which a device is suspected of a gap, and how long it must stay that
    // late, without catching up, for the gap to count.
    static constexpr double kGapSeconds = 0.1;
    static constexpr double kGapConfirmSeconds = 0.5;

private:
    friend class AudioCapture;
    explicit AudioCaptureTap(std::size_t capacity) : capacity_(capacity) {}
    void deliver(const std::int16_t* samples, std::size_t count, double arrivedAt);
    void dropOldest(std::size_t count);

    // From the held sample `held` on (counted from the first ever held), the samples are
    // the device's from `device` on (counted from its first): a full tap skips some.
    struct DeviceMark {
        std::uint64_t held, device;
    };

    mutable std::mutex mutex_;
    std::deque<std::int16_t> samples_;
    std::size_t capacity_;
    std::uint64_t dropped_ = 0;
    std::uint64_t readIndex_ = 0;  // the held index of samples_.front()
    std::deque<DeviceMark> marks_;
    // The device's clock: its sample n was heard at offset_ + n / rate.
    std::uint64_t deviceSamples_ = 0;
    bool clockStarted_ = false, lastKept_ = false;
    double offset_ = 0;
    bool suspect_ = false;
    double suspectSince_ = 0, suspectLate_ = 0;
};

class AudioCapture {
public:
    static constexpr int kSampleRate = 48000;

    // The shell's device; none takes it away (stopping it first when it runs).
    static void setSharedDevice(std::shared_ptr<AudioCaptureDevice> device);
    static bool hasDevice();
    // "" without a device.
    static std::string deviceName();
    // A tap holding at most `capacity` samples. The first open tap starts the device, the
    // last one closed stops it. None, with the reason, without a device or when it cannot start.
    static std::shared_ptr<AudioCaptureTap> openTap(std::size_t capacity, std::string* error = nullptr);
    // What the device captured, on its own thread, arriving now.
    static void deliver(const std::int16_t* samples, std::size_t count);
    // The same, arrived at `arrivedAt` on the monotonic clock (the device's own moment).
    static void deliver(const std::int16_t* samples, std::size_t count, double arrivedAt);

private:
    friend class AudioCaptureTap;
    static void closeTap(AudioCaptureTap* tap);
};

}  // namespace pf

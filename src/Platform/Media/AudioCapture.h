#pragma once
// The process's microphone. The window shell registers a capture device when the desktop
// has one; its sound (48 kHz mono 16-bit, the media engine's own format) goes to every open
// tap, and the device captures only while a tap is open. Without a device nothing opens a
// tap, and the recorder and the media engine take their generated tone.

#include <cstddef>
#include <cstdint>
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
class AudioCaptureTap {
public:
    ~AudioCaptureTap();
    AudioCaptureTap(const AudioCaptureTap&) = delete;
    AudioCaptureTap& operator=(const AudioCaptureTap&) = delete;

    std::size_t available() const;
    // Moves up to `count` of the oldest samples into `out`; returns how many.
    std::size_t read(std::int16_t* out, std::size_t count);
    // Drops the oldest until at most `keep` remain.
    void trimTo(std::size_t keep);
    std::uint64_t droppedSamples() const;

private:
    friend class AudioCapture;
    explicit AudioCaptureTap(std::size_t capacity) : capacity_(capacity) {}
    void deliver(const std::int16_t* samples, std::size_t count);

    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::size_t capacity_;
    std::uint64_t dropped_ = 0;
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
    // What the device captured, on its own thread.
    static void deliver(const std::int16_t* samples, std::size_t count);

private:
    friend class AudioCaptureTap;
    static void closeTap(AudioCaptureTap* tap);
};

}  // namespace pf

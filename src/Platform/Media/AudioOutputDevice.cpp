/*
 * Takes a player's samples and reports how many are still unplayed, either by passing them to a
 * sink through callbacks or by counting them off against the monotonic clock. Both kinds accept
 * just what fits in their capacity, so a caller must keep the rest and offer it again. One mutex
 * guards the process-wide device slot, and each silent device has its own for its counters.
 */
#include "Platform/Media/AudioOutputDevice.h"

#include <algorithm>

#include "Platform/Foundation/Clock.h"

namespace pf {

namespace {

class SinkAudioDevice : public AudioOutputDevice {
public:
    SinkAudioDevice(std::function<void(const std::int16_t*, std::size_t)> push, std::function<std::size_t()> queued,
                    std::size_t capacity)
        : push_(std::move(push)), queued_(std::move(queued)), capacity_(capacity) {}
    std::size_t write(const std::int16_t* samples, std::size_t count) override {
        const std::size_t held = queued();
        // With capacity 100 and 70 held, 50 offered samples give 30 taken. The comparison comes
        // first because the subtraction is unsigned and would wrap to a huge count if the sink
        // held more than the capacity.
        const std::size_t n = std::min(count, capacity_ > held ? capacity_ - held : 0);
        if (n > 0) push_(samples, n);
        return n;
    }
    std::size_t queued() const override { return queued_ ? queued_() : 0; }
    std::size_t capacity() const override { return capacity_; }

private:
    std::function<void(const std::int16_t*, std::size_t)> push_;
    std::function<std::size_t()> queued_;
    std::size_t capacity_;
};

std::mutex& sharedAudioDeviceMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<AudioOutputDevice>& sharedAudioDevice() {
    static std::shared_ptr<AudioOutputDevice> device;
    return device;
}

}  // namespace

std::shared_ptr<AudioOutputDevice> AudioOutputDevice::withSink(
    std::function<void(const std::int16_t*, std::size_t)> push, std::function<std::size_t()> queued,
    std::size_t capacity) {
    if (!push) return nullptr;
    return std::make_shared<SinkAudioDevice>(std::move(push), std::move(queued), capacity);
}

void AudioOutputDevice::setShared(std::shared_ptr<AudioOutputDevice> device) {
    std::lock_guard guard(sharedAudioDeviceMutex());
    sharedAudioDevice() = std::move(device);
}

std::shared_ptr<AudioOutputDevice> AudioOutputDevice::shared() {
    std::lock_guard guard(sharedAudioDeviceMutex());
    return sharedAudioDevice();
}

SilentAudioDevice::SilentAudioDevice(std::size_t capacity)
    : capacity_(std::max<std::size_t>(1, capacity)), lastTick_(Clock::monotonic()) {}

// Brings consumed_ up to now; the caller must hold mutex_. Half a second unpaused at 48000 adds
// 24000, but never past written_, so an empty device builds up no credit against later writes.
void SilentAudioDevice::catchUp() const {
    const double now = Clock::monotonic();
    if (!paused_ && now > lastTick_)
        consumed_ = std::min(static_cast<double>(written_), consumed_ + (now - lastTick_) * sampleRate());
    // Moves on even while paused, so paused time is not counted after resuming.
    lastTick_ = now;
}

std::size_t SilentAudioDevice::write(const std::int16_t*, std::size_t count) {
    std::lock_guard guard(mutex_);
    catchUp();
    const std::size_t held = static_cast<std::size_t>(static_cast<double>(written_) - consumed_);
    const std::size_t n = std::min(count, capacity_ > held ? capacity_ - held : 0);
    written_ += n;
    return n;
}

std::size_t SilentAudioDevice::queued() const {
    std::lock_guard guard(mutex_);
    catchUp();
    return static_cast<std::size_t>(static_cast<double>(written_) - consumed_ + 0.5);
}

void SilentAudioDevice::setPaused(bool paused) {
    std::lock_guard guard(mutex_);
    // Settles the time up to this call under the old state before it changes.
    catchUp();
    paused_ = paused;
}

void SilentAudioDevice::flush() {
    std::lock_guard guard(mutex_);
    catchUp();
    consumed_ = static_cast<double>(written_);
}

}  // namespace pf

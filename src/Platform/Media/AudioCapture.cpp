/*
 * Hands the blocks of one shared capture device to the open taps, each of which keeps a bounded
 * queue and its own estimate of when its samples were heard. Sound goes from the device's thread
 * through AudioCapture::deliver into each tap's deliver, and waits there for read or trimTo.
 * Opening or closing taps and changing the device go through one process-wide hub, which starts
 * and stops the device to match. Locks are taken in the order control, fanOut, then a tap's own
 * mutex.
 */
#include "Platform/Media/AudioCapture.h"

#include <algorithm>
#include "Platform/Foundation/Clock.h"

namespace pf {

namespace {

struct CaptureHub {
    // Held while the device starts or stops and taps come and go; never by the device's thread,
    // so stopping may wait for that thread.
    std::mutex control;
    std::shared_ptr<AudioCaptureDevice> device;
    // True only after a start succeeded. Taps can be registered while it is false, when a newly
    // set device failed to start; the next openTap then tries again.
    bool running = false;
    // Held while the device's thread hands its sound to the taps.
    std::mutex fanOut;
    // Not owned: a tap takes its pointer out in its destructor.
    std::vector<AudioCaptureTap*> taps;
};

CaptureHub& captureHub() {
    static CaptureHub* hub = new CaptureHub();  // outlives every tap, also at exit
    return *hub;
}

}  // namespace

// closeTap waits for fanOut, so a block being delivered is finished before the tap's members go.
AudioCaptureTap::~AudioCaptureTap() { AudioCapture::closeTap(this); }

std::size_t AudioCaptureTap::available() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size();
}

std::size_t AudioCaptureTap::read(std::int16_t* out, std::size_t count, double* heardAt) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = std::min(count, samples_.size());
    if (n == 0) return 0;
    // Worked out before dropOldest moves readIndex_. With the front mark {1000, 1600} and
    // readIndex_ 1100, the first sample is device sample 1700, heard at offset_ + 1700 / 48000.
    if (heardAt && !marks_.empty()) {
        const DeviceMark& mark = marks_.front();
        *heardAt = offset_ + static_cast<double>(mark.device + (readIndex_ - mark.held)) / AudioCapture::kSampleRate;
    }
    std::copy_n(samples_.begin(), n, out);
    dropOldest(n);
    return n;
}

void AudioCaptureTap::trimTo(std::size_t keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (samples_.size() > keep) dropOldest(samples_.size() - keep);
}

// The caller holds mutex_ and passes at most samples_.size(). A mark goes once the next one covers
// the front sample; the last mark stays, since read needs it.
void AudioCaptureTap::dropOldest(std::size_t count) {
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count));
    readIndex_ += count;
    while (marks_.size() > 1 && marks_[1].held <= readIndex_) marks_.pop_front();
}

// Counts what a full tap refused in deliver, not what trimTo threw away.
std::uint64_t AudioCaptureTap::droppedSamples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

// Example of the clock: 4,800 samples arriving at 10.1 s put offset_ at 10.0. If later blocks give
// 10.3 and then 10.25 for half a second, the smaller lateness wins and offset_ becomes 10.25, so
// no sample is dated after its arrival.
void AudioCaptureTap::deliver(const std::int16_t* samples, std::size_t count, double arrivedAt) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t first = deviceSamples_;
    // The whole block counts, also the part a full tap refuses, or the clock would fall behind the
    // device.
    deviceSamples_ += count;
    const double end = static_cast<double>(deviceSamples_) / AudioCapture::kSampleRate;
    // The block's last sample was heard by the time it arrived.
    const double earliest = arrivedAt - end;
    if (!clockStarted_ || earliest < offset_) {
        clockStarted_ = true;
        offset_ = earliest;
        suspect_ = false;
    } else if (const double late = earliest - offset_; late <= kGapSeconds) {
        suspect_ = false;
    } else if (!suspect_) {
        suspect_ = true;
        suspectSince_ = arrivedAt;
        suspectLate_ = late;
    } else {
        // Still late, by no less than this, for long enough: that much sound was lost.
        suspectLate_ = std::min(suspectLate_, late);
        if (arrivedAt - suspectSince_ >= kGapConfirmSeconds) {
            offset_ += suspectLate_;
            suspect_ = false;
        }
    }
    // The inner min keeps the unsigned subtraction from wrapping.
    const std::size_t n = std::min(count, capacity_ - std::min(capacity_, samples_.size()));
    if (n > 0) {
        if (samples_.empty()) marks_.clear();
        // After samples the full tap skipped, the held ones go on from this block's first.
        if (marks_.empty() || !lastKept_) marks_.push_back({readIndex_ + samples_.size(), first});
        samples_.insert(samples_.end(), samples, samples + n);
    }
    lastKept_ = n == count;
    dropped_ += count - n;
}

void AudioCapture::setSharedDevice(std::shared_ptr<AudioCaptureDevice> device) {
    auto& hub = captureHub();
    // Declared before the lock, so a device released here is destroyed after control is free
    // again.
    std::shared_ptr<AudioCaptureDevice> old;
    std::lock_guard<std::mutex> lock(hub.control);
    // The old device is silent before the new one starts, so their blocks never mix. Open taps
    // keep their sample count and clock across the change.
    if (hub.device && hub.running) hub.device->stop();
    hub.running = false;
    old = std::move(hub.device);
    hub.device = std::move(device);
    bool anyTap = false;
    {
        std::lock_guard<std::mutex> fan(hub.fanOut);
        anyTap = !hub.taps.empty();
    }
    if (hub.device && anyTap) hub.running = hub.device->start(nullptr);
}

bool AudioCapture::hasDevice() {
    auto& hub = captureHub();
    std::lock_guard<std::mutex> lock(hub.control);
    return hub.device != nullptr;
}

std::string AudioCapture::deviceName() {
    auto& hub = captureHub();
    std::lock_guard<std::mutex> lock(hub.control);
    return hub.device ? hub.device->name() : std::string();
}

std::shared_ptr<AudioCaptureTap> AudioCapture::openTap(std::size_t capacity, std::string* error) {
    auto& hub = captureHub();
    std::lock_guard<std::mutex> lock(hub.control);
    if (!hub.device) {
        if (error) *error = "no capture device";
        return nullptr;
    }
    if (!hub.running) {
        std::string why;
        if (!hub.device->start(&why)) {
            if (error) *error = why.empty() ? "the capture device did not start" : why;
            return nullptr;
        }
        hub.running = true;
    }
    std::shared_ptr<AudioCaptureTap> tap(new AudioCaptureTap(capacity));
    // Registered only after a successful start, so a failed open leaves nothing behind in the hub.
    std::lock_guard<std::mutex> fan(hub.fanOut);
    hub.taps.push_back(tap.get());
    return tap;
}

void AudioCapture::closeTap(AudioCaptureTap* tap) {
    auto& hub = captureHub();
    std::lock_guard<std::mutex> lock(hub.control);
    bool last = false;
    {
        std::lock_guard<std::mutex> fan(hub.fanOut);
        auto it = std::find(hub.taps.begin(), hub.taps.end(), tap);
        if (it == hub.taps.end()) return;
        hub.taps.erase(it);
        last = hub.taps.empty();
    }
    // fanOut is already released here: stop may wait for the device's thread, which may itself be
    // waiting for fanOut in deliver.
    if (last && hub.running && hub.device) {
        hub.device->stop();
        hub.running = false;
    }
}

void AudioCapture::deliver(const std::int16_t* samples, std::size_t count) {
    // The moment is taken before waiting for fanOut, so that wait does not look like lateness.
    deliver(samples, count, Clock::monotonic());
}

void AudioCapture::deliver(const std::int16_t* samples, std::size_t count, double arrivedAt) {
    if (!samples || count == 0) return;
    auto& hub = captureHub();
    std::lock_guard<std::mutex> fan(hub.fanOut);
    for (AudioCaptureTap* tap : hub.taps) tap->deliver(samples, count, arrivedAt);
}

}  // namespace pf

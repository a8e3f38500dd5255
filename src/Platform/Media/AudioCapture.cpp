#include "Platform/Media/AudioCapture.h"

#include <algorithm>

namespace pf {

namespace {

struct CaptureHub {
    // Held while the device starts or stops and taps come and go; never by the device's thread,
    // so stopping may wait for that thread.
    std::mutex control;
    std::shared_ptr<AudioCaptureDevice> device;
    bool running = false;
    // Held while the device's thread hands its sound to the taps.
    std::mutex fanOut;
    std::vector<AudioCaptureTap*> taps;
};

CaptureHub& captureHub() {
    static CaptureHub* hub = new CaptureHub();  // outlives every tap, also at exit
    return *hub;
}

}  // namespace

AudioCaptureTap::~AudioCaptureTap() { AudioCapture::closeTap(this); }

std::size_t AudioCaptureTap::available() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size();
}

std::size_t AudioCaptureTap::read(std::int16_t* out, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = std::min(count, samples_.size());
    std::copy_n(samples_.begin(), n, out);
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void AudioCaptureTap::trimTo(std::size_t keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (samples_.size() > keep)
        samples_.erase(samples_.begin(), samples_.end() - static_cast<std::ptrdiff_t>(keep));
}

std::uint64_t AudioCaptureTap::droppedSamples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

void AudioCaptureTap::deliver(const std::int16_t* samples, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = std::min(count, capacity_ - std::min(capacity_, samples_.size()));
    samples_.insert(samples_.end(), samples, samples + n);
    dropped_ += count - n;
}

void AudioCapture::setSharedDevice(std::shared_ptr<AudioCaptureDevice> device) {
    auto& hub = captureHub();
    std::shared_ptr<AudioCaptureDevice> old;
    std::lock_guard<std::mutex> lock(hub.control);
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
    if (last && hub.running && hub.device) {
        hub.device->stop();
        hub.running = false;
    }
}

void AudioCapture::deliver(const std::int16_t* samples, std::size_t count) {
    if (!samples || count == 0) return;
    auto& hub = captureHub();
    std::lock_guard<std::mutex> fan(hub.fanOut);
    for (AudioCaptureTap* tap : hub.taps) tap->deliver(samples, count);
}

}  // namespace pf

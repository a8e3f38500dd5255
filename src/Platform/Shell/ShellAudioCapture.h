#pragma once
// The window shell's microphone: SDL's default capture device, opened only while a
// recording or a lesson listens (pf::AudioCapture), at 48 kHz mono 16-bit with SDL
// converting from what the device gives.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Media/AudioCapture.h"

namespace ui {

class ShellAudioCapture : public pf::AudioCaptureDevice {
public:
    // The default capture device of SDL's driver (SDL_AUDIODRIVER's, or the one SDL picks).
    // None, with the reason, when the driver has no capture device, or is one that only
    // makes one up ("dummy", "disk").
    static std::shared_ptr<ShellAudioCapture> find(std::string* error = nullptr);
    ~ShellAudioCapture() override;

    std::string name() const override { return name_; }
    const std::string& driverName() const { return driver_; }
    bool start(std::string* error) override;
    void stop() override;

private:
    ShellAudioCapture() = default;
    static void captured(void* self, std::uint8_t* stream, int bytes);

    std::string name_, driver_;
    std::mutex mutex_;
    std::uint32_t device_ = 0;
};

}  // namespace ui

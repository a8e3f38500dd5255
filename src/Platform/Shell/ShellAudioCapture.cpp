/*
 * Feeds microphone sound from SDL's default capture device to pf::AudioCapture. find() starts
 * SDL's audio subsystem, turns down drivers without a real microphone and returns an object that
 * holds the subsystem until it is destroyed. Between start() and stop() SDL calls captured() with
 * blocks of samples, which go straight on to the media side. start() and stop() share a mutex and
 * the device id, where 0 means closed, so repeating either one does nothing.
 */
#include "Platform/Shell/ShellAudioCapture.h"

#include <SDL.h>


#include "Platform/Shell/ShellKeptBySDL.h"

namespace ui {

std::shared_ptr<ShellAudioCapture> ShellAudioCapture::find(std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<ShellAudioCapture> {
        if (error) *error = why;
        return nullptr;
    };
    ShellKeptBySDL kept;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio: ") + SDL_GetError());
    // Made after the init succeeded, so the failing returns below give the subsystem back through
    // the destructor, while the return above has nothing to give back.
    std::shared_ptr<ShellAudioCapture> capture(new ShellAudioCapture());  // quits the subsystem again
    const char* driver = SDL_GetCurrentAudioDriver();
    capture->driver_ = driver ? driver : "";
    // These drivers capture silence or a file, never a microphone.
    if (capture->driver_ == "dummy" || capture->driver_ == "disk")
        return fail("the \"" + capture->driver_ + "\" sound driver has no microphone");
    // -1 is a driver that cannot list its devices: its default one is tried when asked.
    if (SDL_GetNumAudioDevices(1) == 0) return fail("no capture device on the \"" + capture->driver_ + "\" sound driver");
    char* name = nullptr;
    SDL_AudioSpec format{};
    if (SDL_GetDefaultAudioInfo(&name, &format, 1) == 0 && name) {
        capture->name_ = name;
        // SDL_GetDefaultAudioInfo hands over a string the caller must free; the one from
        // SDL_GetAudioDeviceName stays SDL's.
        SDL_free(name);
    } else if (const char* first = SDL_GetAudioDeviceName(0, 1)) {
        capture->name_ = first;
    } else {
        capture->name_ = "default";
    }
    return capture;
}

ShellAudioCapture::~ShellAudioCapture() {
    // The device has to be closed before this object gives up its hold on the subsystem.
    stop();
    ShellKeptBySDL kept;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool ShellAudioCapture::start(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_ != 0) return true;
    SDL_AudioSpec want{};
    want.freq = pf::AudioCapture::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 480;  // 10 ms
    want.callback = &ShellAudioCapture::captured;
    want.userdata = this;
    SDL_AudioSpec have{};
    ShellKeptBySDL kept;
    // No changes allowed: SDL converts what the device gives to 48 kHz mono.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device_ == 0) {
        if (error) *error = std::string("cannot open the capture device: ") + SDL_GetError();
        return false;
    }
    // SDL opens devices paused, so captured() is not called before this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void ShellAudioCapture::stop() {
    // The close below waits for a running callback with this lock held, so captured() must never
    // take the mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_ == 0) return;
    ShellKeptBySDL kept;
    // Returns once the callback is done.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

// Runs on SDL's audio thread. A block of 480 mono samples arrives as 960 bytes.
void ShellAudioCapture::captured(void*, std::uint8_t* stream, int bytes) {
    if (bytes <= 0) return;
    pf::AudioCapture::deliver(reinterpret_cast<const std::int16_t*>(stream),
                              static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

}  // namespace ui

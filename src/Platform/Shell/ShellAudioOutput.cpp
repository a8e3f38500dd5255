/*
 * Plays decoded audio by passing it from producer threads to SDL's audio thread through a ring of
 * samples. Producers call the function from sink(), which pushes into the ring; SDL calls pull(),
 * which pops from it and gets silence where samples run short. The ring's two running totals never
 * wrap back to the start, so their difference is the fill level and their remainder by the
 * capacity is the position in the buffer. open() creates the ring before the device, because the
 * callback uses it as soon as the device is unpaused.
 */
#include "Platform/Shell/ShellAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "Platform/Media/MediaCodecs.h"
#include "Platform/Shell/ShellKeptBySDL.h"

namespace ui {

// At least one slot, since the positions are taken modulo the buffer's size and zero would divide
// by zero.
ShellAudioRing::ShellAudioRing(std::size_t capacity) : buffer_(std::max<std::size_t>(1, capacity)) {}

std::size_t ShellAudioRing::size() const {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

// Copies in up to two pieces, the second from the start of the buffer. With capacity 24000, 23900
// written so far and room enough, 200 samples go 100 to the end and 100 to the front. The mutex
// orders producers among themselves; the consumer does not take it.
std::size_t ShellAudioRing::push(const std::int16_t* samples, std::size_t count) {
    std::lock_guard guard(producers_);
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    const std::uint64_t r = read_.load(std::memory_order_acquire);
    const std::size_t room = buffer_.size() - static_cast<std::size_t>(w - r);
    const std::size_t n = std::min(count, room);
    const std::size_t at = static_cast<std::size_t>(w % buffer_.size());
    const std::size_t first = std::min(n, buffer_.size() - at);
    if (n > 0) {
        std::memcpy(buffer_.data() + at, samples, first * sizeof(std::int16_t));
        std::memcpy(buffer_.data(), samples + first, (n - first) * sizeof(std::int16_t));
    }
    // Published after the copies: the release pairs with the acquire in pop(), so the consumer
    // never sees a count whose samples are not there yet.
    written_.store(w + n, std::memory_order_release);
    if (n < count) dropped_.fetch_add(count - n, std::memory_order_relaxed);
    return n;
}

// Takes no lock and must have a single caller at a time, as read_ is advanced by a plain load and
// store.
std::size_t ShellAudioRing::pop(std::int16_t* out, std::size_t count) {
    const std::uint64_t r = read_.load(std::memory_order_relaxed);
    const std::uint64_t w = written_.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, static_cast<std::size_t>(w - r));
    const std::size_t at = static_cast<std::size_t>(r % buffer_.size());
    const std::size_t first = std::min(n, buffer_.size() - at);
    if (n > 0) {
        std::memcpy(out, buffer_.data() + at, first * sizeof(std::int16_t));
        std::memcpy(out + first, buffer_.data(), (n - first) * sizeof(std::int16_t));
    }
    std::fill(out + n, out + count, std::int16_t{0});
    // Moves on after the copy out, because a producer may overwrite these slots as soon as it sees
    // the new total.
    read_.store(r + n, std::memory_order_release);
    // Counts one per short call, however many samples were missing.
    if (n < count) underruns_.fetch_add(1, std::memory_order_relaxed);
    return n;
}

std::unique_ptr<ShellAudioOutput> ShellAudioOutput::open(std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<ShellAudioOutput> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    ShellKeptBySDL kept;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
    std::unique_ptr<ShellAudioOutput> out(new ShellAudioOutput());
    out->ring_ = std::make_shared<ShellAudioRing>(kShellAudioRingSamples);
    SDL_AudioSpec want{};
    want.freq = pf::kMediaAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &ShellAudioOutput::pull;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("no audio device");
    }
    if (const char* driver = SDL_GetCurrentAudioDriver()) out->driver_ = driver;
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

ShellAudioOutput::~ShellAudioOutput() {
    ShellKeptBySDL kept;
    // Returns once the callback is done: nothing pulls from this object after it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::function<void(const std::int16_t*, std::size_t)> ShellAudioOutput::sink() const {
    return [ring = ring_](const std::int16_t* samples, std::size_t count) {
        if (samples && count > 0) ring->push(samples, count);
    };
}

// Called on SDL's audio thread with the object given as userdata. A request of 2048 bytes is 1024
// samples.
void ShellAudioOutput::pull(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<ShellAudioOutput*>(self);
    const std::size_t count = bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(std::int16_t) : 0;
    out->ring_->pop(reinterpret_cast<std::int16_t*>(stream), count);
    out->pulled_.fetch_add(count, std::memory_order_relaxed);
}

}  // namespace ui

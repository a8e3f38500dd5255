#pragma once
// The desktop's sound for a process without a window (the headless walk, asked to): the
// lesson's sound plays on SDL's default audio device and the lesson and recordings take
// SDL's default capture device as the microphone, as in the window shell. Whatever the
// desktop lacks stays as headless has it (silence, a generated tone).

#include <memory>
#include <string>

namespace ui {

class ShellAudioCapture;
class ShellAudioOutput;

class ShellSound {
public:
    // Opens what there is; the log line says what.
    static std::unique_ptr<ShellSound> open();
    ~ShellSound();
    ShellSound(const ShellSound&) = delete;
    ShellSound& operator=(const ShellSound&) = delete;

    bool plays() const { return output_ != nullptr; }
    bool hears() const { return microphone_ != nullptr; }

private:
    ShellSound() = default;
    std::unique_ptr<ShellAudioOutput> output_;
    std::shared_ptr<ShellAudioCapture> microphone_;
};

}  // namespace ui

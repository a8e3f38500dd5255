/*
 * Opens the desktop's playback and microphone independently, shares each one found with the media
 * classes, and withdraws them on destruction. A missing device is no failure: open() still returns
 * an object, and the reason goes into the line on stderr.
 */
#include "Platform/Shell/ShellSound.h"

#include <cstdio>

#include "Platform/Media/AudioCapture.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Shell/ShellAudioCapture.h"
#include "Platform/Shell/ShellAudioOutput.h"

namespace ui {

std::unique_ptr<ShellSound> ShellSound::open() {
    std::unique_ptr<ShellSound> sound(new ShellSound());
    std::string noOutput, noMicrophone;
    sound->output_ = ShellAudioOutput::open(&noOutput);
    // Set only when the output opened, so a failed open leaves the shared sink as it was.
    if (sound->output_) pf::MediaEngine::setSharedPlaybackSink(sound->output_->sink());
    sound->microphone_ = ShellAudioCapture::find(&noMicrophone);
    if (sound->microphone_) pf::AudioCapture::setSharedDevice(sound->microphone_);
    const std::string plays = sound->output_ ? "the lesson plays on the desktop's sound device" : "silent (" + noOutput + ")";
    const std::string hears = sound->microphone_ ? "microphone \"" + sound->microphone_->name() + "\""
                                                 : "no microphone (" + noMicrophone + "): a generated tone";
    std::fprintf(stderr, "sound: %s; %s\n", plays.c_str(), hears.c_str());
    return sound;
}

ShellSound::~ShellSound() {
    // Each shared entry is cleared before the member behind it is released, and only if this
    // object set it.
    if (microphone_) pf::AudioCapture::setSharedDevice(nullptr);
    microphone_.reset();
    if (output_) pf::MediaEngine::setSharedPlaybackSink({});
    output_.reset();
}

}  // namespace ui

#pragma once
// The platform's audio recorder: records while recording and writes the sound into the
// file when it stops: for a ".caf" path a Core Audio Format file of 16-bit linear PCM
// (FFmpeg writes no AAC into that container), else AAC in MPEG-4. What it records is the
// window shell's microphone (pf::AudioCapture) when the desktop has one, all it captured
// from record to stop; without one it is the capture source over the time pf::Clock let
// pass, a generated tone unless a test set another.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Media/AudioCapture.h"

namespace pf {

struct AudioRecorderSettings {
    std::string formatID = "aac";  // the only format asked for
    double sampleRate = 44100;
    int numberOfChannels = 2;
    int linearPCMBitDepth = 16;
    bool linearPCMIsFloat = true;
    int encoderAudioQuality = 96;
};

class AudioRecorder;

class AudioRecorderDelegate {
public:
    virtual ~AudioRecorderDelegate() = default;
    virtual void audioRecorderDidFinishRecordingSuccessfully(AudioRecorder& recorder, bool successfully) {
        (void)recorder, (void)successfully;
    }
};

// Fills `frames` interleaved frames of `channels` at `sampleRate`, the first at
// `startSeconds` from the recording's start, with samples in -1..1.
using AudioCaptureSource =
    std::function<void(float* interleaved, std::size_t frames, int channels, double sampleRate, double startSeconds)>;

class AudioRecorder {
public:
    // A recording longer than this is cut there.
    static constexpr TimeInterval kMaximumSeconds = 600;

    // None, with the error, for settings it cannot write or a file it cannot create.
    static std::shared_ptr<AudioRecorder> initWithURLSettingsError(const std::string& path,
                                                                   const AudioRecorderSettings& settings,
                                                                   std::string* error);
    // The stand-in microphone of a process without a capture device.
    static void setSharedCaptureSource(AudioCaptureSource source);
    static AudioCaptureSource sharedCaptureSource();
    // A 440 Hz tone at a quarter of full scale.
    static AudioCaptureSource toneSource();

    void setDelegate(std::weak_ptr<AudioRecorderDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& url() const { return path_; }
    bool prepareToRecord();
    bool record();
    // Ends the recording and writes the file; the delegate hears whether it was written.
    void stop();
    bool isRecording() const { return recording_; }
    // Whether this recording takes the capture device's sound.
    bool isRecordingLive() const { return live_ != nullptr; }
    TimeInterval currentTime() const;
    // Removes the file, unless it is being recorded.
    bool deleteRecording();

private:
    AudioRecorder(std::string path, AudioRecorderSettings settings)
        : path_(std::move(path)), settings_(std::move(settings)) {}
    // Fills `frames` interleaved frames, `done` frames into the recording.
    using Fill = std::function<void(float* interleaved, std::size_t frames, std::int64_t done)>;
    bool write(std::int64_t totalFrames, const Fill& fill, std::string* error) const;
    bool writeCaptured(const std::vector<std::int16_t>& captured, std::string* error) const;

    std::string path_;
    AudioRecorderSettings settings_;
    std::weak_ptr<AudioRecorderDelegate> delegate_;
    bool recording_ = false;
    TimeInterval startedAt_ = 0;
    std::shared_ptr<AudioCaptureTap> live_;
};

}  // namespace pf

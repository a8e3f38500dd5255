/*
 * Records up to kMaximumSeconds of sound to an AAC file, with all file writing left until stop().
 * record() opens a microphone tap where there is a device; without a tap just the start time is
 * kept, and stop() has the shared capture source generate as many seconds as have passed. Captured
 * sound is first resampled by writeCaptured(), and both ways end in write(). The delegate hears
 * the outcome last.
 */
#include "Platform/Media/AudioRecorder.h"

#include "Platform/Media/AudioFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

namespace pf {

namespace {

std::mutex gCaptureMutex;
AudioCaptureSource gCaptureSource;

}  // namespace

AudioCaptureSource AudioRecorder::toneSource() {
    return [](float* out, std::size_t frames, int channels, double rate, double start) {
        for (std::size_t i = 0; i < frames; ++i) {
            // Time runs on from `start` instead of from zero in each block, so the wave has no
            // jump between successive calls.
            const double t = start + static_cast<double>(i) / rate;
            const float v = 0.25f * static_cast<float>(std::sin(2 * M_PI * 440.0 * t));
            for (int c = 0; c < channels; ++c) out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
        }
    };
}

void AudioRecorder::setSharedCaptureSource(AudioCaptureSource source) {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gCaptureSource = std::move(source);
}

AudioCaptureSource AudioRecorder::sharedCaptureSource() {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    // Setting an empty source brings the tone back. A copy is returned, so the caller runs it
    // without holding the lock.
    return gCaptureSource ? gCaptureSource : toneSource();
}

std::shared_ptr<AudioRecorder> AudioRecorder::initWithURLSettingsError(const std::string& path,
                                                                       const AudioRecorderSettings& settings,
                                                                       std::string* error) {
    std::string local;
    std::string* err = error ? error : &local;
    if (settings.formatID != "aac") {
        *err = "only AAC is recorded";
        return nullptr;
    }
    // The negated range refuses a NaN rate too, since every ordered comparison with NaN is false.
    if (!(settings.sampleRate >= 8000 && settings.sampleRate <= 96000) || settings.numberOfChannels < 1 ||
        settings.numberOfChannels > 2) {
        *err = "unsupported sample rate or channel count";
        return nullptr;
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, which is no directory, so the path must name its
    // folder.
    if (path.empty() || !std::filesystem::is_directory(folder, ec)) {
        *err = "no folder for " + path;
        return nullptr;
    }
    return std::shared_ptr<AudioRecorder>(new AudioRecorder(path, settings));
}

bool AudioRecorder::prepareToRecord() { return true; }

bool AudioRecorder::record() {
    if (recording_) return true;
    if (AudioCapture::hasDevice()) {
        std::string why;
        // Room for the longest recording, since nothing is read from the tap until stop(). If it
        // does not open, live_ stays null, and that alone selects the generated sound there.
        live_ = AudioCapture::openTap(static_cast<std::size_t>(kMaximumSeconds * AudioCapture::kSampleRate), &why);
        if (!live_)
            std::fprintf(stderr, "audio recorder: the microphone did not open (%s): recording a generated tone\n",
                         why.c_str());
    }
    recording_ = true;
    startedAt_ = Clock::monotonic();
    return true;
}

TimeInterval AudioRecorder::currentTime() const { return recording_ ? Clock::monotonic() - startedAt_ : 0; }

void AudioRecorder::stop() {
    if (!recording_) return;
    // Read before recording_ is cleared, after which currentTime() returns 0.
    const TimeInterval seconds = std::min(currentTime(), kMaximumSeconds);
    recording_ = false;
    std::string error;
    bool ok = false;
    if (live_) {
        std::vector<std::int16_t> captured(live_->available());
        // Cut to the count read() reports, so that no unfilled zeros are encoded at the end.
        captured.resize(live_->read(captured.data(), captured.size()));
        live_.reset();  // the last tap closed stops the microphone
        ok = writeCaptured(captured, &error);
    } else {
        const AudioCaptureSource source = sharedCaptureSource();
        const int rate = static_cast<int>(settings_.sampleRate);
        const int channels = settings_.numberOfChannels;
        // Without a tap the length comes from the clock: 2.5 s at 44100 is 110250 frames.
        ok = write(static_cast<std::int64_t>(std::llround(seconds * rate)),
                   [&](float* out, std::size_t frames, std::int64_t done) {
                       source(out, frames, channels, rate, static_cast<double>(done) / rate);
                   },
                   &error);
    }
    if (!ok) std::fprintf(stderr, "audio recorder: %s\n", error.c_str());
    // Told on failure as well, and with recording_ already false, so deleteRecording() is no
    // longer refused when the delegate calls it from here.
    if (auto d = delegate_.lock()) d->audioRecorderDidFinishRecordingSuccessfully(*this, ok);
}

bool AudioRecorder::deleteRecording() {
    if (recording_) return false;
    std::error_code ec;
    return std::filesystem::remove(path_, ec);
}

bool AudioRecorder::writeCaptured(const std::vector<std::int16_t>& captured, std::string* error) const {
    // The microphone's 48 kHz to the settings' rate; every channel carries it at its own
    // level, as the one microphone it is.
    const int rate = static_cast<int>(settings_.sampleRate);
    const std::size_t channels = static_cast<std::size_t>(settings_.numberOfChannels);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, rate, &mono, AV_SAMPLE_FMT_S16, AudioCapture::kSampleRate, 0,
                            nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        *error = "no resampler for the recording";
        return false;
    }
    // At most kMaximumSeconds of capture: the counts fit an int.
    const int in = static_cast<int>(captured.size());
    // 48000 captured samples at a rate of 44100 give 44100 frames, plus 4096 spare for what the
    // resampler holds back.
    const int room = static_cast<int>(av_rescale_rnd(in, rate, AudioCapture::kSampleRate, AV_ROUND_UP)) + 4096;
    std::vector<float> converted(static_cast<std::size_t>(room));
    std::uint8_t* outs[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
    const std::uint8_t* ins[1] = {reinterpret_cast<const std::uint8_t*>(captured.data())};
    int got = in > 0 ? swr_convert(swr, outs, room, ins, in) : 0;
    if (got >= 0) {
        outs[0] = reinterpret_cast<std::uint8_t*>(converted.data() + got);
        // A null input drains the samples still delayed inside the resampler; without it the end
        // of the recording would be cut. They go right after the first `got` frames, and a
        // negative result replaces the count as an error.
        const int tail = swr_convert(swr, outs, room - got, nullptr, 0);
        got = tail < 0 ? tail : got + tail;
    }
    swr_free(&swr);
    if (got < 0) {
        *error = "resampling the recording failed";
        return false;
    }
    return write(got,
                 [&](float* out, std::size_t frames, std::int64_t done) {
                     // `done` frames are already in the file, so frame i of this block is
                     // converted[done + i], repeated once per channel.
                     for (std::size_t i = 0; i < frames; ++i)
                         std::fill_n(out + i * channels, channels, converted[static_cast<std::size_t>(done) + i]);
                 },
                 error);
}

bool AudioRecorder::write(std::int64_t total, const Fill& fill, std::string* error) const {
    AudioFileFormat format;
    format.sampleRate = static_cast<int>(settings_.sampleRate);
    format.channels = settings_.numberOfChannels;
    // At quality 96 or above stereo gets 128000 and mono 64000; below it, 64000 and 32000.
    format.bitRate = settings_.encoderAudioQuality >= 96 ? 128000 * format.channels / 2 : 64000 * format.channels / 2;
    return writeAudioFile(path_, format, total, fill, error);
}

}  // namespace pf

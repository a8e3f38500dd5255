#include "Platform/Media/AudioRecorder.h"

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

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Frees what one encoding made, on every way out.
struct RecorderEncoding {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~RecorderEncoding() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (out && out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
    }
    bool drain(AVStream* stream) {
        for (;;) {
            const int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

}  // namespace

AudioCaptureSource AudioRecorder::toneSource() {
    return [](float* out, std::size_t frames, int channels, double rate, double start) {
        for (std::size_t i = 0; i < frames; ++i) {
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
    if (!(settings.sampleRate >= 8000 && settings.sampleRate <= 96000) || settings.numberOfChannels < 1 ||
        settings.numberOfChannels > 2) {
        *err = "unsupported sample rate or channel count";
        return nullptr;
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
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
    const TimeInterval seconds = std::min(currentTime(), kMaximumSeconds);
    recording_ = false;
    std::string error;
    bool ok = false;
    if (live_) {
        std::vector<std::int16_t> captured(live_->available());
        captured.resize(live_->read(captured.data(), captured.size()));
        live_.reset();  // the last tap closed stops the microphone
        ok = writeCaptured(captured, &error);
    } else {
        const AudioCaptureSource source = sharedCaptureSource();
        const int rate = static_cast<int>(settings_.sampleRate);
        const int channels = settings_.numberOfChannels;
        ok = write(static_cast<std::int64_t>(std::llround(seconds * rate)),
                   [&](float* out, std::size_t frames, std::int64_t done) {
                       source(out, frames, channels, rate, static_cast<double>(done) / rate);
                   },
                   &error);
    }
    if (!ok) std::fprintf(stderr, "audio recorder: %s\n", error.c_str());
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
    const int room = static_cast<int>(av_rescale_rnd(in, rate, AudioCapture::kSampleRate, AV_ROUND_UP)) + 4096;
    std::vector<float> converted(static_cast<std::size_t>(room));
    std::uint8_t* outs[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
    const std::uint8_t* ins[1] = {reinterpret_cast<const std::uint8_t*>(captured.data())};
    int got = in > 0 ? swr_convert(swr, outs, room, ins, in) : 0;
    if (got >= 0) {
        outs[0] = reinterpret_cast<std::uint8_t*>(converted.data() + got);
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
                     for (std::size_t i = 0; i < frames; ++i)
                         std::fill_n(out + i * channels, channels, converted[static_cast<std::size_t>(done) + i]);
                 },
                 error);
}

bool AudioRecorder::write(std::int64_t total, const Fill& fill, std::string* error) const {
    av_log_set_level(AV_LOG_QUIET);
    const std::string partial = path_ + ".part";
    RecorderEncoding e;
    const char* container = endsWith(path_, ".caf") ? "caf" : "mp4";
    if (avformat_alloc_output_context2(&e.out, nullptr, container, partial.c_str()) < 0 || !e.out) {
        *error = "no muxer for the recording";
        return false;
    }
    // This FFmpeg cannot put AAC into a Core Audio Format file: there the sound is kept
    // as 16-bit linear PCM, the settings' own bit depth.
    const bool caf = std::string(container) == "caf";
    const AVCodec* encoder = avcodec_find_encoder(caf ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_AAC);
    if (!encoder || !(e.codec = avcodec_alloc_context3(encoder))) {
        *error = "no encoder for the recording";
        return false;
    }
    const int rate = static_cast<int>(settings_.sampleRate);
    const int channels = settings_.numberOfChannels;
    e.codec->sample_rate = rate;
    e.codec->sample_fmt = caf ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&e.codec->ch_layout, channels);
    if (!caf) e.codec->bit_rate = settings_.encoderAudioQuality >= 96 ? 128000 * channels / 2 : 64000 * channels / 2;
    e.codec->time_base = AVRational{1, rate};
    if (e.out->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, encoder, nullptr) < 0) {
        *error = "the encoder refused the settings";
        return false;
    }
    AVStream* stream = avformat_new_stream(e.out, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, e.codec) < 0) {
        *error = "no stream for the recording";
        return false;
    }
    stream->time_base = e.codec->time_base;
    const int opened = avio_open(&e.out->pb, partial.c_str(), AVIO_FLAG_WRITE);
    const int header = opened < 0 ? opened : avformat_write_header(e.out, nullptr);
    if (header < 0) {
        char why[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(header, why, sizeof why);
        *error = "cannot write " + partial + ": " + why;
        return false;
    }
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = rate;
    e.frame->nb_samples = frameSize;
    av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
    if (av_frame_get_buffer(e.frame, 0) < 0) {
        *error = "out of memory";
        return false;
    }
    std::vector<float> interleaved(static_cast<std::size_t>(frameSize * channels));
    bool ok = true;
    for (std::int64_t done = 0; ok && done < total; done += frameSize) {
        const int count = static_cast<int>(std::min<std::int64_t>(frameSize, total - done));
        std::fill(interleaved.begin(), interleaved.end(), 0.0f);
        fill(interleaved.data(), static_cast<std::size_t>(count), done);
        ok = av_frame_make_writable(e.frame) >= 0;
        for (int c = 0; ok && c < channels; ++c)
            for (int i = 0; i < frameSize; ++i) {
                const float v = i < count ? std::clamp(interleaved[static_cast<std::size_t>(i * channels + c)], -1.0f, 1.0f)
                                          : 0.0f;
                if (caf)
                    reinterpret_cast<std::int16_t*>(e.frame->data[0])[i * channels + c] =
                        static_cast<std::int16_t>(std::lround(v * 32767.0f));
                else
                    reinterpret_cast<float*>(e.frame->data[c])[i] = v;
            }
        e.frame->nb_samples =
            count < frameSize && (caf || e.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) ? count : frameSize;
        e.frame->pts = done;
        ok = ok && avcodec_send_frame(e.codec, e.frame) >= 0 && e.drain(stream);
    }
    ok = ok && avcodec_send_frame(e.codec, nullptr) >= 0 && e.drain(stream) && av_write_trailer(e.out) >= 0;
    avio_closep(&e.out->pb);
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(partial, ec);
        *error = "encoding the recording failed";
        return false;
    }
    std::filesystem::rename(partial, path_, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        *error = "cannot move the recording into place";
        return false;
    }
    return true;
}

}  // namespace pf

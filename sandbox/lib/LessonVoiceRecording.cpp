#include "LessonVoiceRecording.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Platform/Media/MediaCodecs.h"

namespace kvr::sandbox {

namespace {

constexpr std::size_t kVoiceRecordingMaxVoices = 64;
// How far past its arrival a frame's time stamp may place it: a sender's jitter buffer,
// not a stamp hours ahead that would have the track grow to its longest at once.
constexpr std::int64_t kVoiceRecordingMaxAheadSamples = 5 * LessonVoiceRecording::kSampleRate;
constexpr std::int64_t kVoiceRecordingMaxSamples =
    static_cast<std::int64_t>(LessonVoiceRecording::kMaxSeconds) * LessonVoiceRecording::kSampleRate;

struct VoiceEncoding {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~VoiceEncoding() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (out) {
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }
    bool drain(AVStream* stream) {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

}  // namespace

LessonVoiceRecording::LessonVoiceRecording(double originSeconds) : origin_(originSeconds) {}

LessonVoiceRecording::~LessonVoiceRecording() = default;

void LessonVoiceRecording::add(std::uint64_t voice, const std::uint8_t* data, std::size_t size,
                               std::uint32_t timestampMs, double arrivalSeconds) {
    auto found = voices_.find(voice);
    if (found == voices_.end()) {
        if (voices_.size() >= kVoiceRecordingMaxVoices) voices_.erase(voices_.begin());
        Voice v;
        v.decoder = pf::OpusVoiceDecoder::create(kSampleRate);
        if (!v.decoder) return;
        const double at = std::clamp(arrivalSeconds - origin_, 0.0, kMaxSeconds);
        v.base = static_cast<std::int64_t>(std::llround(at * kSampleRate)) -
                 static_cast<std::int64_t>(timestampMs) * kSampleRate / 1000;
        found = voices_.emplace(voice, std::move(v)).first;
    }
    const std::int64_t start = found->second.base + static_cast<std::int64_t>(timestampMs) * kSampleRate / 1000;
    const auto arrived = static_cast<std::int64_t>(
        std::llround(std::clamp(arrivalSeconds - origin_, 0.0, kMaxSeconds) * kSampleRate));
    if (start < 0 || start >= kVoiceRecordingMaxSamples || start > arrived + kVoiceRecordingMaxAheadSamples) return;
    const std::vector<std::int16_t> samples = found->second.decoder->decode(data, size);
    if (samples.empty()) return;
    const std::int64_t end = std::min<std::int64_t>(start + static_cast<std::int64_t>(samples.size()),
                                                    kVoiceRecordingMaxSamples);
    if (end > static_cast<std::int64_t>(mix_.size())) mix_.resize(static_cast<std::size_t>(end), 0);
    for (std::int64_t i = start; i < end; ++i) {
        const int sum = mix_[static_cast<std::size_t>(i)] + samples[static_cast<std::size_t>(i - start)];
        mix_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
}

void LessonVoiceRecording::extendTo(double wallSeconds) {
    const double at = std::clamp(wallSeconds - origin_, 0.0, kMaxSeconds);
    const auto end = static_cast<std::size_t>(std::llround(at * kSampleRate));
    if (end > mix_.size()) mix_.resize(end, 0);
}

double LessonVoiceRecording::seconds() const { return static_cast<double>(mix_.size()) / kSampleRate; }

bool LessonVoiceRecording::write(const Track& track, const std::string& path, std::string* error) {
    av_log_set_level(AV_LOG_QUIET);
    const std::string partial = path + ".part";
    VoiceEncoding e;
    if (avformat_alloc_output_context2(&e.out, nullptr, "mp4", partial.c_str()) < 0 || !e.out) {
        *error = "no MPEG-4 muxer";
        return false;
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!encoder || !(e.codec = avcodec_alloc_context3(encoder))) {
        *error = "no AAC encoder";
        return false;
    }
    e.codec->sample_rate = kSampleRate;
    e.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&e.codec->ch_layout, &mono);
    e.codec->bit_rate = 32000;
    e.codec->time_base = AVRational{1, kSampleRate};
    if (e.out->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, encoder, nullptr) < 0) {
        *error = "the encoder refused the settings";
        return false;
    }
    AVStream* stream = avformat_new_stream(e.out, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, e.codec) < 0) {
        *error = "no stream";
        return false;
    }
    stream->time_base = e.codec->time_base;
    // The index first, so the replay can stream the file from its start.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "faststart", 0);
    const bool opened = avio_open(&e.out->pb, partial.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                        avformat_write_header(e.out, &options) >= 0;
    av_dict_free(&options);
    if (!opened) {
        *error = "cannot write " + partial;
        return false;
    }
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet) {
        *error = "out of memory";
        return false;
    }
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = kSampleRate;
    e.frame->nb_samples = frameSize;
    av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
    if (av_frame_get_buffer(e.frame, 0) < 0) {
        *error = "out of memory";
        return false;
    }
    const auto total = static_cast<std::int64_t>(track.samples.size());
    bool ok = true;
    for (std::int64_t done = 0; ok && done < total; done += frameSize) {
        ok = av_frame_make_writable(e.frame) >= 0;
        if (!ok) break;
        auto* out = reinterpret_cast<float*>(e.frame->data[0]);
        for (int i = 0; i < frameSize; ++i)
            out[i] = done + i < total ? track.samples[static_cast<std::size_t>(done + i)] / 32768.0f : 0.0f;
        e.frame->pts = done;
        ok = avcodec_send_frame(e.codec, e.frame) >= 0 && e.drain(stream);
    }
    ok = ok && avcodec_send_frame(e.codec, nullptr) >= 0 && e.drain(stream) && av_write_trailer(e.out) >= 0;
    avio_closep(&e.out->pb);
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(partial, ec);
        *error = "encoding the lesson's sound failed";
        return false;
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        *error = "cannot move the lesson's sound into place";
        return false;
    }
    return true;
}

}  // namespace kvr::sandbox

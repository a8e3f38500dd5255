#include "Platform/Media/AudioFileDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>

namespace pf {

namespace {

// Audio of an hour's lesson is a few tens of megabytes; a packet larger than this is not
// one of a voice track.
constexpr int kAudioDecoderMaxPacketBytes = 1 << 20;
// A stream whose packets keep failing to decode, this many in a row, cannot be read on:
// its data is damaged there, not merely noisy.
constexpr int kAudioDecoderMaxBadPackets = 64;
// Sound that stops this close to where the sample table ends is its end (an encoder's
// padding, a last frame cut short), not a failure.
constexpr std::int64_t kIndexEndSlack = AudioFileDecoder::kSampleRate / 4;
// The most silence put in for packets that did not decode: more than the longest run of bad
// packets that is read on (64 of at most 2,048 samples at 8 kHz).
constexpr std::int64_t kMaxFilledGap = std::int64_t{AudioFileDecoder::kSampleRate} * 20;
// What a voice track's header may claim. Outside these the file is damaged or made to
// hurt: a resampler from 545 MHz, or to 48 kHz from 1 Hz, takes seconds and hundreds of
// megabytes before it gives a sample.
constexpr int kAudioDecoderMinRate = 4000;
constexpr int kAudioDecoderMaxRate = 384000;
constexpr int kAudioDecoderMaxChannels = 16;
constexpr int kAudioDecoderMaxFrameSamples = 1 << 16;
constexpr int kAudioDecoderMaxBlockAlign = 1 << 16;
// No codec a voice is kept in spends fewer bytes on a second of it (silence, a muted
// lesson's, costs AAC at 8 kHz about 64 with its table, at 4 kHz half that): a file that
// claims more time than its bytes can hold is damaged. A replay of it would show hundreds
// of hours and never fill enough of them to start.
constexpr std::int64_t kAudioDecoderMinBytesPerSecond = 16;

std::string audioDecoderError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct AudioFileDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool drained = false;
    // Bad packets since the last one that decoded.
    int badPackets = 0;
    // Time stamp of the last packet of the stream read, in its time base.
    std::int64_t lastRead = AV_NOPTS_VALUE;
    // The demuxer stopped before a packet its own index lists (the sample table points at
    // data the source does not give): the sample where the index ends, else -1.
    std::int64_t indexEnd = -1;
    // A sample came out since the open or the last seek.
    bool gaveSound = false;
    // Where the sound decoded so far ends, in output samples from the stream's start (-1:
    // not known yet); a frame stamped later follows packets that did not decode.
    std::int64_t nextOut = -1;

    // What the resampler takes. A stream may change it on the way (a channel mode that
    // switches, or a hostile file whose header says one thing and its frames another).
    AVChannelLayout inLayout{};
    int inFormat = -1;
    int inRate = 0;

    // The resampler for sound of this layout, format and rate, made anew when it differs
    // from what it took so far; false, the old one kept, for sound it cannot take.
    bool resampleFrom(const AVChannelLayout& layout, int sampleFormat, int rate) {
        if (resampler && sampleFormat == inFormat && rate == inRate && av_channel_layout_compare(&layout, &inLayout) == 0)
            return true;
        if (rate < kAudioDecoderMinRate || rate > kAudioDecoderMaxRate || layout.nb_channels <= 0 ||
            layout.nb_channels > kAudioDecoderMaxChannels || sampleFormat < 0 || sampleFormat >= AV_SAMPLE_FMT_NB)
            return false;
        AVChannelLayout copy{};
        if (av_channel_layout_copy(&copy, &layout) < 0) return false;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* made = nullptr;
        if (swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_S16, kSampleRate, &copy,
                                static_cast<AVSampleFormat>(sampleFormat), rate, 0, nullptr) < 0 ||
            swr_init(made) < 0) {
            swr_free(&made);
            av_channel_layout_uninit(&copy);
            return false;
        }
        swr_free(&resampler);
        resampler = made;
        av_channel_layout_uninit(&inLayout);
        inLayout = copy;
        inFormat = sampleFormat;
        inRate = rate;
        return true;
    }

    // The silence owed before the frame just decoded, and where the sound then ends.
    std::int64_t frameGap() {
        AVStream* s = format->streams[stream];
        // The frame's own rate, which the resampler has just taken (so within bounds).
        const std::int64_t length = av_rescale(frame->nb_samples, kSampleRate, inRate);
        const std::int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) {
            if (nextOut >= 0) nextOut += length;
            return 0;
        }
        const std::int64_t at =
            av_rescale_q(ts - (s->start_time != AV_NOPTS_VALUE ? s->start_time : 0), s->time_base, AVRational{1, kSampleRate});
        const std::int64_t gap = nextOut >= 0 ? at - nextOut : 0;
        nextOut = at + length;
        // Less than a hundredth of a second is rounding; more than kMaxFilledGap is a stamp
        // gone wrong, not lost packets.
        return gap > kSampleRate / 100 && gap <= kMaxFilledGap ? gap : 0;
    }

    // The stream's packet just read, to the decoder; one it cannot take counts as bad.
    void sendPacket() {
        const std::int64_t at = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (at != AV_NOPTS_VALUE) lastRead = lastRead == AV_NOPTS_VALUE ? at : std::max(lastRead, at);
        // An empty packet would be taken as the end of the stream.
        if (packet->size <= 0 || packet->size > kAudioDecoderMaxPacketBytes || avcodec_send_packet(codec, packet) < 0)
            ++badPackets;
    }
    // The demuxer has no more packets: the decoder is told to give what it holds.
    void drain() {
        drained = true;
        demuxerEnded();
        avcodec_send_packet(codec, nullptr);
    }
    // Called when the demuxer gives no more packets. Only demuxers that build the whole
    // index from the file's table (MPEG-4) list packets not yet read; the others index
    // what they have read.
    void demuxerEnded() {
        AVStream* s = format->streams[stream];
        const int entries = avformat_index_get_entries_count(s);
        if (entries <= 0) return;
        const AVIndexEntry* last = avformat_index_get_entry(s, entries - 1);
        if (!last || last->timestamp == AV_NOPTS_VALUE || (lastRead != AV_NOPTS_VALUE && last->timestamp <= lastRead))
            return;
        std::int64_t at = last->timestamp;
        if (s->start_time != AV_NOPTS_VALUE) at -= s->start_time;
        indexEnd = std::max<std::int64_t>(0, av_rescale_q(at, s->time_base, AVRational{1, kSampleRate}));
    }

    ~Impl() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        av_channel_layout_uninit(&inLayout);
        avcodec_free_context(&codec);
        if (format) avformat_close_input(&format);
    }
};

AudioFileDecoder::AudioFileDecoder() : impl_(std::make_unique<Impl>()) {}
AudioFileDecoder::~AudioFileDecoder() = default;

std::unique_ptr<AudioFileDecoder> AudioFileDecoder::open(const std::string& pathOrUrl, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<AudioFileDecoder> {
        if (error) *error = why;
        return nullptr;
    };
    if (pathOrUrl.empty()) return fail("no source");
    // Broken replay audio is reported through `error`, not the library's console lines.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    std::unique_ptr<AudioFileDecoder> d(new AudioFileDecoder());
    Impl& m = *d->impl_;
    AVDictionary* options = nullptr;
    // No container may pull in other sources (playlists, concat lists, ...) of its own.
    av_dict_set(&options, "protocol_whitelist", "file,http,https,tcp,tls", 0);
    av_dict_set(&options, "rw_timeout", "15000000", 0);
    int rc = avformat_open_input(&m.format, pathOrUrl.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return fail("open: " + audioDecoderError(rc));
    if ((rc = avformat_find_stream_info(m.format, nullptr)) < 0) return fail("probe: " + audioDecoderError(rc));
    const AVCodec* codec = nullptr;
    m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m.stream < 0 || !codec) return fail("no audio stream");
    AVStream* stream = m.format->streams[m.stream];
    m.codec = avcodec_alloc_context3(codec);
    if (!m.codec || avcodec_parameters_to_context(m.codec, stream->codecpar) < 0) return fail("codec parameters");
    // Frames then carry the stream's time, an encoder's delay dropped at the start included.
    m.codec->pkt_timebase = stream->time_base;
    if ((rc = avcodec_open2(m.codec, codec, nullptr)) < 0) return fail("codec: " + audioDecoderError(rc));
    const int rate = m.codec->sample_rate;
    const int channels = m.codec->ch_layout.nb_channels;
    if (rate <= 0 || channels <= 0) return fail("no sample format");
    if (rate < kAudioDecoderMinRate || rate > kAudioDecoderMaxRate || channels > kAudioDecoderMaxChannels)
        return fail("damaged file: " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
    const AVCodecParameters* par = stream->codecpar;
    // A local file's length bounds what its header may say of a block; a stream's is unknown.
    const std::int64_t fileBytes = m.format->pb ? avio_size(m.format->pb) : -1;
    if (par->block_align < 0 || par->block_align > kAudioDecoderMaxBlockAlign ||
        (fileBytes > 0 && par->block_align > fileBytes) || par->frame_size < 0 ||
        par->frame_size > kAudioDecoderMaxFrameSamples)
        return fail("damaged file: block of " + std::to_string(par->block_align) + " bytes");
    if (!m.resampleFrom(m.codec->ch_layout, m.codec->sample_fmt, m.codec->sample_rate)) return fail("resampler");
    m.packet = av_packet_alloc();
    m.frame = av_frame_alloc();
    if (!m.packet || !m.frame) return fail("memory");
    if (m.format->duration > 0 && m.format->duration != AV_NOPTS_VALUE) {
        // Microseconds to samples without overflow for any length a container can state.
        d->durationSamples_ = av_rescale(m.format->duration, kSampleRate, AV_TIME_BASE);
    } else if (stream->duration > 0) {
        d->durationSamples_ = av_rescale_q(stream->duration, stream->time_base, AVRational{1, kSampleRate});
    }
    if (const std::int64_t seconds = d->durationSamples_ / kSampleRate;
        fileBytes > 0 && seconds > fileBytes / kAudioDecoderMinBytesPerSecond + 1)
        return fail("damaged file: " + std::to_string(seconds) + " s in " + std::to_string(fileBytes) + " bytes");
    // A sample table that points past the data, or at bytes that are no sound, gives no
    // sample at all: found here, at the cost of the first packets (kept for the first
    // read), rather than as a replay that opens and plays nothing.
    if (!d->decodeMore()) {
        if (d->failed_) return fail(d->error_);
        // A recording of nothing (a microphone that gave no sample) is whole, only empty:
        // it claims no time, and no packet was read, none bad, none its table lists unread.
        const Impl& m = *d->impl_;
        if (d->durationSamples_ > kIndexEndSlack || m.lastRead != AV_NOPTS_VALUE || m.badPackets > 0 || m.indexEnd >= 0)
            return fail("damaged file: no sound at its start");
    }
    return d;
}

bool AudioFileDecoder::decodeMore() {
    Impl& m = *impl_;
    while (true) {
        int rc = avcodec_receive_frame(m.codec, m.frame);
        if (rc == 0 && !m.resampleFrom(m.frame->ch_layout, m.frame->format, m.frame->sample_rate)) {
            // A frame of sound no resampler takes is a packet that did not decode.
            av_frame_unref(m.frame);
            rc = AVERROR_INVALIDDATA;
        }
        if (rc == 0) {
            m.badPackets = 0;
            m.gaveSound = true;
            // Packets that did not decode keep their time as silence, so what follows stays
            // where the lesson had it (the board beside it included).
            const std::int64_t gap = m.frameGap();
            // What was read goes; the silence owed, then the frame's sound, follow what waits.
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_));
            pendingAt_ = 0;
            pending_.resize(pending_.size() + static_cast<std::size_t>(gap), std::int16_t{0});
            const int room = swr_get_out_samples(m.resampler, m.frame->nb_samples);
            int got = 0;
            if (room > 0) {
                const std::size_t at = pending_.size();
                pending_.resize(at + static_cast<std::size_t>(room));
                std::uint8_t* outs[1] = {reinterpret_cast<std::uint8_t*>(pending_.data() + at)};
                got = swr_convert(m.resampler, outs, room, const_cast<const std::uint8_t**>(m.frame->extended_data),
                                  m.frame->nb_samples);
                pending_.resize(at + static_cast<std::size_t>(std::max(got, 0)));
            }
            av_frame_unref(m.frame);
            if (got > 0) return true;
            continue;
        }
        if (rc == AVERROR_EOF) {
            endOfPackets();
            return false;
        }
        if (rc != AVERROR(EAGAIN)) ++m.badPackets;
        if (m.badPackets > kAudioDecoderMaxBadPackets) {
            stopFailed("damaged file: " + std::to_string(m.badPackets) + " packets in a row do not decode");
            return false;
        }
        if (m.drained) {
            // Nothing more will come out of a drained decoder.
            if (rc == AVERROR(EAGAIN)) {
                endOfPackets();
                return false;
            }
            continue;
        }
        rc = av_read_frame(m.format, m.packet);
        if (rc < 0) {
            m.drain();
            continue;
        }
        if (m.packet->stream_index == m.stream) m.sendPacket();
        av_packet_unref(m.packet);
    }
}

void AudioFileDecoder::endOfPackets() {
    const Impl& m = *impl_;
    // Decoded so far: the next read's sample, what waits for it, less what a seek drops.
    const std::int64_t reached =
        position_ + static_cast<std::int64_t>(pending_.size() - pendingAt_) - std::max<std::int64_t>(skip_, 0);
    if (m.indexEnd >= 0 && reached + kIndexEndSlack < m.indexEnd) {
        // The sound stops short of where the table says it goes on (a demuxer that hands a
        // damaged sample as the rest of the file may still have given all of it).
        stopFailed("damaged file: its sample table points past its data");
    } else if (!m.gaveSound && m.badPackets > 0) {
        // A seek into a stretch where nothing decodes up to the end.
        stopFailed("damaged file: no packet from here on decodes");
    }
}

void AudioFileDecoder::stopFailed(const std::string& why) {
    failed_ = true;
    if (error_.empty()) error_ = why;
}

std::size_t AudioFileDecoder::read(std::vector<std::int16_t>& out, std::size_t count) {
    std::size_t given = 0;
    while (given < count && !atEnd_) {
        if (pendingAt_ >= pending_.size()) {
            if (!decodeMore()) {
                atEnd_ = true;
                break;
            }
        }
        std::size_t available = pending_.size() - pendingAt_;
        if (skip_ > 0) {
            const std::size_t dropped = static_cast<std::size_t>(std::min<std::int64_t>(skip_, static_cast<std::int64_t>(available)));
            pendingAt_ += dropped;
            skip_ -= static_cast<std::int64_t>(dropped);
            continue;
        }
        const std::size_t n = std::min(available, count - given);
        out.insert(out.end(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_),
                   pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_ + n));
        pendingAt_ += n;
        given += n;
        position_ += static_cast<std::int64_t>(n);
    }
    return given;
}

bool AudioFileDecoder::seekToSample(std::int64_t sample) {
    Impl& m = *impl_;
    sample = std::max<std::int64_t>(0, sample);
    AVStream* stream = m.format->streams[m.stream];
    const std::int64_t target = av_rescale_q(sample, AVRational{1, kSampleRate}, stream->time_base);
    if (av_seek_frame(m.format, m.stream, target, AVSEEK_FLAG_BACKWARD) < 0) {
        if (av_seek_frame(m.format, m.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    }
    avcodec_flush_buffers(m.codec);
    // What the resampler still holds of the old place is dropped, not rebuilt: building it
    // is the costly part, and a drag seeks many times.
    if (const std::int64_t held = swr_get_delay(m.resampler, kSampleRate); held > 0)
        swr_drop_output(m.resampler, static_cast<int>(std::min<std::int64_t>(held, 1 << 20)));
    pending_.clear();
    pendingAt_ = 0;
    m.drained = false;
    m.badPackets = 0;
    m.lastRead = AV_NOPTS_VALUE;
    m.indexEnd = -1;
    m.gaveSound = false;
    // From the first frame after the landing on (an encoder's delay dropped there is no gap).
    m.nextOut = -1;
    atEnd_ = false;
    failed_ = false;
    error_.clear();
    // Decode from the key point the demuxer found and drop up to the asked sample, so the
    // next sample read is exactly that one whatever the packet boundaries.
    std::int64_t landed = 0;
    while (true) {
        const int rc = av_read_frame(m.format, m.packet);
        if (rc < 0) {
            m.drain();
            landed = sample;
            break;
        }
        if (m.packet->stream_index != m.stream) {
            av_packet_unref(m.packet);
            continue;
        }
        const std::int64_t pts = m.packet->pts != AV_NOPTS_VALUE ? m.packet->pts : m.packet->dts;
        landed = pts == AV_NOPTS_VALUE ? 0 : av_rescale_q(pts, stream->time_base, AVRational{1, kSampleRate});
        if (stream->start_time != AV_NOPTS_VALUE)
            landed -= av_rescale_q(stream->start_time, stream->time_base, AVRational{1, kSampleRate});
        m.sendPacket();
        av_packet_unref(m.packet);
        break;
    }
    landed = std::clamp<std::int64_t>(landed, 0, sample);
    skip_ = sample - landed;
    position_ = sample;
    return true;
}

}  // namespace pf

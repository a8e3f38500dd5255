/*
 * Encodes sound pulled from a callback into an audio file through FFmpeg: 16-bit PCM for a path
 * ending in .caf, AAC in MP4 for any other. The sound passes block by block from the fill callback
 * through a float buffer into the encoder's frame, and the resulting packets go to the muxer.
 * Everything is written to a ".part" file beside the target, which takes the final name only after
 * the trailer is written. The caller must pass a valid error string, as failures write to it
 * directly.
 */
#include "Platform/Media/AudioFileWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace pf {

namespace {

// The length test comes first, since the subtraction would wrap for a shorter text. Case counts:
// ".CAF" does not match ".caf".
bool endsWithText(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Frees what one encoding made, on every way out.
struct AudioFileEncoding {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~AudioFileEncoding() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // avformat_free_context does not close the file, so that happens first. After a normal run
        // pb is already null here.
        if (out && out->pb) avio_closep(&out->pb);
        avformat_free_context(out);
    }
    // Writes out the packets the encoder has ready. Wanting more input (EAGAIN) and being fully
    // flushed (EOF) both count as success.
    bool drain(AVStream* stream) {
        for (;;) {
            const int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return false;
            // avformat_write_header may have given the stream another time base than the codec's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

}  // namespace

bool writeAudioFile(const std::string& path, const AudioFileFormat& format, std::int64_t total, const AudioFill& fill,
                    std::string* error) {
    av_log_set_level(AV_LOG_QUIET);
    const std::string partial = path + ".part";
    AudioFileEncoding e;
    // Named outright, because the ".part" ending tells FFmpeg nothing about the container.
    const char* container = endsWithText(path, ".caf") ? "caf" : "mp4";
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
    const int rate = format.sampleRate;
    const int channels = format.channels;
    e.codec->sample_rate = rate;
    // This choice sets how the loop below stores samples: S16 interleaves the channels in data[0],
    // FLTP has one plane per channel.
    e.codec->sample_fmt = caf ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&e.codec->ch_layout, channels);
    if (!caf) e.codec->bit_rate = format.bitRate;
    // One tick is one sample, so a frame's pts is simply its first sample's index.
    e.codec->time_base = AVRational{1, rate};
    // Such a container keeps the codec's setup in its header, not in the packets; the flag must be
    // set before the encoder opens.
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
    // With the index first, a player can stream the file from its start.
    AVDictionary* options = nullptr;
    if (format.indexFirst && !caf) av_dict_set(&options, "movflags", "faststart", 0);
    const int opened = avio_open(&e.out->pb, partial.c_str(), AVIO_FLAG_WRITE);
    const int header = opened < 0 ? opened : avformat_write_header(e.out, &options);
    av_dict_free(&options);
    if (header < 0) {
        char why[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(header, why, sizeof why);
        *error = "cannot write " + partial + ": " + why;
        return false;
    }
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    // The PCM encoder states no frame size, so any block length will do there.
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
    // A total of 2,500 with frames of 1,024 gives blocks of 1,024, 1,024 and 452. A total of 0
    // skips the loop and leaves a file without sound.
    for (std::int64_t done = 0; ok && done < total; done += frameSize) {
        const int count = static_cast<int>(std::min<std::int64_t>(frameSize, total - done));
        std::fill(interleaved.begin(), interleaved.end(), 0.0f);
        // The count is per channel, and done is the position of the block's first sample.
        fill(interleaved.data(), static_cast<std::size_t>(count), done);
        // The encoder may still hold the buffer of the frame sent before; this gives the frame its
        // own copy then.
        ok = av_frame_make_writable(e.frame) >= 0;
        for (int c = 0; ok && c < channels; ++c)
            for (int i = 0; i < frameSize; ++i) {
                // Without the clamp, loud input would overflow 16 bits: 1.0 becomes 32767 and -1.0
                // becomes -32767.
                const float v = i < count ? std::clamp(interleaved[static_cast<std::size_t>(i * channels + c)], -1.0f, 1.0f)
                                          : 0.0f;
                if (caf)
                    reinterpret_cast<std::int16_t*>(e.frame->data[0])[i * channels + c] =
                        static_cast<std::int16_t>(std::lround(v * 32767.0f));
                else
                    reinterpret_cast<float*>(e.frame->data[c])[i] = v;
            }
        // Only the last block can be short. In the example PCM sends just its 452 samples, while
        // an encoder with fixed frames gets 1,024, the last 572 silent.
        e.frame->nb_samples =
            count < frameSize && (caf || e.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) ? count : frameSize;
        e.frame->pts = done;
        ok = ok && avcodec_send_frame(e.codec, e.frame) >= 0 && e.drain(stream);
    }
    // The null frame makes the encoder give up the packets it still holds; they must be written
    // before the trailer.
    ok = ok && avcodec_send_frame(e.codec, nullptr) >= 0 && e.drain(stream) && av_write_trailer(e.out) >= 0;
    // Closed before the rename, so buffered bytes reach the file and no open handle blocks the
    // move.
    avio_closep(&e.out->pb);
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(partial, ec);
        *error = "encoding the recording failed";
        return false;
    }
    // An earlier file at this path stays untouched until here, then is replaced.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        *error = "cannot move the recording into place";
        return false;
    }
    return true;
}

}  // namespace pf

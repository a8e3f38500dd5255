#include "Platform/Media/MediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaFileSupport.h"
#include "Platform/UI/ImageSource.h"

namespace pf {

namespace {

// A file's bytes, read with positioned reads so one source may serve two readers.
class MediaFileBytes final : public MediaByteSource {
public:
    explicit MediaFileBytes(std::FILE* file) : file_(file) {}
    ~MediaFileBytes() override { std::fclose(file_); }
    std::int64_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        if (cancelled_) return -1;
        std::lock_guard<std::mutex> lock(mutex_);
        if (offset > static_cast<std::uint64_t>(INT64_MAX) || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
            return -1;
        const std::size_t n = std::fread(out, 1, size, file_);
        if (n == 0 && std::ferror(file_)) return -1;
        return static_cast<std::int64_t>(n);
    }
    std::int64_t length() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fseeko(file_, 0, SEEK_END) != 0) return -1;
        return static_cast<std::int64_t>(ftello(file_));
    }
    void cancel() override { cancelled_ = true; }

private:
    std::FILE* file_;
    std::mutex mutex_;
    std::atomic<bool> cancelled_{false};
};

constexpr int kMediaFileIoBufferBytes = 64 * 1024;

// Bytes read lately, kept in a few windows. A fragment holds its pictures in one run and
// its sound in another, and the demuxer hands their packets out in time order, going back
// and forth between the two runs a packet at a time: without these, every turn read a
// whole buffer again (a stream asked its loader again), several times the file in all.
constexpr std::size_t kMediaFileIoWindows = 4;
constexpr std::size_t kMediaFileIoWindowBytes = kMediaFileIoBufferBytes;

struct MediaFileIoWindow {
    std::uint64_t start = 0;
    std::vector<std::uint8_t> bytes;
    std::uint64_t used = 0;  // the turn it last served
};

// The reader's view of its source: a position, the windows and AVIO's callbacks.
struct MediaFileIo {
    std::shared_ptr<MediaByteSource> source;
    std::uint64_t position = 0;
    std::int64_t length = -1;
    std::array<MediaFileIoWindow, kMediaFileIoWindows> windows;
    std::uint64_t turn = 0;
    // A read failed, or ended before the known length. The demuxer reads on over the hole
    // (a header as zeros, a packet cut short) and would hand out the wrong frames: the
    // reader stops instead.
    bool failed = false;
};

int mediaFileIoRead(void* opaque, std::uint8_t* buf, int size) {
    auto* io = static_cast<MediaFileIo*>(opaque);
    if (size <= 0) return AVERROR(EINVAL);
    const std::uint64_t at = io->position;
    MediaFileIoWindow* window = nullptr;
    for (auto& w : io->windows)
        if (at >= w.start && at - w.start < w.bytes.size()) window = &w;
    if (!window) {
        // A window that ends where this read starts grows (a stream gives its bytes in short
        // reads); else the one that served longest ago is taken.
        for (auto& w : io->windows)
            if (!w.bytes.empty() && w.start + w.bytes.size() == at && w.bytes.size() < kMediaFileIoWindowBytes) window = &w;
        if (!window) {
            window = &*std::min_element(io->windows.begin(), io->windows.end(),
                                        [](const auto& a, const auto& b) { return a.used < b.used; });
            window->bytes.clear();
            window->start = at;
        }
        const std::size_t held = window->bytes.size();
        window->bytes.resize(kMediaFileIoWindowBytes);
        const std::int64_t n = io->source->readAt(at, window->bytes.data() + held, kMediaFileIoWindowBytes - held);
        window->bytes.resize(held + static_cast<std::size_t>(std::max<std::int64_t>(0, n)));
        if (n < 0 || (n == 0 && io->length >= 0 && at < static_cast<std::uint64_t>(io->length))) io->failed = true;
        if (n < 0) return AVERROR(EIO);
        if (n == 0) return AVERROR_EOF;
    }
    window->used = ++io->turn;
    const std::size_t from = static_cast<std::size_t>(at - window->start);
    const std::size_t n = std::min(static_cast<std::size_t>(size), window->bytes.size() - from);
    std::memcpy(buf, window->bytes.data() + from, n);
    io->position += n;
    return static_cast<int>(n);
}

std::int64_t mediaFileIoSeek(void* opaque, std::int64_t offset, int whence) {
    auto* io = static_cast<MediaFileIo*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return io->length >= 0 ? io->length : AVERROR(ENOSYS);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(io->position);
    else if (whence == SEEK_END) {
        if (io->length < 0) return AVERROR(ENOSYS);
        base = io->length;
    } else if (whence != SEEK_SET) return AVERROR(EINVAL);
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return AVERROR(EINVAL);
    io->position = static_cast<std::uint64_t>(target);
    return target;
}

// Packets read in a row that give no frame before the stream counts as broken.
constexpr int kMediaFileIdlePacketLimit = 2000;
// Packets read ahead to hand both streams' packets to the decoders in time order (a
// fragment may hold all its pictures before its sound), within a few megabytes.
constexpr std::size_t kMediaFileAheadPackets = 1000;
constexpr std::size_t kMediaFileAheadBytes = 32u << 20;

// Sound whose time is further than this from where the sound before it ended follows its
// own time: the short gaps at the joins of a merged recording would otherwise add up and
// put the sound ahead of the pictures. Times of sound that runs on agree to the sample.
constexpr double kMediaFileAudioGapFollowed = 0.02;

}  // namespace

std::shared_ptr<MediaByteSource> mediaFileByteSource(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    return std::make_shared<MediaFileBytes>(file);
}

std::uint64_t MediaFileReader::maxFramePixels() { return ui::ImageSource::kMaxPixels; }

struct MediaFileReader::Impl {
    MediaFileReaderOptions options;
    MediaFileIo io;
    AVIOContext* avio = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* videoCodec = nullptr;
    AVCodecContext* audioCodec = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    MediaFileInfo info;
    std::string error;
    bool demuxEnded = false;
    bool flushed = false;  // the decoders were told the input ended
    bool videoDrained = false;
    bool audioDrained = false;
    double dropBefore = -1;  // after a seek: frames before this time are dropped
    // After a seek, the last picture before the target: it is the one on screen at the
    // target when no picture starts exactly there. `stash` is a picture kept back while it
    // goes out first.
    AVFrame* held = nullptr;
    AVFrame* stash = nullptr;
    // Packets read ahead, per stream, until both can be fed in time order.
    std::deque<AVPacket*> aheadVideo, aheadAudio;
    std::size_t aheadBytes = 0;
    int scaledWidth = 0, scaledHeight = 0;  // of a picture with square pixels, before turning
    std::vector<std::uint32_t> unturned;
    double audioNext = 0;    // time of the next resampled sample
    double reached = 0;      // the latest frame time given out

    ~Impl() {
        dropAhead();
        av_frame_free(&held);
        av_frame_free(&stash);
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&videoCodec);
        avcodec_free_context(&audioCodec);
        if (format) avformat_close_input(&format);
        if (avio) {
            av_freep(&avio->buffer);
            avio_context_free(&avio);
        }
    }

    bool fail(std::string text) {
        error = std::move(text);
        return false;
    }

    bool openCodec(int index, AVCodecContext** out) {
        AVStream* stream = format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) return fail("no decoder");
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        if (!ctx) return fail("out of memory");
        *out = ctx;
        if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0) return fail("bad codec parameters");
        ctx->thread_count = std::max(1, options.threads);
        ctx->thread_type = FF_THREAD_SLICE;
        ctx->pkt_timebase = stream->time_base;
        if (avcodec_open2(ctx, codec, nullptr) < 0) return fail("decoder refused the stream");
        return true;
    }

    bool open(std::shared_ptr<MediaByteSource> source) {
        io.source = std::move(source);
        io.length = io.source->length();
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMediaFileIoBufferBytes));
        if (!buffer) return fail("out of memory");
        avio = avio_alloc_context(buffer, kMediaFileIoBufferBytes, 0, &io, mediaFileIoRead, nullptr, mediaFileIoSeek);
        if (!avio) {
            av_free(buffer);
            return fail("out of memory");
        }
        format = avformat_alloc_context();
        if (!format) return fail("out of memory");
        format->pb = avio;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Only the MPEG-4 demuxer reads these bytes: no other format, no other protocol.
        const AVInputFormat* mp4 = av_find_input_format("mp4");
        if (!mp4) return fail("no MPEG-4 demuxer");
        AVDictionary* opts = nullptr;
        av_dict_set(&opts, "protocol_whitelist", "none", 0);
        av_dict_set(&opts, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
        av_dict_set(&opts, "codec_whitelist", "h264,mpeg4,aac", 0);
        av_dict_set(&opts, "use_absolute_path", "0", 0);
        av_dict_set(&opts, "enable_drefs", "0", 0);
        const int opened = avformat_open_input(&format, nullptr, mp4, &opts);
        av_dict_free(&opts);
        if (opened < 0) {
            format = nullptr;  // freed by avformat_open_input
            return fail(io.failed ? "the video could not be read" : "not an MPEG-4 file");
        }
        format->probesize = 4 << 20;
        format->max_analyze_duration = 5 * AV_TIME_BASE;
        if (options.probeStreams && avformat_find_stream_info(format, nullptr) < 0 && !io.failed)
            return fail("no stream information");
        if (io.failed) return fail("the video could not be read");
        if (format->nb_streams > 32) return fail("too many streams");

        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* par = format->streams[i]->codecpar;
            if (par->codec_type == AVMEDIA_TYPE_VIDEO && videoStream < 0) {
                if (par->codec_id != AV_CODEC_ID_H264 && par->codec_id != AV_CODEC_ID_MPEG4)
                    return fail("video codec not supported");
                if (!mediaFilePictureFits(par->width, par->height)) return fail("picture size outside the limits");
                videoStream = static_cast<int>(i);
            } else if (par->codec_type == AVMEDIA_TYPE_AUDIO && audioStream < 0) {
                if (par->codec_id != AV_CODEC_ID_AAC) return fail("audio codec not supported");
                if (par->ch_layout.nb_channels < 1 || par->ch_layout.nb_channels > 8 || par->sample_rate < 8000 ||
                    par->sample_rate > 96000)
                    return fail("audio format outside the limits");
                audioStream = static_cast<int>(i);
            }
        }
        if (videoStream < 0 && audioStream < 0) return fail("no video or audio stream");
        info.hasVideo = videoStream >= 0;
        info.hasAudio = audioStream >= 0;
        if (info.hasVideo) {
            AVStream* s = format->streams[videoStream];
            // Pixels that are not square are drawn wider (or taller), never smaller.
            scaledWidth = s->codecpar->width;
            scaledHeight = s->codecpar->height;
            const AVRational aspect = av_guess_sample_aspect_ratio(format, s, nullptr);
            if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den) {
                const double a = av_q2d(aspect);
                const long w = a > 1 ? std::lround(scaledWidth * a) : scaledWidth;
                const long h = a < 1 ? std::lround(scaledHeight / a) : scaledHeight;
                if (mediaFilePictureFits(w, h)) {
                    scaledWidth = static_cast<int>(w);
                    scaledHeight = static_cast<int>(h);
                }
            }
            info.rotation = mediaStreamRotation(s);
            const bool sideways = info.rotation == 90 || info.rotation == 270;
            info.width = sideways ? scaledHeight : scaledWidth;
            info.height = sideways ? scaledWidth : scaledHeight;
            info.videoCodec = avcodec_get_name(s->codecpar->codec_id);
            if (s->avg_frame_rate.den > 0 && s->avg_frame_rate.num > 0) info.frameRate = av_q2d(s->avg_frame_rate);
            if (options.decodeVideo && !openCodec(videoStream, &videoCodec)) return false;
        }
        if (info.hasAudio) {
            info.audioCodec = avcodec_get_name(format->streams[audioStream]->codecpar->codec_id);
            if (options.decodeAudio && !openCodec(audioStream, &audioCodec)) return false;
        }
        if (format->duration > 0 && format->duration != AV_NOPTS_VALUE)
            info.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        // A container that claims more than a day of video is lying about its sizes.
        if (info.duration > 86400 || info.duration != info.duration) return fail("duration outside the limits");
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        held = av_frame_alloc();
        stash = av_frame_alloc();
        if (!packet || !frame || !held || !stash) return fail("out of memory");
        videoDrained = !videoCodec;
        audioDrained = !audioCodec;
        return true;
    }

    double frameTime(const AVFrame* f, int stream) const {
        std::int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = f->pts;
        if (pts == AV_NOPTS_VALUE) return -1;
        const AVStream* s = format->streams[stream];
        double t = static_cast<double>(pts) * av_q2d(s->time_base);
        // Times count from the file's start, the same for every stream: a track that
        // begins later (sound after a silent stretch) keeps its place, and the sound's
        // start-up padding before zero stays before it.
        if (format->start_time != AV_NOPTS_VALUE && format->start_time > 0)
            t -= static_cast<double>(format->start_time) / AV_TIME_BASE;
        return t;
    }

    // A decoded picture into a bitmap as it is shown (square pixels, turned), as Cairo
    // keeps pixels.
    bool toBitmap(const AVFrame* f, MediaVideoFrame* out) {
        if (!mediaFilePictureFits(f->width, f->height)) return fail("frame size outside the limits");
        // The shown size follows the stream's; a picture of another size keeps its own.
        const bool scaled = f->width == format->streams[videoStream]->codecpar->width &&
                            f->height == format->streams[videoStream]->codecpar->height;
        const int w = scaled ? scaledWidth : f->width;
        const int h = scaled ? scaledHeight : f->height;
        scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return fail("cannot convert the picture");
        const bool sideways = info.rotation == 90 || info.rotation == 270;
        auto bitmap = std::make_shared<ui::Bitmap>();
        bitmap->width = sideways ? h : w;
        bitmap->height = sideways ? w : h;
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        bitmap->pixels.resize(count);
        std::uint32_t* target = info.rotation == 0 ? bitmap->pixels.data() : nullptr;
        if (!target) {
            unturned.resize(count);
            target = unturned.data();
        }
        std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(target), nullptr, nullptr, nullptr};
        int dstStride[4] = {w * 4, 0, 0, 0};
        if (sws_scale(scaler, f->data, f->linesize, 0, f->height, dst, dstStride) != h)
            return fail("cannot convert the picture");
        if (info.rotation != 0) {
            std::uint32_t* turned = bitmap->pixels.data();
            const std::size_t W = static_cast<std::size_t>(w), H = static_cast<std::size_t>(h);
            for (std::size_t y = 0; y < H; ++y) {
                const std::uint32_t* row = target + y * W;
                for (std::size_t x = 0; x < W; ++x) {
                    std::size_t at = 0;
                    if (info.rotation == 90) at = x * H + (H - 1 - y);             // shown W' = H
                    else if (info.rotation == 180) at = (H - 1 - y) * W + (W - 1 - x);
                    else at = (W - 1 - x) * H + y;                                  // 270
                    turned[at] = row[x];
                }
            }
        }
        out->bitmap = std::move(bitmap);
        return true;
    }

    bool toSamples(const AVFrame* f, double time, MediaAudioChunk* out) {
        if (!resampler) {
            AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            AVChannelLayout in{};
            if (av_channel_layout_copy(&in, &f->ch_layout) < 0) return fail("cannot convert the sound");
            const int set = swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_S16, kMediaAudioRate, &in,
                                    static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&in);
            if (set < 0 || swr_init(resampler) < 0)
                return fail("cannot convert the sound");
            audioNext = time >= 0 ? time : 0;
        }
        if (f->nb_samples <= 0 || f->nb_samples > 1 << 20) return fail("sound frame outside the limits");
        const int room = swr_get_out_samples(resampler, f->nb_samples);
        if (room < 0) return fail("cannot convert the sound");
        out->samples.resize(static_cast<std::size_t>(room));
        auto* dst = reinterpret_cast<std::uint8_t*>(out->samples.data());
        const int n = swr_convert(resampler, &dst, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
        if (n < 0) return fail("cannot convert the sound");
        out->samples.resize(static_cast<std::size_t>(n));
        out->time = audioNext;
        audioNext += static_cast<double>(n) / kMediaAudioRate;
        return true;
    }

    // One frame out of a decoder: 1 got one, 0 needs input, -1 drained, -2 error.
    int receive(AVCodecContext* ctx, int stream, MediaVideoFrame* video, MediaAudioChunk* audio, Step* step) {
        const int r = avcodec_receive_frame(ctx, frame);
        if (r == AVERROR(EAGAIN)) return 0;
        if (r == AVERROR_EOF) return -1;
        if (r < 0) {
            // A broken packet: the decoder goes on with the next one.
            return 0;
        }
        const double t = frameTime(frame, stream);
        bool ok = true;
        bool keep = dropBefore < 0 || t < 0 || t + 1e-3 >= dropBefore;
        if (ctx == videoCodec) {
            if (!keep) {
                if (!mediaFilePictureFits(frame->width, frame->height)) {
                    av_frame_unref(frame);
                    fail("frame size outside the limits");
                    return -2;
                }
                // A picture that lasts past the target is the one on screen there: out now,
                // without decoding the next one to learn it.
                const double span = frame->pkt_duration > 0
                                        ? static_cast<double>(frame->pkt_duration) * av_q2d(format->streams[stream]->time_base)
                                        : 0;
                if (t >= 0 && span > 0 && t + span > dropBefore + 1e-3) {
                    av_frame_unref(held);
                    video->time = t;
                    ok = toBitmap(frame, video);
                    *step = Step::Video;
                    av_frame_unref(frame);
                    return ok ? 1 : -2;
                }
                av_frame_unref(held);
                av_frame_move_ref(held, frame);
                return 0;
            }
            if (held->buf[0] && t > dropBefore + 1e-3) {
                // No picture starts at the target: the one before it is on screen there,
                // and goes out first; this one waits.
                av_frame_unref(stash);
                av_frame_move_ref(stash, frame);
                ok = giveHeld(video);
                *step = Step::Video;
                return ok ? 1 : -2;
            }
            av_frame_unref(held);
            video->time = t < 0 ? 0 : t;
            ok = toBitmap(frame, video);
            *step = Step::Video;
        } else {
            if (keep) {
                // Sound follows its own times after a seek, and across a gap in the track.
                if (resampler && (dropBefore >= 0 || (t >= 0 && std::abs(t - audioNext) > kMediaFileAudioGapFollowed)))
                    audioNext = t;
                ok = toSamples(frame, t, audio);
                *step = Step::Audio;
            }
        }
        av_frame_unref(frame);
        if (!ok) return -2;
        if (!keep) return 0;
        return 1;
    }

    // The held picture (the one on screen at a seek's target) as the next video frame.
    bool giveHeld(MediaVideoFrame* video) {
        const double t = frameTime(held, videoStream);
        video->time = t < 0 ? 0 : t;
        const bool ok = toBitmap(held, video);
        av_frame_unref(held);
        return ok;
    }

    void dropAhead() {
        for (auto* queue : {&aheadVideo, &aheadAudio}) {
            for (AVPacket* p : *queue) av_packet_free(&p);
            queue->clear();
        }
        aheadBytes = 0;
    }

    static double packetTime(const AVPacket* p, const AVStream* s) {
        const std::int64_t ts = p->dts != AV_NOPTS_VALUE ? p->dts : p->pts;
        if (ts == AV_NOPTS_VALUE) return -1e18;
        return static_cast<double>(ts) * av_q2d(s->time_base);
    }

    // Gives one decoder its next packet, the earlier of the two streams' (read ahead as
    // far as needed): 1 fed, 0 nothing is left to read, -1 the decoder failed.
    int feed() {
        auto wantsMore = [&] {
            return (videoCodec && aheadVideo.empty()) || (audioCodec && aheadAudio.empty());
        };
        while (!demuxEnded && wantsMore() && aheadVideo.size() + aheadAudio.size() < kMediaFileAheadPackets &&
               aheadBytes < kMediaFileAheadBytes) {
            const int r = av_read_frame(format, packet);
            if (io.failed) {
                if (r >= 0) av_packet_unref(packet);
                fail("the video could not be read");
                return -1;
            }
            if (r < 0) {
                // The end, or bytes that stop making sense: both end the file here.
                demuxEnded = true;
                break;
            }
            std::deque<AVPacket*>* queue = nullptr;
            if (packet->stream_index == videoStream && videoCodec) queue = &aheadVideo;
            else if (packet->stream_index == audioStream && audioCodec) queue = &aheadAudio;
            if (!queue) {
                av_packet_unref(packet);
                continue;
            }
            AVPacket* kept = av_packet_alloc();
            if (!kept) {
                av_packet_unref(packet);
                fail("out of memory");
                return -1;
            }
            av_packet_move_ref(kept, packet);
            aheadBytes += static_cast<std::size_t>(std::max(0, kept->size));
            queue->push_back(kept);
        }
        std::deque<AVPacket*>* from = nullptr;
        if (!aheadVideo.empty() && !aheadAudio.empty()) {
            const double v = packetTime(aheadVideo.front(), format->streams[videoStream]);
            const double a = packetTime(aheadAudio.front(), format->streams[audioStream]);
            from = a < v ? &aheadAudio : &aheadVideo;
        } else if (!aheadVideo.empty()) {
            from = &aheadVideo;
        } else if (!aheadAudio.empty()) {
            from = &aheadAudio;
        } else {
            return 0;
        }
        AVPacket* next = from->front();
        from->pop_front();
        aheadBytes -= std::min(aheadBytes, static_cast<std::size_t>(std::max(0, next->size)));
        AVCodecContext* target = from == &aheadVideo ? videoCodec : audioCodec;
        const int sent = avcodec_send_packet(target, next);
        av_packet_free(&next);
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
            fail("decoder failed");
            return -1;
        }
        return 1;
    }

    Step next(MediaVideoFrame* video, MediaAudioChunk* audio) {
        if (!error.empty()) return Step::Error;
        if (stash->buf[0]) {
            // The picture kept back behind the held one.
            const double t = frameTime(stash, videoStream);
            video->time = t < 0 ? 0 : t;
            const bool ok = toBitmap(stash, video);
            av_frame_unref(stash);
            if (!ok) return Step::Error;
            reached = std::max(reached, video->time);
            return Step::Video;
        }
        int idle = 0;
        for (;;) {
            Step step = Step::End;
            for (AVCodecContext* ctx : {videoCodec, audioCodec}) {
                if (!ctx) continue;
                const bool isVideo = ctx == videoCodec;
                if (isVideo ? videoDrained : audioDrained) continue;
                const int got = receive(ctx, isVideo ? videoStream : audioStream, video, audio, &step);
                if (got == 1) {
                    reached = std::max(reached, step == Step::Video ? video->time : audio->time);
                    return step;
                }
                if (got == -2) return Step::Error;
                if (got == -1) (isVideo ? videoDrained : audioDrained) = true;
            }
            if (videoDrained && audioDrained) {
                if (held->buf[0]) {
                    // A seek past the last picture: that picture stays on screen.
                    if (!giveHeld(video)) return Step::Error;
                    return Step::Video;
                }
                // A file whose frames stop well before the length its index gives is cut.
                if (info.duration > 0 && reached + std::max(1.0, info.duration * 0.1) < info.duration) {
                    fail("the file ends before its frames do");
                    return Step::Error;
                }
                return Step::End;
            }
            if (flushed) {
                // Flushing was asked for; the decoders give what they hold, then EOF.
                continue;
            }
            if (++idle > kMediaFileIdlePacketLimit) {
                fail("the stream gives no frames");
                return Step::Error;
            }
            const int fed = feed();
            if (fed < 0) return Step::Error;
            if (fed == 0) {
                flushed = true;
                if (videoCodec) avcodec_send_packet(videoCodec, nullptr);
                if (audioCodec) avcodec_send_packet(audioCodec, nullptr);
            }
        }
    }

    bool seek(double seconds) {
        if (!error.empty()) return false;
        if (seconds < 0) seconds = 0;
        const std::int64_t target = static_cast<std::int64_t>(seconds * AV_TIME_BASE);
        std::int64_t base = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
        if (avformat_seek_file(format, -1, INT64_MIN, base + target, base + target, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(format, -1, base + target, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        if (videoCodec) avcodec_flush_buffers(videoCodec);
        if (audioCodec) avcodec_flush_buffers(audioCodec);
        if (resampler) swr_free(&resampler);
        dropAhead();
        av_frame_unref(held);
        av_frame_unref(stash);
        flushed = false;
        demuxEnded = false;
        videoDrained = !videoCodec;
        audioDrained = !audioCodec;
        dropBefore = seconds;
        reached = seconds;
        return true;
    }
};

MediaFileReader::MediaFileReader() : impl_(std::make_unique<Impl>()) {}
MediaFileReader::~MediaFileReader() = default;

std::unique_ptr<MediaFileReader> MediaFileReader::open(std::shared_ptr<MediaByteSource> source, std::string* error,
                                                       MediaFileReaderOptions options) {
    mediaFileQuietLogs();
    if (!source) {
        if (error) *error = "no source";
        return nullptr;
    }
    std::unique_ptr<MediaFileReader> reader(new MediaFileReader());
    reader->impl_->options = options;
    if (!reader->impl_->open(std::move(source))) {
        if (error) *error = reader->impl_->error;
        return nullptr;
    }
    return reader;
}

std::unique_ptr<MediaFileReader> MediaFileReader::openFile(const std::string& path, std::string* error,
                                                           MediaFileReaderOptions options) {
    auto source = mediaFileByteSource(path);
    if (!source) {
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    return open(std::move(source), error, options);
}

const MediaFileInfo& MediaFileReader::info() const { return impl_->info; }
MediaFileReader::Step MediaFileReader::next(MediaVideoFrame* video, MediaAudioChunk* audio) {
    MediaVideoFrame v;
    MediaAudioChunk a;
    Step step = impl_->next(video ? video : &v, audio ? audio : &a);
    // Once both streams have passed the seek target nothing more is dropped.
    if (step == Step::Video || step == Step::Audio) {
        const double t = step == Step::Video ? (video ? video->time : v.time) : (audio ? audio->time : a.time);
        if (impl_->dropBefore >= 0 && t >= impl_->dropBefore + 1.0) impl_->dropBefore = -1;
    }
    return step;
}
bool MediaFileReader::seek(double seconds) { return impl_->seek(seconds); }
const std::string& MediaFileReader::errorText() const { return impl_->error; }

std::shared_ptr<ui::Image> mediaThumbnailAtTime(const std::string& pathOrUrl, double seconds, std::string* error) {
    std::shared_ptr<MediaByteSource> source = pathOrUrl.rfind("http", 0) == 0 ? mediaHttpByteSource(pathOrUrl)
                                                                               : mediaFileByteSource(pathOrUrl);
    if (!source) {
        if (error) *error = "cannot open the video";
        return nullptr;
    }
    MediaFileReaderOptions options;
    options.decodeAudio = false;
    // One frame is wanted: the index says enough to decode it.
    options.probeStreams = false;
    auto reader = MediaFileReader::open(source, error, options);
    if (!reader) return nullptr;
    if (!reader->info().hasVideo) {
        if (error) *error = "no video";
        return nullptr;
    }
    if (seconds > 0 && !reader->seek(seconds)) {
        if (error) *error = "cannot seek";
        return nullptr;
    }
    // After the seek the first picture out is the one on screen at that time: one picture
    // is turned into a bitmap, not the next one too.
    MediaVideoFrame frame;
    std::shared_ptr<const ui::Bitmap> last;
    for (;;) {
        const auto step = reader->next(&frame, nullptr);
        if (step == MediaFileReader::Step::Video) {
            last = frame.bitmap;
            break;
        }
        if (step != MediaFileReader::Step::Audio) break;
    }
    if (!last) {
        if (error) *error = reader->errorText().empty() ? "no frame" : reader->errorText();
        return nullptr;
    }
    return std::make_shared<ui::Image>(last, 1);
}

}  // namespace pf

#include "Platform/Media/MediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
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

// The reader's view of its source: a position and AVIO's callbacks.
struct MediaFileIo {
    std::shared_ptr<MediaByteSource> source;
    std::uint64_t position = 0;
    std::int64_t length = -1;
};

int mediaFileIoRead(void* opaque, std::uint8_t* buf, int size) {
    auto* io = static_cast<MediaFileIo*>(opaque);
    if (size <= 0) return AVERROR(EINVAL);
    const std::int64_t n = io->source->readAt(io->position, buf, static_cast<std::size_t>(size));
    if (n < 0) return AVERROR(EIO);
    if (n == 0) return AVERROR_EOF;
    io->position += static_cast<std::uint64_t>(n);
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
constexpr int kMediaFileIoBufferBytes = 64 * 1024;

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
    bool videoDrained = false;
    bool audioDrained = false;
    double dropBefore = -1;  // after a seek: frames before this time are dropped
    double audioNext = 0;    // time of the next resampled sample
    double reached = 0;      // the latest frame time given out

    ~Impl() {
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
            return fail("not an MPEG-4 file");
        }
        format->probesize = 4 << 20;
        format->max_analyze_duration = 5 * AV_TIME_BASE;
        if (options.probeStreams && avformat_find_stream_info(format, nullptr) < 0) return fail("no stream information");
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
            const AVStream* s = format->streams[videoStream];
            info.width = s->codecpar->width;
            info.height = s->codecpar->height;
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
        if (!packet || !frame) return fail("out of memory");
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
        if (s->start_time != AV_NOPTS_VALUE) t -= static_cast<double>(s->start_time) * av_q2d(s->time_base);
        return t;
    }

    // A decoded picture into a bitmap of its own size, as Cairo keeps pixels.
    bool toBitmap(const AVFrame* f, MediaVideoFrame* out) {
        if (!mediaFilePictureFits(f->width, f->height)) return fail("frame size outside the limits");
        scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                      f->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return fail("cannot convert the picture");
        auto bitmap = std::make_shared<ui::Bitmap>();
        bitmap->width = f->width;
        bitmap->height = f->height;
        bitmap->pixels.resize(static_cast<std::size_t>(f->width) * static_cast<std::size_t>(f->height));
        std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(bitmap->pixels.data()), nullptr, nullptr, nullptr};
        int dstStride[4] = {f->width * 4, 0, 0, 0};
        if (sws_scale(scaler, f->data, f->linesize, 0, f->height, dst, dstStride) != f->height)
            return fail("cannot convert the picture");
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
            if (keep) {
                video->time = t < 0 ? 0 : t;
                ok = toBitmap(frame, video);
                *step = Step::Video;
            } else if (!mediaFilePictureFits(frame->width, frame->height)) {
                ok = fail("frame size outside the limits");
            }
        } else {
            if (keep) {
                if (resampler && dropBefore >= 0) audioNext = t;
                ok = toSamples(frame, t, audio);
                *step = Step::Audio;
            }
        }
        av_frame_unref(frame);
        if (!ok) return -2;
        if (!keep) return 0;
        // The first frame kept after a seek ends the dropping of both streams' early frames
        // only once the other stream has caught up too: keep it simple, drop per frame time.
        return 1;
    }

    Step next(MediaVideoFrame* video, MediaAudioChunk* audio) {
        if (!error.empty()) return Step::Error;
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
                // A file whose frames stop well before the length its index gives is cut.
                if (info.duration > 0 && reached + std::max(1.0, info.duration * 0.1) < info.duration) {
                    fail("the file ends before its frames do");
                    return Step::Error;
                }
                return Step::End;
            }
            if (demuxEnded) {
                // Flushing was asked for; the decoders give what they hold, then EOF.
                continue;
            }
            if (++idle > kMediaFileIdlePacketLimit) {
                fail("the stream gives no frames");
                return Step::Error;
            }
            const int r = av_read_frame(format, packet);
            if (r < 0) {
                // The end, or bytes that stop making sense: both end the file here.
                demuxEnded = true;
                if (videoCodec) avcodec_send_packet(videoCodec, nullptr);
                if (audioCodec) avcodec_send_packet(audioCodec, nullptr);
                continue;
            }
            AVCodecContext* target = nullptr;
            if (packet->stream_index == videoStream) target = videoCodec;
            else if (packet->stream_index == audioStream) target = audioCodec;
            if (target) {
                const int sent = avcodec_send_packet(target, packet);
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                    av_packet_unref(packet);
                    fail("decoder failed");
                    return Step::Error;
                }
            }
            av_packet_unref(packet);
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
    MediaVideoFrame frame;
    std::shared_ptr<const ui::Bitmap> last;
    for (;;) {
        const auto step = reader->next(&frame, nullptr);
        if (step == MediaFileReader::Step::Video) {
            last = frame.bitmap;
            if (frame.time + 1e-3 >= seconds) break;
        } else if (step != MediaFileReader::Step::Audio) {
            break;
        }
    }
    if (!last) {
        if (error) *error = reader->errorText().empty() ? "no frame" : reader->errorText();
        return nullptr;
    }
    return std::make_shared<ui::Image>(last, 1);
}

}  // namespace pf

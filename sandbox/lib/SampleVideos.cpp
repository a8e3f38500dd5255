/*
 * Encodes short test videos with FFmpeg and serves them over HTTP. makeSampleVideo opens the
 * encoders a shape asks for, feeds them generated pictures and tones in step, muxes into a
 * temporary file and returns its bytes, or an empty string on failure. sampleVideoBytes maps fixed
 * names to shapes and caches the results; serveSampleVideo answers from that cache and counts the
 * traffic. The FFmpeg calls depend on their order: open encoders, write header, send frames, flush
 * encoders, write trailer.
 */
#include "SampleVideos.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "Platform/Foundation/HttpServer.h"

namespace kvr::sandbox {

namespace {

// Owns the codec context but not the stream, which belongs to the format context. It must not be
// copied, or one context would be freed twice. Freeing a null context is harmless, so an unopened
// encoder needs no special case.
struct SampleEncoder {
    AVCodecContext* ctx = nullptr;
    AVStream* stream = nullptr;
    ~SampleEncoder() { avcodec_free_context(&ctx); }
};

// Sends what the encoder gives to the muxer; false on a muxer failure.
bool sampleDrain(SampleEncoder& enc, AVFormatContext* out, AVPacket* packet) {
    for (;;) {
        const int r = avcodec_receive_packet(enc.ctx, packet);
        // EAGAIN means the encoder wants more input, EOF that a flushed encoder is empty; both end
        // the drain normally.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // Every frame lasts one frame time, the last one too (its track would end early otherwise).
        if (enc.ctx->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration <= 0) packet->duration = 1;
        // The muxer may change the stream's time base when it writes the header, so each packet is
        // converted from the encoder's units.
        av_packet_rescale_ts(packet, enc.ctx->time_base, enc.stream->time_base);
        packet->stream_index = enc.stream->index;
        if (av_interleaved_write_frame(out, packet) < 0) return false;
    }
}

// Colour bars that slide by one bar width a second, and a white square that crosses the
// picture: every frame differs from the one before.
void samplePattern(AVFrame* frame, int index, int fps) {
    static const std::uint8_t bars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                            {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
    const int w = frame->width, h = frame->height;
    const int barWidth = std::max(1, w / 8);
    // At 640 wide and 25 frames a second a bar is 80 wide, and frame 5 shifts by 5 * 80 / 25 = 16.
    // Dividing first would round 80 / 25 down to 3.
    const int shift = index * barWidth / std::max(1, fps);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < w; ++x) row[x] = bars[((x + shift) / barWidth) % 8][0];
    }
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* u = frame->data[1] + y * frame->linesize[1];
        std::uint8_t* v = frame->data[2] + y * frame->linesize[2];
        for (int x = 0; x < w / 2; ++x) {
            // The colour planes have half the width and height, so column x stands for picture
            // column 2x. The same shift keeps the edges of colour and brightness together.
            const auto& bar = bars[((2 * x + shift) / barWidth) % 8];
            u[x] = bar[1];
            v[x] = bar[2];
        }
    }
    const int side = std::max(4, h / 6);
    // Wraps before the square would leave the picture: at 64 by 48 its side is 8, and it starts
    // over at 56, after 14 frames. The bound of 1 prevents a modulo by zero.
    const int sx = (index * 4) % std::max(1, w - side);
    const int sy = (h - side) / 2;
    for (int y = sy; y < sy + side; ++y)
        for (int x = sx; x < sx + side; ++x) frame->data[0][y * frame->linesize[0] + x] = 250;
}

// Pseudo-random grain of +-8 on the picture, new in every frame.
void sampleGrain(AVFrame* frame, int index) {
    std::uint32_t seed = 2654435761u * static_cast<std::uint32_t>(index + 1);
    for (int y = 0; y < frame->height; ++y) {
        std::uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < frame->width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the change is -8 to 7. The clamp keeps luma
            // within 16 to 235, which also brings the square's 250 down.
            row[x] = static_cast<std::uint8_t>(std::clamp(int(row[x]) + int(seed >> 28) - 8, 16, 235));
        }
    }
}

bool sampleOpenVideo(const SampleVideoShape& shape, AVFormatContext* out, SampleEncoder& enc, std::string* error) {
    const AVCodec* codec = shape.h264 ? avcodec_find_encoder_by_name("libx264") : nullptr;
    if (!codec) codec = avcodec_find_encoder(shape.h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4);
    if (!codec) {
        *error = shape.h264 ? "no H.264 encoder" : "no MPEG-4 encoder";
        return false;
    }
    enc.ctx = avcodec_alloc_context3(codec);
    enc.ctx->width = shape.width;
    enc.ctx->height = shape.height;
    enc.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    // Uneven frame times need a finer clock than the frame rate.
    enc.ctx->time_base = shape.variableFrameRate ? AVRational{1, 1000} : AVRational{1, shape.framesPerSecond};
    enc.ctx->framerate = AVRational{shape.framesPerSecond, 1};
    enc.ctx->sample_aspect_ratio = AVRational{shape.pixelAspectNum, shape.pixelAspectDen};
    enc.ctx->gop_size = shape.keyFrameInterval;
    enc.ctx->max_b_frames = shape.bFrames;
    // Two bits a second for each pixel, whatever the frame rate: 1280 by 720 gives 1843200 bit/s.
    enc.ctx->bit_rate = static_cast<std::int64_t>(shape.width) * shape.height * 2;
    enc.ctx->thread_count = 1;
    // The container keeps the codec headers apart from the frames; the encoder has to know this
    // before it is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* opts = nullptr;
    if (shape.h264) {
        av_dict_set(&opts, "preset", "veryfast", 0);
        // Without look-ahead there are no B-frames.
        if (shape.bFrames == 0) av_dict_set(&opts, "tune", "zerolatency", 0);
        av_dict_set(&opts, "profile", "main", 0);
        // A fragment per key frame: key frames only at the interval, not at every change
        // the grain looks like.
        if (shape.fragmented) av_dict_set(&opts, "x264-params", "scenecut=0", 0);
    }
    // Options the chosen encoder does not know stay in the dictionary without failing the call, so
    // the libx264 settings do not stop a fallback encoder.
    const int r = avcodec_open2(enc.ctx, codec, &opts);
    av_dict_free(&opts);
    if (r < 0) {
        *error = "the video encoder refused the settings";
        return false;
    }
    enc.stream = avformat_new_stream(out, nullptr);
    // Copied after opening, because only then does the context hold the encoder's header data.
    avcodec_parameters_from_context(enc.stream->codecpar, enc.ctx);
    enc.stream->time_base = enc.ctx->time_base;
    enc.stream->sample_aspect_ratio = enc.ctx->sample_aspect_ratio;
    if (shape.rotation % 360 != 0) {
        auto* matrix = reinterpret_cast<std::int32_t*>(
            av_stream_new_side_data(enc.stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
        // As a phone writes it: the angle read back from the matrix is the negative of the
        // clockwise turn the picture needs.
        if (matrix) av_display_rotation_set(matrix, static_cast<double>(shape.rotation));
    }
    return true;
}

bool sampleOpenAudio(AVFormatContext* out, SampleEncoder& enc, int rate, int channels, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        *error = "no AAC encoder";
        return false;
    }
    enc.ctx = avcodec_alloc_context3(codec);
    enc.ctx->sample_rate = rate;
    // Planar float, so each channel has its own buffer, and the sound loops below fill them one by
    // one.
    enc.ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&enc.ctx->ch_layout, channels);
    enc.ctx->bit_rate = 64000;
    // One tick is one sample, so a sound frame's pts is a sample position.
    enc.ctx->time_base = AVRational{1, rate};
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc.ctx, codec, nullptr) < 0) {
        *error = "the audio encoder refused the settings";
        return false;
    }
    enc.stream = avformat_new_stream(out, nullptr);
    avcodec_parameters_from_context(enc.stream->codecpar, enc.ctx);
    enc.stream->time_base = enc.ctx->time_base;
    return true;
}

}  // namespace

std::string makeSampleVideo(const SampleVideoShape& shape, std::string* errorOut) {
    av_log_set_level(AV_LOG_QUIET);
    std::string error;
    std::string* err = errorOut ? errorOut : &error;
    static std::atomic<int> serial{0};
    // Process id and serial number keep concurrent calls, in one process or several, from sharing
    // a file. It is a real file because moving the index to the front means rewriting finished
    // output.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kvr-sample-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".mp4");
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0 || !out) {
        *err = "no MPEG-4 muxer";
        return {};
    }
    // Cleans up on every return below: closes the file if still open, frees the muxer with its
    // streams and deletes the temporary file. Being declared before the encoders, it is destroyed
    // after them.
    struct Closer {
        AVFormatContext* out;
        std::filesystem::path path;
        ~Closer() {
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    } closer{out, path};
    SampleEncoder video, audio;
    const int rate = std::clamp(shape.audioRate, 8000, 96000);
    if (shape.video && !sampleOpenVideo(shape, out, video, err)) return {};
    if (shape.audio && !sampleOpenAudio(out, audio, rate, std::clamp(shape.audioChannels, 1, 2), err)) return {};
    // The index goes first, so a player that streams the file can start before its end.
    AVDictionary* muxOptions = nullptr;
    // Fragmented wins over indexAtEnd: an empty index comes first and each key frame starts a
    // fragment, so no full index is left to move.
    if (shape.fragmented) av_dict_set(&muxOptions, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    else if (!shape.indexAtEnd) av_dict_set(&muxOptions, "movflags", "faststart", 0);
    if (shape.startAt > 0) av_dict_set(&muxOptions, "use_editlist", "0", 0);
    const bool opened = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                        avformat_write_header(out, &muxOptions) >= 0;
    av_dict_free(&muxOptions);
    if (!opened) {
        *err = "cannot write the sample";
        return {};
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = shape.width;
    frame->height = shape.height;
    av_frame_get_buffer(frame, 0);
    AVFrame* sound = nullptr;
    if (shape.audio) {
        sound = av_frame_alloc();
        sound->format = AV_SAMPLE_FMT_FLTP;
        sound->sample_rate = rate;
        av_channel_layout_copy(&sound->ch_layout, &audio.ctx->ch_layout);
        sound->nb_samples = audio.ctx->frame_size > 0 ? audio.ctx->frame_size : 1024;
        av_frame_get_buffer(sound, 0);
    }
    // Even frames: one a frame time. Uneven: two 40 ms apart every 200 ms.
    const int frames = static_cast<int>(std::lround(shape.seconds * (shape.variableFrameRate ? 10 : shape.framesPerSecond)));
    auto frameTime = [&](int i) -> double {
        // Integer division pairs the frames: 0 to 3 fall at 0, 0.04, 0.2 and 0.24 s.
        if (shape.variableFrameRate) return (i / 2) * 0.2 + (i % 2) * 0.04;
        return static_cast<double>(i) / shape.framesPerSecond;
    };
    const std::int64_t totalSamples = static_cast<std::int64_t>(std::llround(shape.seconds * rate));
    // The position in the sound, holes included, counted from 0. soundOffset is added only to the
    // timestamps, so a late start changes neither tone nor length.
    std::int64_t samples = 0;
    const auto soundOffset = static_cast<std::int64_t>(std::llround((shape.startAt + shape.audioStartSeconds) * rate));
    const double videoStart = shape.startAt + shape.videoStartSeconds;
    bool ok = true;
    auto tone = [&](std::int64_t at) {
        if (!shape.soundSweep) return 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(at) / rate));
        // From 200 Hz up by 300 Hz a second.
        const double t = static_cast<double>(at) / rate;
        // The phase is the integral of the pitch 200 + 300t, which keeps the wave smooth from
        // frame to frame; at t = 2 the pitch is 800 Hz.
        return 0.3f * static_cast<float>(std::sin(2 * M_PI * (200.0 * t + 150.0 * t * t)));
    };
    // Both in samples; 0 for either means no holes. A hole follows the frame that crosses a
    // multiple of gapEvery: with 48000 and frames of 1024, the 47th moves the position from 47104
    // to 48128, and gapLength is then added.
    const auto gapEvery = static_cast<std::int64_t>(std::llround(std::max(0.0, shape.soundGapEvery) * rate));
    const auto gapLength = static_cast<std::int64_t>(std::llround(std::max(0.0, shape.soundGapSeconds) * rate));
    // Sound up to `until` samples.
    auto soundUntil = [&](std::int64_t until) {
        // Sends whole frames only and leaves the rest to the next call. With 1024 samples a frame
        // at 44100 Hz and 25 pictures a second, the first call may reach 1764 and sends one frame;
        // the second may reach 3528 and sends two.
        while (ok && sound && samples + sound->nb_samples <= until) {
            // The encoder may still hold the previous buffer, so the frame needs one of its own
            // before it is overwritten.
            av_frame_make_writable(sound);
            for (int c = 0; c < sound->ch_layout.nb_channels; ++c) {
                auto* data = reinterpret_cast<float*>(sound->data[c]);
                for (int s = 0; s < sound->nb_samples; ++s) data[s] = tone(samples + s);
            }
            sound->pts = samples + soundOffset;
            samples += sound->nb_samples;
            ok = avcodec_send_frame(audio.ctx, sound) >= 0 && sampleDrain(audio, out, packet);
            // A hole: the next sound comes after it.
            if (gapEvery > 0 && gapLength > 0 && samples / gapEvery != (samples - sound->nb_samples) / gapEvery)
                samples += gapLength;
        }
    };
    for (int i = 0; ok && shape.video && i < frames; ++i) {
        av_frame_make_writable(frame);
        // The pattern follows the frame's time, not its number, so uneven frames still show steady
        // motion: frame 3 at 0.24 s with 25 frames a second shows pattern 6.
        samplePattern(frame, static_cast<int>(std::lround(frameTime(i) * shape.framesPerSecond)), shape.framesPerSecond);
        if (shape.grain) sampleGrain(frame, i);
        // In the encoder's time base: milliseconds for uneven frames, so frame 3 gives 240, and
        // frame counts otherwise, where a start of 0.5 s at 30 frames a second adds 15.
        frame->pts = shape.variableFrameRate ? std::llround((frameTime(i) + videoStart) * 1000)
                                             : i + std::llround(videoStart * shape.framesPerSecond);
        ok = avcodec_send_frame(video.ctx, frame) >= 0 && sampleDrain(video, out, packet);
        // The sound up to this frame's end.
        const double end = i + 1 < frames ? frameTime(i + 1) : shape.seconds;
        soundUntil(std::min<std::int64_t>(totalSamples, static_cast<std::int64_t>(std::llround(end * rate))));
    }
    // Without a picture track the loop above does not run, and this call writes the sound.
    soundUntil(totalSamples);
    // Whole frames can leave a remainder: 2 s at 44100 Hz is 88200 samples, 86 frames of 1024 make
    // 88064, and 136 are left. The encoder takes a short frame only as its last, so this stands
    // after the others and before the flush.
    if (ok && sound && shape.soundToTheEnd && samples < totalSamples) {
        AVFrame* last = av_frame_alloc();
        last->format = AV_SAMPLE_FMT_FLTP;
        last->sample_rate = rate;
        av_channel_layout_copy(&last->ch_layout, &audio.ctx->ch_layout);
        last->nb_samples = static_cast<int>(totalSamples - samples);
        ok = av_frame_get_buffer(last, 0) >= 0;
        if (ok) {
            for (int c = 0; c < last->ch_layout.nb_channels; ++c) {
                auto* data = reinterpret_cast<float*>(last->data[c]);
                for (int s = 0; s < last->nb_samples; ++s) data[s] = tone(samples + s);
            }
            last->pts = samples + soundOffset;
            samples += last->nb_samples;
            ok = avcodec_send_frame(audio.ctx, last) >= 0 && sampleDrain(audio, out, packet);
        }
        av_frame_free(&last);
    }
    // A null frame makes the encoder hand out the packets it held back; they must reach the muxer
    // before the trailer.
    if (ok && shape.video) ok = avcodec_send_frame(video.ctx, nullptr) >= 0 && sampleDrain(video, out, packet);
    if (ok && sound) ok = avcodec_send_frame(audio.ctx, nullptr) >= 0 && sampleDrain(audio, out, packet);
    if (ok) ok = av_write_trailer(out) >= 0;
    av_frame_free(&sound);
    av_frame_free(&frame);
    av_packet_free(&packet);
    // Closing writes out buffered data before the file is read back. It also nulls the pointer, so
    // the Closer does not close it twice.
    avio_closep(&out->pb);
    if (!ok) {
        *err = "encoding the sample failed";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string* sampleVideoBytes(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    SampleVideoShape shape;
    if (name == "sample.mp4") {
    } else if (name == "sample-long.mp4") {
        shape.seconds = 12;
    } else if (name == "sample-720p.mp4") {
        shape.width = 1280;
        shape.height = 720;
        shape.seconds = 5;
    } else if (name == "sample-mpeg4.mp4") {
        shape.h264 = false;
        shape.seconds = 2;
    } else {
        return nullptr;
    }
    // Held while encoding, so a second request for a name waits instead of encoding it again. The
    // returned pointer outlives the lock because map elements do not move and none is removed. A
    // failure is not stored, so the next request tries again.
    std::lock_guard<std::mutex> lock(mutex);
    auto found = made.find(name);
    if (found == made.end()) {
        std::string bytes = makeSampleVideo(shape);
        if (bytes.empty()) return nullptr;
        found = made.emplace(name, std::move(bytes)).first;
    }
    return &found->second;
}

namespace {

// The bytes a single "bytes=a-b", "bytes=a-" or "bytes=-n" range gives of `size`.
std::uint64_t sampleRangeBytes(const std::string& range, std::uint64_t size) {
    // Of 1000 bytes, "bytes=0-99" gives 100, "bytes=-200" gives 200, "bytes=990-2000" ends at the
    // last byte and gives 10, and "bytes=1000-" gives 0. Several ranges or another unit count as
    // the whole size.
    const std::string prefix = "bytes=";
    if (range.rfind(prefix, 0) != 0 || range.find(',') != std::string::npos) return size;
    const std::string shape = range.substr(prefix.size());
    const auto dash = shape.find('-');
    if (dash == std::string::npos) return size;
    auto number = [](const std::string& text, std::uint64_t& value) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size();
    };
    std::uint64_t first = 0, last = 0;
    const std::string a = shape.substr(0, dash), b = shape.substr(dash + 1);
    if (a.empty()) {
        if (!number(b, last)) return size;
        return std::min(last, size);
    }
    if (!number(a, first) || first >= size) return 0;
    if (b.empty() || !number(b, last) || last >= size) last = size - 1;
    return last >= first ? last - first + 1 : 0;
}

}  // namespace

void serveSampleVideo(const pf::HttpServerRequest& request, pf::HttpServerResponse& response,
                      SampleVideoCounter& counter) {
    const std::string name = request.path.substr(request.path.find_last_of('/') + 1);
    const std::string* bytes = sampleVideoBytes(name);
    if (!bytes) {
        response.status = 404;
        response.setBody("no such video", "text/plain");
        return;
    }
    counter.requests += 1;
    response.headers.set("Accept-Ranges", "bytes");
    response.setBody(*bytes, "video/mp4");
    // A HEAD counts as a request but adds no bytes. The body is set in full even for a range; only
    // the count below is reduced.
    if (request.method == "HEAD") return;
    const std::string range = request.header("Range");
    counter.bytes += range.empty() ? bytes->size() : sampleRangeBytes(range, bytes->size());
}

}  // namespace kvr::sandbox

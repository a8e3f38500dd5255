/*
 * Turns decoded pictures and sound into packets of one common shape. Both classes work alike:
 * open() sets up the encoder from the model stream, put() takes one decoded frame with its output
 * time, and drain() hands finished packets to the caller's `send`, the last time with `ending`
 * set. Pictures go through a scaled copy onto a canvas that is sent to the encoder. Sound goes
 * through a resampler into a queue, because decoded frames rarely match the encoder's frame size.
 * open() must have succeeded before put() or drain(), which use the encoder unchecked.
 */
#pragma once
// The remux's re-encode path: where a part's track differs from the first part's, its
// pictures and sound are decoded and encoded again to the first part's shape. Only for
// the remux's own files.

#include <libyuv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Platform/Media/MediaFileSupport.h"
#include "Platform/Media/MediaRemuxTypes.h"

namespace pf::remux {

// Pictures of every part drawn upright and whole on the first part's picture (its size as
// shown), black around what does not fill it, and encoded again.
class RemuxVideoEncoder {
public:
    bool open(const AVStream* model, AVFormatContext* out, std::string* error) {
        const AVCodecParameters* par = model->codecpar;
        const int rotation = mediaStreamRotation(model);
        const bool sideways = rotation == 90 || rotation == 270;
        // A quarter turn swaps the sides: 1920x1080 turned by 90 becomes 1080x1920. Clearing the
        // lowest bit rounds down to even (853 gives 852), as 4:2:0 colour planes are half the size
        // each way.
        width_ = (sideways ? par->height : par->width) & ~1;
        height_ = (sideways ? par->width : par->height) & ~1;
        if (width_ < 2 || height_ < 2 || !mediaFilePictureFits(width_, height_)) {
            *error = "picture size outside the limits";
            return false;
        }
        // A missing average rate, or one above 120, counts as 25 pictures a second. The rate only
        // steers the keyframe distance, the encoder's hint and the fallback duration; the pictures
        // keep their own times.
        AVRational rate = model->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 120) rate = AVRational{25, 1};
        // One picture's time in ticks of 1/10000 s: 400 at 25 pictures a second, 333 at 30.
        frameTime_ = av_rescale_q(1, av_inv_q(rate), timeBase_);
        // The first encoder that is both present and willing to open wins; a failed one is freed
        // with `ctx` and the next name is tried.
        for (const char* name : {"libx264", "mpeg4"}) {
            const AVCodec* codec = avcodec_find_encoder_by_name(name);
            if (!codec) continue;
            RemuxCodec ctx(avcodec_alloc_context3(codec));
            if (!ctx) continue;
            ctx->width = width_;
            ctx->height = height_;
            ctx->pix_fmt = AV_PIX_FMT_YUV420P;
            ctx->time_base = timeBase_;
            ctx->framerate = rate;
            ctx->sample_aspect_ratio = AVRational{1, 1};
            // A keyframe about every two seconds: 50 pictures apart at 25 a second, and never less
            // than 1 at very low rates.
            ctx->gop_size = std::max(1, static_cast<int>(std::lround(2 * av_q2d(rate))));
            // Every picture in order: decode times are the shown times.
            ctx->max_b_frames = 0;
            ctx->thread_count = 2;
            // Containers such as MP4 keep the codec headers once, beside the stream, not in the
            // packets. The flag has to be set before avcodec_open2(), which is when the headers
            // are made.
            if (out->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            AVDictionary* opts = nullptr;
            if (std::strcmp(name, "libx264") == 0) {
                av_dict_set(&opts, "preset", "veryfast", 0);
                av_dict_set(&opts, "crf", "18", 0);
            } else {
                // Four bits a second for each pixel: 1280x720 gives 3,686,400 bit/s. The cast
                // comes first so that the product is computed in 64 bits.
                ctx->bit_rate = static_cast<std::int64_t>(width_) * height_ * 4;
            }
            const int opened = avcodec_open2(ctx.get(), codec, &opts);
            // avcodec_open2() leaves the options it did not use in the dictionary, so it is freed
            // whether or not the encoder opened.
            av_dict_free(&opts);
            if (opened >= 0) {
                encoder_ = std::move(ctx);
                break;
            }
        }
        if (!encoder_) {
            *error = "no video encoder";
            return false;
        }
        canvas_.reset(av_frame_alloc());
        fitted_.reset(av_frame_alloc());
        if (!canvas_ || !fitted_) {
            *error = "out of memory";
            return false;
        }
        canvas_->format = AV_PIX_FMT_YUV420P;
        canvas_->width = width_;
        canvas_->height = height_;
        if (av_frame_get_buffer(canvas_.get(), 0) < 0) {
            *error = "out of memory";
            return false;
        }
        return true;
    }

    ~RemuxVideoEncoder() { sws_freeContext(scaler_); }

    AVCodecContext* context() const { return encoder_.get(); }
    AVRational timeBase() const { return timeBase_; }

    // A part's picture as the output shows it; `at` is its time in microseconds of the output.
    int put(const AVFrame* frame, int rotation, AVRational aspect, std::int64_t at, std::string* error) {
        // Returns 1 when the picture went to the encoder, 0 when it was skipped and -1 on failure.
        // The size is checked for each frame, since it can change within a stream.
        if (!mediaFilePictureFits(frame->width, frame->height)) {
            *error = "frame size outside the limits";
            return -1;
        }
        // A tick is 100 microseconds, so `at` = 1,040,000 gives 10400. Times closer than a tick
        // can fall together, and the encoder needs rising ones.
        const std::int64_t pts = av_rescale_q(at, AV_TIME_BASE_Q, timeBase_);
        if (lastPts_ != AV_NOPTS_VALUE && pts <= lastPts_) return 0;  // two pictures at one time: the first stays
        const std::int64_t frameDuration = frame->pkt_duration > 0 && frame->time_base.num > 0
                                               ? av_rescale_q(frame->pkt_duration, frame->time_base, timeBase_)
                                               : 0;
        // Kept for drain(), which has no following packet to measure the last one by. Skipped
        // pictures return earlier and leave it alone.
        lastDuration_ = frameDuration > 0 ? frameDuration : frameTime_;
        if (!place(frame, rotation, aspect, error)) return -1;
        canvas_->pts = pts;
        lastPts_ = pts;
        return avcodec_send_frame(encoder_.get(), canvas_.get()) < 0 ? -1 : 1;
    }

    // Each packet lasts until the next one; the last one as long as its picture did.
    // `send` writes one; false from it stops.
    template <typename Send>
    bool drain(AVPacket* packet, bool ending, Send&& send) {
        for (;;) {
            const int r = avcodec_receive_packet(encoder_.get(), packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
            if (r < 0) return false;
            // A packet's duration is known only when the next arrives, so one is always held back:
            // times 0 and 400 give the first a duration of 400 ticks. Packets reach `send` in
            // timeBase() ticks, and `held_` is emptied after it returns.
            if (held_) {
                held_->duration = std::max<std::int64_t>(1, packet->pts - held_->pts);
                if (!send(held_.get())) return false;
                av_packet_unref(held_.get());
            } else {
                held_.reset(av_packet_alloc());
                if (!held_) return false;
            }
            av_packet_move_ref(held_.get(), packet);
        }
        // Once sent, the held packet is unreferenced and its data is null, so it is not written
        // twice. The end-of-input frame is not sent here; this loop takes just what the encoder
        // has already released.
        if (ending && held_ && held_->data) {
            held_->duration = lastDuration_;
            if (!send(held_.get())) return false;
            av_packet_unref(held_.get());
        }
        return true;
    }

private:
    bool place(const AVFrame* frame, int rotation, AVRational aspect, std::string* error) {
        const bool sideways = rotation == 90 || rotation == 270;
        double shownW = frame->width, shownH = frame->height;
        // Pixels need not be square: 720x576 with an aspect of 16:15 is shown 768 wide. An unset
        // aspect counts as square.
        if (aspect.num > 0 && aspect.den > 0) shownW *= av_q2d(aspect);
        if (sideways) std::swap(shownW, shownH);
        // The smaller ratio keeps the whole picture visible. For 1080x1920 on a 1920x1080 canvas
        // it is 0.5625, which gives 607.5 x 1080, rounded to 608x1080 and placed at x = 656.
        const double scale = std::min(width_ / shownW, height_ / shownH);
        auto even = [](double v, int most) { return std::clamp(static_cast<int>(std::lround(v / 2)) * 2, 2, most); };
        const int fitW = even(shownW * scale, width_), fitH = even(shownH * scale, height_);
        // Scaling comes before turning, so for a quarter turn the scaled copy has its sides
        // swapped.
        const int w = sideways ? fitH : fitW, h = sideways ? fitW : fitH;
        // The buffer is reused while the size stays the same. It never goes to the encoder, so
        // overwriting it is harmless.
        if (fitted_->width != w || fitted_->height != h) {
            av_frame_unref(fitted_.get());
            fitted_->format = AV_PIX_FMT_YUV420P;
            fitted_->width = w;
            fitted_->height = h;
            if (av_frame_get_buffer(fitted_.get(), 0) < 0) {
                *error = "out of memory";
                return false;
            }
        }
        // This call returns the same context when nothing changed, else frees it and makes
        // another, so the result must replace the old pointer.
        scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                       w, h, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!scaler_ || sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, fitted_->data,
                                  fitted_->linesize) != h) {
            *error = "cannot convert the picture";
            return false;
        }
        // The encoder may still hold the last canvas.
        if (av_frame_make_writable(canvas_.get()) < 0) {
            *error = "out of memory";
            return false;
        }
        // Even offsets keep the colour planes aligned with the brightness plane: (1920 - 1438) / 2
        // = 241 becomes 240, and 120 in the half-size planes.
        const int x0 = ((width_ - fitW) / 2) & ~1, y0 = ((height_ - fitH) / 2) & ~1;
        // The canvas still shows the last picture, whose borders may have been elsewhere. 16, 128,
        // 128 is black in limited-range YUV; a picture covering everything needs no clearing.
        if (fitW != width_ || fitH != height_) {
            libyuv::I420Rect(canvas_->data[0], canvas_->linesize[0], canvas_->data[1], canvas_->linesize[1],
                             canvas_->data[2], canvas_->linesize[2], 0, 0, width_, height_, 16, 128, 128);
        }
        // Taken only now, because making the canvas writable may have given it new buffers.
        std::uint8_t* y = canvas_->data[0] + y0 * canvas_->linesize[0] + x0;
        std::uint8_t* u = canvas_->data[1] + (y0 / 2) * canvas_->linesize[1] + x0 / 2;
        std::uint8_t* v = canvas_->data[2] + (y0 / 2) * canvas_->linesize[2] + x0 / 2;
        const auto mode = rotation == 90    ? libyuv::kRotate90
                          : rotation == 180 ? libyuv::kRotate180
                          : rotation == 270 ? libyuv::kRotate270
                                            : libyuv::kRotate0;
        // `w` and `h` are the sizes before the turn; the result covers fitW x fitH. Any rotation
        // other than 90, 180 or 270 is drawn unturned.
        if (libyuv::I420Rotate(fitted_->data[0], fitted_->linesize[0], fitted_->data[1], fitted_->linesize[1],
                               fitted_->data[2], fitted_->linesize[2], y, canvas_->linesize[0], u, canvas_->linesize[1],
                               v, canvas_->linesize[2], w, h, mode) != 0) {
            *error = "cannot turn the picture";
            return false;
        }
        return true;
    }

    // The denominator stays below 65535, the largest that FFmpeg's mpeg4 encoder accepts.
    AVRational timeBase_{1, 10000};
    int width_ = 0, height_ = 0;
    std::int64_t frameTime_ = 400;
    std::int64_t lastPts_ = AV_NOPTS_VALUE;
    std::int64_t lastDuration_ = 400;
    RemuxCodec encoder_;
    RemuxFrame canvas_, fitted_;
    RemuxPacket held_;
    SwsContext* scaler_ = nullptr;
};

// Sound of every part in the first part's rate and channels, encoded again as AAC; a
// stretch without sound (a part without it) is silence.
class RemuxAudioEncoder {
public:
    bool open(const AVStream* model, AVFormatContext* out, std::string* error) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        RemuxCodec ctx(codec ? avcodec_alloc_context3(codec) : nullptr);
        if (!ctx) {
            *error = "no AAC encoder";
            return false;
        }
        ctx->sample_rate = model->codecpar->sample_rate;
        ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
        // Mono stays mono and anything with more than two channels becomes stereo; a count of 0 is
        // raised to 1.
        av_channel_layout_default(&ctx->ch_layout, std::clamp(model->codecpar->ch_layout.nb_channels, 1, 2));
        ctx->bit_rate = 64000 * ctx->ch_layout.nb_channels;
        // One tick is one sample, so times and sample counts can be added directly throughout this
        // class.
        ctx->time_base = AVRational{1, ctx->sample_rate};
        if (out->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(ctx.get(), codec, nullptr) < 0) {
            *error = "the sound encoder refused the shape";
            return false;
        }
        encoder_ = std::move(ctx);
        fifo_ = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, encoder_->ch_layout.nb_channels, 4096);
        frame_.reset(av_frame_alloc());
        if (!fifo_ || !frame_) {
            *error = "out of memory";
            return false;
        }
        return true;
    }

    ~RemuxAudioEncoder() {
        swr_free(&resampler_);
        if (fifo_) av_audio_fifo_free(fifo_);
    }

    AVCodecContext* context() const { return encoder_.get(); }

    // A new part: its sound is converted afresh.
    void nextInput() {
        // The order matters: the resampler's tail still belongs to the old part, so it is queued
        // and cut at the old end before the resampler goes. Call this before setPartEnd() for the
        // new part, or the tail is cut at the wrong place.
        flushResampler();
        keepWithinPart();
        swr_free(&resampler_);
    }

    // Where the part whose sound comes next ends, in microseconds of the output
    // (AV_NOPTS_VALUE: unknown). Its sound is cut there: the last AAC frame's padding past
    // the part's end (up to 128 ms at 8 kHz) would push every later part's sound late.
    void setPartEnd(std::int64_t end) { partEnd_ = end; }

    // A part's sound; `at` is its time in microseconds of the output. A gap before it is
    // filled with silence.
    bool put(const AVFrame* frame, std::int64_t at, std::string* error) {
        if (frame->nb_samples <= 0 || frame->nb_samples > 1 << 20) {
            *error = "sound frame outside the limits";
            return false;
        }
        // Built from the part's first frame; its format, rate and channels hold until nextInput()
        // drops the resampler.
        if (!resampler_) {
            AVChannelLayout in{};
            const bool made = av_channel_layout_copy(&in, &frame->ch_layout) >= 0 &&
                              swr_alloc_set_opts2(&resampler_, &encoder_->ch_layout, AV_SAMPLE_FMT_FLTP,
                                                  encoder_->sample_rate, &in, static_cast<AVSampleFormat>(frame->format),
                                                  frame->sample_rate, 0, nullptr) >= 0 &&
                              swr_init(resampler_) >= 0;
            av_channel_layout_uninit(&in);
            if (!made) {
                *error = "cannot convert the sound";
                return false;
            }
        }
        const std::int64_t want = av_rescale_q(at, AV_TIME_BASE_Q, encoder_->time_base);
        // The first sound sets where the track starts, without leading silence: at 48 kHz, 500,000
        // microseconds gives 24000.
        if (nextPts_ == AV_NOPTS_VALUE) nextPts_ = std::max<std::int64_t>(0, want);
        // Where the next sample would land: the time of the queue's first sample, plus what is
        // queued, plus what the resampler still holds.
        const std::int64_t queued = nextPts_ + av_audio_fifo_size(fifo_) + swr_get_delay(resampler_, encoder_->sample_rate);
        // A gap larger than a minute is a lie of the part's times: the sound goes on.
        const std::int64_t gap = std::min<std::int64_t>(want - queued, 60 * static_cast<std::int64_t>(encoder_->sample_rate));
        // Gaps up to 50 ms (2400 samples at 48 kHz) are taken as jitter and closed up. Sound that
        // comes early gives a negative gap and is simply appended.
        if (gap > encoder_->sample_rate / 20 && !silence(gap)) {
            *error = "out of memory";
            return false;
        }
        const int room = swr_get_out_samples(resampler_, frame->nb_samples);
        if (room < 0 || !convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples, room) ||
            !keepWithinPart()) {
            *error = "cannot convert the sound";
            return false;
        }
        return true;
    }

    // Whole encoder frames out of what is queued (and the rest when ending).
    template <typename Send>
    bool drain(AVPacket* packet, bool ending, Send&& send) {
        if (ending) {
            flushResampler();
            if (!keepWithinPart()) return false;
        }
        const int size = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
        // With 2500 samples queued and a size of 1024, two frames go out and 452 samples wait for
        // more; only when ending do they leave as a short last frame.
        while (av_audio_fifo_size(fifo_) >= size || (ending && av_audio_fifo_size(fifo_) > 0)) {
            const int n = std::min(size, av_audio_fifo_size(fifo_));
            // The encoder may still hold the last buffer, so each round gets a new one.
            // Unreferencing also clears the fields, hence all are set again.
            av_frame_unref(frame_.get());
            frame_->nb_samples = n;
            frame_->format = AV_SAMPLE_FMT_FLTP;
            frame_->sample_rate = encoder_->sample_rate;
            if (av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout) < 0 ||
                av_frame_get_buffer(frame_.get(), 0) < 0 ||
                av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), n) != n)
                return false;
            frame_->pts = nextPts_;
            nextPts_ += n;
            // Taking the packets out after each frame keeps the encoder ready to accept the next.
            if (avcodec_send_frame(encoder_.get(), frame_.get()) < 0 || !receive(packet, send)) return false;
        }
        // The null frame makes the encoder release what it still holds. It accepts no frames
        // afterwards, so `ending` may be passed only once.
        if (ending && (avcodec_send_frame(encoder_.get(), nullptr) < 0 || !receive(packet, send))) return false;
        return true;
    }

private:
    template <typename Send>
    bool receive(AVPacket* packet, Send& send) {
        for (;;) {
            const int r = avcodec_receive_packet(encoder_.get(), packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0 || !send(packet)) return false;
        }
    }

    // `room` is the upper bound on samples per channel that may come out. A null `in` with a count
    // of 0 empties the resampler's own buffer.
    bool convert(const std::uint8_t** in, int count, int room) {
        if (room <= 0) return true;
        std::vector<std::uint8_t*> planes(static_cast<std::size_t>(encoder_->ch_layout.nb_channels));
        if (av_samples_alloc(planes.data(), nullptr, encoder_->ch_layout.nb_channels, room, AV_SAMPLE_FMT_FLTP, 0) < 0)
            return false;
        const int n = swr_convert(resampler_, planes.data(), room, in, count);
        const bool ok = n >= 0 && av_audio_fifo_write(fifo_, reinterpret_cast<void**>(planes.data()), n) == n;
        // All channel planes lie in one block that starts at the first, so this frees them all.
        av_freep(&planes[0]);
        return ok;
    }

    void flushResampler() {
        if (!resampler_) return;
        const int room = swr_get_out_samples(resampler_, 0);
        convert(nullptr, 0, room);
    }

    // Drops what is queued past the part's end.
    bool keepWithinPart() {
        if (partEnd_ == AV_NOPTS_VALUE || nextPts_ == AV_NOPTS_VALUE) return true;
        const std::int64_t end = av_rescale_q(partEnd_, AV_TIME_BASE_Q, encoder_->time_base);
        const int queued = av_audio_fifo_size(fifo_);
        // Example at 48 kHz: a part ending at 1 s ends at sample 48000. With nextPts_ at 47104 and
        // 1024 queued, 896 stay and 128 are dropped. If the end has already passed, nothing stays.
        const std::int64_t keep = std::clamp<std::int64_t>(end - nextPts_, 0, queued);
        if (keep >= queued) return true;
        if (keep == 0) {
            av_audio_fifo_reset(fifo_);
            return true;
        }
        const int n = static_cast<int>(keep);
        std::vector<std::uint8_t*> planes(static_cast<std::size_t>(encoder_->ch_layout.nb_channels));
        if (av_samples_alloc(planes.data(), nullptr, encoder_->ch_layout.nb_channels, n, AV_SAMPLE_FMT_FLTP, 0) < 0)
            return false;
        // The queue can only be shortened from its front, so the part to keep is copied out, the
        // queue emptied and the copy written back.
        const bool ok = av_audio_fifo_peek(fifo_, reinterpret_cast<void**>(planes.data()), n) == n;
        if (ok) av_audio_fifo_reset(fifo_);
        const bool kept = ok && av_audio_fifo_write(fifo_, reinterpret_cast<void**>(planes.data()), n) == n;
        av_freep(&planes[0]);
        return kept;
    }

    bool silence(std::int64_t samples) {
        std::vector<float> zeros(4096, 0.0f);
        // Every channel points to the same zeros, as the queue only reads them. A gap of 10000
        // samples is written as 4096, 4096 and 1808.
        std::vector<void*> planes(static_cast<std::size_t>(encoder_->ch_layout.nb_channels), zeros.data());
        while (samples > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(samples, 4096));
            if (av_audio_fifo_write(fifo_, planes.data(), n) != n) return false;
            samples -= n;
        }
        return true;
    }

    RemuxCodec encoder_;
    SwrContext* resampler_ = nullptr;
    AVAudioFifo* fifo_ = nullptr;
    RemuxFrame frame_;
    // Time of the first sample still queued, in samples; unset until the first sound. drain()
    // moves it on by as many samples as it takes out.
    std::int64_t nextPts_ = AV_NOPTS_VALUE;
    std::int64_t partEnd_ = AV_NOPTS_VALUE;
};

}  // namespace pf::remux

/*
 * Wraps libvpx and libopus so that callers deal only in bitmaps, 16-bit samples and byte packets.
 * Video goes from ARGB to I420 to VP8 packets and back, and both decode calls share one path that
 * checks sizes before converting. Audio packets carry one mono frame each on the encoding side; on
 * the decoding side a lost frame is rebuilt from its successor or concealed. Each coder keeps
 * state from frame to frame, so packets must be given to a decoder in stream order. Failures come
 * back as null, empty or false, not as exceptions.
 */
#include "Platform/Media/MediaCodecs.h"

#include <algorithm>
#include <cmath>

#include <opus/opus.h>
#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <atomic>

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>

namespace pf {

namespace {

// BT.601, studio range, the colour form VP8 carries. libyuv's "ARGB" is Cairo's layout
// (native-endian 32-bit words on a little-endian machine).
void mediaArgbToI420(const ui::Bitmap& in, vpx_image_t& out) {
    // Strides are in bytes and a pixel takes four, so a row of a 640 pixel wide bitmap is 2560
    // bytes. The caller must have matched the bitmap's size to the image, since nothing is checked
    // here.
    libyuv::ARGBToI420(reinterpret_cast<const std::uint8_t*>(in.pixels.data()), in.width * 4,
                       out.planes[VPX_PLANE_Y], out.stride[VPX_PLANE_Y], out.planes[VPX_PLANE_U],
                       out.stride[VPX_PLANE_U], out.planes[VPX_PLANE_V], out.stride[VPX_PLANE_V], in.width,
                       in.height);
}

void mediaI420ToArgb(const vpx_image_t& img, ui::Bitmap& out) {
    // Takes the displayed size, not the allocated one, which libvpx may pad. Resizing a bitmap
    // that already had this size keeps its memory, which is what makes the decoder's pool
    // worthwhile.
    out.width = static_cast<int>(img.d_w);
    out.height = static_cast<int>(img.d_h);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    libyuv::I420ToARGB(img.planes[VPX_PLANE_Y], img.stride[VPX_PLANE_Y], img.planes[VPX_PLANE_U],
                       img.stride[VPX_PLANE_U], img.planes[VPX_PLANE_V], img.stride[VPX_PLANE_V],
                       reinterpret_cast<std::uint8_t*>(out.pixels.data()), out.width * 4, out.width, out.height);
}

}  // namespace

// ---- VP8 encoder ----------------------------------------------------------------------

struct Vp8Encoder::Impl {
    vpx_codec_ctx_t codec{};
    vpx_image_t image{};
    // Set one at a time as create() succeeds, so that a failure halfway releases just what was set
    // up.
    bool codecReady = false, imageReady = false;
    int width = 0, height = 0, fps = 15;
    vpx_codec_pts_t pts = 0;
    ~Impl() {
        if (codecReady) vpx_codec_destroy(&codec);
        if (imageReady) vpx_img_free(&image);
    }
};

Vp8Encoder::Vp8Encoder() : impl_(std::make_unique<Impl>()) {}
Vp8Encoder::~Vp8Encoder() = default;
int Vp8Encoder::width() const { return impl_->width; }
int Vp8Encoder::height() const { return impl_->height; }

std::unique_ptr<Vp8Encoder> Vp8Encoder::create(int width, int height, int fps, int kbps) {
    if (width <= 0 || height <= 0 || width > Vp8Decoder::kMaxWidth || height > Vp8Decoder::kMaxWidth || fps <= 0)
        return nullptr;
    std::unique_ptr<Vp8Encoder> e(new Vp8Encoder());
    auto& d = *e->impl_;
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK) return nullptr;
    cfg.g_w = static_cast<unsigned>(width);
    cfg.g_h = static_cast<unsigned>(height);
    // One tick is one frame, so pts is simply a frame counter: at 15 fps, pts 30 stands for two
    // seconds.
    cfg.g_timebase = {1, fps};
    cfg.rc_target_bitrate = static_cast<unsigned>(kbps);
    cfg.rc_end_usage = VPX_CBR;
    // No lookahead: the packet for a picture comes out of the same encode() call that took it in.
    cfg.g_lag_in_frames = 0;
    cfg.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
    cfg.g_threads = 1;
    cfg.kf_mode = VPX_KF_AUTO;
    // Counted in frames, so using the frame rate puts key frames at most about a second apart; a
    // receiver that joins late or lost data can start again there.
    cfg.kf_max_dist = static_cast<unsigned>(fps);
    // Zero turns frame dropping off, so the encoder lowers quality rather than skip pictures when
    // the bit rate is tight.
    cfg.rc_dropframe_thresh = 0;
    if (vpx_codec_enc_init(&d.codec, vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK) return nullptr;
    d.codecReady = true;
    // Trades compression quality for speed, to keep up with live video.
    vpx_codec_control(&d.codec, VP8E_SET_CPUUSED, 8);
    // Rows are aligned to 16 bytes, so a stride can exceed the width; this is why the conversions
    // pass strides along with the planes.
    if (!vpx_img_alloc(&d.image, VPX_IMG_FMT_I420, cfg.g_w, cfg.g_h, 16)) return nullptr;
    d.imageReady = true;
    d.width = width;
    d.height = height;
    d.fps = fps;
    return e;
}

std::vector<std::uint8_t> Vp8Encoder::encode(const ui::Bitmap& frame, bool forceKeyFrame, bool* isKeyFrame) {
    auto& d = *impl_;
    // Cleared first, so every early return below also reports no key frame.
    if (isKeyFrame) *isKeyFrame = false;
    if (frame.width != d.width || frame.height != d.height ||
        frame.pixels.size() != static_cast<std::size_t>(d.width) * d.height)
        return {};
    mediaArgbToI420(frame, d.image);
    // The counter moves on even if this call fails, because libvpx needs timestamps that strictly
    // increase. A bitmap refused above uses up no tick.
    if (vpx_codec_encode(&d.codec, &d.image, d.pts++, 1, forceKeyFrame ? VPX_EFLAG_FORCE_KF : 0,
                         VPX_DL_REALTIME) != VPX_CODEC_OK)
        return {};
    std::vector<std::uint8_t> out;
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&d.codec, &iter)) {
        if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
        auto* bytes = static_cast<const std::uint8_t*>(pkt->data.frame.buf);
        // Copied out because the packet's buffer belongs to the codec and is valid only until the
        // next call on it.
        out.insert(out.end(), bytes, bytes + pkt->data.frame.sz);
        if (isKeyFrame && (pkt->data.frame.flags & VPX_FRAME_IS_KEY)) *isKeyFrame = true;
    }
    return out;
}

// ---- VP8 decoder ----------------------------------------------------------------------

struct Vp8Decoder::Impl {
    vpx_codec_ctx_t codec{};
    bool ready = false;
    // Pictures handed out; one no one else holds any more is written again.
    std::vector<std::shared_ptr<ui::Bitmap>> pool;
    ~Impl() {
        if (ready) vpx_codec_destroy(&codec);
    }
};

Vp8Decoder::Vp8Decoder() : impl_(std::make_unique<Impl>()) {}
Vp8Decoder::~Vp8Decoder() = default;

std::unique_ptr<Vp8Decoder> Vp8Decoder::create() {
    std::unique_ptr<Vp8Decoder> dec(new Vp8Decoder());
    vpx_codec_dec_cfg_t cfg{};
    cfg.threads = 1;
    if (vpx_codec_dec_init(&dec->impl_->codec, vpx_codec_vp8_dx(), &cfg, 0) != VPX_CODEC_OK) return nullptr;
    dec->impl_->ready = true;
    return dec;
}

// Returns a picture that lives in the decoder's own memory and is overwritten by later decoding,
// so both callers convert it at once. If a packet yields several acceptable pictures, the last one
// wins.
const vpx_image_t* Vp8Decoder::decodeImage(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > 4u * 1024 * 1024) return nullptr;
    // The picture's size is read from the frame header before anything is allocated.
    vpx_codec_stream_info_t info{};
    // libvpx requires the structure's size to be filled in before the peek.
    info.sz = sizeof info;
    // Only a key frame states its dimensions. Other frames, and data the peek can't read, go on to
    // the decoder, and the loop below checks the size again on what comes out.
    if (vpx_codec_peek_stream_info(vpx_codec_vp8_dx(), data, static_cast<unsigned>(size), &info) == VPX_CODEC_OK &&
        info.is_kf && (info.w > static_cast<unsigned>(kMaxWidth) || info.h > static_cast<unsigned>(kMaxHeight)))
        return nullptr;
    if (vpx_codec_decode(&impl_->codec, data, static_cast<unsigned>(size), nullptr, 0) != VPX_CODEC_OK)
        return nullptr;
    vpx_codec_iter_t iter = nullptr;
    const vpx_image_t* shown = nullptr;
    while (vpx_image_t* img = vpx_codec_get_frame(&impl_->codec, &iter)) {
        if (img->fmt != VPX_IMG_FMT_I420 || img->d_w == 0 || img->d_h == 0 ||
            img->d_w > static_cast<unsigned>(kMaxWidth) || img->d_h > static_cast<unsigned>(kMaxHeight))
            continue;
        shown = img;
    }
    return shown;
}

std::optional<ui::Bitmap> Vp8Decoder::decode(const std::uint8_t* data, std::size_t size) {
    const vpx_image_t* img = decodeImage(data, size);
    if (!img) return std::nullopt;
    ui::Bitmap out;
    mediaI420ToArgb(*img, out);
    return out;
}

std::shared_ptr<const ui::Bitmap> Vp8Decoder::decodePicture(const std::uint8_t* data, std::size_t size) {
    const vpx_image_t* img = decodeImage(data, size);
    if (!img) return nullptr;
    std::shared_ptr<ui::Bitmap> free;
    // A count of one means that the pool alone holds the picture. Nobody else can then gain a
    // reference, as new ones are handed out only here, on the decoder's single thread.
    for (auto& kept : impl_->pool)
        if (kept.use_count() == 1) {
            // The last holder let go on another thread: its reads come before our writes.
            std::atomic_thread_fence(std::memory_order_acquire);
            free = kept;
            break;
        }
    if (!free) {
        free = std::make_shared<ui::Bitmap>();
        // With four pictures pooled and all still held, a fifth is made outside the pool and freed
        // by its last holder, so a slow consumer costs allocations but never has its picture
        // overwritten.
        if (impl_->pool.size() < kPooledPictures) impl_->pool.push_back(free);
    }
    mediaI420ToArgb(*img, *free);
    return free;
}

// ---- Opus -----------------------------------------------------------------------------

std::unique_ptr<OpusVoiceEncoder> OpusVoiceEncoder::create(int bitsPerSecond, int expectedLossPercent) {
    int error = 0;
    OpusEncoder* enc = opus_encoder_create(kMediaAudioRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (!enc || error != OPUS_OK) return nullptr;
    // The copy of the previous frame is paid for out of the same bit rate.
    opus_encoder_ctl(enc, OPUS_SET_BITRATE(bitsPerSecond));
    // The full analysis, which tells speech (coded with the copy) from a steady tone.
    opus_encoder_ctl(enc, OPUS_SET_COMPLEXITY(10));
    opus_encoder_ctl(enc, OPUS_SET_INBAND_FEC(expectedLossPercent > 0 ? 1 : 0));
    // Opus refuses a percentage outside 0..100. The default of 5 turns the copy on above and plans
    // for 5 percent loss; 0 turns it off.
    opus_encoder_ctl(enc, OPUS_SET_PACKET_LOSS_PERC(std::clamp(expectedLossPercent, 0, 100)));
    std::unique_ptr<OpusVoiceEncoder> e(new OpusVoiceEncoder());
    e->encoder_ = enc;
    return e;
}

OpusVoiceEncoder::~OpusVoiceEncoder() {
    if (encoder_) opus_encoder_destroy(static_cast<OpusEncoder*>(encoder_));
}

std::vector<std::uint8_t> OpusVoiceEncoder::encode(const std::int16_t* samples) {
    // An upper bound, not a target: at 24000 bits per second a 20 ms frame averages 24000 * 0.02 /
    // 8 = 60 bytes.
    std::vector<std::uint8_t> out(1000);
    opus_int32 n = opus_encode(static_cast<OpusEncoder*>(encoder_), samples, kMediaAudioFrameSamples, out.data(),
                               static_cast<opus_int32>(out.size()));
    if (n <= 0) return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::unique_ptr<OpusVoiceDecoder> OpusVoiceDecoder::create(int sampleRate) {
    int error = 0;
    OpusDecoder* dec = opus_decoder_create(sampleRate, 1, &error);
    if (!dec || error != OPUS_OK) return nullptr;
    std::unique_ptr<OpusVoiceDecoder> d(new OpusVoiceDecoder());
    d->decoder_ = dec;
    d->rate_ = sampleRate;
    return d;
}

OpusVoiceDecoder::~OpusVoiceDecoder() {
    if (decoder_) opus_decoder_destroy(static_cast<OpusDecoder*>(decoder_));
}

std::vector<std::int16_t> OpusVoiceDecoder::decode(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > 1500) return {};
    // Room for the longest packet Opus allows, 120 ms: 48000 / 1000 * 120 = 5760 samples at 48
    // kHz. With less room, opus_decode would fail on long packets.
    std::vector<std::int16_t> out(static_cast<std::size_t>(rate_ / 1000 * 120));
    int n = opus_decode(static_cast<OpusDecoder*>(decoder_), data, static_cast<opus_int32>(size), out.data(),
                        static_cast<int>(out.size()), 0);
    if (n <= 0) return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool OpusVoiceDecoder::decodeFrame(const std::uint8_t* data, std::size_t size, std::int16_t* out) {
    if (!data || size == 0 || size > 1500 || rate_ != kMediaAudioRate) return false;
    // Checked before decoding, so a packet of another length is turned away without changing the
    // decoder's state.
    if (packetSamples(data, size) != kMediaAudioFrameSamples) return false;
    const int n = opus_decode(static_cast<OpusDecoder*>(decoder_), data, static_cast<opus_int32>(size), out,
                              kMediaAudioFrameSamples, 0);
    return n == kMediaAudioFrameSamples;
}

// Call this before decodeFrame() on the same packet: first the lost frame is rebuilt from the
// copy, then the packet's own frame is decoded. The decoder must not have seen `next` yet.
bool OpusVoiceDecoder::recoverFrame(const std::uint8_t* next, std::size_t size, std::int16_t* out) {
    if (!next || size == 0 || size > 1500 || rate_ != kMediaAudioRate) return false;
    if (packetSamples(next, size) != kMediaAudioFrameSamples) return concealFrame(out);
    // The final 1 asks for the embedded copy instead of the packet's own sound. The frame size
    // must equal the length of the gap, here one 20 ms frame; without a copy Opus conceals by
    // itself.
    const int n = opus_decode(static_cast<OpusDecoder*>(decoder_), next, static_cast<opus_int32>(size), out,
                              kMediaAudioFrameSamples, 1);
    return n == kMediaAudioFrameSamples;
}

bool OpusVoiceDecoder::concealFrame(std::int16_t* out) {
    if (rate_ != kMediaAudioRate) return false;
    // Null data tells Opus that a packet was lost, and the frame size says how much sound to make
    // up.
    const int n = opus_decode(static_cast<OpusDecoder*>(decoder_), nullptr, 0, out, kMediaAudioFrameSamples, 0);
    return n == kMediaAudioFrameSamples;
}

void OpusVoiceDecoder::reset() { opus_decoder_ctl(static_cast<OpusDecoder*>(decoder_), OPUS_RESET_STATE); }

// Reads just the packet's header, without a decoder. It counts at 48 kHz whatever rate a decoder
// was created with, so a 20 ms packet gives 960.
int OpusVoiceDecoder::packetSamples(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > 1500) return 0;
    const int n = opus_packet_get_nb_samples(data, static_cast<opus_int32>(size), kMediaAudioRate);
    return n > 0 ? n : 0;
}

// A first byte of 0x78 gives 15, which can carry a copy; 0x80 gives 16, which can't. True means
// that the mode allows a copy, not that one is present.
bool OpusVoiceDecoder::canCarryCopy(const std::uint8_t* data, std::size_t size) {
    // Configurations 0..15 (the first byte's top five bits) are the speech and hybrid modes.
    return data && size > 0 && (data[0] >> 3) < 16;
}

int mediaVolumeOf(const std::int16_t* samples, std::size_t count) {
    if (!samples || count == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    // The factor 1.414 undoes the root mean square of a sine, so a full-scale sine (0.707) reaches
    // 255. A constant 16384 gives 0.5 * 255 * 1.414 = 180. A full-scale square wave would give
    // 361, hence the clamp.
    double rms = std::sqrt(sum / static_cast<double>(count)) / 32768.0;
    return std::clamp(static_cast<int>(std::lround(rms * 255.0 * 1.414)), 0, 255);
}

}  // namespace pf

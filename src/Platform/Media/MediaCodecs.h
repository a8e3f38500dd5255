#pragma once
// The codecs of the media engine: VP8 video (libvpx) over ARGB bitmaps and Opus audio
// (libopus) over 48 kHz mono 16-bit frames of 20 ms. Each coder is used by one thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Image.h"

struct vpx_image;

namespace pf {

class Vp8Encoder {
public:
    // nullptr when libvpx refuses the size.
    static std::unique_ptr<Vp8Encoder> create(int width, int height, int framesPerSecond, int kilobitsPerSecond);
    ~Vp8Encoder();
    int width() const;
    int height() const;
    // One encoded frame (empty when the encoder dropped it or failed). The bitmap must be
    // the encoder's size. A key frame is made every second and when asked for.
    std::vector<std::uint8_t> encode(const ui::Bitmap& frame, bool forceKeyFrame, bool* isKeyFrame);

private:
    Vp8Encoder();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Vp8Decoder {
public:
    static constexpr int kMaxWidth = 1920;
    static constexpr int kMaxHeight = 1080;
    static std::unique_ptr<Vp8Decoder> create();
    ~Vp8Decoder();
    // The picture of one frame; none when it does not decode or is larger than the limit.
    std::optional<ui::Bitmap> decode(const std::uint8_t* data, std::size_t size);
    // The same in a bitmap the decoder writes again once no one else holds it, so a stream
    // of frames reuses a few blocks of memory; nullptr when it does not decode.
    std::shared_ptr<const ui::Bitmap> decodePicture(const std::uint8_t* data, std::size_t size);

private:
    static constexpr std::size_t kPooledPictures = 4;
    Vp8Decoder();
    const vpx_image* decodeImage(const std::uint8_t* data, std::size_t size);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

inline constexpr int kMediaAudioRate = 48000;
inline constexpr int kMediaAudioFrameSamples = 960;  // 20 ms
// The loss the voice's encoder plans for (a mobile line's): a frame of speech also carries
// a coarse copy of the one before it (in-band FEC), so one lost frame is rebuilt from the
// next. Opus itself tells speech from a steady tone, which it codes in the mode whose
// concealment carries a tone on.
inline constexpr int kMediaVoiceExpectedLossPercent = 5;

class OpusVoiceEncoder {
public:
    // In-band FEC for `expectedLossPercent` of the frames lost, within `bitsPerSecond`.
    static std::unique_ptr<OpusVoiceEncoder> create(int bitsPerSecond = 24000,
                                                    int expectedLossPercent = kMediaVoiceExpectedLossPercent);
    ~OpusVoiceEncoder();
    // One 20 ms frame of kMediaAudioFrameSamples samples; empty on failure.
    std::vector<std::uint8_t> encode(const std::int16_t* samples);

private:
    OpusVoiceEncoder() = default;
    void* encoder_ = nullptr;
};

class OpusVoiceDecoder {
public:
    // Decodes at `sampleRate` (8, 12, 16, 24 or 48 kHz).
    static std::unique_ptr<OpusVoiceDecoder> create(int sampleRate = kMediaAudioRate);
    ~OpusVoiceDecoder();
    // The samples of one packet (at most 120 ms); empty when it does not decode.
    std::vector<std::int16_t> decode(const std::uint8_t* data, std::size_t size);
    // One 20 ms frame into `out` (kMediaAudioFrameSamples at 48 kHz); false when the packet
    // does not decode to exactly that.
    bool decodeFrame(const std::uint8_t* data, std::size_t size, std::int16_t* out);
    // The frame before `next`, from the copy `next` carries (its in-band FEC), or Opus's
    // concealment where it carries none.
    bool recoverFrame(const std::uint8_t* next, std::size_t size, std::int16_t* out);
    // A frame that is missing, made up from what came before (Opus's concealment, which
    // itself fades over a long run).
    bool concealFrame(std::int16_t* out);
    // A new stream: nothing of the last one carries over.
    void reset();
    // The samples per channel a packet holds at 48 kHz; 0 when it is not an Opus packet.
    static int packetSamples(const std::uint8_t* data, std::size_t size);
    // Whether a packet is of a mode that can carry the copy of the frame before it.
    static bool canCarryCopy(const std::uint8_t* data, std::size_t size);

private:
    OpusVoiceDecoder() = default;
    void* decoder_ = nullptr;
    int rate_ = kMediaAudioRate;
};

// 0..255 from the root mean square of the samples (full scale 255).
int mediaVolumeOf(const std::int16_t* samples, std::size_t count);

}  // namespace pf

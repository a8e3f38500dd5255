#pragma once
// A lesson's recorded audio as 48 kHz mono 16-bit samples, read through FFmpeg from a
// local file or an http(s) address. Used by one thread at a time. Replay audio comes from
// other devices, so only the file and web protocols are opened. A source that gives no
// sound at its start is refused at open; one that stops where its own sample table says
// there is more, or whose packets stop decoding, ends its reads as failed, not as its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class AudioFileDecoder {
public:
    static constexpr int kSampleRate = 48000;

    // Nullptr, with the reason in `error`, for a source with no decodable audio stream.
    static std::unique_ptr<AudioFileDecoder> open(const std::string& pathOrUrl, std::string* error = nullptr);
    ~AudioFileDecoder();
    AudioFileDecoder(const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;

    // The container's length in samples; 0 when it does not say.
    std::int64_t durationSamples() const { return durationSamples_; }
    // Appends up to `count` samples to `out`; fewer only at the end.
    std::size_t read(std::vector<std::int16_t>& out, std::size_t count);
    bool atEnd() const { return atEnd_; }
    // At its end because the source cannot be read on (damaged data); `error()` says why.
    // A seek clears it.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // The next read starts at that sample (limited to 0..); false when the source cannot seek.
    bool seekToSample(std::int64_t sample);
    // Sample position of the next read.
    std::int64_t position() const { return position_; }

private:
    AudioFileDecoder();
    bool decodeMore();
    // The demuxer and the decoder have given all they will: a failure or the end.
    void endOfPackets();
    void stopFailed(const std::string& why);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::int64_t durationSamples_ = 0;
    std::int64_t position_ = 0;
    // Samples decoded before `position_` that a seek must still drop.
    std::int64_t skip_ = 0;
    std::vector<std::int16_t> pending_;
    std::size_t pendingAt_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace pf

/*
 * Mixes a lesson's voices into one mono track of 16-bit samples. add() decodes a frame, works out
 * its place and sums it into open_, the end of the track in memory; growTo() lengthens that end
 * with silence and has keepOnFile() move the older part to the spool file. Sample p is on file
 * while p is below kept_, and at open_[p - kept_] from there on. track() moves everything to the
 * file, and the static write() encodes from that file alone, so it can run on another thread while
 * frames still arrive. Nothing here locks, so the other calls belong on one thread.
 */
#include "LessonVoiceRecording.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Platform/Media/AudioFileWriter.h"
#include "Platform/Media/MediaCodecs.h"

namespace kvr::sandbox {

namespace {

// At this many voices add() forgets the one with the lowest number to admit a new one, which
// bounds the decoders held.
constexpr std::size_t kVoiceRecordingMaxVoices = 64;
// How far past its arrival a frame's time stamp may place it: a sender's jitter buffer,
// not a stamp hours ahead that would have the track grow to its longest at once.
constexpr std::int64_t kVoiceRecordingMaxAheadSamples = 5 * LessonVoiceRecording::kSampleRate;
// How long before its arrival a stream's first frame may lie when placed from the
// stream's start: a device's and a sender's delay, not stamps that count from elsewhere.
constexpr std::int64_t kVoiceRecordingMaxLateSamples = 30 * LessonVoiceRecording::kSampleRate;
// 14400 s at 16000 samples a second is 230,400,000 samples, or 460,800,000 bytes on file, so the
// byte offset in read() fits even a 32-bit long.
constexpr std::int64_t kVoiceRecordingMaxSamples =
    static_cast<std::int64_t>(LessonVoiceRecording::kMaxSeconds) * LessonVoiceRecording::kSampleRate;
constexpr std::size_t kVoiceRecordingOpenSamples =
    static_cast<std::size_t>(LessonVoiceRecording::kOpenSeconds * LessonVoiceRecording::kSampleRate);
// The frames of a voice remembered for its overlaps: ten seconds of 20 ms frames.
constexpr std::size_t kVoiceRecordingPlacedFrames = 512;

// The clamp keeps a stray clock value from overflowing the integer: 0.02 s gives 320, while a time
// of years gives 230,400,000.
std::int64_t voiceRecordingSamplesOf(double seconds) {
    return static_cast<std::int64_t>(
        std::llround(std::clamp(seconds, -LessonVoiceRecording::kMaxSeconds, LessonVoiceRecording::kMaxSeconds) *
                     LessonVoiceRecording::kSampleRate));
}

// Multiplied before the division, so 20 ms gives exactly 320 samples.
std::int64_t voiceRecordingSamplesOfMs(std::int64_t ms) { return ms * LessonVoiceRecording::kSampleRate / 1000; }

}  // namespace

LessonVoiceRecording::LessonVoiceRecording(double originSeconds, std::string spoolPath)
    : origin_(originSeconds), spoolPath_(std::move(spoolPath)) {
    // Twice the open end: the older half goes to the file when it fills.
    open_.reserve(2 * kVoiceRecordingOpenSamples);
    std::error_code ec;
    const auto folder = std::filesystem::path(spoolPath_).parent_path();
    // A failure to make the folder is not reported by itself; it shows when the file cannot be
    // opened.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    spool_ = spoolPath_.empty() ? nullptr : std::fopen(spoolPath_.c_str(), "wb");
    if (!spool_) error_ = "the lesson's sound has no file to be kept in (" + spoolPath_ + ")";
}

// A Track only names the spool file, so a write() of it must have ended before the recording is
// destroyed.
LessonVoiceRecording::~LessonVoiceRecording() {
    if (!spool_) return;
    std::fclose(spool_);
    std::error_code ec;
    std::filesystem::remove(spoolPath_, ec);
}

bool LessonVoiceRecording::ok(std::string* error) const {
    if (error) *error = error_;
    return error_.empty();
}

void LessonVoiceRecording::add(std::uint64_t voice, const std::uint8_t* data, std::size_t size,
                               std::uint32_t timestampMs, double streamStartSeconds, double arrivalSeconds) {
    // An arrival before the class's start counts as sample 0.
    const std::int64_t arrived = std::max<std::int64_t>(0, voiceRecordingSamplesOf(arrivalSeconds - origin_));
    auto found = voices_.find(voice);
    std::int64_t unwrapped = timestampMs;
    if (found == voices_.end()) {
        if (voices_.size() >= kVoiceRecordingMaxVoices) voices_.erase(voices_.begin());
        Voice v;
        v.decoder = pf::OpusVoiceDecoder::create(kSampleRate);
        if (!v.decoder) return;
        // From the stream's start, where its stamps count from; else from this arrival.
        const std::int64_t stamp = voiceRecordingSamplesOfMs(timestampMs);
        // Example: a first stamp of 2000 ms (32,000 samples) arriving at sample 1,640,000 gives
        // base 1,608,000. If the stream began 100 s after the origin, the stamp points at
        // 1,632,000, which is within the limits of the arrival, so base becomes 1,600,000 and the
        // half second of delay is not heard as a shift.
        v.base = arrived - stamp;
        if (streamStartSeconds > 0) {
            const std::int64_t fromStart = voiceRecordingSamplesOf(streamStartSeconds - origin_);
            const std::int64_t at = fromStart + stamp;
            if (at <= arrived + kVoiceRecordingMaxAheadSamples && at >= arrived - kVoiceRecordingMaxLateSamples)
                v.base = fromStart;
        }
        v.lastStamp = timestampMs;
        v.lastUnwrapped = unwrapped;
        found = voices_.emplace(voice, std::move(v)).first;
    } else {
        // The signed 32-bit difference carries the count over a wrap and also takes late frames:
        // from 4294967290 to 10 is 16 ms forward, and from 100 to 80 is 20 ms back.
        unwrapped = found->second.lastUnwrapped + static_cast<std::int32_t>(timestampMs - found->second.lastStamp);
    }
    Voice& v = found->second;
    const std::int64_t start = v.base + voiceRecordingSamplesOfMs(unwrapped);
    // Checked before decoding, so a frame outside the track costs no work and leaves lastStamp as
    // it was.
    if (start < 0 || start >= kVoiceRecordingMaxSamples || start > arrived + kVoiceRecordingMaxAheadSamples) return;
    // How long a frame lasts is known only from its decoded samples, so the overlap tests have to
    // follow the decoding.
    const std::vector<std::int16_t> samples = v.decoder->decode(data, size);
    if (samples.empty()) return;
    const std::int64_t end =
        std::min<std::int64_t>(start + static_cast<std::int64_t>(samples.size()), kVoiceRecordingMaxSamples);
    // A voice never lies on itself: a frame again, or one that overlaps its neighbours.
    // Before the frames remembered, an overlap cannot be told: such a frame is dropped.
    if (start < v.forgotten) return;
    // Stretches are half-open: [0, 320) and [320, 640) are neighbours and both stay, while [300,
    // 620) would touch both and is dropped.
    for (const auto& [from, to] : v.placed)
        if (from < end && start < to) return;
    v.placed.emplace_back(start, end);
    if (v.placed.size() > kVoiceRecordingPlacedFrames) {
        // Frames may be placed out of order, so the front is not sure to end last; max keeps the
        // mark from moving back.
        v.forgotten = std::max(v.forgotten, v.placed.front().second);
        v.placed.pop_front();
    }
    v.lastStamp = timestampMs;
    v.lastUnwrapped = unwrapped;
    // This may move kept_, so the loop below must read kept_ after it. What lies before kept_ is
    // on file and is no longer mixed.
    growTo(end);
    for (std::int64_t i = std::max(start, kept_); i < end; ++i) {
        auto& at = open_[static_cast<std::size_t>(i - kept_)];
        // The sum is made in int and then limited, so 30000 + 10000 becomes 32767 instead of
        // wrapping to a negative sample.
        at = static_cast<std::int16_t>(std::clamp(at + samples[static_cast<std::size_t>(i - start)], -32768, 32767));
    }
}

void LessonVoiceRecording::extendTo(double wallSeconds) {
    growTo(std::clamp<std::int64_t>(voiceRecordingSamplesOf(wallSeconds - origin_), 0, kVoiceRecordingMaxSamples));
}

// Adds silence until the track reaches `end`, and does nothing when it is already that long. open_
// never passes the 320,000 samples reserved for it, so a long gap goes through in steps: to reach
// 960,000 from empty, it fills 320,000, moves 160,000 to the file, fills up again, and so on.
void LessonVoiceRecording::growTo(std::int64_t end) {
    const std::size_t limit = 2 * kVoiceRecordingOpenSamples;
    while (kept_ + static_cast<std::int64_t>(open_.size()) < end) {
        if (open_.size() >= limit) keepOnFile(open_.size() - kVoiceRecordingOpenSamples);
        const std::int64_t want = end - kept_ - static_cast<std::int64_t>(open_.size());
        const std::size_t room = limit - open_.size();
        open_.resize(open_.size() + static_cast<std::size_t>(std::min<std::int64_t>(want, static_cast<std::int64_t>(room))), 0);
    }
}

void LessonVoiceRecording::keepOnFile(std::size_t count) {
    count = std::min(count, open_.size());
    if (count == 0) return;
    // After a first failure nothing more is written, since later samples would lie at the wrong
    // offset. The samples still leave memory and kept_ still advances, so positions and the memory
    // bound hold, while error_ makes write() refuse the track.
    if (spool_ && error_.empty() && std::fwrite(open_.data(), sizeof(std::int16_t), count, spool_) != count)
        error_ = "the lesson's sound could not be kept on disk";
    open_.erase(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(count));
    kept_ += static_cast<std::int64_t>(count);
}

double LessonVoiceRecording::seconds() const {
    return static_cast<double>(kept_ + static_cast<std::int64_t>(open_.size())) / kSampleRate;
}

LessonVoiceRecording::Track LessonVoiceRecording::track() {
    // With open_ emptied, kept_ is the whole length. The flush lets write() see every sample
    // through a file handle of its own.
    keepOnFile(open_.size());
    if (spool_ && error_.empty() && std::fflush(spool_) != 0) error_ = "the lesson's sound could not be kept on disk";
    return Track{spoolPath_, kept_, error_};
}

bool LessonVoiceRecording::read(std::int64_t from, std::int64_t count, std::vector<std::int16_t>& out) const {
    out.clear();
    // A stretch reaching past the track's end is refused whole, not shortened.
    if (from < 0 || count < 0 || from + count > kept_ + static_cast<std::int64_t>(open_.size())) return false;
    out.resize(static_cast<std::size_t>(count));
    // The part of the stretch that lies on file: with kept_ at 160,000, reading 2000 samples from
    // 159,000 takes 1000 from the file and 1000 from open_.
    const std::int64_t onFile = std::clamp<std::int64_t>(kept_ - from, 0, count);
    if (onFile > 0) {
        // Samples may still sit in the stream's buffer; without the flush the second handle could
        // come up short.
        if (!spool_ || std::fflush(spool_) != 0) return false;
        std::FILE* in = std::fopen(spoolPath_.c_str(), "rb");
        if (!in) return false;
        const bool got = std::fseek(in, static_cast<long>(from * 2), SEEK_SET) == 0 &&
                         std::fread(out.data(), sizeof(std::int16_t), static_cast<std::size_t>(onFile), in) ==
                             static_cast<std::size_t>(onFile);
        std::fclose(in);
        if (!got) return false;
    }
    for (std::int64_t i = onFile; i < count; ++i) out[static_cast<std::size_t>(i)] = open_[static_cast<std::size_t>(from + i - kept_)];
    return true;
}

// `error` must point to a string: the failure paths assign to it unchecked.
bool LessonVoiceRecording::write(const Track& track, const std::string& path, std::string* error) {
    if (!track.error.empty()) {
        *error = track.error;
        return false;
    }
    std::FILE* in = std::fopen(track.spoolPath.c_str(), "rb");
    std::error_code ec;
    const auto size = std::filesystem::file_size(track.spoolPath, ec);
    // The file may be longer than the track, as frames recorded since it was taken are appended;
    // only a shorter one is an error.
    if (!in || ec || size < static_cast<std::uintmax_t>(track.samples) * sizeof(std::int16_t)) {
        if (in) std::fclose(in);
        *error = "the lesson's sound is not all on disk";
        return false;
    }
    pf::AudioFileFormat format;
    format.sampleRate = kSampleRate;
    format.channels = 1;
    format.bitRate = 32000;
    // The index first, so the replay can stream the file from its start.
    format.indexFirst = true;
    // Aside until all of it was read: a file in place stays as it was otherwise.
    const std::string aside = path + ".next";
    bool readFault = false;
    std::vector<std::int16_t> buffer;
    const bool written = pf::writeAudioFile(aside, format, track.samples,
                                            [&](float* out, std::size_t frames, std::int64_t) {
                                                // Each call continues where the last read ended, so
                                                // the writer must ask for the samples in order.
                                                // After a short read it gets silence, and readFault
                                                // has the finished file thrown away.
                                                buffer.resize(frames);
                                                const std::size_t got = std::fread(buffer.data(), sizeof(std::int16_t), frames, in);
                                                if (got < frames) readFault = true;
                                                for (std::size_t i = 0; i < frames; ++i)
                                                    out[i] = i < got ? buffer[i] / 32768.0f : 0.0f;
                                            },
                                            error);
    std::fclose(in);
    if (written && !readFault) {
        std::filesystem::rename(aside, path, ec);
        if (!ec) return true;
        *error = "the voice file could not be put in place: " + ec.message();
    } else if (written) {
        *error = "the lesson's sound could not be read back";
    }
    // Reached on every failure after the encoding began, including a failed rename, so no
    // half-made file stays beside the voice file.
    std::filesystem::remove(aside, ec);
    return false;
}

}  // namespace kvr::sandbox

#pragma once
// The service's recording of one lesson's sound, as the media relay makes it: every
// member's Opus frames decoded, placed on the lesson's time line (time 0 is the class's
// start, so the replay's board and chat records fall in step) and mixed into one mono
// track, written as AAC in MPEG-4, the lesson audio the replay plays.
//
// Each frame goes where its time stamp says, counted from the start of its member's
// stream (the relay's join): voices mix, but a voice never lies on itself (a repeated or
// overlapping frame is dropped). Only the track's last seconds are held in memory, where
// frames still arrive; what lies before is kept in a file beside the voice file as it
// goes, so a lesson of hours holds no more memory than one of minutes.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class OpusVoiceDecoder;
}

namespace kvr::sandbox {

class LessonVoiceRecording {
public:
    static constexpr int kSampleRate = 16000;
    // A lesson's sound past this length is not kept.
    static constexpr double kMaxSeconds = 4 * 3600;
    // How much of the track's end stays open to frames in memory: a frame arriving later
    // than this behind the track's end loses what lies before it.
    static constexpr double kOpenSeconds = 10;

    // `originSeconds`: the class's start on the wall clock. `spoolPath`: the file that
    // keeps the track's sound as it goes (made afresh; removed with the recording).
    LessonVoiceRecording(double originSeconds, std::string spoolPath);
    ~LessonVoiceRecording();
    LessonVoiceRecording(const LessonVoiceRecording&) = delete;
    LessonVoiceRecording& operator=(const LessonVoiceRecording&) = delete;

    // False, with the reason, when the track cannot be kept (its file could not be made
    // or written).
    bool ok(std::string* error = nullptr) const;

    // One Opus frame of the member `voice` (one session of one member), sent `timestampMs`
    // into its stream, which began at `streamStartSeconds` on the wall clock (0: unknown),
    // and arrived at `arrivalSeconds`. A stream whose stamps do not count from its start
    // (they lie hours off its arrival) is placed from its first frame's arrival instead.
    void add(std::uint64_t voice, const std::uint8_t* data, std::size_t size, std::uint32_t timestampMs,
             double streamStartSeconds, double arrivalSeconds);
    // The track lasts at least to that moment of the wall clock (silence after the last
    // sound: a lesson ends when its class ends).
    void extendTo(double wallSeconds);
    // The track's length so far, in seconds.
    double seconds() const;
    // Samples held in memory now (its open end), whatever the track's length.
    std::size_t samplesInMemory() const { return open_.capacity(); }

    // What is recorded so far, to write while more arrives: the track's file and its
    // length. Taking it closes the track up to its end: later frames go after it.
    struct Track {
        std::string spoolPath;
        std::int64_t samples = 0;
        std::string error;  // not empty: the track could not be kept
    };
    Track track();
    // Reads `count` samples of the track from `from` (what is kept on file and what is
    // still open), for tests and the writer. False when they cannot be read.
    bool read(std::int64_t from, std::int64_t count, std::vector<std::int16_t>& out) const;

    // Writes `track` to `path` (aside first, then renamed into place); false with the
    // reason in `error`, and then `path` is left as it was.
    static bool write(const Track& track, const std::string& path, std::string* error);

private:
    struct Voice {
        std::unique_ptr<pf::OpusVoiceDecoder> decoder;
        std::int64_t base = 0;  // where its time stamp 0 lies on the track, in samples
        // The last frame placed: its stamp unwrapped (stamps are 32-bit and may wrap).
        std::uint32_t lastStamp = 0;
        std::int64_t lastUnwrapped = 0;
        // The stretches its recent frames cover, oldest first.
        std::deque<std::pair<std::int64_t, std::int64_t>> placed;
        // The end of the latest stretch no longer remembered.
        std::int64_t forgotten = INT64_MIN;
    };
    void growTo(std::int64_t end);
    void keepOnFile(std::size_t count);

    double origin_;
    std::string spoolPath_;
    std::FILE* spool_ = nullptr;
    std::string error_;
    std::map<std::uint64_t, Voice> voices_;
    // Samples [kept_, kept_ + open_.size()) of the track; those before are on file.
    std::int64_t kept_ = 0;
    std::vector<std::int16_t> open_;
};

}  // namespace kvr::sandbox

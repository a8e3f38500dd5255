#pragma once
// The service's recording of one lesson's sound, as the media relay makes it: every
// member's Opus frames decoded, placed on the lesson's time line (time 0 is the class's
// start, so the replay's board and chat records fall in step) and mixed into one mono
// track, written as AAC in MPEG-4, the lesson audio the replay plays.

#include <cstdint>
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

    // `originSeconds`: the class's start on the wall clock.
    explicit LessonVoiceRecording(double originSeconds);
    ~LessonVoiceRecording();
    LessonVoiceRecording(const LessonVoiceRecording&) = delete;
    LessonVoiceRecording& operator=(const LessonVoiceRecording&) = delete;

    // One Opus frame of the member `voice` (one join of one member: its time stamps start
    // again at a join), sent `timestampMs` into its stream and arrived at `arrivalSeconds`
    // on the wall clock. The first frame of a voice fixes where its stream lies.
    void add(std::uint64_t voice, const std::uint8_t* data, std::size_t size, std::uint32_t timestampMs,
             double arrivalSeconds);
    // The track lasts at least to that moment of the wall clock (silence after the last
    // sound: a lesson ends when its class ends).
    void extendTo(double wallSeconds);
    // The track's length so far, in seconds.
    double seconds() const;

    // A copy of what is recorded, to write while more arrives.
    struct Track {
        std::vector<std::int16_t> samples;
    };
    Track track() const { return Track{mix_}; }
    // Writes `track` to `path` (aside first, then renamed into place); false with the
    // reason in `error`.
    static bool write(const Track& track, const std::string& path, std::string* error);

private:
    struct Voice {
        std::unique_ptr<pf::OpusVoiceDecoder> decoder;
        std::int64_t base = 0;  // where its time stamp 0 lies on the track, in samples
    };
    double origin_;
    std::map<std::uint64_t, Voice> voices_;
    std::vector<std::int16_t> mix_;
};

}  // namespace kvr::sandbox

#pragma once
// One member's voice between the network and the speakers. Frames wait in a jitter buffer
// (libspeexdsp's) for their turn, whatever order and delay the line gave them, and come out
// one every 20 ms; the buffer's depth follows the jitter the line has. A frame missing at
// its turn is rebuilt from the next frame's in-band FEC where that has come, else made up
// by Opus's concealment; a longer run fades to silence and the voice fades in again, so a
// loss is never a hole or a click. A frame that comes just after its turn went by with
// nothing held is played next and the stream a turn later: a sender whose sound clock runs
// slower than ours costs one made-up turn each time it falls a frame behind. Used by one
// thread.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Media/MediaCodecs.h"

struct JitterBuffer_;

namespace pf {

class MediaVoiceReceiver {
public:
    // What one turn played.
    enum class Played {
        Voice,      // the frame itself
        Recovered,  // a lost frame rebuilt from the next one's copy
        Concealed,  // a missing frame made up from the voice before it (fading in a run)
        Silence,    // nothing to play: no voice yet, a pause, or the end of a faded run
    };

    struct Counts {
        std::uint64_t received = 0;   // frames taken in
        std::uint64_t repeated = 0;   // a frame that came again: dropped
        std::uint64_t late = 0;       // came after its turn: dropped
        std::uint64_t stale = 0;      // a stray far off, a new stream's first, or from before a restart
        std::uint64_t invalid = 0;    // not a 20 ms Opus frame: dropped
        std::uint64_t lost = 0;       // never came (numbers passed over that have not come since)
        std::uint64_t unplayed = 0;   // frames of the stream never played: lost, late or skipped
        std::uint64_t recovered = 0;  // turns played from the next frame's copy
        std::uint64_t concealed = 0;  // turns made up by the concealment
        std::uint64_t stretched = 0;  // of those, turns the buffer added to wait longer
        std::uint64_t restarts = 0;   // the member's stream began again
        // Runs of frames the line lost in a row, longer than the concealment reaches (the
        // listener hears a hole however the buffer plays): how many, the first
        // kListedOutages one by one (frames), and the longest run lost.
        std::uint64_t outages = 0;
        std::vector<std::uint64_t> outageFrames;
        std::uint64_t longestLoss = 0;
    };
    static constexpr std::size_t kListedOutages = 32;

    // Frames numbered this far apart (either way) are a new stream, once two of them in a
    // row say so (the first is dropped).
    static constexpr std::int64_t kRestartJump = 1000;
    // A run of missing turns is heard whole this long, then fades out over kFadeFrames.
    static constexpr int kFullFrames = 3;
    static constexpr int kFadeFrames = 5;

    // nullptr when a codec or the buffer cannot be made.
    static std::unique_ptr<MediaVoiceReceiver> create();
    ~MediaVoiceReceiver();
    MediaVoiceReceiver(const MediaVoiceReceiver&) = delete;
    MediaVoiceReceiver& operator=(const MediaVoiceReceiver&) = delete;

    // A frame off the network: its number in the member's stream and its time stamp (ms,
    // when it was heard). False when it is dropped.
    bool push(std::uint32_t frameId, std::uint32_t timestampMs, const std::uint8_t* data, std::size_t size);
    // The next 20 ms (kMediaAudioFrameSamples samples into `out`); called once a turn.
    Played pull(std::int16_t* out);

    // The frames still within reach of a late arrival count as lost where they have not come.
    Counts counts() const;
    // The number of the frame the last Voice turn played.
    std::uint32_t lastFrameId() const { return lastPlayed_; }
    // How far ahead of the turn the buffer holds frames, in ms (0 when it holds none).
    int depthMs() const;

private:
    MediaVoiceReceiver() = default;
    void restart();
    std::uint32_t slotOf(std::uint32_t timestampMs) const;
    void fade(std::int16_t* out, int run);
    // The numbers still in the seen window, oldest first, added to the loss runs.
    void foldWindow(Counts& counts, std::uint64_t& run) const;
    static void endLossRun(Counts& counts, std::uint64_t& run);
    // A number leaves the window: come (a run ends) or lost (the run grows).
    static void judgeNumber(bool came, Counts& counts, std::uint64_t& run);

    struct Held {
        std::uint32_t frameId;
        std::vector<std::uint8_t> data;
    };

    JitterBuffer_* buffer_ = nullptr;
    std::unique_ptr<OpusVoiceDecoder> decoder_;
    Counts counts_;
    // The frames held, by their turn's time stamp: the next one's copy is read from here.
    std::map<std::uint32_t, Held> held_;
    // Frame numbers seen, over the last kSeen below the highest.
    static constexpr std::size_t kSeen = 1024;
    std::bitset<kSeen> seen_;
    // countGaps_: the last frame played is of this stream, so a jump in numbers is a loss.
    bool hasFrame_ = false, hasPlayed_ = false, countGaps_ = false;
    std::uint32_t highest_ = 0, lastPlayed_ = 0;
    // The stream's first number, and the run of numbers not come as they left the window.
    std::uint32_t firstId_ = 0;
    std::uint64_t lossRun_ = 0;
    // The last turn handed out, and whether the buffer has begun to play.
    std::uint32_t turn_ = 0;
    bool playing_ = false;
    // The last turn passed without its frame and with none held after it (dryConcealed_:
    // and was made up); shift_ is how many turns' ms the stream was moved later for it.
    bool dry_ = false, dryConcealed_ = false;
    std::uint32_t shift_ = 0;
    // Turns since the stream last began again (frames of the old one may still come).
    std::uint64_t turns_ = 0, restartedAt_ = 0;
    bool restarted_ = false;
    // A frame far off, which a new stream's next frame would follow.
    bool hasRestartFrom_ = false;
    std::uint32_t restartFrom_ = 0;
    // Missing turns in a row, and the gain the last turn ended at.
    int run_ = 0;
    double gain_ = 1;
};

}  // namespace pf

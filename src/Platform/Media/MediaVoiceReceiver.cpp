#include "Platform/Media/MediaVoiceReceiver.h"

#include <speex/speex_jitter.h>

#include <algorithm>
#include <cstring>

namespace pf {

namespace {

constexpr std::uint32_t kVoiceTurnMs = 20;
// Frames a member's old stream may still send after it began again.
constexpr std::uint64_t kVoiceStragglerTurns = 100;
// A new stream's second frame comes within this many numbers after its first.
constexpr std::int64_t kRestartConfirm = 50;
// Frames held ahead of the turn at most (the buffer itself keeps no more than 200).
constexpr std::size_t kVoiceMaxHeld = 200;

std::int64_t voiceAhead(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

}  // namespace

std::unique_ptr<MediaVoiceReceiver> MediaVoiceReceiver::create() {
    std::unique_ptr<MediaVoiceReceiver> r(new MediaVoiceReceiver());
    r->decoder_ = OpusVoiceDecoder::create(kMediaAudioRate);
    r->buffer_ = jitter_buffer_init(static_cast<int>(kVoiceTurnMs));
    if (!r->decoder_ || !r->buffer_) return nullptr;
    // A missing frame is made up a turn at a time.
    spx_int32_t concealment = kVoiceTurnMs;
    jitter_buffer_ctl(r->buffer_, JITTER_BUFFER_SET_CONCEALMENT_SIZE, &concealment);
    return r;
}

MediaVoiceReceiver::~MediaVoiceReceiver() {
    if (buffer_) jitter_buffer_destroy(buffer_);
}

std::uint32_t MediaVoiceReceiver::slotOf(std::uint32_t timestampMs) const {
    // Stamps are at least a turn apart, so rounding to the turn keeps them apart and in order.
    const std::uint64_t slot = (static_cast<std::uint64_t>(timestampMs) + kVoiceTurnMs / 2) / kVoiceTurnMs;
    return static_cast<std::uint32_t>(slot * kVoiceTurnMs);
}

void MediaVoiceReceiver::endLossRun(Counts& counts, std::uint64_t& run) {
    if (run > static_cast<std::uint64_t>(kFullFrames + kFadeFrames)) {
        ++counts.outages;
        if (counts.outageFrames.size() < kListedOutages) counts.outageFrames.push_back(run);
    }
    counts.longestLoss = std::max(counts.longestLoss, run);
    run = 0;
}

void MediaVoiceReceiver::judgeNumber(bool came, Counts& counts, std::uint64_t& run) {
    if (came)
        endLossRun(counts, run);
    else
        ++run;
}

void MediaVoiceReceiver::foldWindow(Counts& counts, std::uint64_t& run) const {
    if (!hasFrame_) return;
    for (std::uint32_t back = kSeen; back-- > 0;) {
        const std::uint32_t id = highest_ - back;
        if (voiceAhead(id, firstId_) >= 0) judgeNumber(seen_.test(id % kSeen), counts, run);
    }
    endLossRun(counts, run);
}

MediaVoiceReceiver::Counts MediaVoiceReceiver::counts() const {
    Counts c = counts_;
    std::uint64_t run = lossRun_;
    foldWindow(c, run);
    return c;
}

void MediaVoiceReceiver::restart() {
    // The old stream's last numbers are done with.
    foldWindow(counts_, lossRun_);
    jitter_buffer_reset(buffer_);
    held_.clear();
    seen_.reset();
    decoder_->reset();
    playing_ = false;
    dry_ = false;
    shift_ = 0;
    countGaps_ = false;
    restarted_ = true;
    hasRestartFrom_ = false;
    restartedAt_ = turns_;
    ++counts_.restarts;
}

bool MediaVoiceReceiver::push(std::uint32_t frameId, std::uint32_t timestampMs, const std::uint8_t* data,
                              std::size_t size) {
    // A frame near enough not to be a new stream is within the seen window.
    static_assert(kRestartJump < static_cast<std::int64_t>(kSeen));
    if (OpusVoiceDecoder::packetSamples(data, size) != kMediaAudioFrameSamples) {
        ++counts_.invalid;
        return false;
    }
    std::int64_t by = 1;
    if (hasFrame_) {
        by = voiceAhead(frameId, highest_);
        const bool far = by <= -kRestartJump || by >= kRestartJump;
        if (far && restarted_ && turns_ - restartedAt_ < kVoiceStragglerTurns) {
            // Far from a stream that has just begun again: the old one's.
            ++counts_.stale;
            return false;
        }
        if (far) {
            // A lone frame far off is a stray (a copy the line kept for seconds); a new stream
            // shows itself by its next frame, just after.
            const std::int64_t after = voiceAhead(frameId, restartFrom_);
            if (!hasRestartFrom_ || after <= 0 || after >= kRestartConfirm) {
                hasRestartFrom_ = true;
                restartFrom_ = frameId;
                ++counts_.stale;
                return false;
            }
            restart();
            firstId_ = frameId;
            by = 1;
        } else if (by <= 0 && seen_.test(frameId % kSeen)) {
            ++counts_.repeated;
            return false;
        } else if (by <= 0 && counts_.lost > 0 && voiceAhead(frameId, firstId_) >= 0) {
            // Passed over before, it was only delayed.
            --counts_.lost;
        }
    }
    if (!hasFrame_) firstId_ = frameId;
    if (by > 0) {
        // The numbers passed over are not seen yet. Each takes the place of the number
        // kSeen below it, which leaves the window seen or lost for good.
        if (hasFrame_) counts_.lost += static_cast<std::uint64_t>(by - 1);
        const std::int64_t clear = std::min<std::int64_t>(by, static_cast<std::int64_t>(kSeen));
        for (std::int64_t i = clear; i-- > 0;) {
            const std::uint32_t entering = frameId - static_cast<std::uint32_t>(i);
            const std::uint32_t leaving = entering - static_cast<std::uint32_t>(kSeen);
            if (hasFrame_ && voiceAhead(leaving, firstId_) >= 0) judgeNumber(seen_.test(entering % kSeen), counts_, lossRun_);
            seen_.reset(entering % kSeen);
        }
        highest_ = frameId;
    }
    hasFrame_ = true;
    seen_.set(frameId % kSeen);

    std::uint32_t slot = slotOf(timestampMs) + shift_;
    if (playing_ && dry_ && slot == turn_ && held_.upper_bound(turn_) == held_.end()) {
        // The frame of the turn that has just passed with nothing to play, and none after
        // it has come: the sender is a little behind (its clock runs slower, or the line
        // slowed). Play it next and everything after it a turn later, so the made-up turn
        // was a wait, not the start of a run of frames dropped as late.
        shift_ += kVoiceTurnMs;
        slot += kVoiceTurnMs;
        if (dryConcealed_) ++counts_.stretched;
        dry_ = false;
    }
    const bool late = playing_ && voiceAhead(slot, turn_) <= 0;
    if (late) {
        ++counts_.late;
    } else {
        ++counts_.received;
        held_[slot] = Held{frameId, std::vector<std::uint8_t>(data, data + size)};
        if (held_.size() > kVoiceMaxHeld) held_.erase(held_.begin());
    }
    // A late frame goes in all the same: it is how the buffer learns to wait longer.
    JitterBufferPacket packet{};
    packet.data = reinterpret_cast<char*>(const_cast<std::uint8_t*>(data));
    packet.len = static_cast<spx_uint32_t>(size);
    packet.timestamp = slot;
    packet.span = kVoiceTurnMs;
    packet.sequence = static_cast<spx_uint16_t>(frameId & 0xffff);
    packet.user_data = frameId;
    jitter_buffer_put(buffer_, &packet);
    return !late;
}

void MediaVoiceReceiver::fade(std::int16_t* out, int run) {
    const double to = run <= kFullFrames ? 1.0 : std::max(0.0, 1.0 - static_cast<double>(run - kFullFrames) / kFadeFrames);
    const double from = gain_;
    for (int i = 0; i < kMediaAudioFrameSamples; ++i) {
        const double g = from + (to - from) * (i + 1) / kMediaAudioFrameSamples;
        out[i] = static_cast<std::int16_t>(out[i] * g);
    }
    gain_ = to;
}

MediaVoiceReceiver::Played MediaVoiceReceiver::pull(std::int16_t* out) {
    ++turns_;
    char bytes[1500];
    JitterBufferPacket packet{};
    packet.data = bytes;
    packet.len = sizeof bytes;
    spx_int32_t offset = 0;
    const int got = jitter_buffer_get(buffer_, &packet, kVoiceTurnMs, &offset);
    jitter_buffer_tick(buffer_);

    dry_ = false;
    if (got == JITTER_BUFFER_OK) {
        playing_ = true;
        turn_ = packet.timestamp;
        held_.erase(held_.begin(), held_.upper_bound(turn_));
        const std::uint32_t frameId = packet.user_data;
        if (countGaps_) {
            const std::int64_t gap = voiceAhead(frameId, lastPlayed_);
            if (gap > 1 && gap < kRestartJump) counts_.unplayed += static_cast<std::uint64_t>(gap - 1);
        }
        countGaps_ = hasPlayed_ = true;
        lastPlayed_ = frameId;
        if (decoder_->decodeFrame(reinterpret_cast<const std::uint8_t*>(bytes), packet.len, out)) {
            if (gain_ < 1) {
                // Back from a faded run: in from where it left off, not a step.
                const double from = gain_;
                for (int i = 0; i < kMediaAudioFrameSamples; ++i)
                    out[i] = static_cast<std::int16_t>(out[i] * (from + (1 - from) * (i + 1) / kMediaAudioFrameSamples));
                gain_ = 1;
            }
            run_ = 0;
            return Played::Voice;
        }
    } else if (got == JITTER_BUFFER_MISSING && playing_) {
        // The turn passes without its frame.
        turn_ = packet.timestamp;
        held_.erase(held_.begin(), held_.upper_bound(turn_));
        dry_ = held_.empty();
    }

    ++run_;
    dryConcealed_ = false;
    if (!hasPlayed_ || run_ > kFullFrames + kFadeFrames) {
        std::memset(out, 0, kMediaAudioFrameSamples * sizeof(std::int16_t));
        gain_ = 0;
        return Played::Silence;
    }
    bool recovered = false;
    if (got == JITTER_BUFFER_MISSING && playing_) {
        // The next frame carries a copy of this one.
        auto next = held_.find(packet.timestamp + kVoiceTurnMs);
        if (next != held_.end() && voiceAhead(next->second.frameId, lastPlayed_) > 1 &&
            OpusVoiceDecoder::canCarryCopy(next->second.data.data(), next->second.data.size()))
            recovered = decoder_->recoverFrame(next->second.data.data(), next->second.data.size(), out);
    }
    if (!recovered && !decoder_->concealFrame(out)) std::memset(out, 0, kMediaAudioFrameSamples * sizeof(std::int16_t));
    fade(out, run_);
    if (recovered) {
        ++counts_.recovered;
        return Played::Recovered;
    }
    ++counts_.concealed;
    dryConcealed_ = dry_;
    if (got == JITTER_BUFFER_INSERTION) ++counts_.stretched;
    return Played::Concealed;
}

int MediaVoiceReceiver::depthMs() const {
    if (held_.empty() || !playing_) return 0;
    return static_cast<int>(std::max<std::int64_t>(0, voiceAhead(held_.rbegin()->first, turn_)));
}

}  // namespace pf

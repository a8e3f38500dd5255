/*
 * Plays one audio item by moving decoded samples into an output device a little at a time. A
 * background open hands the decoder to opened() on the main queue; while playing, a repeating
 * timer then calls feed(), which tops up the device, keeps what it refuses and detects the end.
 * Position is base_ plus what has played since the last seek, so a seek must reset base_, written_
 * and the leftover buffer together. The state has no lock, so calls belong on the main queue.
 */
#include "Platform/Media/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Media/AudioOutputDevice.h"

namespace pf {

MediaTime MediaTime::seconds(double s, std::int32_t timescale) {
    // NaN, infinite and negative input all become 0; 1.5 s at 48000 gives 72000/48000.
    if (!std::isfinite(s) || s < 0) s = 0;
    // Far past any lesson; keeps the product inside 64 bits.
    s = std::min(s, 1.0e9);
    return {static_cast<std::int64_t>(std::llround(s * timescale)), timescale};
}

std::shared_ptr<AudioPlayer> AudioPlayer::playerWithPathOrUrl(const std::string& pathOrUrl,
                                                              std::shared_ptr<AudioOutputDevice> device) {
    std::shared_ptr<AudioPlayer> player(new AudioPlayer());
    player->source_ = pathOrUrl;
    if (!device) device = AudioOutputDevice::shared();
    if (!device) device = std::make_shared<SilentAudioDevice>();
    player->device_ = std::move(device);
    // The queued work holds the player weakly, so one dropped while its source is still opening is
    // destroyed and the result is ignored.
    std::weak_ptr<AudioPlayer> weak = player;
    // Opening probes the source, which for an address is a network round trip.
    dispatchAsyncGlobal([weak, pathOrUrl] {
        std::string error;
        auto decoder = AudioFileDecoder::open(pathOrUrl, &error);
        std::shared_ptr<AudioFileDecoder> shared(decoder.release());
        dispatchAsyncMain([weak, shared, error] {
            if (auto self = weak.lock()) self->opened(shared, error);
        });
    });
    return player;
}

AudioPlayer::~AudioPlayer() { stopTimers(); }

void AudioPlayer::opened(std::shared_ptr<AudioFileDecoder> decoder, const std::string& error) {
    if (invalid_) return;
    if (!decoder) {
        status_ = AudioPlayerItemStatus::Failed;
        error_ = error;
    } else {
        decoder_ = std::move(decoder);
        durationSamples_ = std::max<std::int64_t>(0, decoder_->durationSamples());
        status_ = AudioPlayerItemStatus::ReadyToPlay;
    }
    if (statusObserver_) statusObserver_();
    if (status_ == AudioPlayerItemStatus::ReadyToPlay && loadedObserver_) loadedObserver_();
    // play() may have come before the item was ready; it then started no timers, and the feed
    // starts here.
    if (status_ == AudioPlayerItemStatus::ReadyToPlay && playing_) startTimers();
}

MediaTime AudioPlayer::duration() const {
    if (status_ != AudioPlayerItemStatus::ReadyToPlay) return {};
    return {durationSamples_, AudioFileDecoder::kSampleRate};
}

std::int64_t AudioPlayer::playedSamples() const {
    // What the device holds of ours plays before anything newer, so whatever it still holds
    // beyond what was given since the seek is older sound.
    const auto held = static_cast<std::int64_t>(device_->queued());
    // With base_ 48000, written_ 12000 and 9000 still held, the position is 51000. Just after a
    // seek on a device that cannot drop its queue, held may exceed written_, and the limit at 0
    // keeps the position at the seek target until the older sound is out.
    return base_ + std::max<std::int64_t>(0, written_ - held);
}

MediaTime AudioPlayer::currentTime() const { return {playedSamples(), AudioFileDecoder::kSampleRate}; }

double AudioPlayer::loadedSeconds() const {
    if (status_ != AudioPlayerItemStatus::ReadyToPlay) return 0;
    return static_cast<double>(durationSamples_) / AudioFileDecoder::kSampleRate;
}

void AudioPlayer::play() {
    if (invalid_ || playing_) return;
    if (ended_ && decoder_) {
        ended_ = false;
    }
    playing_ = true;
    device_->setPaused(false);
    if (status_ == AudioPlayerItemStatus::ReadyToPlay) startTimers();
}

void AudioPlayer::pause() {
    if (!playing_) return;
    playing_ = false;
    device_->setPaused(true);
    stopTimers();
    notifyTime();
}

void AudioPlayer::seekToTime(MediaTime time, std::function<void(bool)> done) {
    bool finished = false;
    if (!invalid_ && decoder_ && status_ == AudioPlayerItemStatus::ReadyToPlay && time.isValid()) {
        std::int64_t sample = static_cast<std::int64_t>(
            std::llround(time.seconds() * AudioFileDecoder::kSampleRate));
        if (durationSamples_ > 0) sample = std::clamp<std::int64_t>(sample, 0, durationSamples_);
        // The decoder moves first: if it refuses, the device's queue, the position and the
        // leftovers stay as they were and `done` gets false.
        finished = decoder_->seekToSample(sample);
        if (finished) {
            device_->flush();
            base_ = sample;
            written_ = 0;
            unwritten_.clear();
            unwrittenAt_ = 0;
            ended_ = false;
            if (playing_) feed();
        }
    }
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // `done` is posted, not called from inside seekToTime(), and runs even for a refused seek or a
    // player destroyed meanwhile. After a successful seek the time observers are told before it.
    dispatchAsyncMain([weak, done = std::move(done), finished] {
        auto self = weak.lock();
        if (self && finished) self->notifyTime();
        if (done) done(finished);
    });
}

void AudioPlayer::feed() {
    if (!playing_ || !decoder_ || invalid_) return;
    const auto ahead = static_cast<std::size_t>(kAheadSeconds * AudioFileDecoder::kSampleRate);
    // Samples wanted in the device: kAheadSeconds of sound, or its capacity if smaller. With 12000
    // wanted and 9000 held, 3000 are asked of the decoder.
    const std::size_t target = std::min(ahead, device_->capacity());
    const std::size_t held = device_->queued();
    if (held < target) {
        // What a full device did not take last time goes first.
        if (unwrittenAt_ >= unwritten_.size()) {
            unwritten_.clear();
            unwrittenAt_ = 0;
            decoder_->read(unwritten_, target - held);
        }
        // If 3000 were read and the device takes 2000, unwrittenAt_ stops at 2000 and the next
        // write offers the other 1000 before more is decoded. written_ counts accepted samples
        // alone, as playedSamples() relies on it.
        const std::size_t n = device_->write(unwritten_.data() + unwrittenAt_, unwritten_.size() - unwrittenAt_);
        unwrittenAt_ += n;
        written_ += static_cast<std::int64_t>(n);
    }
    const bool allGiven = decoder_->atEnd() && unwrittenAt_ >= unwritten_.size();
    // Decoding finishes before the sound does, so the end also waits for the device to run empty.
    if (allGiven && device_->queued() == 0 && !ended_) {
        ended_ = true;
        playing_ = false;
        device_->setPaused(true);
        stopTimers();
        notifyTime();
        std::weak_ptr<AudioPlayer> weak = weak_from_this();
        // What could be read has been heard; when the rest cannot be, that is no end of play.
        const bool failed = decoder_->failed();
        if (failed) {
            status_ = AudioPlayerItemStatus::Failed;
            error_ = decoder_->error();
        }
        // Posted so that these observers run after feed() has returned; invalid_ is tested again
        // because invalidate() may come in between.
        dispatchAsyncMain([weak, failed] {
            auto self = weak.lock();
            if (!self || self->invalid_) return;
            if (failed) {
                if (self->statusObserver_) self->statusObserver_();
                return;
            }
            if (self->endObserver_) self->endObserver_();
            NotificationCenter::defaultCenter().postNotificationName(kAudioPlayerItemDidPlayToEndTimeNotification,
                                                                     self.get());
        });
    }
}

void AudioPlayer::notifyTime() {
    const MediaTime now = currentTime();
    // The callbacks are copied first, since one of them may add or remove observers and so change
    // the map being walked.
    std::vector<TimeObserver> blocks;
    for (auto& [token, observer] : observers_) blocks.push_back(observer.block);
    for (auto& block : blocks)
        if (block) block(now);
}

std::uint64_t AudioPlayer::addPeriodicTimeObserverForInterval(double interval, TimeObserver observer) {
    const std::uint64_t token = nextToken_++;
    observers_[token] = Observer{std::max(0.01, interval), std::move(observer), nullptr};
    // startTimers() ends in notifyTime(), so adding an observer during playback reports the time
    // to all of them, not just the new one.
    if (playing_ && status_ == AudioPlayerItemStatus::ReadyToPlay) startTimers();
    return token;
}

void AudioPlayer::removeTimeObserver(std::uint64_t token) {
    auto found = observers_.find(token);
    if (found == observers_.end()) return;
    if (found->second.timer) found->second.timer->invalidate();
    observers_.erase(found);
}

// Can be called again while running: timers that exist are kept and just the missing ones are
// made. Their callbacks hold the player weakly, because the player owns the timers and a strong
// reference would keep both alive.
void AudioPlayer::startTimers() {
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    if (!feedTimer_) {
        feedTimer_ = Timer::scheduledTimerWithTimeInterval(kFeedInterval, true, [weak](Timer&) {
            if (auto self = weak.lock()) self->feed();
        });
        feed();
    }
    for (auto& [token, observer] : observers_) {
        if (observer.timer) continue;
        const std::uint64_t id = token;
        observer.timer = Timer::scheduledTimerWithTimeInterval(observer.interval, true, [weak, id](Timer&) {
            auto self = weak.lock();
            if (!self || !self->playing_) return;
            auto found = self->observers_.find(id);
            if (found == self->observers_.end() || !found->second.block) return;
            // The copy keeps the callback alive if it removes its own observer while running.
            auto block = found->second.block;
            block(self->currentTime());
        });
    }
    notifyTime();
}

// Observers stay registered without a timer, and the next startTimers() gives them new ones.
void AudioPlayer::stopTimers() {
    if (feedTimer_) feedTimer_->invalidate();
    feedTimer_.reset();
    for (auto& [token, observer] : observers_) {
        if (observer.timer) observer.timer->invalidate();
        observer.timer.reset();
    }
}

// Final: invalid_ is never cleared, and opened(), play(), seekToTime() and feed() check it, so a
// late open result cannot revive the player.
void AudioPlayer::invalidate() {
    invalid_ = true;
    playing_ = false;
    if (device_) device_->setPaused(true);
    stopTimers();
    observers_.clear();
    statusObserver_ = nullptr;
    loadedObserver_ = nullptr;
    endObserver_ = nullptr;
}

}  // namespace pf

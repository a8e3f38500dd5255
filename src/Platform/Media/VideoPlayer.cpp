#include "Platform/Media/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <thread>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaFile.h"
#include "Platform/Media/VideoPlayerSupport.h"
#include "Platform/UI/Layer.h"

namespace pf {

namespace {

// What the item's thread decodes ahead: enough frames and sound to ride out a slow
// moment, and never more than a few megabytes of pictures past that.
constexpr std::size_t kPlayerAheadFrames = 6;
constexpr std::size_t kPlayerAheadSamples = kMediaAudioRate / 2;
constexpr std::size_t kPlayerMostFrames = 20;
constexpr std::size_t kPlayerMostSamples = kMediaAudioRate * 4;
// Sound handed to the device ahead of the clock.
constexpr double kPlayerAudioLead = 0.2;
constexpr double kPlayerTickSeconds = 1.0 / 60;
// Sound that starts this close to where the run has reached joins it as it is.
constexpr std::int64_t kPlayerAudioJoinSamples = kMediaAudioRate / 500;

std::mutex& playerDeviceMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<MediaAudioDevice>& playerDevice() {
    static std::shared_ptr<MediaAudioDevice> d;
    return d;
}
std::atomic<double>& playerVolume() {
    static std::atomic<double> v{1.0};
    return v;
}

}  // namespace

struct MediaPlayerItem::Pipeline {
    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<MediaByteSource> source;
    std::thread thread;
    bool stopping = false;
    bool seekPending = false;
    double seekTarget = 0;
    std::uint64_t generation = 0;  // of the last seek asked for
    std::uint64_t produced = 0;    // of what the queues hold
    std::deque<MediaVideoFrame> video;
    std::deque<MediaAudioChunk> audio;
    std::size_t audioSamples = 0;
    bool opened = false;
    bool ended = false;
    // The reader failed: what the queues hold still plays, then the item fails.
    bool failed = false;
    std::string error;
    MediaFileInfo info;
    double decodedUntil = 0;  // what both streams have decoded up to
    double videoUntil = 0, audioUntil = 0;
    double playedUntil = 0;  // the player's clock at its last tick

    bool full() const {
        if (video.size() >= kPlayerMostFrames || audioSamples >= kPlayerMostSamples) return true;
        const bool videoEnough = !info.hasVideo || video.size() >= kPlayerAheadFrames;
        const bool audioEnough = !info.hasAudio || audioSamples >= kPlayerAheadSamples;
        return videoEnough && audioEnough;
    }
    void clearQueues() {
        video.clear();
        audio.clear();
        audioSamples = 0;
    }
};

namespace {

void playerItemRun(const std::shared_ptr<MediaPlayerItem::Pipeline>& p, std::weak_ptr<MediaPlayerItem> item) {
    std::string error;
    auto reader = p->source ? MediaFileReader::open(p->source, &error) : nullptr;
    if (!p->source) error = "cannot open the video";
    {
        std::lock_guard<std::mutex> lock(p->mutex);
        if (reader) {
            p->opened = true;
            p->info = reader->info();
        } else {
            p->failed = true;
        }
    }
    dispatchAsyncMain([item, error, ok = reader != nullptr] {
        if (auto i = item.lock()) MediaPlayerItemAccess::opened(*i, ok, error);
    });
    if (!reader) return;
    for (;;) {
        std::unique_lock<std::mutex> lock(p->mutex);
        p->wake.wait(lock, [&] { return p->stopping || p->seekPending || (!p->ended && !p->failed && !p->full()); });
        if (p->stopping) return;
        if (p->seekPending) {
            const double target = p->seekTarget;
            const std::uint64_t generation = p->generation;
            p->seekPending = false;
            p->clearQueues();
            p->ended = false;
            lock.unlock();
            const bool ok = reader->seek(target);
            lock.lock();
            p->produced = generation;
            p->decodedUntil = p->videoUntil = p->audioUntil = target;
            p->playedUntil = target;
            if (!ok) p->ended = true;
            continue;
        }
        const std::uint64_t generation = p->produced;
        lock.unlock();
        MediaVideoFrame frame;
        MediaAudioChunk chunk;
        const auto step = reader->next(&frame, &chunk);
        lock.lock();
        if (p->stopping) return;
        if (p->seekPending || generation != p->produced) continue;
        switch (step) {
        case MediaFileReader::Step::Video:
            p->videoUntil = std::max(p->videoUntil, frame.time);
            p->decodedUntil = p->info.hasAudio ? std::min(p->videoUntil, p->audioUntil) : p->videoUntil;
            p->video.push_back(std::move(frame));
            break;
        case MediaFileReader::Step::Audio:
            p->audioUntil = std::max(p->audioUntil, chunk.time);
            p->decodedUntil = p->info.hasVideo ? std::min(p->videoUntil, p->audioUntil) : p->audioUntil;
            p->audioSamples += chunk.samples.size();
            p->audio.push_back(std::move(chunk));
            break;
        case MediaFileReader::Step::End:
            p->ended = true;
            break;
        case MediaFileReader::Step::Error:
            p->failed = true;
            p->error = reader->errorText();
            // With pictures or sound still held, the player tells the failure once it has played them.
            if (p->info.hasVideo ? p->video.empty() : p->audio.empty())
                dispatchAsyncMain([item, error = p->error] {
                    if (auto i = item.lock()) MediaPlayerItemAccess::failed(*i, error);
                });
            break;
        }
    }
}

}  // namespace

void MediaPlayerItemAccess::opened(MediaPlayerItem& item, bool ok, const std::string& error) {
    if (!item.pipeline_) return;
    if (!ok) {
        failed(item, error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(item.pipeline_->mutex);
        const MediaFileInfo& info = item.pipeline_->info;
        item.duration_ = info.duration;
        item.size_ = {static_cast<ui::Float>(info.width), static_cast<ui::Float>(info.height)};
    }
    item.status_ = MediaPlayerItemStatus::ReadyToPlay;
    item.changed("status");
}

void MediaPlayerItemAccess::failed(MediaPlayerItem& item, const std::string& error) {
    if (item.status_ == MediaPlayerItemStatus::Failed) return;
    item.status_ = MediaPlayerItemStatus::Failed;
    item.error_ = error.empty() ? "cannot play the video" : error;
    item.changed("status");
}

std::shared_ptr<MediaPlayerItem> MediaPlayerItem::playerItemWithURL(const std::string& url) {
    return playerItemWithAsset(MediaURLAsset::assetWithURL(url));
}

std::shared_ptr<MediaPlayerItem> MediaPlayerItem::playerItemWithAsset(std::shared_ptr<MediaURLAsset> asset) {
    if (!asset) return nullptr;
    return std::shared_ptr<MediaPlayerItem>(new MediaPlayerItem(std::move(asset)));
}

MediaPlayerItem::MediaPlayerItem(std::shared_ptr<MediaURLAsset> asset) : asset_(std::move(asset)) {}

MediaPlayerItem::~MediaPlayerItem() { stop(); }

void MediaPlayerItem::start() {
    if (pipeline_) return;
    pipeline_ = std::make_shared<Pipeline>();
    pipeline_->source = mediaAssetByteSource(asset_);
    std::weak_ptr<MediaPlayerItem> weak = weak_from_this();
    pipeline_->thread = std::thread([p = pipeline_, weak] { playerItemRun(p, weak); });
}

void MediaPlayerItem::stop() {
    if (!pipeline_) return;
    {
        std::lock_guard<std::mutex> lock(pipeline_->mutex);
        pipeline_->stopping = true;
    }
    if (pipeline_->source) pipeline_->source->cancel();
    pipeline_->wake.notify_all();
    if (pipeline_->thread.joinable()) pipeline_->thread.join();
}

std::vector<MediaTimeRange> MediaPlayerItem::loadedTimeRanges() const {
    if (!pipeline_) return {};
    std::lock_guard<std::mutex> lock(pipeline_->mutex);
    if (!pipeline_->opened) return {};
    const double until = pipeline_->ended ? std::max(pipeline_->decodedUntil, duration_) : pipeline_->decodedUntil;
    return {{pipeline_->playedUntil, std::max(0.0, until - pipeline_->playedUntil)}};
}

std::uint64_t MediaPlayerItem::addObserver(Observer observer) {
    const std::uint64_t id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void MediaPlayerItem::removeObserver(std::uint64_t id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [&](auto& e) { return e.first == id; }),
                     observers_.end());
}

void MediaPlayerItem::changed(const std::string& key) {
    auto self = shared_from_this();
    auto copy = observers_;
    for (auto& [id, observer] : copy)
        if (observer) observer(key);
}

// ---- The player -----------------------------------------------------------------------

struct MediaPlayer::Driver {
    std::shared_ptr<Timer> timer;
    double lastTick = 0;
    bool seeking = false;
    std::uint64_t seekGeneration = 0;
    double seekTarget = 0;
    std::function<void(bool)> seekCompletion;
    bool endPosted = false;
    double shownTime = -1;
    // The sound on the device is a run: samples handed over one after another from
    // `runTime`, the silence of any gap in the sound included, so the sample being heard
    // tells the time. A run begins whenever none of ours is left on the device.
    std::uint64_t devicePushed = 0;
    std::uint64_t runPushed = 0;  // devicePushed when the run began
    double runTime = 0;
    // Where our pushes sit among the device's sound: other sources' sound before, between
    // and after them is not ours.
    struct Piece {
        std::uint64_t start = 0;  // the device's count of played samples when it is heard
        std::uint64_t count = 0;
        double time = 0;
    };
    std::deque<Piece> pieces;
    // Sound a full device had no room for, from `unsentTime`: handed over first next time.
    std::vector<std::int16_t> unsent;
    double unsentTime = 0;
    std::weak_ptr<MediaAudioDevice> deviceSeen;  // the device the counts above are of
    double reportedLoaded = -1;
    bool readyTold = false;  // the time observers heard the start position
    // Observers heard whether the buffer is empty since the player last started playing.
    bool bufferTold = false;
};

void MediaPlayer::setSharedAudioDevice(std::shared_ptr<MediaAudioDevice> device) {
    std::lock_guard<std::mutex> lock(playerDeviceMutex());
    playerDevice() = std::move(device);
}

std::shared_ptr<MediaAudioDevice> MediaPlayer::sharedAudioDevice() {
    std::lock_guard<std::mutex> lock(playerDeviceMutex());
    return playerDevice();
}

void MediaPlayer::setApplicationVolume(double volume) {
    if (volume != volume) volume = 0;
    playerVolume() = std::clamp(volume, 0.0, 1.0);
}
double MediaPlayer::applicationVolume() { return playerVolume(); }

std::shared_ptr<MediaPlayer> MediaPlayer::playerWithPlayerItem(std::shared_ptr<MediaPlayerItem> item) {
    std::shared_ptr<MediaPlayer> player(new MediaPlayer());
    player->driver_ = std::make_shared<Driver>();
    player->replaceCurrentItemWithPlayerItem(std::move(item));
    return player;
}

MediaPlayer::~MediaPlayer() {
    if (driver_ && driver_->timer) driver_->timer->invalidate();
    if (item_) item_->stop();
}

void MediaPlayer::replaceCurrentItemWithPlayerItem(std::shared_ptr<MediaPlayerItem> item) {
    if (item_ == item) return;
    if (item_) item_->stop();
    auto completion = std::move(driver_->seekCompletion);
    auto timer = std::move(driver_->timer);
    *driver_ = Driver{};
    driver_->timer = std::move(timer);
    item_ = std::move(item);
    clock_ = 0;
    frame_.reset();
    framesShown_ = 0;
    if (completion) completion(false);
    if (item_) {
        item_->start();
        startTicking();
    } else if (driver_->timer) {
        driver_->timer->invalidate();
        driver_->timer.reset();
    }
}

void MediaPlayer::startTicking() {
    driver_->lastTick = Clock::monotonic();
    if (driver_->timer) return;
    std::weak_ptr<MediaPlayer> weak = weak_from_this();
    driver_->timer = Timer::scheduledTimerWithTimeInterval(kPlayerTickSeconds, true, [weak](Timer&) {
        if (auto self = weak.lock()) self->tick();
    });
}

void MediaPlayer::play() {
    if (rate_ > 0) return;
    rate_ = 1;
    if (driver_) {
        driver_->lastTick = Clock::monotonic();
        driver_->bufferTold = false;
    }
    fireTimeObservers(true);
}

void MediaPlayer::pause() {
    if (rate_ == 0) return;
    rate_ = 0;
    fireTimeObservers(true);
}

void MediaPlayer::seekToTime(double seconds, std::function<void(bool)> completion) {
    // A failed item seeks nowhere: the seek is answered at once.
    if (!item_ || !item_->pipeline_ || item_->status() == MediaPlayerItemStatus::Failed) {
        if (completion) completion(false);
        return;
    }
    if (seconds != seconds || seconds < 0) seconds = 0;
    if (item_->duration() > 0) seconds = std::min(seconds, item_->duration());
    auto earlier = std::move(driver_->seekCompletion);
    auto& p = *item_->pipeline_;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.seekPending = true;
        p.seekTarget = seconds;
        p.generation += 1;
        driver_->seekGeneration = p.generation;
    }
    p.wake.notify_all();
    driver_->seeking = true;
    driver_->seekTarget = seconds;
    driver_->seekCompletion = std::move(completion);
    driver_->endPosted = false;
    if (earlier) earlier(false);
}

std::uint64_t MediaPlayer::addPeriodicTimeObserverForInterval(double interval, TimeObserver observer) {
    const std::uint64_t id = nextTimeObserver_++;
    timeObservers_.push_back({id, interval > 0 ? interval : 1, clock_, std::move(observer)});
    return id;
}

void MediaPlayer::removeTimeObserver(std::uint64_t id) {
    timeObservers_.erase(std::remove_if(timeObservers_.begin(), timeObservers_.end(),
                                        [&](const TimeObserverEntry& e) { return e.id == id; }),
                         timeObservers_.end());
}

void MediaPlayer::fireTimeObservers(bool force) {
    auto self = shared_from_this();
    for (std::size_t i = 0; i < timeObservers_.size(); ++i) {
        auto& entry = timeObservers_[i];
        // Periodic calls land on the interval's multiples, as the position passes them.
        if (!force && std::floor(clock_ / entry.interval + 1e-9) == std::floor(entry.lastFired / entry.interval + 1e-9))
            continue;
        entry.lastFired = clock_;
        auto observer = entry.observer;
        if (observer) observer(clock_);
    }
}

void MediaPlayer::showFrame(std::shared_ptr<ui::Image> image) {
    frame_ = std::move(image);
    ++framesShown_;
    views_.erase(std::remove_if(views_.begin(), views_.end(), [](auto& w) { return w.expired(); }), views_.end());
    for (auto& weak : views_) {
        if (auto view = weak.lock()) {
            view->layer()->setContents(frame_);
            view->setNeedsDisplay();
        }
    }
}

void MediaPlayer::addView(const std::shared_ptr<ui::View>& view) {
    views_.push_back(view);
    if (frame_) {
        view->layer()->setContents(frame_);
        view->setNeedsDisplay();
    }
}

void MediaPlayer::tick() {
    auto self = shared_from_this();
    if (!item_ || !item_->pipeline_) return;
    auto& d = *driver_;
    auto& p = *item_->pipeline_;
    const double now = Clock::monotonic();
    const double dt = std::max(0.0, now - d.lastTick);
    d.lastTick = now;
    std::shared_ptr<const ui::Bitmap> show;
    double showTime = -1;
    bool seekDone = false;
    bool reachedEnd = false;
    bool bufferEmpty = false;
    double loadedUntil = 0;
    std::vector<std::int16_t> sound;
    std::uint64_t onDevice = 0;  // samples of the run pushed and not yet played
    double soundFrom = 0;        // the time of the first sample of `sound`
    auto device = item_->status() == MediaPlayerItemStatus::ReadyToPlay ? sharedAudioDevice() : nullptr;
    if (device && (!device->push || !device->queued || !device->played)) device = nullptr;
    if (device && d.deviceSeen.lock() != device) {
        // Another device: nothing of ours is on it, and its counts are its own.
        d.deviceSeen = device;
        d.pieces.clear();
        d.unsent.clear();
        d.runPushed = d.devicePushed;
    }
    bool failedNow = false;
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (!p.opened) return;
        // Without pictures the clock stands still, so sound held past them never plays.
        const bool playedOut = p.info.hasVideo ? p.video.empty() : p.audio.empty() && d.unsent.empty();
        if (p.failed && (d.seeking || playedOut)) {
            failedNow = item_->status() != MediaPlayerItemStatus::Failed;
            failure = p.error;
        }
    }
    if (failedNow) {
        MediaPlayerItemAccess::failed(*item_, failure);
        if (!item_) return;  // an observer let the item go
    }
    if (item_->status() == MediaPlayerItemStatus::Failed) {
        // A seek under way when the item failed is answered, as not done.
        if (d.seeking) {
            d.seeking = false;
            auto completion = std::move(d.seekCompletion);
            d.seekCompletion = nullptr;
            if (completion) completion(false);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        const bool current = !p.seekPending && p.produced == d.seekGeneration;
        if (d.seeking) {
            if (!current) return;
            if (p.info.hasVideo && p.video.empty() && !p.ended) return;
            if (p.info.hasAudio && !p.info.hasVideo && p.audio.empty() && !p.ended) return;
            clock_ = d.seekTarget;
            // What is still on the device is from before the seek: the next run starts here.
            d.pieces.clear();
            d.unsent.clear();
            d.runPushed = d.devicePushed;
            d.runTime = clock_;
            if (!p.video.empty()) {
                show = p.video.front().bitmap;
                showTime = p.video.front().time;
                p.video.pop_front();
            }
            d.seeking = false;
            seekDone = true;
        } else if (rate_ > 0) {
            // The audio clock: the time of the run's sample the device is playing.
            bool audioClock = false;
            bool newRun = true;
            double at = clock_;  // the time of the next sample to hand over
            if (device && p.info.hasAudio) {
                // The clock is the time of our sample the device is playing; while another
                // source's sound plays before or between ours it holds.
                const std::uint64_t played = device->played();
                const bool hadPieces = !d.pieces.empty();
                double heardUntil = clock_;
                while (!d.pieces.empty() && d.pieces.front().start + d.pieces.front().count <= played) {
                    heardUntil = d.pieces.front().time + static_cast<double>(d.pieces.front().count) / kMediaAudioRate;
                    d.pieces.pop_front();
                }
                for (const auto& piece : d.pieces)
                    onDevice += piece.start + piece.count - std::max(piece.start, played);
                if (!d.pieces.empty()) {
                    audioClock = true;
                    newRun = false;
                    at = d.runTime + static_cast<double>(d.devicePushed - d.runPushed) / kMediaAudioRate;
                    const auto& front = d.pieces.front();
                    if (played >= front.start)
                        clock_ = std::max(clock_, front.time + static_cast<double>(played - front.start) / kMediaAudioRate);
                    else if (heardUntil > clock_)
                        clock_ = heardUntil;
                } else if (hadPieces) {
                    // The last of ours played out during this tick.
                    audioClock = true;
                    clock_ = std::max(clock_, heardUntil);
                } else if (!d.unsent.empty() || (!p.audio.empty() && p.audio.front().time <= clock_ + kPlayerAudioLead)) {
                    audioClock = true;
                }
            }
            const bool starved = p.info.hasVideo && p.video.empty() && !p.ended;
            // No sound to hear: the clock goes by real time.
            if (!audioClock && !starved) clock_ += dt;
            bufferEmpty = starved;
            if (item_->duration() > 0) clock_ = std::min(clock_, item_->duration());
            if (newRun) at = clock_;
            while (!p.video.empty() && p.video.front().time <= clock_ + 1e-3) {
                show = p.video.front().bitmap;
                showTime = p.video.front().time;
                p.video.pop_front();
            }
            // Sound up to a little ahead of the clock goes to the device, each sample at its
            // own time: a gap is filled with silence, and what is already behind is cut off.
            soundFrom = at;
            auto handOver = [&](double time, const std::vector<std::int16_t>& samples) {
                const double end = time + static_cast<double>(samples.size()) / kMediaAudioRate;
                if (end <= at) return;
                const auto offset = static_cast<std::int64_t>(std::llround((time - at) * kMediaAudioRate));
                const std::size_t before = sound.size();
                std::size_t skip = 0;
                if (offset > kPlayerAudioJoinSamples) sound.insert(sound.end(), static_cast<std::size_t>(offset), 0);
                else if (offset < -kPlayerAudioJoinSamples)
                    skip = std::min<std::size_t>(samples.size(), static_cast<std::size_t>(-offset));
                sound.insert(sound.end(), samples.begin() + static_cast<std::ptrdiff_t>(skip), samples.end());
                at += static_cast<double>(sound.size() - before) / kMediaAudioRate;
            };
            if (device && !d.unsent.empty()) handOver(d.unsentTime, d.unsent);
            d.unsent.clear();
            while (!p.audio.empty()) {
                auto& chunk = p.audio.front();
                const double end = chunk.time + static_cast<double>(chunk.samples.size()) / kMediaAudioRate;
                // Without a device the clock plays the sound; the last chunk may run past
                // the length the clock stops at.
                if (!device && std::min(end, item_->duration() > 0 ? item_->duration() : end) > clock_ + 1e-9) break;
                if (device && chunk.time > clock_ + kPlayerAudioLead) break;
                if (device) handOver(chunk.time, chunk.samples);
                p.audioSamples -= chunk.samples.size();
                p.audio.pop_front();
            }
            if (!sound.empty() && newRun) {
                d.runPushed = d.devicePushed;
                d.runTime = soundFrom;
            }
            // The end comes once the sound handed to the device has been heard too.
            const bool heard = onDevice == 0 || (item_->duration() > 0 && clock_ >= item_->duration() - 1e-3);
            if (p.ended && p.video.empty() && p.audio.empty() && d.unsent.empty() && heard && !d.endPosted) {
                if (item_->duration() > 0) clock_ = std::max(clock_, std::min(item_->duration(), d.shownTime));
                reachedEnd = true;
            }
        } else if (framesShown_ == 0 && current && !p.video.empty()) {
            show = p.video.front().bitmap;
            showTime = p.video.front().time;
            p.video.pop_front();
        }
        loadedUntil = p.ended ? std::max(p.decodedUntil, item_->duration()) : p.decodedUntil;
        p.playedUntil = clock_;
    }
    p.wake.notify_all();
    if (!sound.empty() && device) {
        const double volume = applicationVolume();
        std::vector<std::int16_t> quieter;
        if (volume < 1) {
            quieter = sound;
            for (auto& s : quieter) s = static_cast<std::int16_t>(s * volume);
        }
        const std::size_t taken =
            std::min(sound.size(), device->push(volume < 1 ? quieter.data() : sound.data(), sound.size()));
        if (taken < sound.size()) {
            // The device is full (another source's sound, or a device slower than us): the
            // rest waits for room rather than being lost.
            d.unsent.assign(sound.begin() + static_cast<std::ptrdiff_t>(taken), sound.end());
            d.unsentTime = soundFrom + static_cast<double>(taken) / kMediaAudioRate;
        }
        if (taken > 0) {
            // Read the fill first: what plays meanwhile counts as played, not as ours.
            const std::uint64_t queuedNow = device->queued();
            const std::uint64_t end = device->played() + queuedNow;
            d.pieces.push_back({end - std::min<std::uint64_t>(end, taken), taken, soundFrom});
        }
        d.devicePushed += taken;
        samplesPushed_ += taken;
    }
    if (show) {
        d.shownTime = showTime;
        showFrame(std::make_shared<ui::Image>(show, 1));
    }
    const bool emptyBefore = item_->bufferEmpty_;
    if (rate_ > 0 && (emptyBefore != bufferEmpty || !d.bufferTold)) {
        d.bufferTold = true;
        item_->bufferEmpty_ = bufferEmpty;
        item_->likelyToKeepUp_ = !bufferEmpty;
        item_->changed("playbackBufferEmpty");
        item_->changed("playbackLikelyToKeepUp");
    }
    if (std::abs(loadedUntil - d.reportedLoaded) >= 0.25) {
        d.reportedLoaded = loadedUntil;
        item_->changed("loadedTimeRanges");
    }
    if (!d.readyTold && item_->status() == MediaPlayerItemStatus::ReadyToPlay) {
        // Observers hear the position once the item can play, as they do at every start.
        d.readyTold = true;
        fireTimeObservers(true);
    }
    if (seekDone) {
        fireTimeObservers(true);
        auto completion = std::move(d.seekCompletion);
        d.seekCompletion = nullptr;
        if (completion) completion(true);
        return;
    }
    if (reachedEnd) {
        d.endPosted = true;
        rate_ = 0;
        fireTimeObservers(true);
        NotificationCenter::defaultCenter().postNotificationName(kMediaPlayerItemDidPlayToEndTimeNotification,
                                                                 std::any(item_));
        return;
    }
    if (rate_ > 0) fireTimeObservers(false);
}

void MediaPlayerView::init() {
    View::init();
    setBackgroundColor(ui::Color::black());
    layer()->setContentsGravity(ui::ContentMode::ScaleAspectFit);
    setUserInteractionEnabled(false);
}

void MediaPlayerView::setPlayer(const std::shared_ptr<MediaPlayer>& player) {
    player_ = player;
    if (player) player->addView(sharedView());
}

}  // namespace pf

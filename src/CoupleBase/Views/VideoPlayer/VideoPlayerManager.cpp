/*
 * Plays one video address at a time and publishes its state, progress, duration, file length and
 * cache progress to observers by key. Loading an address picks the source (cached copy, network
 * stream through the resource loader, or local file), builds a player item and hooks up the
 * observers. From then on the item's key changes, the periodic timer and the loader's reports
 * drive the setters, which store a value and then notify. Replacing or stopping has to undo this
 * in order: cancel the loader, detach the observers while the old item and player still exist,
 * then let go of them.
 */
#include "CoupleBase/Views/VideoPlayer/VideoPlayerManager.h"

#include <cstdio>

#include "BaseDatas/ApplicationService/LogService.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Media/AudioSession.h"

namespace kvr {

// The format must be a string literal, since it is joined to its neighbours at compile time. The
// function name and line are those of the place of use; inside a lambda the name is that of its
// call operator.
#define KVR_PLAYER_LOG(fmt, ...) std::fprintf(stderr, "%s[行号:%d] " fmt "\n", __func__, __LINE__, ##__VA_ARGS__)

std::shared_ptr<VideoPlayerManager> VideoPlayerManager::initWithURL(const std::string& url) {
    // The shared_ptr has to exist before the item is loaded, because loading calls
    // shared_from_this() and weak_from_this(). That is why the work is not done in the
    // constructor.
    std::shared_ptr<VideoPlayerManager> manager(new VideoPlayerManager());
    manager->url_ = url;
    manager->reloadCurrentItem();
    return manager;
}

VideoPlayerManager::~VideoPlayerManager() {
    // The centre knows this object by its bare address, so the entries must go before the address
    // can be reused. Nothing is notified from here.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (currentItem_ && itemObserver_) currentItem_->removeObserver(itemObserver_);
    if (resourceLoader_) resourceLoader_->cancelLoading();
}

void VideoPlayerManager::reloadCurrentItem() {
    std::shared_ptr<pf::MediaPlayerItem> item;
    // A prefix test, so "https" addresses count as network ones too; anything else is opened as a
    // local file.
    if (url_.rfind("http", 0) == 0) {
        if (auto copy = RVVideoFileHandle::fileExistsWithURLString(url_)) {
            item = pf::MediaPlayerItem::playerItemWithURL(*copy);
            LogService::reportWithIdKeywordText(5006000, courseId_, url_);
            KVR_PLAYER_LOG("有缓存，播放缓存文件：%s", copy->c_str());
        } else {
            // A loader exists only for a stream without a cached copy. The other methods take a
            // null loader to mean that there is nothing to suspend, continue or cancel.
            resourceLoader_ = RVResourceLoader::create();
            resourceLoader_->delegate = std::static_pointer_cast<RVResourceLoaderDelegate>(shared_from_this());
            // The address is given a custom scheme and the loader is made the asset's delegate, so
            // that the stream's data is asked of the loader and can be cached on the way.
            auto asset = pf::MediaURLAsset::assetWithURL(NSURLVideo::customSchemeURL(url_));
            asset->setResourceLoaderDelegate(resourceLoader_);
            item = pf::MediaPlayerItem::playerItemWithAsset(asset);
            LogService::reportWithIdKeywordText(5006001, courseId_, url_);
            KVR_PLAYER_LOG("无缓存，播放网络文件");
        }
    } else {
        item = pf::MediaPlayerItem::playerItemWithURL(url_);
        LogService::reportWithIdKeywordText(5006000, courseId_, url_);
        KVR_PLAYER_LOG("播放本地文件");
    }
    currentItem_ = item;
    // An existing player is kept and only its item changes; after a stop there is none, so a new
    // one is made. Either way player_ is set before the observers are added, which use it
    // unchecked.
    if (player_) player_->replaceCurrentItemWithPlayerItem(item);
    else player_ = pf::MediaPlayer::playerWithPlayerItem(item);
    addObserverToItem();
    setState(kStatePrepared);
}

void VideoPlayerManager::addObserverToItem() {
    // The callbacks hold the manager weakly: the manager owns the player and the item, so a strong
    // capture would form a cycle and keep all of them alive.
    std::weak_ptr<VideoPlayerManager> weak = weak_from_this();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, pf::kAudioSessionRouteChangeNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->outputDeviceChanged();
    });
    std::weak_ptr<pf::MediaPlayerItem> weakItem = currentItem_;
    center.addObserver(this, pf::kMediaPlayerItemDidPlayToEndTimeNotification, [weak, weakItem](const pf::Notification& n) {
        auto self = weak.lock();
        auto item = weakItem.lock();
        // The pointer form of any_cast gives null for an object of another type instead of
        // throwing. The comparison then drops the end of any item but the one observed here, as
        // the centre delivers for every player.
        const auto* object = std::any_cast<std::shared_ptr<pf::MediaPlayerItem>>(&n.object);
        if (self && item && object && *object == item) self->playbackFinished();
    });
    timeObserve_ = player_->addPeriodicTimeObserverForInterval(1, [weak](double seconds) {
        auto self = weak.lock();
        if (!self || !self->currentItem_) return;
        const double total = self->currentItem_->duration();
        // An unknown or zero duration is skipped, which avoids a division by zero. At 30 s of 120
        // s the progress becomes 0.25.
        if (total > 0) self->setProgress(seconds / total);
        KVR_PLAYER_LOG("监听播放进度");
    });
    if (currentItem_)
        itemObserver_ = currentItem_->addObserver([weak](const std::string& key) {
            if (auto self = weak.lock()) self->itemChanged(key);
        });
}

// Undoes addObserverToItem and empties the player. It needs the old currentItem_ and player_ still
// in place, so callers reset or replace them only afterwards. The ids go back to 0, which makes a
// second call harmless.
void VideoPlayerManager::removeObserverFromItem() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (timeObserve_ && player_) {
        player_->removeTimeObserver(timeObserve_);
        timeObserve_ = 0;
    }
    if (currentItem_ && itemObserver_) currentItem_->removeObserver(itemObserver_);
    itemObserver_ = 0;
    if (player_) player_->replaceCurrentItemWithPlayerItem(nullptr);
}

void VideoPlayerManager::itemChanged(const std::string& key) {
    if (!currentItem_) return;
    if (key == "status") {
        switch (currentItem_->status()) {
        case pf::MediaPlayerItemStatus::ReadyToPlay:
            // Set before playing starts, because a seek is refused while the duration is 0.
            // Playback then begins by itself as soon as the item is ready.
            setDuration(currentItem_->duration());
            KVR_PLAYER_LOG("开始播放,视频总长度:%.2f", duration_);
            play();
            break;
        case pf::MediaPlayerItemStatus::Unknown:
            KVR_PLAYER_LOG("%s", "AVPlayerStatusUnknown");
            break;
        case pf::MediaPlayerItemStatus::Failed:
            KVR_PLAYER_LOG("%s", "AVPlayerStatusFailed");
            setState(kStateFailed);
            break;
        }
    } else if (key == "loadedTimeRanges") {
        auto ranges = currentItem_->loadedTimeRanges();
        if (!ranges.empty()) KVR_PLAYER_LOG("本次缓冲：开始位置/长度：%.2f/%.2f", ranges[0].start, ranges[0].duration);
    } else if (key == "playbackBufferEmpty") {
        KVR_PLAYER_LOG("playbackBufferEmpty");
        // A stall is shown as loading, not as playing on a still picture.
        if (state_ == kStatePlaying && currentItem_->isPlaybackBufferEmpty()) setState(kStateBuffering);
    } else if (key == "playbackLikelyToKeepUp") {
        KVR_PLAYER_LOG("playbackLikelyToKeepUp");
        if (state_ == kStateBuffering && currentItem_->isPlaybackLikelyToKeepUp()) setState(kStatePlaying);
    }
}

void VideoPlayerManager::play() {
    if (player_) player_->play();
    setState(kStatePlaying);
}

void VideoPlayerManager::pause() {
    if (player_) player_->pause();
    setState(kStatePaused);
}

void VideoPlayerManager::stop() {
    // A second stop does nothing. The first one passes through the paused state, which observers
    // are told of before the stopped state.
    if (state_ == kStateStopped) return;
    pause();
    cancelLoading();
    removeObserverFromItem();
    resourceLoader_.reset();
    currentItem_.reset();
    player_.reset();
    // The zeros are published before the state, so an observer that reacts to the stopped state
    // already reads a cleared progress and duration.
    setProgress(0);
    setDuration(0);
    setState(kStateStopped);
}

void VideoPlayerManager::replaceItemWithURL(const std::string& url) {
    cancelLoading();
    removeObserverFromItem();
    // Dropped here because loading makes a new loader only for an uncached stream; otherwise the
    // old one would stay attached when the next video is cached or local.
    resourceLoader_.reset();
    url_ = url;
    reloadCurrentItem();
}

void VideoPlayerManager::seekToTimeCompletionHandler(double seconds, std::function<void(bool)> completion) {
    // With no duration yet or no player the call is ignored, and the completion is not called
    // either.
    if (duration_ == 0 || !player_) return;
    // Pauses the player directly, not through pause(), so observers do not see a paused state
    // during the seek.
    player_->pause();
    if (resourceLoader_) resourceLoader_->seekRequired = true;
    KVR_PLAYER_LOG("跳跃进度:%d秒", static_cast<int>(seconds));
    std::weak_ptr<VideoPlayerManager> weak = weak_from_this();
    player_->seekToTime(seconds, [weak, completion = std::move(completion)](bool finished) {
        // The caller's completion runs first, even for an interrupted seek or when the manager is
        // gone. Playing goes on only after a finished seek, also if the video was paused before
        // it.
        if (completion) completion(finished);
        auto self = weak.lock();
        if (!self || !finished) return;
        KVR_PLAYER_LOG("跳跃进度完成");
        self->play();
    });
}

void VideoPlayerManager::suspendLoading() {
    if (resourceLoader_) resourceLoader_->suspendLoading();
}
void VideoPlayerManager::continueLoading() {
    if (resourceLoader_) resourceLoader_->continueLoading();
}
void VideoPlayerManager::cancelLoading() {
    if (resourceLoader_) resourceLoader_->cancelLoading();
}

bool VideoPlayerManager::currentItemCacheState() const { return currentItemCacheFilePath().has_value(); }

// Looked up anew at each call instead of remembered from loading, so a copy completed while
// streaming is found as well.
std::optional<std::string> VideoPlayerManager::currentItemCacheFilePath() const {
    return RVVideoFileHandle::fileExistsWithURLString(url_);
}

bool VideoPlayerManager::removeTempFile() { return RVVideoFileHandle::removeTempFile(); }

void VideoPlayerManager::loaderFileLength(RVResourceLoader&, std::uint64_t length) {
    setFileLength(length);
    KVR_PLAYER_LOG("该视频文件总大小M：%fM", static_cast<double>(length) / 1000 / 1000);
}

void VideoPlayerManager::loaderCacheProgress(RVResourceLoader&, double progress) { setCacheProgress(progress); }

bool VideoPlayerManager::isHeadphone() {
    // One matching output is enough, by port type or by one of the three names. A route without
    // outputs counts as no headphones.
    for (const auto& port : pf::AudioSession::sharedInstance().currentRouteOutputs()) {
        if (port.portType == pf::kAudioSessionPortHeadphones) return true;
        if (port.portName == "Headphone" || port.portName == "HeadsetInOut" || port.portName == "HeadphonesAndMicrophone")
            return true;
    }
    return false;
}

void VideoPlayerManager::outputDeviceChanged() {
    if (!isHeadphone()) setState(kStatePaused);
}

void VideoPlayerManager::playbackFinished() { setState(kStateFinished); }

// The product of a position divided by the duration and the duration again: a hair under
// the whole second it was must still read as that second.
std::int64_t VideoPlayerManager::currentDuration() const {
    // For example, second 1 of a 49 s video comes back as 0.9999999999999999, which the cast alone
    // would cut to 0.
    return static_cast<std::int64_t>(duration_ * progress_ + 1e-6);
}

void VideoPlayerManager::addObserver(const void* owner, Observer observer) {
    observers_.emplace_back(owner, std::move(observer));
}

void VideoPlayerManager::removeObserver(const void* owner) {
    // Removes every observer registered under this owner, so one that registered twice needs a
    // single call.
    std::erase_if(observers_, [&](const auto& e) { return e.first == owner; });
}

void VideoPlayerManager::notify(const std::string& key) {
    // Works on a copy, so an observer may add or remove observers while being called without
    // breaking the loop. One removed during the round can still be called in that round.
    auto copy = observers_;
    for (auto& [owner, observer] : copy)
        if (observer) observer(key);
}

void VideoPlayerManager::setState(std::int64_t state) {
    // The value is stored before the notice, as observers get only the key and read the value
    // back. Setting an equal value notifies again; the setters below work the same way.
    state_ = state;
    notify("state");
}
void VideoPlayerManager::setProgress(double progress) {
    progress_ = progress;
    notify("progress");
}
void VideoPlayerManager::setDuration(double duration) {
    duration_ = duration;
    notify("duration");
}
void VideoPlayerManager::setFileLength(std::uint64_t length) {
    fileLength_ = length;
    notify("fileLength");
}
void VideoPlayerManager::setCacheProgress(double progress) {
    cacheProgress_ = progress;
    notify("cacheProgress");
}

}  // namespace kvr

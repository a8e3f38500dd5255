#pragma once
// Plays one course video: a stored copy or a local file as it is, a network address through
// the streaming cache; publishes its state, played fraction, duration, byte length and
// downloaded fraction to observers (main queue).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoupleBase/Views/VideoPlayer/RVResourceLoader.h"
#include "Platform/Media/VideoPlayer.h"

namespace kvr {

class VideoPlayerManager : public RVResourceLoaderDelegate, public std::enable_shared_from_this<VideoPlayerManager> {
public:
    // State codes.
    static constexpr std::int64_t kStatePrepared = 0;
    static constexpr std::int64_t kStatePlaying = 1;
    static constexpr std::int64_t kStatePaused = 2;
    static constexpr std::int64_t kStateStopped = 3;
    // Playing, but the picture waits for bytes that have not come (yet): shown as loading.
    static constexpr std::int64_t kStateBuffering = 4;
    static constexpr std::int64_t kStateFinished = 6;
    // The video cannot be played (broken, cut, unsupported): the item failed.
    static constexpr std::int64_t kStateFailed = 7;

    static std::shared_ptr<VideoPlayerManager> initWithURL(const std::string& url);
    ~VideoPlayerManager() override;

    void replaceItemWithURL(const std::string& url);
    void play();
    void pause();
    void stop();
    void seekToTimeCompletionHandler(double seconds, std::function<void(bool finished)> completion = nullptr);
    void suspendLoading();
    void continueLoading();
    void cancelLoading();
    bool currentItemCacheState() const;
    std::optional<std::string> currentItemCacheFilePath() const;
    static bool removeTempFile();

    void loaderFileLength(RVResourceLoader& loader, std::uint64_t length) override;
    void loaderCacheProgress(RVResourceLoader& loader, double progress) override;
    void outputDeviceChanged();
    static bool isHeadphone();
    void playbackFinished();

    // Observation of "state", "progress", "duration", "fileLength" and "cacheProgress":
    // every assignment calls the observers with the key.
    using Observer = std::function<void(const std::string& key)>;
    void addObserver(const void* owner, Observer observer);
    void removeObserver(const void* owner);

    const std::shared_ptr<pf::MediaPlayer>& avPlayer() const { return player_; }
    const std::shared_ptr<RVResourceLoader>& resourceLoader() const { return resourceLoader_; }
    const std::string& url() const { return url_; }
    bool completeCachePart() const { return resourceLoader_ && resourceLoader_->completeCachePart(); }
    std::int64_t currentDuration() const;
    std::int64_t state() const { return state_; }
    double progress() const { return progress_; }
    double duration() const { return duration_; }
    std::uint64_t fileLength() const { return fileLength_; }
    double cacheProgress() const { return cacheProgress_; }
    const std::string& courseId() const { return courseId_; }
    void setCourseId(const std::string& courseId) { courseId_ = courseId; }

private:
    VideoPlayerManager() = default;
    void reloadCurrentItem();
    void addObserverToItem();
    void removeObserverFromItem();
    void itemChanged(const std::string& key);
    void setState(std::int64_t state);
    void setProgress(double progress);
    void setDuration(double duration);
    void setFileLength(std::uint64_t length);
    void setCacheProgress(double progress);
    void notify(const std::string& key);

    std::shared_ptr<pf::MediaPlayer> player_;
    std::string url_;
    std::shared_ptr<pf::MediaPlayerItem> currentItem_;
    std::shared_ptr<RVResourceLoader> resourceLoader_;
    std::uint64_t timeObserve_ = 0;
    std::uint64_t itemObserver_ = 0;
    std::int64_t state_ = kStatePrepared;
    double progress_ = 0;
    double duration_ = 0;
    std::uint64_t fileLength_ = 0;
    double cacheProgress_ = 0;
    std::string courseId_;
    std::vector<std::pair<const void*, Observer>> observers_;
};

}  // namespace kvr

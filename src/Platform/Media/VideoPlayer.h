#pragma once
// The media player of the platform over MediaFileReader: an asset (a file, an http
// address, or an address of the app's own scheme whose bytes a resource-loader delegate
// gives), an item that demuxes and decodes it on a thread of its own, and a player that
// plays the item on the audio clock: its sound goes to the process's audio device and
// the picture shown is the frame of the sound being heard; without a device (headless,
// tests) the clock is pf::Clock. Everything the app sees happens on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace pf {

class MediaPlayer;
class MediaPlayerItem;

// Posted (main queue) when an item has played to its end; the object is the item
// (std::shared_ptr<MediaPlayerItem>).
inline constexpr const char* kMediaPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

// One read of the asset's bytes, handed to the resource-loader delegate. Its answer
// methods may be called on the main queue only.
class MediaResourceLoadingRequest {
public:
    MediaResourceLoadingRequest(std::string url, std::uint64_t offset, std::uint64_t length, bool wantsInfo);

    const std::string& url() const { return url_; }
    // The content-information part (asked for by the first request only).
    bool wantsContentInformation() const { return wantsInfo_; }
    void setContentInformation(const std::string& contentType, bool byteRangeAccessSupported,
                               std::uint64_t contentLength);
    std::uint64_t requestedOffset() const { return offset_; }
    std::uint64_t requestedLength() const { return length_; }
    // Where the next answered byte goes: the requested offset plus the bytes answered.
    std::uint64_t currentOffset() const;
    // Appends bytes at the current offset (what goes past the requested range is dropped).
    void respondWithData(const std::uint8_t* data, std::size_t size);
    void respondWithData(const std::vector<std::uint8_t>& data) { respondWithData(data.data(), data.size()); }
    void finishLoading();
    void finishLoadingWithError(const std::string& error);
    bool isFinished() const;
    bool isCancelled() const;

    // The reading side (the item's thread).
    struct Reading;
    std::shared_ptr<Reading> reading() const { return reading_; }

private:
    std::string url_;
    std::uint64_t offset_;
    std::uint64_t length_;
    bool wantsInfo_;
    std::shared_ptr<Reading> reading_;
};

class MediaResourceLoaderDelegate {
public:
    virtual ~MediaResourceLoaderDelegate() = default;
    // True: the delegate answers the request (now or later); false fails the read.
    virtual bool resourceLoaderShouldWaitForLoadingOfRequestedResource(
        const std::shared_ptr<MediaResourceLoadingRequest>& request) = 0;
    virtual void resourceLoaderDidCancelLoadingRequest(const std::shared_ptr<MediaResourceLoadingRequest>&) {}
};

class MediaURLAsset {
public:
    // A file path, a "file://" address, an "http(s)://" address, or an address of another
    // scheme, read through the resource-loader delegate.
    static std::shared_ptr<MediaURLAsset> assetWithURL(const std::string& url);
    const std::string& url() const { return url_; }
    void setResourceLoaderDelegate(std::weak_ptr<MediaResourceLoaderDelegate> delegate);
    std::shared_ptr<MediaResourceLoaderDelegate> resourceLoaderDelegate() const;

private:
    std::string url_;
    mutable std::mutex mutex_;
    std::weak_ptr<MediaResourceLoaderDelegate> delegate_;
};

enum class MediaPlayerItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

struct MediaTimeRange {
    double start = 0;
    double duration = 0;
};

class MediaPlayerItem : public std::enable_shared_from_this<MediaPlayerItem> {
public:
    static std::shared_ptr<MediaPlayerItem> playerItemWithURL(const std::string& url);
    static std::shared_ptr<MediaPlayerItem> playerItemWithAsset(std::shared_ptr<MediaURLAsset> asset);
    ~MediaPlayerItem();

    const std::shared_ptr<MediaURLAsset>& asset() const { return asset_; }
    MediaPlayerItemStatus status() const { return status_; }
    const std::string& errorText() const { return error_; }
    // Seconds; 0 until ready.
    double duration() const { return duration_; }
    ui::Size presentationSize() const { return size_; }
    // The decoded time ahead of the play position.
    std::vector<MediaTimeRange> loadedTimeRanges() const;
    bool isPlaybackBufferEmpty() const { return bufferEmpty_; }
    bool isPlaybackLikelyToKeepUp() const { return likelyToKeepUp_; }

    // Key-value observation of "status", "loadedTimeRanges", "playbackBufferEmpty" and
    // "playbackLikelyToKeepUp": the handler gets the key after each change (main queue).
    using Observer = std::function<void(const std::string& key)>;
    std::uint64_t addObserver(Observer observer);
    void removeObserver(std::uint64_t id);

    struct Pipeline;

private:
    friend class MediaPlayer;
    friend struct MediaPlayerItemAccess;
    explicit MediaPlayerItem(std::shared_ptr<MediaURLAsset> asset);
    void start();
    void stop();
    void changed(const std::string& key);

    std::shared_ptr<MediaURLAsset> asset_;
    std::shared_ptr<Pipeline> pipeline_;
    MediaPlayerItemStatus status_ = MediaPlayerItemStatus::Unknown;
    std::string error_;
    double duration_ = 0;
    ui::Size size_;
    bool bufferEmpty_ = true;
    bool likelyToKeepUp_ = false;
    std::vector<std::pair<std::uint64_t, Observer>> observers_;
    std::uint64_t nextObserver_ = 1;
};

// The process's sound device as the player uses it: push queues what fits and answers how
// many it took; queued tells how many pushed samples are not yet played (48 kHz mono).
struct MediaAudioDevice {
    std::function<std::size_t(const std::int16_t*, std::size_t)> push;
    std::function<std::size_t()> queued;
    // How many samples the device has played since it opened: with it the clock tells our
    // sound apart from other sources' sound sharing the device. A device without all three
    // is no device to the player.
    std::function<std::uint64_t()> played;
};

class MediaPlayer : public std::enable_shared_from_this<MediaPlayer> {
public:
    static std::shared_ptr<MediaPlayer> playerWithPlayerItem(std::shared_ptr<MediaPlayerItem> item);
    ~MediaPlayer();

    // The window shell's device (none: play on pf::Clock, silently).
    static void setSharedAudioDevice(std::shared_ptr<MediaAudioDevice> device);
    static std::shared_ptr<MediaAudioDevice> sharedAudioDevice();
    // The application's music volume 0..1 (values outside are limited), which every player applies.
    static void setApplicationVolume(double volume);
    static double applicationVolume();

    std::shared_ptr<MediaPlayerItem> currentItem() const { return item_; }
    // Stops the current item's decoding; none leaves the player empty.
    void replaceCurrentItemWithPlayerItem(std::shared_ptr<MediaPlayerItem> item);
    void play();
    void pause();
    double rate() const { return rate_; }
    // The play position in seconds.
    double currentTime() const { return clock_; }
    // Moves to `seconds` (held within the item's duration); the completion gets true once
    // the frame there is shown, false when another seek or a new item came first.
    void seekToTime(double seconds, std::function<void(bool finished)> completion = nullptr);

    using TimeObserver = std::function<void(double seconds)>;
    // Called every `interval` seconds of playback, and when a seek or a pause or play changes
    // the position's course (main queue).
    std::uint64_t addPeriodicTimeObserverForInterval(double interval, TimeObserver observer);
    void removeTimeObserver(std::uint64_t id);

    // The frame being shown (none before the first).
    std::shared_ptr<ui::Image> currentFrame() const { return frame_; }
    // Frames shown since the item was set, and the sound samples handed to the device.
    std::uint64_t framesShown() const { return framesShown_; }
    std::uint64_t samplesPlayed() const { return samplesPushed_; }

    struct Driver;

private:
    friend class MediaPlayerView;
    MediaPlayer() = default;
    void tick();
    void startTicking();
    void fireTimeObservers(bool force);
    void showFrame(std::shared_ptr<ui::Image> image);
    void addView(const std::shared_ptr<ui::View>& view);

    std::shared_ptr<MediaPlayerItem> item_;
    std::shared_ptr<Driver> driver_;
    double rate_ = 0;
    double clock_ = 0;
    std::shared_ptr<ui::Image> frame_;
    std::uint64_t framesShown_ = 0;
    std::uint64_t samplesPushed_ = 0;
    std::vector<std::weak_ptr<ui::View>> views_;
    struct TimeObserverEntry {
        std::uint64_t id;
        double interval;
        double lastFired;
        TimeObserver observer;
    };
    std::vector<TimeObserverEntry> timeObservers_;
    std::uint64_t nextTimeObserver_ = 1;
};

// A view that shows its player's picture, fitted inside its bounds, on black.
class MediaPlayerView : public ui::View {
public:
    static std::shared_ptr<MediaPlayerView> create(const ui::Rect& frame = {}) {
        return ui::make<MediaPlayerView>(frame);
    }
    void setPlayer(const std::shared_ptr<MediaPlayer>& player);
    std::shared_ptr<MediaPlayer> player() const { return player_.lock(); }

protected:
    explicit MediaPlayerView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    std::weak_ptr<MediaPlayer> player_;
};

}  // namespace pf

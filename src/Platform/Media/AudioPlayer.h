#pragma once
// The stand-in of the platform's media player for a lesson's recorded audio: one item
// (a local file or an http(s) address) opened in the background, played on the main queue
// into an audio device. Its clock is what the device has consumed: the shared device of
// the window shell when there is one, else a silent device on pf::Clock. Observers and
// completions run on the main queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class AudioFileDecoder;
class AudioOutputDevice;
class Timer;

// A rational time: seconds = value / timescale. Invalid when timescale is 0.
struct MediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;
    bool isValid() const { return timescale > 0; }
    double seconds() const { return isValid() ? static_cast<double>(value) / timescale : 0; }
    static MediaTime seconds(double s, std::int32_t timescale = 48000);
};

enum class AudioPlayerItemStatus { Unknown, ReadyToPlay, Failed };

inline constexpr const char* kAudioPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    static constexpr double kFeedInterval = 0.05;
    // How much sound is handed to the device ahead of what it plays.
    static constexpr double kAheadSeconds = 0.25;

    // `device`: none means the shared device, else a silent one.
    static std::shared_ptr<AudioPlayer> playerWithPathOrUrl(const std::string& pathOrUrl,
                                                            std::shared_ptr<AudioOutputDevice> device = nullptr);
    ~AudioPlayer();

    AudioPlayerItemStatus status() const { return status_; }
    const std::string& error() const { return error_; }
    // Invalid until ready.
    MediaTime duration() const;
    MediaTime currentTime() const;
    // Seconds from the start that are available to play (the whole item once a file is open).
    double loadedSeconds() const;
    float rate() const { return playing_ ? 1.0f : 0.0f; }
    const std::shared_ptr<AudioOutputDevice>& device() const { return device_; }

    void play();
    void pause();
    // Moves to `time` (limited to the item); `done(true)` on the main queue once the next
    // sample played is that one.
    void seekToTime(MediaTime time, std::function<void(bool finished)> done = nullptr);

    using TimeObserver = std::function<void(MediaTime)>;
    // Every `interval` seconds of playback, and once at each play, pause and seek; not while
    // the sound stands still.
    std::uint64_t addPeriodicTimeObserverForInterval(double interval, TimeObserver observer);
    void removeTimeObserver(std::uint64_t token);

    // Runs when the item opens or fails; also when playing finds the data cannot be read
    // on (a damaged file), which fails the item where the end would have come.
    void setStatusObserver(std::function<void()> observer) { statusObserver_ = std::move(observer); }
    void setLoadedTimeRangesObserver(std::function<void()> observer) { loadedObserver_ = std::move(observer); }
    // Also posted as kAudioPlayerItemDidPlayToEndTimeNotification with the player as object.
    void setDidPlayToEnd(std::function<void()> observer) { endObserver_ = std::move(observer); }

    // Stops the feed and every observer (the owner is done with it).
    void invalidate();

private:
    AudioPlayer() = default;
    void opened(std::shared_ptr<AudioFileDecoder> decoder, const std::string& error);
    void feed();
    void notifyTime();
    void startTimers();
    void stopTimers();
    std::int64_t playedSamples() const;

    std::string source_;
    std::shared_ptr<AudioOutputDevice> device_;
    std::shared_ptr<AudioFileDecoder> decoder_;
    AudioPlayerItemStatus status_ = AudioPlayerItemStatus::Unknown;
    std::string error_;
    bool playing_ = false;
    bool ended_ = false;
    bool invalid_ = false;
    std::int64_t durationSamples_ = 0;
    // Sample of the last seek, and what was handed to the device since.
    std::int64_t base_ = 0;
    std::int64_t written_ = 0;
    std::vector<std::int16_t> unwritten_;
    std::size_t unwrittenAt_ = 0;
    std::shared_ptr<Timer> feedTimer_;
    struct Observer {
        double interval;
        TimeObserver block;
        std::shared_ptr<Timer> timer;
    };
    std::map<std::uint64_t, Observer> observers_;
    std::uint64_t nextToken_ = 1;
    std::function<void()> statusObserver_, loadedObserver_, endObserver_;
};

}  // namespace pf

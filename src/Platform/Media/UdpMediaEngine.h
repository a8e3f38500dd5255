// The media engine over the loopback relay. The main thread captures the camera and binds
// views; one engine thread owns the socket, the codecs and the members' streams. Private to
// this folder: callers use MediaEngine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/Config.h"
#include "Platform/Media/AudioCapture.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaVoiceReceiver.h"
#include "Platform/Media/MediaWire.h"

namespace pf {

class Timer;

constexpr int kMediaFramesPerSecond = 15;
constexpr int kMediaVideoKbps = 400;
constexpr double kMediaQualityPeriod = 2.0;
constexpr std::size_t kMediaMaxPeers = 16;
constexpr int kMediaMaxDatagramsPerPass = 256;
// The microphone's sound waiting to be sent: a sound server may hand over two seconds at
// once. Past the backlog the frames go faster than their pace until it is back under.
constexpr double kMediaCaptureSeconds = 4;
constexpr double kMediaAudioBacklogSeconds = 3;
// Frames are sent at the pace they were heard; after a wait, at most this much at once.
constexpr double kMediaAudioBurstSeconds = 0.1;
constexpr std::uint32_t kMediaAudioFrameMs = 20;

// Serial-number comparison of 32-bit counters: how far `a` is ahead of `b`.
inline std::int64_t mediaAhead(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

// The time stamp of an audio frame heard `sinceStart` seconds into its session: whole
// milliseconds, and at least a frame after the last one sent (`sent` frames so far, the
// last stamped `last`), so that no two frames of a stream ever cover the same moment.
inline std::uint32_t mediaAudioStamp(double sinceStart, std::uint32_t sent, std::uint32_t last) {
    const double ms = std::min(std::floor(std::max(0.0, sinceStart) * 1000 + 0.5), 4294967295.0);
    auto stamp = static_cast<std::uint32_t>(ms);
    if (sent > 0 && mediaAhead(stamp, last + kMediaAudioFrameMs) < 0) stamp = last + kMediaAudioFrameMs;
    return stamp;
}

inline int mediaQualityOfLoss(double lostShare) {
    if (lostShare <= 0) return 1;
    if (lostShare < 0.02) return 2;
    if (lostShare < 0.05) return 3;
    if (lostShare < 0.10) return 4;
    if (lostShare < 0.20) return 5;
    return 6;
}

// The video profiles the engine knows (profile number -> landscape size); others are 320x240.
inline ui::Size mediaProfileSize(int profile) {
    switch (profile) {
        case 0: return {160, 120};
        case 10: return {120, 120};
        case 30: return {640, 360};
        case 40: return {640, 480};
        default: return {320, 240};
    }
}

class MediaWavWriter {
public:
    bool open(const std::string& path) {
        close();
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) return false;
        samples_ = 0;
        return header();
    }
    // A RIFF file's sizes are 32-bit: the data stops where the header can still tell it
    // (about 12 hours of voice), so a longer recording stays a readable file.
    static constexpr std::uint64_t kMaxDataBytes = 0xffffffffu - 36 - 1;
    static std::uint32_t dataBytesFor(std::uint64_t samples) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(samples * 2, kMaxDataBytes));
    }
    void write(const std::int16_t* s, std::size_t n) {
        if (!file_) return;
        const std::uint64_t room = (kMaxDataBytes - dataBytesFor(samples_)) / 2;
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, room));
        if (n == 0) return;
        bytes_.resize(n * 2);
        for (std::size_t i = 0; i < n; ++i) {
            bytes_[2 * i] = static_cast<std::uint8_t>(s[i] & 0xff);
            bytes_[2 * i + 1] = static_cast<std::uint8_t>((s[i] >> 8) & 0xff);
        }
        std::fwrite(bytes_.data(), 1, bytes_.size(), file_);
        samples_ += n;
    }
    void close() {
        if (!file_) return;
        std::fseek(file_, 0, SEEK_SET);
        header();
        std::fclose(file_);
        file_ = nullptr;
    }
    ~MediaWavWriter() { close(); }

private:
    void le(std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), file_);
    }
    bool header() {
        const std::uint32_t data = dataBytesFor(samples_);
        std::fwrite("RIFF", 1, 4, file_);
        le(36 + data, 4);
        std::fwrite("WAVEfmt ", 1, 8, file_);
        le(16, 4);
        le(1, 2);
        le(1, 2);
        le(kMediaAudioRate, 4);
        le(kMediaAudioRate * 2, 4);
        le(2, 2);
        le(16, 2);
        std::fwrite("data", 1, 4, file_);
        le(data, 4);
        return std::ferror(file_) == 0;
    }
    std::FILE* file_ = nullptr;
    std::uint64_t samples_ = 0;
    std::vector<std::uint8_t> bytes_;
};


class UdpMediaEngine final : public MediaEngine, public std::enable_shared_from_this<UdpMediaEngine> {
public:
    explicit UdpMediaEngine(MediaEngineOptions options) : options_(std::move(options)) {
        if (options_.relayAddress.empty()) options_.relayAddress = Config::shared().string("media.relayAddress");
        io_.source = options_.source;
    }
    ~UdpMediaEngine() override;

    void setDelegate(std::weak_ptr<MediaEngineDelegate> delegate) override { delegate_ = std::move(delegate); }
    void setSource(MediaSourceOptions source) override;

    // ---- Channel ----------------------------------------------------------------------

    int joinChannelByKey(const std::string& key, const std::string& channel, const std::string&, std::uint64_t uid,
                         JoinCompletion joinSuccess) override;

    int leaveChannel() override;

    bool isInChannel() const override { return inChannel_; }

    // ---- Configuration ----------------------------------------------------------------

    int setClientRoleWithKey(int role, const std::string&) override;
    int setVideoProfileSwapWidthAndHeight(int profile, bool swap) override;
    int enableDualStreamMode(bool enabled) override;
    int enableVideo() override;
    int disableVideo() override;
    int startPreview() override;
    int stopPreview() override;
    int setupLocalVideo(const MediaVideoCanvas& canvas) override;
    int setupRemoteVideo(const MediaVideoCanvas& canvas) override;
    int enableAudioVolumeIndicationSmooth(int intervalMs, int) override;

    // ---- Streams ----------------------------------------------------------------------

    int muteLocalAudioStream(bool muted) override;
    int muteRemoteAudioStream(std::uint64_t uid, bool muted) override;
    int muteLocalVideoStream(bool muted) override;
    int muteRemoteVideoStream(std::uint64_t uid, bool muted) override;
    int stopPlayingStream() override;
    int setEnableSpeakerphone(bool enabled) override;
    bool isSpeakerphoneEnabled() const override { return speakerphone_; }

    int startAudioRecording(const std::string& path) override;
    int stopAudioRecording() override;
    int startRecordingService(const std::string& key) override;
    int stopRecordingService(const std::string& key) override;
    int enableLastmileTest() override;
    int disableLastmileTest() override;

    void setPlaybackSink(PlaybackSink sink) override;

private:
    // ---- Main thread: capture and views -----------------------------------------------

    void updateCapture();

    void captureFrame();

    static void showInView(const MediaVideoCanvas& canvas, std::shared_ptr<ui::Image> image);

    void showRemoteFrame(std::uint32_t uid, std::shared_ptr<ui::Image> image);

    std::int64_t elapsedMs() const { return static_cast<std::int64_t>((Clock::monotonic() - joinedAt_) * 1000); }

    // ---- The engine thread ------------------------------------------------------------

    enum class IoState { Idle, Joining, Joined, Lost };

    struct IoPeer {
        bool audioMuted = false, videoMuted = false;
        // Video being reassembled.
        std::uint32_t frameId = 0;
        bool hasFrame = false, needKeyFrame = true, firstDecoded = false;
        std::vector<std::vector<std::uint8_t>> fragments;
        std::size_t fragmentsLeft = 0;
        bool frameIsKey = false;
        std::unique_ptr<Vp8Decoder> video;
        // The member's voice: its jitter buffer and decoder.
        std::unique_ptr<MediaVoiceReceiver> voice;
        // Sequence of the member's video datagrams (old and repeated ones are dropped).
        bool hasSequence = false;
        std::uint32_t lastSequence = 0;
        // The voice's counts at the last quality report.
        std::uint64_t reportedPlayed = 0, reportedLost = 0;
        // Volume over the current indication period.
        long volumeSum = 0;
        int volumeCount = 0;
    };

    struct IoChannel {
        MediaSourceOptions source;
        std::function<void(const std::int16_t*, std::size_t)> sink;
        std::shared_ptr<MediaWavWriter> recorder;
        // The desktop's microphone while in a channel; none sends the source's tone.
        std::shared_ptr<AudioCaptureTap> capture;
        IoState state = IoState::Idle;
        std::string key, channel;
        std::uint32_t uid = 0;
        std::uint64_t session = 0;
        std::uint32_t sequence = 0;
        bool audioMuted = false, videoMuted = false, microphone = true, playing = true, forceKeyFrame = true, lostReported = false,
             everJoined = false;
        double joinStarted = 0, lastJoinSent = 0, lastKeepalive = 0, lastHeard = 0;
        double audioStarted = 0, lastVolume = 0, lastQuality = 0, volumeInterval = 0;
        // The tone's frames due since the audio started.
        std::uint64_t audioFrames = 0;
        // Audio frames sent in this session (each frame's id), the time stamp of the last
        // one, and when the next microphone frame may go.
        std::uint32_t audioSent = 0, lastAudioStamp = 0;
        double audioSendAt = 0;
        std::uint32_t frameId = 0;
        double phase = 0;
        // When the next 20 ms of the members' voices are due at the speakers and the recorder.
        double playAt = 0;
        long localVolumeSum = 0;
        int localVolumeCount = 0;
        std::map<std::uint32_t, IoPeer> peers;
        std::set<std::uint32_t> silenced, hidden;
        // The service recording asked for (on or off) and not yet answered by the relay.
        std::string recordKey;
        bool recordOn = false, recordPending = false;
        double lastRecordSent = 0;
    };

    bool startThread();

    void stopThread();

    void command(std::function<void()> task);

    void wake();

    // Runs `call` on the receiver, on the main queue.
    void emit(std::function<void(MediaEngineDelegate&)> call);

    void run();

    MediaPacket packet(MediaPacketType type);

    void send(const MediaPacket& p);

    void sendJoin();

    void sendState();

    void sendRecord();

    int askRecording(const std::string& key, bool on);

    void sendVideo(const ui::Bitmap& frame);

    void tick();

    void sendAudio(double now);

    void sendAudioFrame(const std::int16_t* samples, std::uint32_t timestampMs);

    void reportVolumes(double now);

    void reportQuality(double now);

    void receiveAll();

    void handle(MediaPacket& p);

    void receiveAudio(std::uint32_t uid, IoPeer& peer, const MediaChunk& chunk);

    // The members' voices, a turn every 20 ms, to the speakers and the recorder.
    void playVoices(double now);

    // The console line a support engineer asks for first: what of a member's voice was lost
    // and how it was made up.
    static void logVoice(std::uint32_t uid, const IoPeer& peer);

    void receiveVideo(std::uint32_t uid, IoPeer& peer, const MediaChunk& chunk);

    MediaEngineOptions options_;
    std::weak_ptr<MediaEngineDelegate> delegate_;

    // Main thread.
    MediaSourceOptions source_ = options_.source;
    JoinCompletion joinSuccess_;
    bool inChannel_ = false, videoEnabled_ = false, previewing_ = false, localAudioMuted_ = false,
         localVideoMuted_ = false, speakerphone_ = true, dualStream_ = false, lastmile_ = false,
         firstLocalShown_ = false;
    int clientRole_ = 2, frameWidth_ = 320, frameHeight_ = 240;
    double volumeInterval_ = 0, joinedAt_ = 0, captureStarted_ = 0;
    MediaVideoCanvas localCanvas_;
    std::map<std::uint64_t, MediaVideoCanvas> remoteCanvases_;
    std::set<std::uint64_t> firstRemoteShown_;
    std::shared_ptr<Timer> captureTimer_;

    // The engine thread (before it starts: the main thread).
    IoChannel io_;
    std::unique_ptr<Vp8Encoder> encoder_;
    std::unique_ptr<OpusVoiceEncoder> opusEncoder_;

    std::thread thread_;
    std::mutex mutex_;
    std::deque<std::function<void()>> commands_;
    bool stopping_ = false;
    int socket_ = -1, wakeFd_ = -1;
};

}  // namespace pf

// The media engine over the loopback relay. The main thread captures the camera and binds
// views; one engine thread owns the socket, the codecs and the members' streams.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <thread>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Media/MediaWire.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"

namespace pf {

namespace {

constexpr int kMediaFramesPerSecond = 15;
constexpr int kMediaVideoKbps = 400;
constexpr double kMediaQualityPeriod = 2.0;
constexpr std::size_t kMediaMaxPeers = 16;
constexpr int kMediaMaxDatagramsPerPass = 256;

// Serial-number comparison of 32-bit counters: how far `a` is ahead of `b`.
std::int64_t mediaAhead(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

int mediaQualityOfLoss(double lostShare) {
    if (lostShare <= 0) return 1;
    if (lostShare < 0.02) return 2;
    if (lostShare < 0.05) return 3;
    if (lostShare < 0.10) return 4;
    if (lostShare < 0.20) return 5;
    return 6;
}

// The video profiles the engine knows (profile number -> landscape size); others are 320x240.
ui::Size mediaProfileSize(int profile) {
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
    void write(const std::int16_t* s, std::size_t n) {
        if (!file_) return;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t b[2] = {static_cast<std::uint8_t>(s[i] & 0xff), static_cast<std::uint8_t>((s[i] >> 8) & 0xff)};
            std::fwrite(b, 1, 2, file_);
        }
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
        const std::uint32_t data = static_cast<std::uint32_t>(std::min<std::uint64_t>(samples_ * 2, 0xffffffe0u));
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
};

}  // namespace

class UdpMediaEngine final : public MediaEngine, public std::enable_shared_from_this<UdpMediaEngine> {
public:
    explicit UdpMediaEngine(MediaEngineOptions options) : options_(std::move(options)) {
        if (options_.relayAddress.empty()) options_.relayAddress = Config::shared().string("media.relayAddress");
        io_.source = options_.source;
    }
    ~UdpMediaEngine() override {
        if (captureTimer_) captureTimer_->invalidate();
        stopThread();
    }

    void setDelegate(std::weak_ptr<MediaEngineDelegate> delegate) override { delegate_ = std::move(delegate); }
    void setSource(MediaSourceOptions source) override {
        source_ = source;
        command([this, source] { io_.source = source; });
    }

    // ---- Channel ----------------------------------------------------------------------

    int joinChannelByKey(const std::string& key, const std::string& channel, const std::string&, std::uint64_t uid,
                         JoinCompletion joinSuccess) override {
        if (inChannel_) return kMediaResultRefused;
        if (key.empty() || key.size() > MediaWire::kMaxKeyBytes || !MediaWire::isValidChannelName(channel) ||
            uid == 0 || uid > 0xffffffffu)
            return kMediaResultInvalidArgument;
        if (!startThread()) return kMediaResultNotReady;
        inChannel_ = true;
        joinSuccess_ = std::move(joinSuccess);
        joinedAt_ = Clock::monotonic();
        firstLocalShown_ = false;
        firstRemoteShown_.clear();
        const bool audioMuted = localAudioMuted_, videoMuted = localVideoMuted_;
        // A microphone that is missing or refused sends nothing and is reported once joined.
        const bool microphone =
            options_.microphoneAvailable && Permissions::status(PermissionKind::Microphone) != PermissionStatus::Denied;
        command([this, key, channel, uid, audioMuted, videoMuted, microphone] {
            // A fresh channel state; what the owner set up outside a channel stays.
            IoChannel fresh;
            fresh.source = std::move(io_.source);
            fresh.sink = std::move(io_.sink);
            fresh.recorder = std::move(io_.recorder);
            fresh.silenced = std::move(io_.silenced);
            fresh.hidden = std::move(io_.hidden);
            io_ = std::move(fresh);
            io_.state = IoState::Joining;
            io_.key = key;
            io_.channel = channel;
            io_.uid = static_cast<std::uint32_t>(uid);
            io_.audioMuted = audioMuted;
            io_.videoMuted = videoMuted;
            io_.microphone = microphone;
            io_.joinStarted = io_.lastJoinSent = Clock::monotonic();
            io_.volumeInterval = volumeInterval_;
            sendJoin();
        });
        updateCapture();
        return 0;
    }

    int leaveChannel() override {
        if (!inChannel_) return 0;
        inChannel_ = false;
        joinSuccess_ = nullptr;
        updateCapture();
        command([this] {
            if (io_.state == IoState::Joined) send(packet(MediaPacketType::Leave));
            io_.state = IoState::Idle;
            io_.peers.clear();
            io_.session = 0;
            emit([](MediaEngineDelegate& d) { d.mediaEngineDidLeaveChannel(); });
        });
        return 0;
    }

    bool isInChannel() const override { return inChannel_; }

    // ---- Configuration ----------------------------------------------------------------

    int setClientRoleWithKey(int role, const std::string&) override {
        // Every member of a lesson channel sends: the role is kept as the service asks.
        if (role != 1 && role != 2) return kMediaResultInvalidArgument;
        clientRole_ = role;
        return 0;
    }
    int setVideoProfileSwapWidthAndHeight(int profile, bool swap) override {
        ui::Size s = mediaProfileSize(profile);
        frameWidth_ = static_cast<int>(swap ? s.height : s.width);
        frameHeight_ = static_cast<int>(swap ? s.width : s.height);
        return 0;
    }
    int enableDualStreamMode(bool enabled) override {
        dualStream_ = enabled;
        return 0;
    }
    int enableVideo() override {
        videoEnabled_ = true;
        updateCapture();
        return 0;
    }
    int disableVideo() override {
        videoEnabled_ = false;
        updateCapture();
        return 0;
    }
    int startPreview() override {
        previewing_ = true;
        updateCapture();
        return 0;
    }
    int stopPreview() override {
        previewing_ = false;
        updateCapture();
        return 0;
    }
    int setupLocalVideo(const MediaVideoCanvas& canvas) override {
        localCanvas_ = canvas;
        return 0;
    }
    int setupRemoteVideo(const MediaVideoCanvas& canvas) override {
        if (canvas.uid == 0) return kMediaResultInvalidArgument;
        if (canvas.view)
            remoteCanvases_[canvas.uid] = canvas;
        else
            remoteCanvases_.erase(canvas.uid);
        return 0;
    }
    int enableAudioVolumeIndicationSmooth(int intervalMs, int) override {
        volumeInterval_ = intervalMs <= 0 ? 0 : std::max(intervalMs, 100) / 1000.0;
        const double interval = volumeInterval_;
        command([this, interval] { io_.volumeInterval = interval; });
        return 0;
    }

    // ---- Streams ----------------------------------------------------------------------

    int muteLocalAudioStream(bool muted) override {
        localAudioMuted_ = muted;
        command([this, muted] {
            io_.audioMuted = muted;
            sendState();
        });
        return 0;
    }
    int muteRemoteAudioStream(std::uint64_t uid, bool muted) override {
        command([this, uid, muted] {
            if (muted)
                io_.silenced.insert(static_cast<std::uint32_t>(uid));
            else
                io_.silenced.erase(static_cast<std::uint32_t>(uid));
        });
        return 0;
    }
    int muteLocalVideoStream(bool muted) override {
        localVideoMuted_ = muted;
        command([this, muted] {
            io_.videoMuted = muted;
            if (!muted) io_.forceKeyFrame = true;
            sendState();
        });
        return 0;
    }
    int muteRemoteVideoStream(std::uint64_t uid, bool muted) override {
        command([this, uid, muted] {
            if (muted)
                io_.hidden.insert(static_cast<std::uint32_t>(uid));
            else
                io_.hidden.erase(static_cast<std::uint32_t>(uid));
        });
        return 0;
    }
    int stopPlayingStream() override {
        command([this] { io_.playing = false; });
        return 0;
    }
    int setEnableSpeakerphone(bool enabled) override {
        speakerphone_ = enabled;
        return 0;
    }
    bool isSpeakerphoneEnabled() const override { return speakerphone_; }

    int startAudioRecording(const std::string& path) override {
        if (path.empty()) return kMediaResultInvalidArgument;
        auto writer = std::make_shared<MediaWavWriter>();
        if (!writer->open(path)) return kMediaResultInvalidArgument;
        if (!startThread()) return kMediaResultNotReady;
        command([this, writer] { io_.recorder = writer; });
        return 0;
    }
    int stopAudioRecording() override {
        command([this] {
            if (io_.recorder) io_.recorder->close();
            io_.recorder.reset();
        });
        return 0;
    }
    int startRecordingService(const std::string& key) override {
        if (!inChannel_) return kMediaResultNotInChannel;
        return key.empty() ? kMediaResultInvalidArgument : 0;
    }
    int stopRecordingService(const std::string& key) override { return startRecordingService(key); }
    int enableLastmileTest() override {
        lastmile_ = true;
        return 0;
    }
    int disableLastmileTest() override {
        lastmile_ = false;
        return 0;
    }

    void setPlaybackSink(PlaybackSink sink) override {
        if (!startThread()) return;
        command([this, sink = std::move(sink)] { io_.sink = sink; });
    }

private:
    // ---- Main thread: capture and views -----------------------------------------------

    void updateCapture() {
        const bool want = videoEnabled_ && (previewing_ || inChannel_);
        if (want && !captureTimer_) {
            captureStarted_ = Clock::monotonic();
            std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
            captureTimer_ = Timer::scheduledTimerWithTimeInterval(1.0 / kMediaFramesPerSecond, true, [weak](Timer&) {
                if (auto self = weak.lock()) self->captureFrame();
            });
        } else if (!want && captureTimer_) {
            captureTimer_->invalidate();
            captureTimer_.reset();
        }
    }

    void captureFrame() {
        const double t = Clock::monotonic() - captureStarted_;
        ui::Bitmap frame = source_.still ? mediaStillFrame(frameWidth_, frameHeight_, *source_.still)
                                         : mediaTestCard(frameWidth_, frameHeight_, source_.displayName, t);
        if (localCanvas_.view) {
            showInView(localCanvas_, ui::Image::imageWithBitmap(frame));
            if (!firstLocalShown_) {
                firstLocalShown_ = true;
                if (auto d = delegate_.lock())
                    d->mediaEngineFirstLocalVideoFrame({static_cast<ui::Float>(frameWidth_), static_cast<ui::Float>(frameHeight_)},
                                                       elapsedMs());
            }
        }
        if (inChannel_ && !localVideoMuted_)
            command([this, frame = std::move(frame)] { sendVideo(frame); });
    }

    static void showInView(const MediaVideoCanvas& canvas, std::shared_ptr<ui::Image> image) {
        if (!canvas.view || !image) return;
        auto& layer = canvas.view->layer();
        layer->setContentsGravity(canvas.renderMode == kMediaRenderModeFit ? ui::ContentMode::ScaleAspectFit
                                                                            : ui::ContentMode::ScaleAspectFill);
        layer->setContents(std::move(image));
        canvas.view->setNeedsDisplay();
    }

    void showRemoteFrame(std::uint32_t uid, std::shared_ptr<ui::Image> image) {
        auto found = remoteCanvases_.find(uid);
        if (found == remoteCanvases_.end() || !inChannel_) return;
        const ui::Size size = image->size();
        showInView(found->second, std::move(image));
        if (firstRemoteShown_.insert(uid).second)
            if (auto d = delegate_.lock()) d->mediaEngineFirstRemoteVideoFrame(uid, size, elapsedMs());
    }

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
        std::unique_ptr<OpusVoiceDecoder> audio;
        // Sequence of the member's datagrams, and what was lost of them.
        bool hasSequence = false;
        std::uint32_t lastSequence = 0;
        std::uint64_t received = 0, lost = 0;
        // Volume over the current indication period.
        long volumeSum = 0;
        int volumeCount = 0;
    };

    struct IoChannel {
        MediaSourceOptions source;
        std::function<void(const std::int16_t*, std::size_t)> sink;
        std::shared_ptr<MediaWavWriter> recorder;
        IoState state = IoState::Idle;
        std::string key, channel;
        std::uint32_t uid = 0;
        std::uint64_t session = 0;
        std::uint32_t sequence = 0;
        bool audioMuted = false, videoMuted = false, microphone = true, playing = true, forceKeyFrame = true, lostReported = false,
             everJoined = false;
        double joinStarted = 0, lastJoinSent = 0, lastKeepalive = 0, lastHeard = 0;
        double audioStarted = 0, lastVolume = 0, lastQuality = 0, volumeInterval = 0;
        std::uint64_t audioFrames = 0;
        std::uint32_t frameId = 0;
        double phase = 0;
        long localVolumeSum = 0;
        int localVolumeCount = 0;
        std::map<std::uint32_t, IoPeer> peers;
        std::set<std::uint32_t> silenced, hidden;
    };

    bool startThread() {
        if (thread_.joinable()) return true;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        const auto colon = options_.relayAddress.rfind(':');
        if (colon == std::string::npos) return false;
        const std::string host = options_.relayAddress.substr(0, colon);
        int port = 0;
        for (char c : options_.relayAddress.substr(colon + 1)) {
            if (c < '0' || c > '9' || port > 65535) return false;
            port = port * 10 + (c - '0');
        }
        if (port <= 0 || port > 65535 || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket_ < 0) return false;
        // Connected: the kernel passes only the relay's datagrams to this socket.
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(socket_);
            socket_ = -1;
            return false;
        }
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stopThread() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake();
        thread_.join();
        if (io_.state == IoState::Joined) send(packet(MediaPacketType::Leave));
        io_.recorder.reset();
        ::close(socket_);
        ::close(wakeFd_);
        socket_ = wakeFd_ = -1;
    }

    void command(std::function<void()> task) {
        if (!thread_.joinable()) {
            // No thread yet: nothing runs concurrently with the engine state.
            task();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(std::move(task));
        }
        wake();
    }

    void wake() {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    }

    // Runs `call` on the receiver, on the main queue.
    void emit(std::function<void(MediaEngineDelegate&)> call) {
        std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
        runOnMain([weak, call = std::move(call)] {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate_.lock()) call(*d);
        });
    }

    void run() {
        while (true) {
            std::deque<std::function<void()>> tasks;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
                tasks.swap(commands_);
            }
            for (auto& task : tasks) task();
            pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            ::poll(fds, 2, 10);
            if (fds[1].revents & POLLIN) {
                std::uint64_t value;
                [[maybe_unused]] auto n = ::read(wakeFd_, &value, sizeof value);
            }
            receiveAll();
            tick();
        }
    }

    MediaPacket packet(MediaPacketType type) {
        MediaPacket p;
        p.type = type;
        p.session = io_.session;
        p.sequence = ++io_.sequence;
        return p;
    }

    void send(const MediaPacket& p) {
        auto bytes = MediaWire::encode(p);
        if (!bytes.empty()) [[maybe_unused]] auto n = ::send(socket_, bytes.data(), bytes.size(), MSG_DONTWAIT);
    }

    void sendJoin() {
        MediaPacket p = packet(MediaPacketType::Join);
        p.session = 0;
        p.uid = io_.uid;
        p.channel = io_.channel;
        p.key = io_.key;
        send(p);
        io_.lastJoinSent = Clock::monotonic();
    }

    void sendState() {
        if (io_.state != IoState::Joined) return;
        MediaPacket p = packet(MediaPacketType::State);
        p.audioMuted = io_.audioMuted;
        p.videoMuted = io_.videoMuted;
        send(p);
    }

    void sendVideo(const ui::Bitmap& frame) {
        if (io_.state != IoState::Joined || io_.videoMuted) return;
        if (!encoder_ || encoder_->width() != frame.width || encoder_->height() != frame.height) {
            encoder_ = Vp8Encoder::create(frame.width, frame.height, kMediaFramesPerSecond, kMediaVideoKbps);
            io_.forceKeyFrame = true;
            if (!encoder_) return;
        }
        bool key = false;
        auto data = encoder_->encode(frame, io_.forceKeyFrame, &key);
        if (data.empty()) return;
        io_.forceKeyFrame = false;
        const std::size_t count = (data.size() + MediaWire::kMaxChunkBytes - 1) / MediaWire::kMaxChunkBytes;
        if (count > MediaWire::kMaxFragments) {
            io_.forceKeyFrame = true;
            return;
        }
        const std::uint32_t id = ++io_.frameId;
        for (std::size_t i = 0; i < count; ++i) {
            MediaPacket p = packet(MediaPacketType::Media);
            p.chunk.kind = MediaKind::Video;
            p.chunk.keyFrame = key;
            p.chunk.frameId = id;
            p.chunk.fragmentIndex = static_cast<std::uint16_t>(i);
            p.chunk.fragmentCount = static_cast<std::uint16_t>(count);
            p.chunk.timestampMs = static_cast<std::uint32_t>((Clock::monotonic() - io_.joinStarted) * 1000);
            const std::size_t from = i * MediaWire::kMaxChunkBytes;
            const std::size_t to = std::min(data.size(), from + MediaWire::kMaxChunkBytes);
            p.chunk.data.assign(data.begin() + static_cast<std::ptrdiff_t>(from),
                                data.begin() + static_cast<std::ptrdiff_t>(to));
            send(p);
        }
    }

    void tick() {
        const double now = Clock::monotonic();
        if (io_.state == IoState::Joining || io_.state == IoState::Lost) {
            if (now - io_.lastJoinSent >= options_.keepaliveInterval) sendJoin();
            const double since = io_.state == IoState::Lost ? io_.lastHeard : io_.joinStarted;
            if (!io_.lostReported && now - since >= options_.lostAfter) {
                io_.lostReported = true;
                emit([](MediaEngineDelegate& d) { d.mediaEngineConnectionDidLost(); });
            }
            return;
        }
        if (io_.state != IoState::Joined) return;
        if (now - io_.lastKeepalive >= options_.keepaliveInterval) {
            send(packet(MediaPacketType::Keepalive));
            io_.lastKeepalive = now;
        }
        if (now - io_.lastHeard >= options_.lostAfter) {
            // The relay no longer answers: ask to join again until it does.
            io_.state = IoState::Lost;
            io_.lostReported = true;
            emit([](MediaEngineDelegate& d) { d.mediaEngineConnectionDidLost(); });
            sendJoin();
            return;
        }
        sendAudio(now);
        reportVolumes(now);
        reportQuality(now);
    }

    void sendAudio(double now) {
        if (!opusEncoder_) opusEncoder_ = OpusVoiceEncoder::create();
        if (!opusEncoder_) return;
        const auto due = static_cast<std::uint64_t>((now - io_.audioStarted) / 0.02);
        // After a stall the clock is not made up for: at most a few frames at once.
        if (due > io_.audioFrames + 5) io_.audioFrames = due - 5;
        std::int16_t samples[kMediaAudioFrameSamples];
        while (io_.audioFrames < due) {
            ++io_.audioFrames;
            const bool silent = io_.audioMuted || !io_.microphone;
            if (silent) continue;
            const double f = io_.source.toneFrequency, a = std::clamp(io_.source.toneAmplitude, 0.0, 1.0);
            for (int i = 0; i < kMediaAudioFrameSamples; ++i) {
                samples[i] = static_cast<std::int16_t>(f > 0 ? std::lround(std::sin(io_.phase) * a * 32767) : 0);
                io_.phase += 2 * std::numbers::pi * f / kMediaAudioRate;
                if (io_.phase > 2 * std::numbers::pi) io_.phase -= 2 * std::numbers::pi;
            }
            io_.localVolumeSum += mediaVolumeOf(samples, kMediaAudioFrameSamples);
            ++io_.localVolumeCount;
            auto data = opusEncoder_->encode(samples);
            if (data.empty()) continue;
            MediaPacket p = packet(MediaPacketType::Media);
            p.chunk.kind = MediaKind::Audio;
            p.chunk.frameId = static_cast<std::uint32_t>(io_.audioFrames);
            p.chunk.timestampMs = static_cast<std::uint32_t>(io_.audioFrames * 20);
            p.chunk.data = std::move(data);
            send(p);
        }
    }

    void reportVolumes(double now) {
        if (io_.volumeInterval <= 0 || now - io_.lastVolume < io_.volumeInterval) return;
        io_.lastVolume = now;
        std::vector<MediaSpeakerVolume> speakers;
        int total = 0;
        auto add = [&](std::uint64_t uid, long sum, int count) {
            const int volume = count ? static_cast<int>(sum / count) : 0;
            speakers.push_back({uid, volume});
            total = std::max(total, volume);
        };
        add(0, io_.localVolumeSum, io_.localVolumeCount);
        io_.localVolumeSum = io_.localVolumeCount = 0;
        for (auto& [uid, peer] : io_.peers) {
            add(uid, peer.volumeSum, peer.volumeCount);
            peer.volumeSum = peer.volumeCount = 0;
        }
        emit([speakers, total](MediaEngineDelegate& d) { d.mediaEngineReportAudioVolumeIndication(speakers, total); });
    }

    void reportQuality(double now) {
        if (now - io_.lastQuality < kMediaQualityPeriod) return;
        io_.lastQuality = now;
        for (auto& [uid, peer] : io_.peers) {
            const std::uint64_t all = peer.received + peer.lost;
            if (all == 0) continue;
            const double share = static_cast<double>(peer.lost) / static_cast<double>(all);
            const int quality = mediaQualityOfLoss(share);
            const auto lostPercent = static_cast<std::uint16_t>(std::lround(share * 100));
            peer.received = peer.lost = 0;
            const std::uint32_t who = uid;
            emit([who, quality, lostPercent](MediaEngineDelegate& d) {
                d.mediaEngineAudioQualityOfUid(who, quality, 0, lostPercent);
            });
        }
    }

    void receiveAll() {
        std::uint8_t buffer[2048];
        for (int i = 0; i < kMediaMaxDatagramsPerPass; ++i) {
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0) return;
            auto p = MediaWire::parse(buffer, static_cast<std::size_t>(n));
            if (p) handle(*p);
        }
    }

    void handle(MediaPacket& p) {
        const double now = Clock::monotonic();
        switch (p.type) {
            case MediaPacketType::JoinAccepted: {
                if (io_.state != IoState::Joining && io_.state != IoState::Lost) return;
                if (p.uid != io_.uid || p.session == 0) return;
                const bool rejoin = io_.everJoined;
                io_.state = IoState::Joined;
                io_.everJoined = true;
                io_.session = p.session;
                io_.lastHeard = io_.lastKeepalive = now;
                io_.audioStarted = now;
                io_.audioFrames = 0;
                io_.lastVolume = io_.lastQuality = now;
                io_.lostReported = false;
                io_.forceKeyFrame = true;
                io_.peers.clear();
                sendState();
                const std::string channel = io_.channel;
                const std::uint64_t uid = io_.uid;
                const auto elapsed = static_cast<std::int64_t>((now - io_.joinStarted) * 1000);
                std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
                runOnMain([weak, rejoin, channel, uid, elapsed] {
                    auto self = weak.lock();
                    if (!self || !self->inChannel_) return;
                    auto d = self->delegate_.lock();
                    if (rejoin) {
                        if (d) d->mediaEngineDidRejoinChannel(channel, uid, elapsed);
                    } else if (self->joinSuccess_) {
                        auto done = std::move(self->joinSuccess_);
                        self->joinSuccess_ = nullptr;
                        done(channel, uid, elapsed);
                    } else if (d) {
                        d->mediaEngineDidJoinChannel(channel, uid, elapsed);
                    }
                });
                if (!rejoin && !io_.microphone)
                    emit([](MediaEngineDelegate& d) { d.mediaEngineDidOccurError(kMediaErrorAudioDeviceStart); });
                return;
            }
            case MediaPacketType::JoinRefused: {
                if (io_.state != IoState::Joining && io_.state != IoState::Lost) return;
                io_.state = IoState::Idle;
                const int code = p.code == kMediaErrorChannelKeyExpired ? kMediaErrorChannelKeyExpired
                                                                        : kMediaErrorChannelKeyInvalid;
                std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
                runOnMain([weak, code] {
                    auto self = weak.lock();
                    if (!self) return;
                    self->inChannel_ = false;
                    self->joinSuccess_ = nullptr;
                    self->updateCapture();
                    if (auto d = self->delegate_.lock()) d->mediaEngineDidOccurError(code);
                });
                return;
            }
            default:
                break;
        }
        // Everything else belongs to the current session only.
        if (io_.state != IoState::Joined || p.session != io_.session) return;
        io_.lastHeard = now;
        const std::uint32_t uid = p.uid;
        switch (p.type) {
            case MediaPacketType::KeepaliveAck:
                return;
            case MediaPacketType::PeerJoined: {
                if (uid == io_.uid || io_.peers.count(uid) || io_.peers.size() >= kMediaMaxPeers) return;
                IoPeer& peer = io_.peers[uid];
                peer.audioMuted = p.audioMuted;
                peer.videoMuted = p.videoMuted;
                // The newcomer needs a key frame to start from.
                io_.forceKeyFrame = true;
                const auto elapsed = static_cast<std::int64_t>((now - io_.joinStarted) * 1000);
                const bool audioMuted = p.audioMuted, videoMuted = p.videoMuted;
                emit([uid, elapsed, audioMuted, videoMuted](MediaEngineDelegate& d) {
                    d.mediaEngineDidJoinedOfUid(uid, elapsed);
                    if (audioMuted) d.mediaEngineDidAudioMuted(true, uid);
                    if (videoMuted) d.mediaEngineDidVideoMuted(true, uid);
                });
                return;
            }
            case MediaPacketType::PeerLeft: {
                if (!io_.peers.erase(uid)) return;
                const std::uint64_t reason = p.reason == kMediaOfflineQuit ? kMediaOfflineQuit : kMediaOfflineDropped;
                emit([uid, reason](MediaEngineDelegate& d) { d.mediaEngineDidOfflineOfUid(uid, reason); });
                return;
            }
            case MediaPacketType::PeerState: {
                auto found = io_.peers.find(uid);
                if (found == io_.peers.end()) return;
                IoPeer& peer = found->second;
                if (peer.audioMuted != p.audioMuted) {
                    peer.audioMuted = p.audioMuted;
                    const bool muted = p.audioMuted;
                    emit([uid, muted](MediaEngineDelegate& d) { d.mediaEngineDidAudioMuted(muted, uid); });
                }
                if (peer.videoMuted != p.videoMuted) {
                    peer.videoMuted = p.videoMuted;
                    const bool muted = p.videoMuted;
                    emit([uid, muted](MediaEngineDelegate& d) { d.mediaEngineDidVideoMuted(muted, uid); });
                }
                return;
            }
            case MediaPacketType::MediaFrom: {
                auto found = io_.peers.find(uid);
                if (found == io_.peers.end()) return;
                IoPeer& peer = found->second;
                // The member's own sequence, as the relay passed it on: old or repeated ones
                // are dropped, gaps counted as lost (a jump is a new start, not a loss).
                if (peer.hasSequence) {
                    const std::int64_t ahead = mediaAhead(p.sequence, peer.lastSequence);
                    if (ahead <= 0) return;
                    if (ahead > 1 && ahead < 1000) peer.lost += static_cast<std::uint64_t>(ahead - 1);
                }
                peer.hasSequence = true;
                peer.lastSequence = p.sequence;
                if (p.chunk.kind == MediaKind::Audio) {
                    ++peer.received;
                    receiveAudio(uid, peer, p.chunk);
                } else {
                    receiveVideo(uid, peer, p.chunk);
                }
                return;
            }
            default:
                return;
        }
    }

    void receiveAudio(std::uint32_t uid, IoPeer& peer, const MediaChunk& chunk) {
        // A member muted here is neither played nor measured.
        if (io_.silenced.count(uid)) return;
        if (!peer.audio) peer.audio = OpusVoiceDecoder::create();
        if (!peer.audio) return;
        auto samples = peer.audio->decode(chunk.data.data(), chunk.data.size());
        if (samples.empty()) return;
        peer.volumeSum += mediaVolumeOf(samples.data(), samples.size());
        ++peer.volumeCount;
        if (io_.playing && io_.sink) io_.sink(samples.data(), samples.size());
        if (io_.recorder) io_.recorder->write(samples.data(), samples.size());
    }

    void receiveVideo(std::uint32_t uid, IoPeer& peer, const MediaChunk& chunk) {
        if (io_.hidden.count(uid)) return;
        if (!peer.hasFrame || chunk.frameId != peer.frameId) {
            if (peer.hasFrame && mediaAhead(chunk.frameId, peer.frameId) <= 0) return;
            // A newer frame starts; an unfinished older one is lost, and with it the chain.
            if (peer.hasFrame && peer.fragmentsLeft > 0) peer.needKeyFrame = true;
            peer.hasFrame = true;
            peer.frameId = chunk.frameId;
            peer.frameIsKey = chunk.keyFrame;
            peer.fragments.assign(chunk.fragmentCount, {});
            peer.fragmentsLeft = chunk.fragmentCount;
        }
        if (chunk.fragmentCount != peer.fragments.size() || chunk.keyFrame != peer.frameIsKey) return;
        auto& slot = peer.fragments[chunk.fragmentIndex];
        if (!slot.empty() || peer.fragmentsLeft == 0) return;
        slot = chunk.data;
        if (--peer.fragmentsLeft > 0) return;
        std::vector<std::uint8_t> frame;
        for (auto& f : peer.fragments) frame.insert(frame.end(), f.begin(), f.end());
        peer.fragments.clear();
        if (peer.needKeyFrame && !peer.frameIsKey) return;
        if (!peer.video) peer.video = Vp8Decoder::create();
        if (!peer.video) return;
        auto picture = peer.video->decodePicture(frame.data(), frame.size());
        if (!picture) {
            peer.needKeyFrame = true;
            return;
        }
        peer.needKeyFrame = false;
        auto image = std::make_shared<ui::Image>(std::move(picture), 1);
        if (!image) return;
        const bool first = !peer.firstDecoded;
        peer.firstDecoded = true;
        const auto elapsed = static_cast<std::int64_t>((Clock::monotonic() - io_.joinStarted) * 1000);
        std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
        runOnMain([weak, uid, image, first, elapsed] {
            auto self = weak.lock();
            if (!self) return;
            if (first)
                if (auto d = self->delegate_.lock()) d->mediaEngineFirstRemoteVideoDecoded(uid, image->size(), elapsed);
            self->showRemoteFrame(uid, image);
        });
    }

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

std::shared_ptr<MediaEngine> MediaEngine::create(MediaEngineOptions options, std::weak_ptr<MediaEngineDelegate> delegate) {
    auto engine = std::make_shared<UdpMediaEngine>(std::move(options));
    engine->setDelegate(std::move(delegate));
    return engine;
}

namespace {

// The process's engine and sound device; the shell sets the one, the media session makes
// the other, in either order.
struct SharedMediaEngineState {
    std::mutex mutex;
    std::shared_ptr<MediaEngine> engine;
    MediaEngine::PlaybackSink sink;
};

SharedMediaEngineState& sharedMediaEngineState() {
    // Kept for the process: the media session never destroys the engine.
    static auto* state = new SharedMediaEngineState();
    return *state;
}

}  // namespace

std::shared_ptr<MediaEngine> MediaEngine::sharedEngineWithAppIdDelegate(const std::string&,
                                                                        std::weak_ptr<MediaEngineDelegate> delegate) {
    auto& state = sharedMediaEngineState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.engine) {
        state.engine = create({});
        if (state.sink) state.engine->setPlaybackSink(state.sink);
    }
    state.engine->setDelegate(std::move(delegate));
    return state.engine;
}

void MediaEngine::setSharedPlaybackSink(PlaybackSink sink) {
    auto& state = sharedMediaEngineState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
    if (state.engine) state.engine->setPlaybackSink(state.sink);
}

bool MediaEngine::hasSharedPlaybackSink() {
    auto& state = sharedMediaEngineState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return static_cast<bool>(state.sink);
}

}  // namespace pf

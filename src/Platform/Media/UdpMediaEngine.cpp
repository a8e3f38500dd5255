// The media engine's main-thread side: channel calls, configuration, capture and views.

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
#include "Platform/Media/AudioCapture.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Media/MediaWire.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"

#include "Platform/Media/UdpMediaEngine.h"

namespace pf {

// The timer goes first so that no further frame is captured, and the thread is stopped before the
// members are destroyed, because the queued commands hold a plain this.
UdpMediaEngine::~UdpMediaEngine() {
    if (captureTimer_) captureTimer_->invalidate();
    stopThread();
}

// The source is kept twice: captureFrame reads source_, while the channel side has its own copy in
// io_, which a join carries over.
void UdpMediaEngine::setSource(MediaSourceOptions source) {
    source_ = source;
    command([this, source] { io_.source = source; });
}

// Nothing is changed until the checks have passed and the thread runs, so a refused call leaves
// the engine as it was. The limits match those of MediaWire::encode, which would give no datagram
// for such a Join; the uid must lie in 1 to 0xffffffff because it travels as 32 bits. A return of
// 0 means the join has begun, not that the relay has accepted it.
int UdpMediaEngine::joinChannelByKey(const std::string& key, const std::string& channel, const std::string&, std::uint64_t uid,
                                     JoinCompletion joinSuccess) {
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
    std::shared_ptr<AudioCaptureTap> capture;
    // Without a tap the join still goes ahead with capture left null. A missing device is passed
    // over quietly here; only a device that fails to open is written to stderr.
    if (microphone && AudioCapture::hasDevice()) {
        std::string why;
        capture = AudioCapture::openTap(static_cast<std::size_t>(kMediaCaptureSeconds * kMediaAudioRate), &why);
        if (!capture)
            std::fprintf(stderr, "media engine: the microphone did not open (%s): sending a generated tone\n",
                         why.c_str());
    }
    command([this, key, channel, uid, audioMuted, videoMuted, microphone, capture] {
        // A fresh channel state; what the owner set up outside a channel stays.
        IoChannel fresh;
        // Moved, not copied, since io_ is overwritten right after. A field not listed here starts
        // at its default in every channel, so a new setting that should outlast a channel has to
        // be added to this list.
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
        io_.capture = capture;
        io_.joinStarted = io_.lastJoinSent = Clock::monotonic();
        io_.volumeInterval = volumeInterval_;
        sendJoin();
    });
    // Comes after inChannel_ is set, which it reads: with video enabled, joining starts the
    // capture even when no preview is on.
    updateCapture();
    return 0;
}

// Leaving when not in a channel is a success that does nothing. The join completion is dropped
// here without being called.
int UdpMediaEngine::leaveChannel() {
    if (!inChannel_) return 0;
    inChannel_ = false;
    joinSuccess_ = nullptr;
    updateCapture();
    command([this] {
        // Sent first, while the session and the peers are still in place; both are cleared below.
        // A join that has not been accepted yet sends no Leave.
        if (io_.state == IoState::Joined) send(packet(MediaPacketType::Leave));
        io_.state = IoState::Idle;
        // Each member's voice is logged before the peers are cleared, as their state goes with
        // them.
        for (const auto& [who, peer] : io_.peers) logVoice(who, peer);
        io_.peers.clear();
        io_.session = 0;
        io_.capture.reset();
        io_.recordPending = false;  // the request went with the Leave, or belonged to that channel
        emit([](MediaEngineDelegate& d) { d.mediaEngineDidLeaveChannel(); });
    });
    return 0;
}

int UdpMediaEngine::setClientRoleWithKey(int role, const std::string&) {
    // Every member of a lesson channel sends: the role is kept as the service asks.
    if (role != 1 && role != 2) return kMediaResultInvalidArgument;
    clientRole_ = role;
    return 0;
}

// With swap, a profile of 640 by 360 gives frames 360 wide and 640 high. captureFrame reads both
// numbers at each tick, so a change shows from the next frame without restarting the timer.
int UdpMediaEngine::setVideoProfileSwapWidthAndHeight(int profile, bool swap) {
    ui::Size s = mediaProfileSize(profile);
    frameWidth_ = static_cast<int>(swap ? s.height : s.width);
    frameHeight_ = static_cast<int>(swap ? s.width : s.height);
    return 0;
}

int UdpMediaEngine::enableDualStreamMode(bool enabled) {
    dualStream_ = enabled;
    return 0;
}

// Enabling alone does not start the capture: updateCapture also wants a preview or a channel.
int UdpMediaEngine::enableVideo() {
    videoEnabled_ = true;
    updateCapture();
    return 0;
}

int UdpMediaEngine::disableVideo() {
    videoEnabled_ = false;
    updateCapture();
    return 0;
}

int UdpMediaEngine::startPreview() {
    previewing_ = true;
    updateCapture();
    return 0;
}

int UdpMediaEngine::stopPreview() {
    previewing_ = false;
    updateCapture();
    return 0;
}

// A canvas without a view ends the local display but not the sending: captureFrame checks the two
// separately.
int UdpMediaEngine::setupLocalVideo(const MediaVideoCanvas& canvas) {
    localCanvas_ = canvas;
    return 0;
}

// A canvas without a view removes the member's entry, after which showRemoteFrame drops that
// member's frames. uid 0 names no member and is refused.
int UdpMediaEngine::setupRemoteVideo(const MediaVideoCanvas& canvas) {
    if (canvas.uid == 0) return kMediaResultInvalidArgument;
    if (canvas.view)
        remoteCanvases_[canvas.uid] = canvas;
    else
        remoteCanvases_.erase(canvas.uid);
    return 0;
}

int UdpMediaEngine::enableAudioVolumeIndicationSmooth(int intervalMs, int) {
    // Milliseconds become seconds, with a floor of 100 ms: 250 gives 0.25, 20 gives 0.1, and zero
    // or less gives 0. The value stays in the member as well, because a join starts from a fresh
    // state and takes the interval from there.
    volumeInterval_ = intervalMs <= 0 ? 0 : std::max(intervalMs, 100) / 1000.0;
    const double interval = volumeInterval_;
    command([this, interval] { io_.volumeInterval = interval; });
    return 0;
}

// The flag is kept on this side for the next join and set in io_ before sendState, so that the
// state sent is the new one.
int UdpMediaEngine::muteLocalAudioStream(bool muted) {
    localAudioMuted_ = muted;
    command([this, muted] {
        io_.audioMuted = muted;
        sendState();
    });
    return 0;
}

// The set belongs to the engine, not to one channel: a join carries it over, so a member silenced
// before joining stays silenced until unmuted here.
int UdpMediaEngine::muteRemoteAudioStream(std::uint64_t uid, bool muted) {
    command([this, uid, muted] {
        if (muted)
            io_.silenced.insert(static_cast<std::uint32_t>(uid));
        else
            io_.silenced.erase(static_cast<std::uint32_t>(uid));
    });
    return 0;
}

int UdpMediaEngine::muteLocalVideoStream(bool muted) {
    localVideoMuted_ = muted;
    command([this, muted] {
        io_.videoMuted = muted;
        // No frames are handed over while muted, so the picture resumes with a key frame, which
        // can be decoded without the ones before it.
        if (!muted) io_.forceKeyFrame = true;
        sendState();
    });
    return 0;
}

int UdpMediaEngine::muteRemoteVideoStream(std::uint64_t uid, bool muted) {
    command([this, uid, muted] {
        if (muted)
            io_.hidden.insert(static_cast<std::uint32_t>(uid));
        else
            io_.hidden.erase(static_cast<std::uint32_t>(uid));
    });
    return 0;
}

int UdpMediaEngine::stopPlayingStream() {
    // A join does not carry this flag over, so the next channel starts with its default again.
    command([this] { io_.playing = false; });
    return 0;
}

int UdpMediaEngine::setEnableSpeakerphone(bool enabled) {
    speakerphone_ = enabled;
    return 0;
}

// The file is opened here rather than in the command, so a bad path shows in the return value. The
// thread is started because a recording may begin outside a channel, and a later join keeps the
// recorder.
int UdpMediaEngine::startAudioRecording(const std::string& path) {
    if (path.empty()) return kMediaResultInvalidArgument;
    auto writer = std::make_shared<MediaWavWriter>();
    if (!writer->open(path)) return kMediaResultInvalidArgument;
    if (!startThread()) return kMediaResultNotReady;
    command([this, writer] { io_.recorder = writer; });
    return 0;
}

int UdpMediaEngine::stopAudioRecording() {
    // Closed inside the command because io_ is used on that side. With no recorder running this
    // does nothing.
    command([this] {
        if (io_.recorder) io_.recorder->close();
        io_.recorder.reset();
    });
    return 0;
}

int UdpMediaEngine::startRecordingService(const std::string& key) { return askRecording(key, true); }

int UdpMediaEngine::stopRecordingService(const std::string& key) { return askRecording(key, false); }

// Both service calls end here. 0 means only that the request was handed on; the relay's answer
// comes later. There is one pending request at a time, so a stop asked for soon after a start
// replaces it.
int UdpMediaEngine::askRecording(const std::string& key, bool on) {
    if (!inChannel_) return kMediaResultNotInChannel;
    if (key.empty() || key.size() > MediaWire::kMaxKeyBytes) return kMediaResultInvalidArgument;
    command([this, key, on] {
        io_.recordKey = key;
        io_.recordOn = on;
        io_.recordPending = true;
        sendRecord();
    });
    return 0;
}

int UdpMediaEngine::enableLastmileTest() {
    lastmile_ = true;
    return 0;
}

int UdpMediaEngine::disableLastmileTest() {
    lastmile_ = false;
    return 0;
}

void UdpMediaEngine::setPlaybackSink(PlaybackSink sink) {
    // The sink may be set before any channel is joined, so the thread is started here; a join then
    // carries the sink over.
    if (!startThread()) return;
    command([this, sink = std::move(sink)] { io_.sink = sink; });
}

// Brings the timer in line with the flags and can be called after any change to them: when the
// timer already matches, nothing happens and its start time is kept.
void UdpMediaEngine::updateCapture() {
    const bool want = videoEnabled_ && (previewing_ || inChannel_);
    if (want && !captureTimer_) {
        captureStarted_ = Clock::monotonic();
        // Weak, so that the repeating timer does not keep the engine alive. This needs an engine
        // owned by a shared_ptr, as create makes it.
        std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
        captureTimer_ = Timer::scheduledTimerWithTimeInterval(1.0 / kMediaFramesPerSecond, true, [weak](Timer&) {
            if (auto self = weak.lock()) self->captureFrame();
        });
    } else if (!want && captureTimer_) {
        captureTimer_->invalidate();
        captureTimer_.reset();
    }
}

// One tick of the timer: a still picture if the source has one, else the test card, drawn for the
// seconds since the capture started. The local view gets the frame even when video is muted; only
// the sending depends on the mute and the channel.
void UdpMediaEngine::captureFrame() {
    const double t = Clock::monotonic() - captureStarted_;
    ui::Bitmap frame = source_.still ? mediaStillFrame(frameWidth_, frameHeight_, *source_.still)
                                     : mediaTestCard(frameWidth_, frameHeight_, source_.displayName, t);
    if (localCanvas_.view) {
        showInView(localCanvas_, ui::Image::imageWithBitmap(frame));
        if (!firstLocalShown_) {
            // Set before the delegate is called, so the event comes once until a join clears the
            // flag, even if the call leads back here.
            firstLocalShown_ = true;
            if (auto d = delegate_.lock())
                d->mediaEngineFirstLocalVideoFrame({static_cast<ui::Float>(frameWidth_), static_cast<ui::Float>(frameHeight_)},
                                                   elapsedMs());
        }
    }
    // The bitmap is moved away here, so this has to stay after the local view has taken its image.
    if (inChannel_ && !localVideoMuted_)
        command([this, frame = std::move(frame)] { sendVideo(frame); });
}

void UdpMediaEngine::showInView(const MediaVideoCanvas& canvas, std::shared_ptr<ui::Image> image) {
    if (!canvas.view || !image) return;
    auto& layer = canvas.view->layer();
    // Fit shows the whole picture within the view; every other mode fills the view and may cut the
    // edges.
    layer->setContentsGravity(canvas.renderMode == kMediaRenderModeFit ? ui::ContentMode::ScaleAspectFit
                                                                        : ui::ContentMode::ScaleAspectFill);
    layer->setContents(std::move(image));
    canvas.view->setNeedsDisplay();
}

void UdpMediaEngine::showRemoteFrame(std::uint32_t uid, std::shared_ptr<ui::Image> image) {
    auto found = remoteCanvases_.find(uid);
    // A frame can still arrive after leaveChannel, or for a member who has no canvas; both are
    // dropped without counting as the member's first.
    if (found == remoteCanvases_.end() || !inChannel_) return;
    // Read before the image is moved into showInView; the delegate call below needs it.
    const ui::Size size = image->size();
    showInView(found->second, std::move(image));
    // insert reports true only the first time a uid is added, so each member is announced once per
    // channel; joining clears the set.
    if (firstRemoteShown_.insert(uid).second)
        if (auto d = delegate_.lock()) d->mediaEngineFirstRemoteVideoFrame(uid, size, elapsedMs());
}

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

// A local static is initialised once even when threads race to it, so the mutex inside exists
// before anyone locks it.
SharedMediaEngineState& sharedMediaEngineState() {
    // Kept for the process: the media session never destroys the engine.
    static auto* state = new SharedMediaEngineState();
    return *state;
}

}  // namespace

// The first call makes the engine and gives it a sink set earlier. Later calls return the same
// engine but replace its delegate, so events go to the latest caller's. The first argument is not
// used.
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

// Kept in the shared state as well as passed on, so it reaches the engine whether that exists
// already or is made later.
void MediaEngine::setSharedPlaybackSink(PlaybackSink sink) {
    auto& state = sharedMediaEngineState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
    if (state.engine) state.engine->setPlaybackSink(state.sink);
}

// Tells whether a sink is set, not whether an engine exists; it locks because another thread may
// be replacing the sink.
bool MediaEngine::hasSharedPlaybackSink() {
    auto& state = sharedMediaEngineState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return static_cast<bool>(state.sink);
}

}  // namespace pf


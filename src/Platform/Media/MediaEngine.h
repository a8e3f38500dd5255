#pragma once
// The real-time media engine: joins a media channel of the loopback relay with the
// channel key the app server issued, sends the local camera (a test card or a still
// picture, VP8) and microphone (the desktop's through pf::AudioCapture, else a tone, or
// silence; Opus), and shows and plays what the other members send. Its network and codec
// work runs on a thread of its own; every event and every join confirmation reaches the
// event receiver on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
class View;
}  // namespace ui

namespace pf {

// Error codes of onError.
inline constexpr int kMediaErrorChannelKeyExpired = 109;
inline constexpr int kMediaErrorChannelKeyInvalid = 110;
inline constexpr int kMediaErrorAudioDeviceStart = 1002;
// Immediate results of the operations (0 is success).
inline constexpr int kMediaResultNotReady = -7;
inline constexpr int kMediaResultInvalidArgument = -2;
inline constexpr int kMediaResultRefused = -5;
inline constexpr int kMediaResultNotInChannel = -17;
// Offline reasons.
inline constexpr std::uint64_t kMediaOfflineQuit = 0;
inline constexpr std::uint64_t kMediaOfflineDropped = 1;
// How a view shows its member's picture.
inline constexpr int kMediaRenderModeHidden = 1;  // fills the view, cropping
inline constexpr int kMediaRenderModeFit = 2;     // shows all of it

struct MediaVideoCanvas {
    std::shared_ptr<ui::View> view;  // none unbinds
    int renderMode = kMediaRenderModeHidden;
    std::uint64_t uid = 0;
};

struct MediaSpeakerVolume {
    std::uint64_t uid = 0;  // 0: the local user
    int volume = 0;         // 0..255
};

// The engine's event receiver; each event is a no-op unless overridden.
class MediaEngineDelegate {
public:
    virtual ~MediaEngineDelegate() = default;
    virtual void mediaEngineDidJoinChannel(const std::string& /*channel*/, std::uint64_t /*uid*/,
                                           std::int64_t /*elapsed*/) {}
    virtual void mediaEngineDidRejoinChannel(const std::string& /*channel*/, std::uint64_t /*uid*/,
                                             std::int64_t /*elapsed*/) {}
    virtual void mediaEngineDidLeaveChannel() {}
    virtual void mediaEngineDidJoinedOfUid(std::uint64_t /*uid*/, std::int64_t /*elapsed*/) {}
    virtual void mediaEngineDidOfflineOfUid(std::uint64_t /*uid*/, std::uint64_t /*reason*/) {}
    virtual void mediaEngineFirstLocalVideoFrame(ui::Size /*size*/, std::int64_t /*elapsed*/) {}
    virtual void mediaEngineFirstRemoteVideoDecoded(std::uint64_t /*uid*/, ui::Size /*size*/,
                                                    std::int64_t /*elapsed*/) {}
    virtual void mediaEngineFirstRemoteVideoFrame(std::uint64_t /*uid*/, ui::Size /*size*/,
                                                  std::int64_t /*elapsed*/) {}
    virtual void mediaEngineDidVideoMuted(bool /*muted*/, std::uint64_t /*uid*/) {}
    virtual void mediaEngineDidAudioMuted(bool /*muted*/, std::uint64_t /*uid*/) {}
    virtual void mediaEngineConnectionDidLost() {}
    virtual void mediaEngineDidOccurError(int /*code*/) {}
    // Quality 1 (excellent) .. 6 (down), by the share of the member's audio lost.
    virtual void mediaEngineAudioQualityOfUid(std::uint64_t /*uid*/, int /*quality*/, std::uint16_t /*delay*/,
                                              std::uint16_t /*lost*/) {}
    virtual void mediaEngineReportAudioVolumeIndication(const std::vector<MediaSpeakerVolume>& /*speakers*/,
                                                        int /*totalVolume*/) {}
};

// What the local camera and microphone give.
struct MediaSourceOptions {
    std::string displayName;              // drawn on the test card
    std::shared_ptr<ui::Image> still;     // shown instead of the test card when set
    double toneFrequency = 440;           // Hz; 0 is silence
    double toneAmplitude = 0.3;           // of full scale
};

struct MediaEngineOptions {
    // "127.0.0.1:PORT"; "" reads the setting "media.relayAddress".
    std::string relayAddress;
    MediaSourceOptions source;
    // Seconds between keep-alives, and without the relay's answer until the connection
    // counts as lost (the engine then keeps asking to rejoin).
    double keepaliveInterval = 0.5;
    double lostAfter = 3;
    // Device facts: whether the microphone could be opened.
    bool microphoneAvailable = true;
};

class MediaEngine {
public:
    virtual ~MediaEngine() = default;

    // The process's engine, made on first use for `appId`; the receiver is replaced on
    // every call.
    static std::shared_ptr<MediaEngine> sharedEngineWithAppIdDelegate(const std::string& appId,
                                                                       std::weak_ptr<MediaEngineDelegate> delegate);
    // An engine of its own (tests run two side by side).
    static std::shared_ptr<MediaEngine> create(MediaEngineOptions options,
                                               std::weak_ptr<MediaEngineDelegate> delegate = {});

    virtual void setDelegate(std::weak_ptr<MediaEngineDelegate> delegate) = 0;
    virtual void setSource(MediaSourceOptions source) = 0;

    // Channel. The completion (or, without one, mediaEngineDidJoinChannel) runs once the
    // relay accepted the key; a negative result means the request was refused at once.
    using JoinCompletion = std::function<void(const std::string& channel, std::uint64_t uid, std::int64_t elapsed)>;
    virtual int joinChannelByKey(const std::string& channelKey, const std::string& channelName,
                                 const std::string& info, std::uint64_t uid, JoinCompletion joinSuccess) = 0;
    virtual int leaveChannel() = 0;
    virtual bool isInChannel() const = 0;

    // Configuration.
    virtual int setClientRoleWithKey(int role, const std::string& permissionKey) = 0;
    virtual int setVideoProfileSwapWidthAndHeight(int profile, bool swapWidthAndHeight) = 0;
    virtual int enableDualStreamMode(bool enabled) = 0;
    virtual int enableVideo() = 0;
    virtual int disableVideo() = 0;
    virtual int startPreview() = 0;
    virtual int stopPreview() = 0;
    virtual int setupLocalVideo(const MediaVideoCanvas& canvas) = 0;
    virtual int setupRemoteVideo(const MediaVideoCanvas& canvas) = 0;
    virtual int enableAudioVolumeIndicationSmooth(int intervalMs, int smooth) = 0;

    // Streams.
    virtual int muteLocalAudioStream(bool muted) = 0;
    virtual int muteRemoteAudioStream(std::uint64_t uid, bool muted) = 0;
    virtual int muteLocalVideoStream(bool muted) = 0;
    virtual int muteRemoteVideoStream(std::uint64_t uid, bool muted) = 0;
    virtual int stopPlayingStream() = 0;
    virtual int setEnableSpeakerphone(bool enabled) = 0;
    virtual bool isSpeakerphoneEnabled() const = 0;

    // The call's received audio into a WAV file (48 kHz mono, 16-bit).
    virtual int startAudioRecording(const std::string& filePath) = 0;
    virtual int stopAudioRecording() = 0;
    // Recording on the service's side: the relay records the channel's sound from start
    // to stop into the lesson's voice file. The calls answer whether they could be asked
    // (in or joining a channel, with a key); the request goes out once joined and again
    // until the relay answers it.
    virtual int startRecordingService(const std::string& recordingKey) = 0;
    virtual int stopRecordingService(const std::string& recordingKey) = 0;
    virtual int enableLastmileTest() = 0;
    virtual int disableLastmileTest() = 0;

    // Decoded received audio as it arrives (engine thread), for a sound device.
    using PlaybackSink = std::function<void(const std::int16_t* samples, std::size_t count)>;
    virtual void setPlaybackSink(PlaybackSink sink) = 0;
    // The process's sound device: given to the process's engine now if it exists and when
    // it is made; none takes it back.
    static void setSharedPlaybackSink(PlaybackSink sink);
    static bool hasSharedPlaybackSink();
};

}  // namespace pf
